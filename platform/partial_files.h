// Files being written under a temporary name (write_whole_file's ".part"
// files), removed when a signal ends the process while they are written:
// an interrupted save leaves nothing behind.
#pragma once

#include <string>

namespace zx {

// Holds `name` (a file just made) until release_partial_file; while held,
// SIGHUP, SIGINT, SIGQUIT, SIGTERM and SIGXFSZ (a file size limit) remove
// it before they end the process (only those signals whose action is still
// the default one: a signal the program handles or ignores is left alone).
// Returns the hold, or -1 when every place is taken (the file is then not
// watched).
int hold_partial_file(const std::string& name);
void release_partial_file(int hold);

}  // namespace zx
