// Zentrax: the frame window starts the run thread on run_program.
#include "core/driver.h"
#include "platform/window.h"

int main(int argc, char** argv) { return zx::run_frame(argc, argv, zx::run_program); }
