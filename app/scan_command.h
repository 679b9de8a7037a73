// zentrax-batch scan and zentrax-batch merge.
#pragma once

#include <string>
#include <vector>

namespace zx {

// `args` starts with "scan" or "merge"; returns the exit status.
int run_scan_command(const std::vector<std::string>& args);

}  // namespace zx
