// The display text of the real matrix: every cell as the text of a number scaled by one common
// power of ten, with a fixed number of decimals and leading blank units that line the decimal
// points up; the power of ten goes into the text matrix's PowerOfExp.
#include <algorithm>
#include <cmath>

#include "matrix/core/Conventions.h"
#include "matrix/core/Display.h"
#include "matrix/core/clsMatrix.h"
#include "matrix/scalar/clsString.h"

std::shared_ptr<clsString> clsMatrix::MatrixToString(const Variant& Field, const Variant& Tolerance,
                                                     const std::string& s, const Variant& NotePad) const {
    if (size1 < 1 || size2 < 1 || Cells().size() != static_cast<size_t>(size1) * size2) return nullptr;
    const Array<double> cells = GetRealAll();
    const bool nonzero = AnyNonzero(cells);

    // e: the power of ten of the largest magnitude (1 when every cell is 0).
    const int32_t e = nonzero ? DecimalExponent(MaxOfArray(AbsArray(cells))) : 1;
    const int32_t field = Field.IsMissing() ? (e < 1 ? 1 : 2) : matrix::ToLongHalfEven(Field.ToDouble());
    const double scale = std::pow(10.0, field - e - 1);
    const auto p = static_cast<int16_t>(e + 1 - field);
    const int32_t nd = std::max(field - 1, 0);

    // Without a number of decimals or a layout the display takes 4 decimals for a proportional font.
    Variant tolerance = Tolerance.IsMissing() ? Variant(int32_t{4}) : Tolerance;
    const Variant notePad = NotePad.IsMissing() ? Variant(int32_t{0}) : NotePad;

    Array<std::string> texts =
        size1 == 1 ? Array<std::string>::Vector(1, size2) : Array<std::string>::Matrix(1, size1, 1, size2);
    if (!nonzero) {
        std::fill(texts.Cells().begin(), texts.Cells().end(), " 0");
    } else {
        const Array<double> scaled = ScaleArray(cells, scale);
        for (size_t k = 0; k < scaled.size(); ++k) {
            const double x = scaled.Cells()[k];
            const int32_t d = std::max<int32_t>(DecimalExponent(x), 0);
            texts.Cells()[k] = FormatReal(x, notePad, Variant(nd - d), tolerance);
        }
    }
    auto result = std::make_shared<clsString>()->SetRealAll(std::move(texts), s);
    result->PowerOfExp = Variant(p);
    return result;
}
