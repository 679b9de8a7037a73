// Saves every dialog of the program as a PNG, offscreen:
//   zentrax-dialog-shots <folder>
// writes <folder>/dialog_<id>.png for each dialog resource. Each dialog is
// run modally on a second thread, as the program runs them, photographed,
// and closed with Escape.
#include "platform/dialog.h"
#include "platform/inspection.h"
#include "platform/services.h"
#include "resources/dialog_ids.h"
#include "resources/dialog_resources.h"
#include "resources/program_resources.h"

#include <QApplication>
#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QWidget>

#include <cstdio>
#include <thread>

namespace {

// The values the program writes before a dialog shows, so that the pictures
// show what the user sees.
void set_up_like_the_program(zx::Dialog& dialog) {
    namespace ids = zx::ids;
    // A dialog with neither of these two ids keeps the contents that init_dialog gave it.
    if (dialog.resource_id == ids::case_chooser::dialog) {
        const int bar = ids::case_chooser::transition_state_bar;
        zx::set_scroll_range(dialog, bar, 100);
        // 50 is halfway along the range of 100, and a step of 25 is a quarter of it.
        zx::set_scroll_position(dialog, bar, 50);
        zx::set_scroll_line_step(dialog, bar, 25);
        zx::set_scroll_page_step(dialog, bar, 25);
    }
    if (dialog.resource_id == ids::run_parameters::dialog) {
        namespace field = ids::run_parameters;
        // Each text is padded to twelve characters. The energies agree with each other: 16.000 +
        // 2.000 = 18.000.
        const struct {
            int id;
            const char* text;
        } values[] = {{field::total_energy, "18.000      "},
                      {field::translation_energy, "16.000      "},
                      {field::vibrational_energy, " 2.000      "},
                      {field::impact_parameter, " 0.000      "},
                      {field::mass_a, "   1.0      "},
                      {field::minimum_barrier, " 13.86      "},
                      {field::bc_well_depth, " 30.00      "},
                      {field::ab_well_depth, " 30.00      "},
                      {field::direct_ac_repulsion, " 30.00      "},
                      {field::indirect_ac_repulsion, " 30.00      "}};
        for (const auto& v : values) zx::set_text(dialog, v.id, v.text);
    }
}

// Uses two threads: the runner owns the dialog and blocks in run_dialog, while the calling thread
// finds its window, takes the picture and sends Escape. Returns true only when the PNG was both
// encoded and written; a dialog that never opens gives false.
bool save_shot(int resource_id, const QString& folder) {
    std::thread runner([resource_id] {
        zx::Dialog dialog;
        // On failure the runner ends at once and no window appears, so the search below comes back
        // empty and saved stays false.
        if (!zx::init_dialog(dialog, resource_id)) return;
        set_up_like_the_program(dialog);
        zx::run_dialog(dialog);
        zx::release_dialog(dialog);
    });
    bool saved = false;
    if (QWidget* window = zx::find_open_dialog(resource_id, 10000)) {
        // Events already queued for the window are handled before the picture is taken.
        QCoreApplication::processEvents();
        QImage picture = zx::picture_of_dialog(window);
        QString path = QDir(folder).filePath(QStringLiteral("dialog_%1.png").arg(resource_id));
        // Written as every file of the program is: beside the name, then renamed over it.
        QByteArray png;
        // The buffer writes into png, which is declared first and so outlives it. Encoding in
        // memory means that a failed encoding leaves the file untouched.
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        saved = picture.save(&buffer, "PNG") &&
                zx::write_whole_file(path.toStdString(), png.constData(), static_cast<size_t>(png.size()));
        std::printf("%s %dx%d\n", qPrintable(path), picture.width(), picture.height());
        // Text problems are only listed; they do not change the result.
        for (const std::string& problem : zx::dialog_text_problems(window)) std::printf("  %s\n", problem.c_str());
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // sendEvent delivers at once and does not take ownership, so the event can live on the
        // stack.
        QCoreApplication::sendEvent(window, &escape);
    }
    // join blocks this thread without handling Qt events, so the wait for the dialog to close has
    // to come first.
    zx::wait_for_dialog_closed(resource_id, 10000);
    runner.join();
    return saved;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: zentrax-dialog-shots <folder>\n");
        return 2;
    }
    // Must be set before QApplication is constructed, which picks the platform plugin; a value
    // already in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    zx::register_program_resources();
    QApplication app(argc, argv);
    QString folder = QString::fromLocal8Bit(argv[1]);
    // mkpath also creates missing parents and succeeds when the folder already exists.
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    int failures = 0;
    // One dialog at a time, since save_shot joins its thread before returning. A failure is
    // counted and the rest are still tried.
    for (const zx::DialogDefinition& definition : zx::all_dialog_definitions()) {
        if (!save_shot(definition.id, folder)) ++failures;
    }
    return failures == 0 ? 0 : 1;
}
