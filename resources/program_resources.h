// The program's own data handed to the windowing layer and the dialog
// module: its name, about text and help contents page, its data folders and
// icon, its dialogs and pictures.
#pragma once

namespace zx {

// The page of the Help menu's Contents, Using Help and Zentrax Docs, and of
// the splash's Getting Help.
constexpr const char* program_docs_page = "Running_Zentrax.htm";
// Help > Contents and Help > Using Help.
constexpr const char* contents_page = "contents.htm";
constexpr const char* using_help_page = "usinghelp.htm";

// Called once, first thing, by main, and by every tool and test program that
// opens the program's frame, windows or dialogs.
void register_program_resources();

}  // namespace zx
