// The one cell value of the library's arithmetic: a real part and an imaginary part. ComplexCell
// (both parts double) is the complex value of every frame: an operator's result cell, an
// element-wise function's argument and value, a reduction's complex cell.
//
// A real cell met in a complex formula has the imaginary part Zero, for which the terms of the
// formula vanish at compile time: a real-by-real formula thus performs exactly the operations of
// the plain real formula, and a real cell met by a complex one takes the complex formula without
// its vanishing terms (0 * d is never computed, so never -0 or NaN).
#pragma once

namespace matrix {

// --- The imaginary part of a real cell --------------------------------------------------------

struct Zero {};
constexpr Zero operator*(Zero, Zero) {
    return {};
}
constexpr Zero operator*(Zero, double) {
    return {};
}
constexpr Zero operator*(double, Zero) {
    return {};
}
constexpr Zero operator/(Zero, double) {
    return {};
}
constexpr double operator+(double a, Zero) {
    return a;
}
constexpr double operator+(Zero, double b) {
    return b;
}
constexpr Zero operator+(Zero, Zero) {
    return {};
}
constexpr double operator-(double a, Zero) {
    return a;
}
constexpr double operator-(Zero, double b) {
    return -b;
}
constexpr Zero operator-(Zero, Zero) {
    return {};
}

// --- Cells ------------------------------------------------------------------------------------

// A cell: its real part and its imaginary part (Zero for a real cell in a complex formula).
template <class Re = double, class Im = double>
struct Cell {
    Re re{};
    Im im{};
};
template <class Re, class Im>
Cell(Re, Im) -> Cell<Re, Im>;

// The complex value of the library.
using ComplexCell = Cell<double, double>;

}  // namespace matrix
