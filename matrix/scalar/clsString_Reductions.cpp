// The text matrix's cell-by-cell extremes, its tests for numeric and complex cells, and the texts
// of a complex matrix; its other reductions come from the engine's OrderReductions
// (matrix/core/Reductions.h).
#include <cmath>

#include "matrix/complexmatrix/clsComplexMatrix.h"
#include "matrix/core/Conventions.h"
#include "matrix/core/OperandTests.h"
#include "matrix/scalar/clsString.h"

using matrix::Extreme;

namespace {

// True when every cell passes the test (a matrix never filled raises run-time error 9).
template <class Test>
bool EveryCell(const clsString& m, Test test) {
    const matrix::View<std::string> v = matrix::ViewOf(m);
    for (size_t k = 0; v.HasCells() && k < v.Count(); ++k)
        if (!test(Variant(v[k]))) return false;
    return true;
}

// A number in the general format, led by a blank when it is not negative; rounded half to even
// to `decimals` places unless decimals is -1.
std::string NumberText(double x, int32_t decimals) {
    if (decimals >= 0) {
        const double scale = std::pow(10.0, decimals), t = x * scale;
        if (std::fabs(t) < 4.5e15) x = matrix::RoundHalfEven(t) / scale;
    }
    if (x == 0) x = 0;  // no sign on a zero
    const std::string text = Variant(x).ToText();
    return x < 0 ? text : " " + text;
}

}  // namespace

std::shared_ptr<clsString> clsString::MinSS(const clsString& a) {
    return matrix::ByOrder<std::string>(*this, a, Extreme::Min);
}
std::shared_ptr<clsString> clsString::MaxSS(const clsString& a) {
    return matrix::ByOrder<std::string>(*this, a, Extreme::Max);
}
std::shared_ptr<clsString> clsString::MinString(const std::string& a) const {
    return matrix::ByOrder<std::string>(*this, a, Extreme::Min);
}
std::shared_ptr<clsString> clsString::MaxString(const std::string& a) const {
    return matrix::ByOrder<std::string>(*this, a, Extreme::Max);
}

bool clsString::FoundNumericElements() const {
    return EveryCell(*this, [](const Variant& t) { return t.IsNumeric(); });
}

bool clsString::FoundComplexElements() const {
    return EveryCell(*this, [](const Variant& t) { return t.IsNumeric() || IsComplexValue(t); });
}

Variant clsString::ComplexMatrixToString(const clsComplexMatrix& a, const Variant& b, const std::string& s) {
    int32_t decimals = -1;
    if (!b.IsMissing()) {
        decimals = matrix::ToLongHalfEven(b.ToDouble());
        if (decimals < -1) vb::Raise(vb::InvalidProcedureCall);
    }
    const Array<double> re = a.GetRealAll(), im = a.GetImageAll();
    if (re.size() != im.size()) vb::Raise(vb::SubscriptOutOfRange);
    Array<std::string> texts = re.Rank() == 1 ? Array<std::string>::Vector(1, re.Count(1))
                                              : Array<std::string>::Matrix(1, re.Count(1), 1, re.Count(2));
    for (size_t k = 0; k < re.size(); ++k) {
        const double x = re.Cells()[k], y = im.Cells()[k];
        texts.Cells()[k] = NumberText(x, decimals) + (y < 0 ? " - " : " + ") + NumberText(std::fabs(y), decimals) + "i";
    }
    SetRealAll(std::move(texts), s);
    return Variant();
}
