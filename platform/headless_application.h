// The application of a process that draws without a display: zentrax-batch's
// pictures (the series windows, the plot of a scan) and tests.
#pragma once

namespace zx {

// Once per process, and only when there is no application yet: chooses the
// offscreen platform, provides the runtime folder Qt looks for, and creates
// the application for the rest of the process. Qt's start-up notes are not
// shown: the batch runner writes one line on standard error per failure,
// and a picture needs none of them.
void start_headless_application();

}  // namespace zx
