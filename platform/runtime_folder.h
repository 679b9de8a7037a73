// The per-user runtime folder (XDG_RUNTIME_DIR) that Qt looks for when it
// starts. A session over ssh, in a container or under su often has none,
// and Qt then writes a warning on standard error.
#pragma once

namespace zx {

// Call before the application object is created. When XDG_RUNTIME_DIR is
// unset or empty, points it to a folder only this user can open:
// runtime-<user> in the temporary folder of services.h ($TMPDIR when it
// names a folder, the one Qt itself would fall back to; else /tmp), made
// with mode 0700 if it is missing; if that name is taken by something else,
// a fresh folder of its own. A set XDG_RUNTIME_DIR is left alone.
void provide_runtime_folder();

}  // namespace zx
