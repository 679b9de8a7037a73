// The dialog resources of the program, as data (platform/dialog_definition.h
// says what the fields mean).
#pragma once

#include <span>

#include "platform/dialog_definition.h"

namespace zx {

// Every dialog of the program; register_program_resources hands them to the
// dialog module, which finds them by id (find_dialog_definition).
std::span<const DialogDefinition> all_dialog_definitions();

// Picture resources.
constexpr int splash_picture_id = 122;       // 600 x 400
constexpr int decorative_picture_id = 127;   // 100 x 120

}  // namespace zx
