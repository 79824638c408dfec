// Dense linear algebra of the real matrix: solving A x = b and inverting A by Gaussian elimination
// with partial pivoting on one widened work array, and least squares through the normal equations
// (the products by the matrix product of the operators, MtimesR).
// The elimination keeps a fixed order of operations (each pivot row divided by its pivot, then the
// rows below reduced, then back substitution without division), so results are reproducible.
#include <cmath>
#include <vector>

#include "matrix/core/Conventions.h"
#include "matrix/real/clsMatrix.h"

namespace {

const std::string kSolveNotSquare = "Error using ==> SolutionOfSistem Matrix must be square.";
const std::string kInvNotSquare = "Error using ==> inv Matrix must be square.";
const std::string kSingular = "Matrix is singular to working precision.";

// The n x c work array, row by row (row operations walk contiguous cells).
class WorkArray {
  public:
    WorkArray(int32_t n, int32_t c) : c_(c), w_(static_cast<size_t>(n) * static_cast<size_t>(c), 0.0) {}
    double& operator()(int32_t i, int32_t j) {  // 1-based
        return w_[static_cast<size_t>(i - 1) * static_cast<size_t>(c_) + static_cast<size_t>(j - 1)];
    }

  private:
    int32_t c_;
    std::vector<double> w_;
};

// Forward elimination, last-row normalisation and back substitution on W (n rows, c columns,
// the receiver in columns 1..n). `solveOnly` limits the back substitution to column n + 1.
// Returns false after the singular message.
bool Eliminate(WorkArray& W, int32_t n, int32_t c, bool solveOnly) {
    for (int32_t k = 1; k <= n - 1; ++k) {
        int32_t p = k;
        double v = std::fabs(W(k, k));
        for (int32_t i = k + 1; i <= n; ++i) {
            if (std::fabs(W(i, k)) > v) {
                p = i;
                v = std::fabs(W(i, k));
            }
        }
        if (v == 0) {
            matrix::ShowMessage(kSingular);
            return false;
        }
        const double piv = W(p, k);
        if (p == k) {
            for (int32_t j = k; j <= c; ++j) W(k, j) = W(k, j) / piv;
        } else {
            for (int32_t j = k; j <= c; ++j) {
                const double old = W(k, j);
                W(k, j) = W(p, j) / piv;
                W(p, j) = old;
            }
        }
        for (int32_t i = k + 1; i <= n; ++i) {
            const double f = W(i, k);
            for (int32_t j = k + 1; j <= c; ++j) W(i, j) = W(i, j) - f * W(k, j);
        }
    }
    if (W(n, n) == 0) {
        matrix::ShowMessage(kSingular);
        return false;
    }
    const double piv = W(n, n);
    for (int32_t j = n; j <= c; ++j) W(n, j) = W(n, j) / piv;

    for (int32_t k = n; k >= 2; --k) {
        for (int32_t i = k - 1; i >= 1; --i) {
            if (solveOnly) {
                W(i, n + 1) = W(i, n + 1) - W(k, n + 1) * W(i, k);
            } else {
                for (int32_t j = n + 1; j <= c; ++j) W(i, j) = W(i, j) - W(i, k) * W(k, j);
            }
        }
    }
    return true;
}

// Copies the receiver's n x n cells into columns 1..n of W.
void LoadSquare(WorkArray& W, const std::vector<double>& cells, int32_t n) {
    for (int32_t j = 1; j <= n; ++j)
        for (int32_t i = 1; i <= n; ++i)
            W(i, j) = cells[static_cast<size_t>(i - 1) + static_cast<size_t>(j - 1) * static_cast<size_t>(n)];
}

}  // namespace

std::shared_ptr<clsMatrix> clsMatrix::SolutionOfSistem(const clsMatrix& X) const {
    if (size1 != size2) {
        matrix::ShowMessage(kSolveNotSquare);
        return nullptr;
    }
    const int32_t n = size1;
    if (n < 1) return nullptr;  // no cells: nothing to solve
    // b: the first column of X, or its one row; it must hold n values.
    const int32_t available = X.size1 != 1 ? X.size1 : X.size2;
    if (available < n || X.Cells().size() < static_cast<size_t>(n)) {
        matrix::ShowMessage(matrix::kIndexExceeds);
        return nullptr;
    }
    WorkArray W(n, n + 1);
    LoadSquare(W, Cells(), n);
    for (int32_t i = 1; i <= n; ++i) W(i, n + 1) = X.Cells()[static_cast<size_t>(i - 1)];
    if (!Eliminate(W, n, n + 1, true)) return nullptr;

    Array<double> x = X.size1 != 1 ? Array<double>::Matrix(1, n, 1, 1) : Array<double>::Vector(1, n);
    for (int32_t i = 1; i <= n; ++i) x.Cells()[static_cast<size_t>(i - 1)] = W(i, n + 1);
    return std::make_shared<clsMatrix>()->SetRealAll(std::move(x));
}

std::shared_ptr<clsMatrix> clsMatrix::Inv() const {
    if (size1 != size2) {
        matrix::ShowMessage(kInvNotSquare);
        return nullptr;
    }
    const int32_t n = size1;
    if (n < 1) return nullptr;
    WorkArray W(n, 2 * n);
    LoadSquare(W, Cells(), n);
    for (int32_t i = 1; i <= n; ++i) W(i, n + i) = 1.0;
    if (!Eliminate(W, n, 2 * n, false)) return nullptr;

    Array<double> r = n == 1 ? Array<double>::Vector(1, 1) : Array<double>::Matrix(1, n, 1, n);
    for (int32_t j = 1; j <= n; ++j)
        for (int32_t i = 1; i <= n; ++i)
            r.Cells()[static_cast<size_t>(i - 1) + static_cast<size_t>(j - 1) * static_cast<size_t>(n)] =
                W(i, n + j);
    return std::make_shared<clsMatrix>()->SetRealAll(std::move(r));
}

Variant clsMatrix::LeastSqures(const clsMatrix& Y) const {
    auto noResult = [] { return Variant(std::make_shared<clsMatrix>()); };
    if (Cells().empty() || Y.Cells().empty()) return noResult();
    const auto At = Transpose();
    const auto N = At->MtimesR(*this);
    std::shared_ptr<clsMatrix> yTransposed;
    const clsMatrix& yc = Y.size1 != 1 ? Y : *(yTransposed = Y.Transpose());
    const auto r = At->MtimesR(yc);
    // A failed product leaves nothing to solve: the result is a matrix without cells, as after a
    // singular normal matrix.
    if (!N || !r) return noResult();
    auto x = N->SolutionOfSistem(*r);
    if (!x) return noResult();
    return Variant(std::move(x));
}
