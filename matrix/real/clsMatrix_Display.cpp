// The display text of the real matrix: every cell as the text of a number scaled by one common
// power of ten, with a fixed number of decimals and leading blank units that line the decimal
// points up; the power of ten goes into the text matrix's PowerOfExp. The frame is shared with
// the integer matrix (RealCellsToString).
#include "matrix/core/Display.h"
#include "matrix/real/clsMatrix.h"
#include "matrix/scalar/clsString.h"

std::shared_ptr<clsString> clsMatrix::MatrixToString(const Variant& Field, const Variant& Tolerance,
                                                     const std::string& s, const Variant& NotePad) const {
    if (size1 < 1 || size2 < 1 || Cells().size() != static_cast<size_t>(size1) * size2) return nullptr;
    return RealCellsToString(GetRealAll(), Field, Tolerance, s, NotePad);
}
