// The notices the run loop writes into the plot windows when the series changes course.
#pragma once

namespace zx {

// "Caution, The potential Energy surface has shifted" (Vary A's Mass).
void write_mass_caution();
// "Plotting has been discontinued so we go faster!" (the step was held at the
// largest faithful one, or the series goes on at full speed).
void write_plotting_discontinued();

}  // namespace zx
