// Printing the four plot windows: saved as bitmap files, then handed to the
// system's printing program one by one.
#pragma once

#include <string>
#include <vector>

namespace zx {

// What the user chose in the print dialog.
struct PrintChoice {
    bool accepted = false;      // false: the dialog was cancelled
    std::string printer;        // destination name; empty: the system default
    int copies = 1;
    std::string output_file;    // "Print to file" chosen: a PDF to write instead
};

// Shows the print dialog; replaceable so that tests can answer it.
using PrintDialogProcedure = PrintChoice (*)();
extern PrintDialogProcedure ask_for_printer;

// Qt's print dialog, shown on the GUI thread while the caller waits.
PrintChoice ask_for_printer_with_qt();

// The program that prints a file: CUPS's "lp", found on PATH.
extern const char* const printing_program;

// The folder inside the system's temporary folder that holds this user's
// print images (created with mode 0700 on first use). Empty when it cannot
// be made safely.
std::string private_print_folder();

// The arguments given to the printing program for one image file.
std::vector<std::string> printing_arguments(const PrintChoice& choice, const std::string& file);

}  // namespace zx
