#include "ui/help.h"

namespace zx {}
