#include "twips.h"

#include <cfenv>
#include <limits>

#include "runtime_error.h"

namespace frt {

void beginChecked() {
    std::feclearexcept(FE_ALL_EXCEPT);
}

float checkedSingle(double result) {
    // volatile keeps the compiler from moving the computation past the status test.
    volatile double value = result;
    const int raised = std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
    if (raised & FE_DIVBYZERO) raise(kDivisionByZero);
    if (raised & FE_OVERFLOW) raise(kOverflow);
    if (raised & FE_INVALID || std::isnan(value)) raise(kInvalidCall);
    if (std::fabs(value) > std::numeric_limits<float>::max()) raise(kOverflow);
    return static_cast<float>(value);
}

}  // namespace frt
