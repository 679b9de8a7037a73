// Inside the windowing layer: who is told of every message box as it is
// shown. Only the inspection library watches, so that tests and tools can
// read back what the program said.
#pragma once

#include <string>

namespace zx {

using MessageBoxWatcher = void (*)(const std::string& caption, const std::string& text);
// Null: nobody. From any thread.
void watch_message_boxes(MessageBoxWatcher watcher);

}  // namespace zx
