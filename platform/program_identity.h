// What the windowing layer shows and writes of the program it runs. The
// program hands this over once, before the frame opens (run_frame,
// open_frame or init_headless_windows) and before any other thread uses the
// layer; it is read from any thread after that.
#pragma once

#include <string>
#include <vector>

class QIcon;

namespace zx {

struct ProgramIdentity {
    // The frame's title and the application's name; the caption of the
    // layer's own questions; the help window's title starts with it.
    std::string name = "Program";
    // In file names: the file Save offers ("<stem>.png"), the files being
    // written (".<stem>-..."), the data folder beside the installed program
    // ("../share/<stem>" from its executable).
    std::string file_stem = "program";
    // The standard Help menu's About box, above the line naming Qt.
    std::string about_text;
    // The help pages of the standard Help menu's Contents and Using Help.
    std::string contents_page;
    std::string using_help_page;
    // Where data files and help pages are looked for after the current
    // folder and the data folder beside the program, in this order.
    std::vector<std::string> data_folders;
    // The icon of the frame, its windows and the application; null: none.
    QIcon (*icon)() = nullptr;
};

void set_program_identity(const ProgramIdentity& identity);
const ProgramIdentity& program_identity();

}  // namespace zx
