#include "ui/printing.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QImage>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QString>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "display/windows.h"
#include "platform/gui_thread.h"
#include "platform/services.h"
#include "platform/window.h"
#include "ui/end_of_run.h"

namespace zx {

PrintDialogProcedure ask_for_printer = ask_for_printer_with_qt;
const char* const printing_program = "lp";

namespace {

constexpr int image_pause_ms = 300;
constexpr int surface_unit = static_cast<int>(PlotWindow::Surface);

struct PrintImage {
    int unit;
    const char* file_name;
};

// The four windows in the order they are saved and printed.
constexpr PrintImage print_images[4] = {
    {static_cast<int>(PlotWindow::Surface), "md_image1.bmp"},
    {static_cast<int>(PlotWindow::Positions), "md_image2.bmp"},
    {static_cast<int>(PlotWindow::MassWeighted), "md_image3.bmp"},
    {static_cast<int>(PlotWindow::Animation), "md_image4.bmp"},
};

std::string in_folder(const std::string& folder, const char* name) {
    return folder.empty() ? std::string(name) : folder + "/" + name;
}

// The part of a window that is printed.
bool save_print_image(const std::string& path) {
    return save_image(path.c_str(), 1, 1, 600, 400);
}

bool saved_and_usable(const std::string& path) {
    return save_print_image(path) && file_is_read_writable(path);
}

// A folder that no other user can own, replace or watch: it must be a real
// directory (not a link), ours, and closed to everyone else.
bool is_private_folder(const std::string& path) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0) return false;
    return S_ISDIR(info.st_mode) && info.st_uid == getuid() && (info.st_mode & 077) == 0;
}

void report_print_error(const char* help_page, const std::string& text) {
    open_help_page(help_page);
    show_message_box("Print error", text.c_str());
}

// "Print to file": the images one to a page, scaled to fit, in a PDF.
bool print_images_to_pdf(const std::string& output_file, const std::vector<std::string>& files) {
    bool written = false;
    run_on_gui_thread([&] {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(output_file));
        QPainter painter;
        if (!painter.begin(&printer)) return;
        bool first = true;
        for (const std::string& file : files) {
            const QImage image(QString::fromStdString(file));
            if (image.isNull()) continue;
            if (!first) printer.newPage();
            first = false;
            const QRect page = painter.viewport();
            const QSize size = image.size().scaled(page.size(), Qt::KeepAspectRatio);
            painter.drawImage(QRect(page.topLeft(), size), image);
        }
        written = painter.end();
    });
    return written;
}

// Saves the windows that exist; returns the files written, image 1 first, or
// nothing when image 1 could not be written anywhere.
std::vector<std::string> save_print_images(bool& use_temp_directory) {
    use_temp_directory = true;
    set_active_window(surface_unit);
    delete_matching_files(".", "md_image?.bmp");

    std::string folder = private_print_folder();
    std::string first = in_folder(folder, print_images[0].file_name);
    if (folder.empty() || !saved_and_usable(first)) {
        use_temp_directory = false;
        delete_matching_files(".", "md_image?.bmp");
        folder.clear();
        first = print_images[0].file_name;
        if (!saved_and_usable(first)) return {};
    }
    std::vector<std::string> files{first};
    for (int i = 1; i < 4; ++i) {
        const std::string path = in_folder(folder, print_images[i].file_name);
        if (!window_exists(print_images[i].unit)) {
            // The two-atom reactions have no mass-weighted window: three
            // images, and no older picture left beside them.
            std::remove(path.c_str());
            continue;
        }
        set_active_window(print_images[i].unit);
        if (save_print_image(path)) files.push_back(path);
    }
    // The last window saved is the animation: its palette and background as usual.
    apply_program_palette();
    set_background_rgb(0x000044);
    return files;
}

// Runs the printing program once per file, each after the previous one has
// ended, 300 ms apart; a first run that fails is reported and ends it.
void send_to_printer(const PrintChoice& choice, const std::vector<std::string>& files, bool use_temp_directory) {
    const char* help_page = use_temp_directory ? "p3.htm" : "p2.htm";
    for (size_t i = 0; i < files.size(); ++i) {
        const int status = run_and_wait(printing_program, printing_arguments(choice, files[i]));
        if (i == 0 && status == -1) {
            report_print_error(help_page, std::string(" OPPS - could not run ") + printing_program +
                                              "\n\tPlease contact your system administrator");
            return;
        }
        if (i == 0 && status != 0) {
            // lp reports a refused job only on its error output, which nobody sees.
            report_print_error(help_page, std::string(" OPPS - ") + printing_program +
                                              " could not print the screens" +
                                              "\n\tPlease contact your system administrator");
            return;
        }
        sleep_milliseconds(image_pause_ms);
    }
}

}  // namespace

std::string private_print_folder() {
    const std::string folder = temporary_folder() + "/zentrax-" + std::to_string(getuid());
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return {};
    return is_private_folder(folder) ? folder : std::string();
}

std::vector<std::string> printing_arguments(const PrintChoice& choice, const std::string& file) {
    std::vector<std::string> args;
    if (!choice.printer.empty()) args.insert(args.end(), {"-d", choice.printer});
    args.insert(args.end(), {"-n", std::to_string(choice.copies < 1 ? 1 : choice.copies)});
    // A file name is never taken for an option.
    args.push_back(file.starts_with('-') ? "./" + file : file);
    return args;
}

PrintChoice ask_for_printer_with_qt() {
    PrintChoice choice;
    run_on_gui_thread([&] {
        QPrinter printer(QPrinter::HighResolution);
        QPrintDialog dialog(&printer, nullptr);
        dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
        dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, true);
        dialog.setWindowTitle("Print The Screens");
        if (dialog.exec() != QDialog::Accepted) return;
        choice.accepted = true;
        choice.copies = printer.copyCount();
        if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
            choice.output_file = printer.outputFileName().toStdString();
        else
            choice.printer = printer.printerName().toStdString();
    });
    return choice;
}

void print_the_screens() {
    bool use_temp_directory = true;
    const std::vector<std::string> files = save_print_images(use_temp_directory);
    if (files.empty()) {
        report_print_error("printinghelp.htm",
                           " OPPS - could not create temporary file\n Please contact your system administrator");
        return;
    }
    set_active_window(surface_unit);
    focus_window(surface_unit);

    const PrintChoice choice = ask_for_printer();
    if (choice.accepted) {
        if (!choice.output_file.empty()) {
            if (!print_images_to_pdf(choice.output_file, files))
                report_print_error("printinghelp.htm", " OPPS - could not write " + choice.output_file +
                                                           "\n\tPlease contact your system administrator");
        } else {
            send_to_printer(choice, files, use_temp_directory);
        }
    }
    set_active_window(surface_unit);
}

}  // namespace zx
