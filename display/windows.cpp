#include "display/windows.h"

namespace zx {

DisplayState display_state;

}  // namespace zx
