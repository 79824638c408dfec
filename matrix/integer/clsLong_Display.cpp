// The display text of the integer matrix: the cells shown as the real matrix shows the same values.
#include <algorithm>

#include "matrix/core/Display.h"
#include "matrix/integer/clsLong.h"
#include "matrix/scalar/clsString.h"

// Widens the 32-bit cells to doubles in an array of the same rank and bounds, then lets the real
// formatter write the text. The widening is exact, and a matrix without cells gives a null result.
std::shared_ptr<clsString> clsLong::MatrixToString(const Variant& Field, const Variant& Tolerance,
                                                   const std::string& s, const Variant& NotePad) const {
    const Array<int32_t> cells = GetRealAll();
    if (cells.empty()) return nullptr;
    Array<double> values = cells.Rank() == 1 ? Array<double>::Vector(cells.LBound(1), cells.UBound(1))
                                             : Array<double>::Matrix(cells.LBound(1), cells.UBound(1),
                                                                     cells.LBound(2), cells.UBound(2));
    std::copy(cells.Cells().begin(), cells.Cells().end(), values.Cells().begin());
    // A missing Field or one below 1 becomes 1, while 5 passes through as given.
    const Variant field = Field.IsMissing() || Field.ToDouble() < 1 ? Variant(int32_t{1}) : Field;
    return RealCellsToString(values, field, Tolerance, s, NotePad);
}
