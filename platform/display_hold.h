// Opening the X display before Qt does, so that a display that is not there
// gives one line on standard error instead of Qt's abort.
#pragma once

#include <string>

namespace zx {

// When the windows go to an X display, waits for it to answer and keeps a
// connection of our own open until release_display; false, with the reason
// in `error`, when it does not answer. True at once for other platforms.
bool hold_display(int argc, char** argv, std::string& error);
void release_display();

}  // namespace zx
