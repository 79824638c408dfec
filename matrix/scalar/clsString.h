// clsString: the text matrix, kind tag "s". It holds the shortcut-key tables of both programs and
// the display text of the numeric kinds (which put their common power of ten into PowerOfExp).
// Texts are copied on every store and read. Cell access outside the store raises run-time error
// 9 after the index message.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <tuple>

#include "matrix/core/Array.h"
#include "matrix/core/CellStore.h"
#include "matrix/core/MatrixObject.h"
#include "matrix/core/Reductions.h"
#include "matrix/core/ShapeOps.h"
#include "matrix/core/Variant.h"

// The text kind's shape: no conjugate (CTranspose is the transpose), no index-vector selection.
class clsString;
class clsComplexMatrix;

template <>
struct matrix::KindTraits<clsString> : matrix::ShapeDefaults {
    static const std::string& Tag() { return tag::String; }

    // How the frames read it (View.h).
    static TextView ViewOf(const clsString& m);
};

class clsString : public MatrixBase,
                  public matrix::ShapeOps<clsString>,
                  public matrix::OrderReductions<clsString, std::string> {
  public:
    // The common power of ten of a displayed numeric matrix; the empty value on a new object.
    Variant PowerOfExp;

    // m x N empty texts (one row: a one-dimensional store), tag "s", Name = s, PowerOfExp = 0
    // (16-bit). A count below 1 raises run-time error 9 and leaves the object as it was.
    void Initial_matrix(int32_t m, int32_t N, const std::string& s = {});
    // Fills from an array of texts with any lower bounds; PowerOfExp is left alone.
    std::shared_ptr<clsString> SetRealAll(const Array<std::string>& Arr, const std::string& s = {});
    std::shared_ptr<clsString> SetRealAll(Array<std::string>&& Arr, const std::string& s = {});
    // A new text matrix with copies of the cells, Name = s and an empty PowerOfExp.
    std::shared_ptr<clsString> CopyObject(const std::string& s = {}) const;
    Array<std::string> GetRealAll() const;
    // True when every element of a reads as a number (error 9 for an array without elements).
    static bool Numeric(const Array<std::string>& a);

    std::string Real(int32_t i, int32_t j) const;
    void Real(int32_t i, int32_t j, const std::string& a);
    // Stores the number in the general number format.
    void Set_elements_matrix(int32_t m, int32_t N, double a);
    // The cell as a tagged text; the indices are numbers rounded half to even.
    Variant GetArr(const Variant& i, const Variant& j) const;

    // --- Shape ------------------------------------------------------------------------------

    // RedimPreserve (new cells empty), Transpose, CTranspose (the transpose), CatRefresh,
    // Rearrange, OutMatrix and NewSizeOfMatrix come from matrix::ShapeOps<clsString>
    // (matrix/core/ShapeOps.h); new matrices have an empty PowerOfExp.

    // --- Reductions and the text of a complex matrix ---------------------------------------------
    // Min ... MaxIndex (texts in the order of their 16-bit code units), All, AnyObj, AllAll and
    // AnyAny (texts read as numbers: run-time error 13 for one that is none) come from
    // matrix::OrderReductions<clsString, std::string> (matrix/core/Reductions.h). A matrix that
    // was never filled raises run-time error 9.
    // Cell by cell the smaller / larger text of the receiver and a (a of other sizes: "Matrix
    // dimensions must agree." and the receiver itself), or of the receiver and the text a; the
    // receiver's text when they are equal.
    std::shared_ptr<clsString> MinSS(const clsString& a);
    std::shared_ptr<clsString> MaxSS(const clsString& a);
    std::shared_ptr<clsString> MinString(const std::string& a) const;
    std::shared_ptr<clsString> MaxString(const std::string& a) const;
    // True when every cell reads as a number (FoundNumericElements) / as a number or a complex
    // number such as "3+4i" or "-2.5i" (FoundComplexElements).
    bool FoundNumericElements() const;
    bool FoundComplexElements() const;
    // Fills the receiver with the texts of a's cells in a's shape, "x + yi" or "x - |y|i", each
    // number in the general format with a blank before a number that is not negative, rounded half
    // to even to b decimals (b -1 or missing: as it is); Name = s. b not a number raises run-time
    // error 13, below -1 run-time error 5, and the receiver keeps its cells. Gives the empty value.
    Variant ComplexMatrixToString(const clsComplexMatrix& a, const Variant& b = Variant::MissingArg(),
                                  const std::string& s = {});

    bool Allocated() const { return Elements.Allocated(); }
    const std::vector<std::string>& Cells() const { return Elements.Cells(); }

  private:
    friend class matrix::ShapeOps<clsString>;
    auto Stores() { return std::tie(Elements); }
    auto Stores() const { return std::tie(Elements); }

    CellStore<std::string> Elements;
};
