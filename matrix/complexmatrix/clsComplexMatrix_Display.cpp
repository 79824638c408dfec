// The display text of the complex matrix: every cell as "re + |im|i" against one common power of
// ten chosen from the largest part value, each part's decimal points lined up. A part that is 0 in
// every cell is left out of every text. The number formatting is the library's (Display.h).
#include <algorithm>

#include "matrix/complexmatrix/clsComplexMatrix.h"
#include "matrix/core/Conventions.h"
#include "matrix/core/Display.h"
#include "matrix/scalar/clsString.h"

namespace {

// One part of the display: whether it is shown, the power of ten of its largest value (1 when
// the part is not shown), and, once scaled, its cells and the width exponent of its largest one.
struct DisplayPart {
    bool shown;
    int32_t e;
    Array<double> scaled;
    int32_t width = 0;

    explicit DisplayPart(const Array<double>& cells)
        : shown(AnyNonzero(cells)), e(shown ? DecimalExponent(MaxOfArray(AbsArray(cells))) : 1), scaled(cells) {}

    void Scale(double q) {
        if (!shown) return;
        scaled = ScaleArray(scaled, q);
        width = std::max<int32_t>(DecimalExponent(MaxOfArray(AbsArray(scaled))), 0);
    }
    // The pad count of a cell of this part: -1 when the part is not shown.
    int32_t Pad(double x) const { return shown ? width - std::max<int32_t>(DecimalExponent(x), 0) : -1; }
};

}  // namespace

std::shared_ptr<clsString> clsComplexMatrix::MatrixToString(const Variant& Field, const Variant& Tolerance,
                                                            const std::string& s, const Variant& NotePad) const {
    const size_t count = static_cast<size_t>(std::max(size1, 0)) * static_cast<size_t>(std::max(size2, 0));
    if (count == 0 || RealCells().size() != count || ImageCells().size() != count) return nullptr;
    DisplayPart re(GetRealAll()), im(GetImageAll());

    const int32_t e = std::max(re.e, im.e);
    const Variant field = Field.IsMissing() || matrix::ToLongHalfEven(Field.ToDouble()) >= 1 ? Field : Variant(int32_t{1});
    const DisplayScale scale = CommonScale(e, field);
    re.Scale(scale.scale);
    im.Scale(scale.scale);
    const Variant tolerance = DisplayDecimals(Tolerance);
    const Variant notePad = NotePad.IsMissing() ? Variant(int32_t{0}) : NotePad;

    Array<std::string> texts =
        size1 == 1 ? Array<std::string>::Vector(1, size2) : Array<std::string>::Matrix(1, size1, 1, size2);
    for (size_t k = 0; k < count; ++k) {
        const double r = re.scaled.Cells()[k], m = im.scaled.Cells()[k];
        texts.Cells()[k] = !re.shown && !im.shown
                               ? " 0"
                               : FormatComplex(re.shown ? r : 0.0, im.shown ? m : 0.0, notePad,
                                               Variant(re.Pad(r)), Variant(im.Pad(m)), tolerance);
    }
    auto result = std::make_shared<clsString>()->SetRealAll(std::move(texts), s);
    result->PowerOfExp = Variant(scale.power);
    return result;
}
