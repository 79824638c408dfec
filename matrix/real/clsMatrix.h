// clsMatrix: the real matrix, cells of 64-bit floating point, kind tag "r". The work type of all
// sound processing. Every computing member returns a new object and leaves the receiver as it
// was, except where noted; errors are shown through the library's message styles.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>

#include "matrix/core/Array.h"
#include "matrix/core/CellStore.h"
#include "matrix/core/MatrixObject.h"
#include "matrix/core/Operators.h"
#include "matrix/core/RealFunctionMembers.h"
#include "matrix/core/ShapeOps.h"
#include "matrix/core/Variant.h"

class clsLong;
class clsComplexMatrix;
class clsComplex;
class clsMatrixComplex;
class clsString;

// The real kind's operators: a complex operand gives a complex matrix, any other a real one; a
// result cell beyond the floating-point range takes a signed 1e305 with "Overflow." once per call.
//
// The real kind's shape: Conj is the receiver itself; Rearrange is its own (it returns a copy).
template <>
struct matrix::KindTraits<clsMatrix> : matrix::ShapeDefaults {
    static const std::string& Tag() { return tag::Real; }
    static constexpr Conjugation kConjugation = Conjugation::Receiver;
    static constexpr bool kRearrange = false;
    static constexpr bool kByVector = true;

    template <Family, Suffix S>
    using Result = std::conditional_t<IsComplexSuffix(S), clsComplexMatrix, clsMatrix>;
    static constexpr OnOverflow kOverflow = OnOverflow::Substitute;
    static constexpr bool kUnfilledAfterProductRefusal = false;

    // How the frames read it (View.h).
    static RealView ViewOf(const clsMatrix& m);
};

