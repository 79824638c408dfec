#include "matrix/core/Conventions.h"

#include <cfenv>

#include "matrix/real/clsMatrix.h"
#include "platform/runtime/MsgBox.h"
#include "platform/runtime/VbError.h"

namespace matrix {

void ShowMessage(const std::string& text) { vb::MsgBox(text, vb::vbOKOnly); }

std::shared_ptr<clsMatrix> ErrorBox(const std::string& operation, const std::string& detail, int hyphens) {
    const std::string text =
        "Error using " + operation + "\r\n" + std::string(static_cast<size_t>(hyphens), '-') + "\r\n" + detail;
    if (vb::MsgBox(text, vb::vbOKCancel | vb::vbExclamation) == vb::vbCancel) return nullptr;
    return FailureMarker();
}

std::shared_ptr<clsMatrix> FailureMarker() {
    auto m = std::make_shared<clsMatrix>();
    m->Initial_matrix(1, 1);
    m->Real(1, 1, -1.0);
    return m;
}

bool IsFailureMarker(const clsMatrix* m) {
    return m && m->TypeOfMatrix == tag::Real && m->size1 == 1 && m->size2 == 1 && m->Real(1, 1) == -1.0 &&
           m->Name.empty();
}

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
