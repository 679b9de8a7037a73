#include "platform/program_identity.h"

namespace zx {

namespace {

ProgramIdentity identity;

}  // namespace

void set_program_identity(const ProgramIdentity& given) { identity = given; }

const ProgramIdentity& program_identity() { return identity; }

}  // namespace zx
