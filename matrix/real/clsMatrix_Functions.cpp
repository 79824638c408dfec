// The element-wise functions of the real matrix: each member runs its row of the shared cell
// functions (matrix/core/CellFunctions.h) over the receiver's cells. The functions within the real
// domain give a clsMatrix; those whose value is real on part of the line only give a clsMatrix or,
// when a cell lies outside the domain, a clsComplexMatrix.
#include "matrix/core/CellFunctions.h"
#include "matrix/real/clsMatrix.h"

namespace fn = matrix::cells;
using matrix::ViewOf;

// clang-format off
std::shared_ptr<clsMatrix> clsMatrix::SinM() const { return fn::Map(ViewOf(*this), fn::Sin); }
std::shared_ptr<clsMatrix> clsMatrix::SinhM() const { return fn::Map(ViewOf(*this), fn::Sinh); }
std::shared_ptr<clsMatrix> clsMatrix::AsinhM() const { return fn::Map(ViewOf(*this), fn::Asinh); }
std::shared_ptr<clsMatrix> clsMatrix::CosM() const { return fn::Map(ViewOf(*this), fn::Cos); }
std::shared_ptr<clsMatrix> clsMatrix::CoshM() const { return fn::Map(ViewOf(*this), fn::Cosh); }
std::shared_ptr<clsMatrix> clsMatrix::TanM() const { return fn::Map(ViewOf(*this), fn::Tan); }
std::shared_ptr<clsMatrix> clsMatrix::AtanM() const { return fn::Map(ViewOf(*this), fn::Atan); }
std::shared_ptr<clsMatrix> clsMatrix::TanhM() const { return fn::Map(ViewOf(*this), fn::Tanh); }
std::shared_ptr<clsMatrix> clsMatrix::CotM() const { return fn::Map(ViewOf(*this), fn::Cot); }
std::shared_ptr<clsMatrix> clsMatrix::AcotM() const { return fn::Map(ViewOf(*this), fn::Acot); }
std::shared_ptr<clsMatrix> clsMatrix::CothM() const { return fn::Map(ViewOf(*this), fn::Coth); }
std::shared_ptr<clsMatrix> clsMatrix::SecM() const { return fn::Map(ViewOf(*this), fn::Sec); }
std::shared_ptr<clsMatrix> clsMatrix::SechM() const { return fn::Map(ViewOf(*this), fn::Sech); }
std::shared_ptr<clsMatrix> clsMatrix::CscM() const { return fn::Map(ViewOf(*this), fn::Csc); }
std::shared_ptr<clsMatrix> clsMatrix::CschM() const { return fn::Map(ViewOf(*this), fn::Csch); }
std::shared_ptr<clsMatrix> clsMatrix::AcschM() const { return fn::Map(ViewOf(*this), fn::Acsch); }
std::shared_ptr<clsMatrix> clsMatrix::ExpM() const { return fn::Map(ViewOf(*this), fn::Exp); }
std::shared_ptr<clsMatrix> clsMatrix::AbsM() const { return fn::Map(ViewOf(*this), fn::Abs); }

Variant clsMatrix::AsinM() const { return fn::Map(ViewOf(*this), fn::Asin); }
Variant clsMatrix::AcosM() const { return fn::Map(ViewOf(*this), fn::Acos); }
Variant clsMatrix::AcoshM() const { return fn::Map(ViewOf(*this), fn::Acosh); }
Variant clsMatrix::AtanhM() const { return fn::Map(ViewOf(*this), fn::Atanh); }
Variant clsMatrix::AcothM() const { return fn::Map(ViewOf(*this), fn::Acoth); }
Variant clsMatrix::AsecM() const { return fn::Map(ViewOf(*this), fn::Asec); }
Variant clsMatrix::AsechM() const { return fn::Map(ViewOf(*this), fn::Asech); }
Variant clsMatrix::AcscM() const { return fn::Map(ViewOf(*this), fn::Acsc); }
Variant clsMatrix::LogM() const { return fn::Map(ViewOf(*this), fn::Log); }
Variant clsMatrix::Log2M() const { return fn::Map(ViewOf(*this), fn::Log2); }
Variant clsMatrix::Log10M() const { return fn::Map(ViewOf(*this), fn::Log10); }
// clang-format on