class clsMatrix : public MatrixBase,
                  public matrix::Operators<clsMatrix>,
                  public matrix::ShapeOps<clsMatrix>,
                  public matrix::cells::RealFunctions<clsMatrix> {
  public:
    // --- Storage, filling, access and conversions -------------------------------------------

    // Allocates an m x N store of zeros (one row: a one-dimensional store), tag "r", Name = s.
    void Initial_matrix(int32_t m, int32_t N, const std::string& s = {});
    // Fills the receiver from an array of one or two dimensions with any lower bounds; returns it.
    std::shared_ptr<clsMatrix> SetRealAll(const Array<double>& Arr, const std::string& s = {});
    std::shared_ptr<clsMatrix> SetRealAll(Array<double>&& Arr, const std::string& s = {});
    // The same from 32-bit integers, each converted exactly.
    void SetRealAll_L(const Array<int32_t>& Arr, const std::string& s = {});
    // A 1 x j row holding 1, 2, ..., j; Name unchanged.
    void FillObject(int32_t j);

    void CopyObjectLongToDouble(const clsLong& a, const std::string& s = {});
    void CopyObjectComplexRealToDouble(const clsComplexMatrix& a, const std::string& s = {});
    void CopyObjectComplexImageToDouble(const clsComplexMatrix& a, const std::string& s = {});

    // A copy of the store in its stored shape (one dimension for one row, else two).
    Array<double> GetRealAll() const;
    std::shared_ptr<clsMatrix> CopyObject(const std::string& s = {}) const;

    // Cell access after the position check (see CellStore::Cell). A read that reaches no cell
    // gives 0.
    double Real(int32_t i, int32_t j) const;
    void Real(int32_t i, int32_t j, double a);
    void Set_elements_matrix(int32_t m, int32_t N, double a);
    // The cell as a tagged value; the indices are tagged numbers rounded half to even.
    Variant GetArr(const Variant& i, const Variant& j) const;

    // Transpose, CTranspose (the transpose), Conj (the receiver itself), RedimPreserve,
    // CatRefresh, OutMatrix, NewSizeOfMatrix and OutMatrixByVector come from
    // matrix::ShapeOps<clsMatrix> (matrix/core/ShapeOps.h).

    // --- Operators with an operand of any kind (matrix product, element-wise arithmetic) -------

    // Each operator classifies its operand once (matrix/kinds/Operand.h) and calls the worker of
    // the operand's suffix. Workers return a new object with an empty Name, or nullptr after the
    // family's size message ("Error using ==> <Op>(*) Inner matrix dimensions must agree."); the
    // receiver and the operand are never changed. A real or integer operand gives a clsMatrix, a
    // complex one a clsComplexMatrix. The element-wise workers take equal sizes or a 1 x 1 matrix
    // on either side; the matrix product takes a 1 x 1 factor on either side as a scalar. Rdivide
    // puts +1e306 where a divisor is zero, with "Divide by zero." once per call. A result cell
    // beyond the floating-point range gets a signed 1e305 with "Overflow." once per call. A
    // receiver or operand without cells gives nullptr without a message.

    // The 45 workers (MtimesC ... RdivideCArray) and the five dispatchers come from
    // matrix::Operators<clsMatrix> (matrix/core/Operators.h).

    // --- Extreme values and logical reductions ---------------------------------------------

    // A receiver without cells gives nullptr from the members that return an object.
    // The smallest / largest cell (rows searched in turn; 0 for a matrix without cells).
    double Min() const;
    double Max() const;
    // A new 1 x 2 matrix [smallest largest]; a vector is searched in pairs.
    std::shared_ptr<clsMatrix> Minmax() const;
    // `dimention` (optional: 2 for one row, else 1): 1 works down the columns, 2 along the rows.
    // The extreme values along dimention; along a dimension of extent 1 the receiver itself.
    std::shared_ptr<clsMatrix> MinDim(const Variant& dimention = Variant::MissingArg());
    std::shared_ptr<clsMatrix> MaxDim(const Variant& dimention = Variant::MissingArg());
    // The positions (1-based) of the first extreme values along dimention.
    std::shared_ptr<clsLong> MinIndex(const Variant& dimention = Variant::MissingArg()) const;
    std::shared_ptr<clsLong> MaxIndex(const Variant& dimention = Variant::MissingArg()) const;
    // Cell-by-cell smaller / larger of the receiver and a of the same size; after "Matrix
    // dimensions must agree." the receiver itself.
    std::shared_ptr<clsMatrix> MinRR(const clsMatrix& a);
    std::shared_ptr<clsMatrix> MaxRR(const clsMatrix& a);
    std::shared_ptr<clsMatrix> MinRL(const clsLong& a);
    std::shared_ptr<clsMatrix> MaxRL(const clsLong& a);
    // Every cell against the number a.
    std::shared_ptr<clsMatrix> MinNum(double a) const;
    std::shared_ptr<clsMatrix> MaxRNum(double a) const;
    // Every cell against the complex number a by squared modulus within Tolerance: a clsMatrix
    // when no cell took a's imaginary part, else a clsComplexMatrix.
    Variant MinComplexNum(const clsComplex& a, const Variant& Tolerance = Variant::MissingArg()) const;
    Variant MaxComplexNum(const clsComplex& a, const Variant& Tolerance = Variant::MissingArg()) const;
    // Per line along dimention: 1 where no cell is 0 (All) / some cell is not 0 (AnyObj).
    std::shared_ptr<clsLong> All(const Variant& dimention = Variant::MissingArg()) const;
    std::shared_ptr<clsLong> AnyObj(const Variant& dimention = Variant::MissingArg()) const;
    // Over all cells: 1 when no cell is 0 (AllAll) / some cell is not 0 (AnyAny), else 0.
    int32_t AllAll() const;
    int32_t AnyAny() const;

    // --- Element-wise functions ------------------------------------------------------------

    // SinM ... ExpM and AsinM ... AcscM come from matrix::cells::RealFunctions<clsMatrix>
    // (matrix/core/RealFunctionMembers.h).
    // The absolute value of every cell: a new clsMatrix; null for a receiver without cells.
    std::shared_ptr<clsMatrix> AbsM() const;
    // The logarithms: a tagged value holding a clsMatrix when no cell is negative, else a
    // clsComplexMatrix whose negative cells take the complex scalar's LogM (over ln 2 or ln 10).
    // A zero cell gets 1e306 with "Log of zero.", once per call.
    Variant LogM() const;
    Variant Log2M() const;
    Variant Log10M() const;
    // Every cell to the power Arr (a number, a numeric or complex array, or a numeric or complex
    // matrix of the receiver's size): a clsMatrix for a real exponent, a clsComplexMatrix for a
    // complex one, the empty value after "Matrix dimensions must agree." or "Incorrect type of
    // object.".
    Variant Power(const Variant& Arr) const;
    // The logarithm of every cell to base (a number or a complex scalar); complex when a cell is
    // negative or the base is complex; the empty value after "incorrect type of base".
    Variant LogBaseM(const Variant& base) const;
    // The square root of every cell: a clsMatrix, or a clsComplexMatrix (i sqrt(-x) for a negative
    // cell, sqrt(x) for the others) when a cell is negative.
    Variant SqrM() const;

    // --- Shape operations, sums, reversal and running sums -----------------------------------

    // An identity pattern: N x N (N a number, rounded half to even), r x c for a 1 x 2 size vector
    // object N = [r c] or for N = r and m = c. Any other shape of N, N an object with m given, or a
    // size below 1 shows the error box "Error using Eye" (OK: the failure marker; Cancel: null).
    std::shared_ptr<clsMatrix> clsEye(const Variant& N, const Variant& m = Variant::MissingArg()) const;
    // A copy with rows (Index other than 2, written back as 1) or columns (Index 2) N and m
    // exchanged; the line moved from N to m is negated when |N - m| is odd. N or m beyond the size
    // shows the error box "Error using Rearrange" (OK: the failure marker; Cancel: null).
    std::shared_ptr<clsMatrix> Rearrange(int32_t N, int32_t m, int16_t& Index) const;
    std::shared_ptr<clsMatrix> Rearrange(int32_t N, int32_t m, const int16_t& Index = 1) const;

    // Along dimention 1 (down the columns) or 2 (along the rows); a missing dimention takes the
    // default (2 for one row, else 1), written back. A vector is summed, reversed or accumulated
    // along its length, and across it comes back unchanged.
    // Sum: a number for a vector along its length (and for a 1 x 1 matrix), a new copy named s
    // across it, the empty value for another dimention; a general matrix gives a row of column
    // sums (1) or a column of row sums (any other value).
    Variant Sum(Variant& dimention, const std::string& s = {}) const;
    Variant Sum(const Variant& dimention = Variant::MissingArg(), const std::string& s = {}) const;
    // The order of the rows (1) or columns (2) turned around; across a vector the receiver itself,
    // renamed s; null for another dimention of a vector.
    std::shared_ptr<clsMatrix> Reverse(Variant& dimention, const std::string& s = {});
    std::shared_ptr<clsMatrix> Reverse(const Variant& dimention = Variant::MissingArg(), const std::string& s = {});
    // Running sums down the columns (1) or along the rows (2); across a vector the receiver
    // itself, renamed s; null for another dimention of a vector.
    std::shared_ptr<clsMatrix> Cumsum(Variant& dimention, const std::string& s = {});
    std::shared_ptr<clsMatrix> Cumsum(const Variant& dimention = Variant::MissingArg(), const std::string& s = {});

    // --- Display text -----------------------------------------------------------------------

    // The cells as texts scaled by one common power of ten (left in PowerOfExp of the result):
    // Field integer digits for the largest (missing: 1 when it is below 10, else 2), Tolerance
    // decimals (missing: 4), NotePad 0 (the default) for a proportional font, else fixed width.
    std::shared_ptr<clsString> MatrixToString(const Variant& Field = Variant::MissingArg(),
                                              const Variant& Tolerance = Variant::MissingArg(),
                                              const std::string& s = {},
                                              const Variant& NotePad = Variant::MissingArg()) const;

    // --- Linear systems, inverse and least squares -----------------------------------------

    // Solves receiver * x = b (receiver n x n) by Gaussian elimination with partial pivoting. b is
    // the first column of X (X.size1 != 1) or X's one row; only its first n values are used. The
    // result has X's orientation. Null after "...Matrix must be square.", "Matrix is singular to
    // working precision." or (shown as an index message) an X of fewer than n values.
    std::shared_ptr<clsMatrix> SolutionOfSistem(const clsMatrix& X) const;
    // The inverse by the same elimination beside the identity; null after a message.
    std::shared_ptr<clsMatrix> Inv() const;
    // The least-squares solution of receiver * x = Y through the normal equations: a tagged value
    // holding the n x 1 x, or an uninitialised clsMatrix when a product fails or the normal
    // matrix is singular.
    Variant LeastSqures(const clsMatrix& Y) const;

    // --- Signal methods: Fourier transform, resampling, Burg analysis, peak limiter, extrema --

    // Radix-2 transform of the receiver (a row, or a column read in row order) padded with zeros
    // or cut to n_fft cells: a tagged value holding a new 1 x n_fft clsComplexMatrix, or a 1 x
    // n_fft clsMatrix of zeros when every input cell is 0. ifftm is the inverse, scaled by
    // 1/n_fft. An n_fft below 1 or not a power of two shows "The length of the transform must be
    // a power of two." and gives the empty value; a matrix of several rows and columns is read by
    // its first row.
    Variant fftm(int32_t n_fft) const;
    Variant ifftm(int32_t n_fft) const;

    // Resampling by koef (its sign ignored) with linear interpolation; the output spans the same
    // stretch with Int(|koef| * (N - 1) + 1) samples. A row or a column, or every column of a
    // matrix. A factor of 0 or an output under one sample gives the failure marker after its
    // message.
    std::shared_ptr<clsMatrix> Compression_Expansion(double koef) const;
    // The same interpolation with round(|koef| * N) samples for a vector (half to even).
    std::shared_ptr<clsMatrix> Compression_ExpansionPrec(double koef) const;
    // Resampling by picking source samples (no interpolation): Int(N * koef) samples.
    std::shared_ptr<clsMatrix> Compression_Expansion_Matrix(double koef) const;

    // Burg reflection coefficients, one column of Npred per frame. Window and Shift (null when
    // missing, which counts as 0) receive the values used; a window of 0 means the whole sound,
    // a shift of 0 a third of the window. Null after "Vector of sound is veri small" (under 10
    // samples). Parcor_Burg and Parcor_Burg1 give identical results.
    std::shared_ptr<clsMatrix> Parcor_Burg(int32_t Npred, int32_t* Window = nullptr,
                                           int32_t* Shift = nullptr) const;
    std::shared_ptr<clsMatrix> Parcor_Burg1(int32_t Npred, int32_t* Window = nullptr,
                                            int32_t* Shift = nullptr) const;
    // Direct-form predictor coefficients (a row) from the reflection coefficients in the receiver.
    std::shared_ptr<clsMatrix> Pred_Lat() const;
    // The residual of the prediction-error filter of each Nint-sample frame, column f of Parcor
    // serving frame f, VectInit the past samples (oldest first). Null when VectInit, Nint or
    // Parcor's columns are too few for the sound.
    std::shared_ptr<clsMatrix> Parcor_Resid(const clsMatrix& Parcor, const clsMatrix& VectInit,
                                            int32_t Nint) const;
    // All-pole synthesis of the receiver (the excitation) frame by frame with the vocal tract
    // stretched by Q_T through its area function. Parcor is replaced by its transpose when its
    // rows are not Nint/10 + 2. Null when Q_T is not above 0 or the state, Nint or Parcor's
    // columns are too few.
    std::shared_ptr<clsMatrix> Parcor_Direct(std::shared_ptr<clsMatrix>& Parcor, const clsMatrix& VectInit,
                                             double Q_T, int32_t Nint) const;

    // Peak limiter: lowers the loudest sample's neighbourhood with raised-cosine dips of Twind
    // milliseconds until no sample exceeds 1 in magnitude. Sound is not read (the receiver is the
    // sound). Ends early, returning the samples as they stand, when the dip is under 4 samples,
    // the peak is not finite, or a pass cannot lower it. The result is 1 x (all cells), in order.
    std::shared_ptr<clsMatrix> Hanning_Normaliz(const clsMatrix& Sound, double Twind, int32_t Fs) const;

    // Extremum search along a vector (a row, or the first column). Level, when given, is the
    // least value of a maximum.
    // The maxima sorted by value, largest first, at most Quantity rows of [value position];
    // a Quantity under 1 is set to 1.
    std::shared_ptr<clsMatrix> SortExstremumMax(int32_t& Quantity,
                                                const Variant& Level = Variant::MissingArg()) const;
    // The vector minus the mean of its first Nsum samples (the sum divided by Nsum itself).
    std::shared_ptr<clsMatrix> SoundMinusAverage1(const Variant& Nsum) const;
    // The local maxima as rows [value position]; [0 0] when there is none.
    std::shared_ptr<clsMatrix> ExstremumValueAndIndexMax(const Variant& Level = Variant::MissingArg()) const;
    // Binary search with tolerance in an ascending vector between Left and Right (both narrowed
    // in place). 0 when Left > Right, a bound lies outside the vector, or Num is NaN.
    int32_t BinSearchInArray(int32_t& Left, int32_t& Right, double Num, double Tolerance = 1e-8) const;
    // Positions of the local maxima (a plateau at its first cell); [0] when there is none.
    std::shared_ptr<clsLong> FoundIndexesExstremumInVector_Max(
        const Variant& Level = Variant::MissingArg()) const;
    // [min max rowOfMin rowOfMax colOfMin colOfMax]; for a vector the positions along it and 0 0.
    std::shared_ptr<clsMatrix> MinmaxIndex() const;

    // --- Comparison and scalar product -------------------------------------------------------

    // 1 where the receiver's cell is greater than a (a number, or a matrix of any numeric kind
    // of the same size compared by real parts, or a complex scalar by its real part), else 0.
    // A matrix of another size gives [-1] after "Matrix dimensions must agree."; an operand of
    // another type gives null.
    std::shared_ptr<clsLong> Gt(const Variant& a) const;
    // The scalar product of length1 cells of the row from IndexFirst and from IndexSecond.
    double ScallProd(const Variant& IndexFirst, const Variant& IndexSecond, const Variant& length1) const;

    // Read-only view of the cells in column-major order, for the library's own kernels.
    const std::vector<double>& Cells() const { return Elements.Cells(); }
    std::vector<double>& Cells() { return Elements.Cells(); }

private:
    friend class matrix::ShapeOps<clsMatrix>;
    auto Stores() { return std::tie(Elements); }
    auto Stores() const { return std::tie(Elements); }

    CellStore<double> Elements;
};

// A new real matrix holding the given cells (for the library and the tests).
std::shared_ptr<clsMatrix> MakeMatrix(const Array<double>& cells, const std::string& name = {});
