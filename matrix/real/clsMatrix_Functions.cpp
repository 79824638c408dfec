// The real matrix's own element-wise members beside those of matrix::cells::RealFunctions: the
// absolute value and the logarithms, each a row of the shared cell functions
// (matrix/core/CellFunctions.h) run over the receiver's cells.
#include "matrix/core/CellFunctions.h"
#include "matrix/real/clsMatrix.h"

namespace fn = matrix::cells;
using matrix::ViewOf;

// clang-format off
std::shared_ptr<clsMatrix> clsMatrix::AbsM() const { return fn::Map(ViewOf(*this), fn::Abs); }

Variant clsMatrix::LogM() const { return fn::Map(ViewOf(*this), fn::Log); }
Variant clsMatrix::Log2M() const { return fn::Map(ViewOf(*this), fn::Log2); }
Variant clsMatrix::Log10M() const { return fn::Map(ViewOf(*this), fn::Log10); }
// clang-format on
