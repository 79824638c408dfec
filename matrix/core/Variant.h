// The tagged value: a value that carries its own type. Operands of any kind arrive as one, and
// members whose result kind depends on the data return one. The empty value, a missing optional
// argument and a null object reference are three different things and stay apart.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>

#include "matrix/core/Array.h"

class MatrixObject;
class Variant;

// A reference to a matrix object of any kind; a null reference is "no object".
using ObjRef = std::shared_ptr<MatrixObject>;

struct Empty {
    bool operator==(const Empty&) const = default;
};
struct Missing {
    bool operator==(const Missing&) const = default;
};

// An array of any element type held in a tagged value.
struct AnyArray {
    std::variant<Array<double>, Array<int32_t>, Array<int16_t>, Array<uint8_t>, Array<std::string>,
                 Array<Variant>, Array<ObjRef>>
        value;

    int Rank() const;
    int32_t LBound(int dim = 1) const;
    int32_t UBound(int dim = 1) const;
    size_t size() const;
    // Cell k (0-based, column-major) as a tagged value.
    Variant At(size_t k) const;
};

class Variant {
public:
    using Value = std::variant<Empty, Missing, bool, int16_t, int32_t, double, std::string, ObjRef,
                               std::shared_ptr<const AnyArray>>;

    Variant() = default;
    Variant(Empty) {}
    Variant(Missing m) : v_(m) {}
    Variant(bool b) : v_(b) {}
    Variant(int16_t n) : v_(n) {}
    Variant(int32_t n) : v_(n) {}
    Variant(double x) : v_(x) {}
    Variant(std::string s) : v_(std::move(s)) {}
    Variant(const char* s) : v_(std::string(s)) {}
    Variant(std::nullptr_t) : v_(ObjRef{}) {}
    template <class K>
        requires std::is_base_of_v<MatrixObject, K>
    Variant(std::shared_ptr<K> object) : v_(ObjRef(std::move(object))) {}
    template <class T>
    Variant(Array<T> array) : v_(std::make_shared<const AnyArray>(AnyArray{std::move(array)})) {}

    static Variant MissingArg() { return Variant(Missing{}); }

    bool IsEmpty() const { return std::holds_alternative<Empty>(v_); }
    bool IsMissing() const { return std::holds_alternative<Missing>(v_); }
    bool IsNumber() const;  // a number of any numeric type, Boolean included
    bool IsText() const { return std::holds_alternative<std::string>(v_); }
    bool IsObject() const { return std::holds_alternative<ObjRef>(v_); }  // null included
    bool IsNothing() const { return IsObject() && !Object(); }
    bool IsArray() const { return std::holds_alternative<std::shared_ptr<const AnyArray>>(v_); }

    // Numeric in the matrix language's sense: a number, the empty value, or decimal text.
    bool IsNumeric() const;
    // The value as a number: numbers, the empty value (0) and decimal text; otherwise error 13.
    double ToDouble() const;
    // The value as text, numbers in their shortest round-trip form; objects and arrays raise 13.
    std::string ToText() const;

    const ObjRef& Object() const;  // error 13 unless IsObject()
    const AnyArray& Arr() const;   // error 13 unless IsArray()
    // The typed array, or nullptr when the value holds no array of that element type.
    template <class T>
    const Array<T>* ArrayOf() const {
        if (!IsArray()) return nullptr;
        return std::get_if<Array<T>>(&Arr().value);
    }
    const std::string& Text() const;  // error 13 unless IsText()

    const Value& value() const { return v_; }

private:
    Value v_;
};

// Decimal text as the numeric tests accept it: optional blanks, an optional sign, digits with an
// optional decimal point, an optional exponent, optional blanks. Locale-independent; no inf, nan
// or hexadecimal. Returns false when the text is not such a number.
bool ParseDecimal(const std::string& text, double& out);
