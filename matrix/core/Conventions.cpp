// The conventions that every kind shares (Conventions.h); the failure marker, a real matrix, is
// made in matrix/kinds/Results.cpp.
#include "matrix/core/Conventions.h"

#include <cfenv>

#include "platform/runtime/MsgBox.h"
#include "platform/runtime/VbError.h"

namespace matrix {

void ShowMessage(const std::string& text) { vb::MsgBox(text, vb::vbOKOnly); }

double RoundHalfEven(double x) {
    // nearbyint rounds by the current mode, which this program never changes from to-nearest-even.
    return std::nearbyint(x);
}

int32_t ToLongHalfEven(double x) {
    const double r = RoundHalfEven(x);
    if (!(r >= -2147483648.0 && r <= 2147483647.0)) vb::Raise(vb::Overflow);
    return static_cast<int32_t>(r);
}

}  // namespace matrix
