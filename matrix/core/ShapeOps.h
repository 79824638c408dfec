// The shape operations that the matrix kinds share: the range rules and messages of OutMatrix,
// the size test of NewSizeOfMatrix, the limits and box of Rearrange, and the exchange of two rows
// or columns through a kind's own cell accessors. Each kind wraps these in a few lines, so every
// kind shows the same texts and takes the same defaults.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "matrix/core/CellStore.h"
#include "matrix/core/Conventions.h"
#include "matrix/core/Variant.h"
#include "platform/runtime/MsgBox.h"

namespace matrix {

inline const std::string kNewSizeMismatch = "Parameters Must be as NewSize1*NewSize2=size1*size2";
inline const std::string kMissingTwoParameters = "Missing two parametrs";
inline const std::string kOutRangeRow = "Index exceeds matrix dimensions  Or  Left > Right.";
inline const std::string kOutRangeColumn = "Index exceeds matrix dimensions Or Top > Buttom  .";
inline const std::string kOutRangeBoth = "Index exceeds matrix dimensions Or Top > Buttom  Or  Left > Right.";
inline const std::string kRearrangeRows = "Number of rows must be <=Size1 .";
inline const std::string kRearrangeColumns = "Number of Columns must be <=Size2 .";

// Resolves the range of OutMatrix for a size1 x size2 receiver. When Buttom and Right are both 0
// the two numbers given are one range: the columns of a one-row matrix, the rows of a one-column
// matrix; any other shape then shows "Missing two parametrs". The range is then checked by the
// receiver's shape (a one-row matrix checks only the columns, a one-column matrix only the rows).
// Writes the resolved range back and returns false after a message.
inline bool ResolveOutMatrix(int32_t size1, int32_t size2, int32_t& Top, int32_t& Left, int32_t& Buttom,
                             int32_t& Right) {
    if (Buttom == 0 && Right == 0) {
        if (size1 == 1) {
            Right = Left;
            Left = Top;
            Top = Buttom = 1;
        } else if (size2 == 1) {
            Buttom = Left;
            Left = Right = 1;
        } else {
            ShowMessage(kMissingTwoParameters);
            return false;
        }
    }
    const bool columnsOk = Left >= 1 && Left <= Right && Right <= size2;
    const bool rowsOk = Top >= 1 && Top <= Buttom && Buttom <= size1;
    if (size1 == 1) {
        if (!columnsOk) ShowMessage(kOutRangeRow);
        return columnsOk;
    }
    if (size2 == 1) {
        if (!rowsOk) ShowMessage(kOutRangeColumn);
        return rowsOk;
    }
    if (!(rowsOk && columnsOk)) ShowMessage(kOutRangeBoth);
    return rowsOk && columnsOk;
}

// The cells of a resolved OutMatrix range as a new store (a one-row receiver gives its columns
// Left..Right whatever the rows, a one-column receiver its rows Top..Buttom).
template <class T>
CellStore<T> OutBlock(const CellStore<T>& s, int32_t size1, int32_t size2, int32_t Top, int32_t Left,
                      int32_t Buttom, int32_t Right) {
    if (size1 == 1) return s.Block(1, Left, 1, Right);
    if (size2 == 1) return s.Block(Top, 1, Buttom, 1);
    return s.Block(Top, Left, Buttom, Right);
}

// True when X x Y holds as many cells as size1 x size2; otherwise shows the NewSizeOfMatrix
// message. A product beyond the 32-bit range raises run-time error 6.
inline bool NewSizeAgrees(int32_t X, int32_t Y, int32_t size1, int32_t size2) {
    const int64_t want = int64_t{X} * Y, have = int64_t{size1} * size2;
    if (want > INT32_MAX || want < INT32_MIN || have > INT32_MAX || have < INT32_MIN) vb::Raise(vb::Overflow);
    if (want == have) return true;
    ShowMessage(kNewSizeMismatch);
    return false;
}

// The dimension Rearrange works along: 1 exchanges rows, any other number columns. When it is
// missing it counts as the library's default dimension (2 for one row, else 1).
inline int RearrangeDimension(const Variant& dimention, int32_t size1) {
    if (dimention.IsMissing()) return size1 == 1 ? 2 : 1;
    return dimention.ToDouble() == 1 ? 1 : 2;
}

// Checks the two line numbers of Rearrange against the receiver's sizes (no lower bound: lines
// below 1 reach the cell accessors and their position test). On failure shows the error box
// "Error using Rearrange" with the detail; either answer leaves the matrix as it was.
inline bool RearrangeAllowed(int32_t N, int32_t m, int dim, int32_t size1, int32_t size2) {
    const int32_t limit = dim == 1 ? size1 : size2;
    if (N <= limit && m <= limit) return true;
    const std::string text = "Error using Rearrange\r\n" + std::string(27, '-') + "\r\n" +
                             (dim == 1 ? kRearrangeRows : kRearrangeColumns);
    vb::MsgBox(text, vb::vbOKCancel | vb::vbExclamation);
    return false;
}

// Exchanges lines N and m of a matrix through its Real get and set accessors (so each kind's
// position test and cell copying apply to every cell touched).
template <class K>
void ExchangeLines(K& k, int32_t N, int32_t m, int dim) {
    if (dim == 1) {
        for (int32_t j = 1; j <= k.size2; ++j) {
            auto a = k.Real(N, j);
            k.Real(N, j, k.Real(m, j));
            k.Real(m, j, a);
        }
    } else {
        for (int32_t i = 1; i <= k.size1; ++i) {
            auto a = k.Real(i, N);
            k.Real(i, N, k.Real(i, m));
            k.Real(i, m, a);
        }
    }
}

// Appends the columns of b to k in place (CatRefresh): k widens by b's columns through its own
// RedimPreserve, every row of k takes b's cells through the kinds' Real accessors (rows of b
// beyond k's are not read), and the caller's reference b is cleared.
template <class K>
void AppendColumns(K& k, std::shared_ptr<K>& b) {
    const int32_t n = b->size2;
    const int64_t wide = int64_t{k.size2} + n;
    if (wide > INT32_MAX) vb::Raise(vb::Overflow);
    const int32_t old = k.size2;
    k.RedimPreserve(static_cast<int32_t>(wide));
    for (int32_t i = 1; i <= k.size1; ++i)
        for (int32_t j = 1; j <= n; ++j) k.Real(i, old + j, b->Real(i, j));
    b.reset();
}

}  // namespace matrix
