// The reading of a typed number: the E= and b= fields of the case chooser,
// and zentrax-batch's --energy, --impact and --ts. Every text either parses
// to a finite number or leaves the value alone; blanks around a number do
// not change it.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/number_text.h"
#include "core/records.h"
#include "core/run_cases.h"
#include "core/surface.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const double untouched = -12345.25;
    double value = untouched;
    if (!zx::parse_free_format_real(text, value)) {
        if (std::memcmp(&value, &untouched, sizeof value) != 0) std::abort();
        return 0;
    }
    if (!std::isfinite(value)) std::abort();
    double padded = untouched;
    if (!zx::parse_free_format_real("  " + text + "\t ", padded) ||
        std::memcmp(&value, &padded, sizeof value) != 0)
        std::abort();
    // What the chooser does with a typed number next.
    zx::SurfaceParameters surface{};
    zx::surface_parameters_defaults(surface);
    for (int32_t code : {7, 22}) (void)zx::typed_energy_accepted(surface, code, value);
    (void)zx::typed_impact_accepted(value);
    return 0;
}
