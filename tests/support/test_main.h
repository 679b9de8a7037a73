// The one main of the test executables (tests/support/test_main.cpp). An
// executable whose tests need more than the shared start-up defines these
// and is built with ZENTRAX_TEST_BEFORE_QT or ZENTRAX_TEST_AFTER_QT.
#pragma once

namespace zx::test {

// Before Qt starts, with the command line (the program's fake browser,
// the desktop tests' screen).
void before_application(int argc, char** argv);
// Once the application exists, before the tests run.
void after_application();

}  // namespace zx::test
