#include "platform/format.h"

namespace zx {}
