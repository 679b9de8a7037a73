// Zentrax: the frame window starts the run thread on run_program.
#include "core/driver.h"
#include "platform/window.h"
#include "resources/program_resources.h"

int main(int argc, char** argv) {
    zx::register_program_resources();
    return zx::run_frame(argc, argv, zx::run_program);
}
