// The one way every frame hands back what it computed: the cells of the result in the storage
// shape of a matrix (ResultCells), and one builder that makes the new object of a kind from them
// (MakeResult). The builder is defined with the kinds (matrix/kinds/Results.cpp), so the frames
// name a kind only as the type of what they return.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "matrix/core/Array.h"
#include "matrix/core/Cell.h"
#include "matrix/core/ElementWise.h"
#include "matrix/core/Variant.h"

class clsMatrix;
class clsLong;
class clsString;
class clsComplex;
class clsComplexMatrix;
class clsMatrixComplex;

namespace matrix {

// The cells of a result in its storage shape (StoreShaped): the real parts of stored type T
// (double, int32_t or std::string), and the imaginary parts when the result is complex (else im
// has no cells). Cells given to a constructor are in column-major order, as many as the shape
// holds.
template <bool Complex, class T = double>
struct ResultCells {
    static constexpr bool kComplex = Complex;
    Shape shape;
    Array<T> re;
    Array<double> im;

    // All cells zero (empty texts).
    explicit ResultCells(Shape s) : shape(s), re(StoreShaped<T>(s)) {
        if constexpr (Complex) im = StoreShaped(s);
    }
    ResultCells(Shape s, std::vector<T> cells) requires(!Complex) : ResultCells(s) {
        re.Cells() = std::move(cells);
    }
    ResultCells(Shape s, std::vector<double> real, std::vector<double> image) requires Complex
        : ResultCells(s) {
        re.Cells() = std::move(real);
        im.Cells() = std::move(image);
    }
    ResultCells(Shape s, const std::vector<ComplexCell>& cells) requires Complex : ResultCells(s) {
        for (size_t k = 0; k < cells.size(); ++k) {
            re.Cells()[k] = cells[k].re;
            im.Cells()[k] = cells[k].im;
        }
    }
};
// clang-format off
template <class T>
ResultCells(Shape, std::vector<T>) -> ResultCells<false, T>;
ResultCells(Shape, std::vector<double>, std::vector<double>) -> ResultCells<true>;
ResultCells(Shape, std::vector<ComplexCell>) -> ResultCells<true>;
// clang-format on

// The kind whose stores hold such cells: a real, integer, text or complex matrix.
template <bool Complex, class T>
using CellsKind = std::conditional_t<
    Complex, clsComplexMatrix,
    std::conditional_t<std::is_same_v<T, int32_t>, clsLong,
                       std::conditional_t<std::is_same_v<T, std::string>, clsString, clsMatrix>>>;

// The builder: a new object of kind K holding the cells, named `name`. K is the kind of the
// cells (CellsKind) or, for complex cells, the complex-element matrix (a new complex scalar per
// cell) or, of one cell, the complex scalar.
template <class K, bool Complex, class T>
std::shared_ptr<K> MakeResult(ResultCells<Complex, T>&& r, const std::string& name = {});
// The same in the kind of the cells.
template <bool Complex, class T>
std::shared_ptr<CellsKind<Complex, T>> MakeResult(ResultCells<Complex, T>&& r, const std::string& name = {}) {
    return MakeResult<CellsKind<Complex, T>>(std::move(r), name);
}

// A tagged value holding a new real matrix of the cells re when im is empty, else a new complex
// matrix of both parts (column-major order, shape s, empty name).
Variant RealOrComplexResult(Shape s, std::vector<double> re, std::vector<double> im);
// Complex cells as a real matrix when no imaginary part is nonzero, else as a complex matrix.
Variant RealOrComplexResult(Shape s, const std::vector<ComplexCell>& cells);

}  // namespace matrix
