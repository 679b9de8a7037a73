/*
 * Gathers the program's name, help pages, data folders and icon into one identity for the platform
 * layer, then registers the dialogs with picture_resource as the function that supplies their
 * pictures.
 */
#include "resources/program_resources.h"

#include "platform/dialog_definition.h"
#include "platform/program_identity.h"
#include "resources/dialog_resources.h"
#include "resources/pictures.h"

namespace zx {

void register_program_resources() {
    ProgramIdentity program;
    program.name = "Zentrax";
    program.file_stem = "zentrax";
    program.about_text = "Zentrax\nClassical trajectories of three atoms, drawn as they run.";
    program.contents_page = contents_page;
    program.using_help_page = using_help_page;
    // The installed data, then the source tree's for runs from the build tree.
    program.data_folders = {ZENTRAX_DATA_DIR};
#ifdef ZENTRAX_SOURCE_DATA
    program.data_folders.push_back(ZENTRAX_SOURCE_DATA);
#endif
    // The function is stored, not called, so no icon is built here.
    program.icon = program_icon;
    set_program_identity(program);
    register_dialogs(all_dialog_definitions(), picture_resource);
}

}  // namespace zx
