#include "matrix/core/Variant.h"

#include <cctype>
#include <charconv>
#include <cstdio>

#include "matrix/core/MatrixObject.h"

namespace {

// Merges several lambdas into one visitor. An exact non-template overload beats a generic one, so
// a closing `const auto&` lambda receives just the alternatives not listed before it.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

}  // namespace

int AnyArray::Rank() const {
    return std::visit([](const auto& a) { return a.Rank(); }, value);
}
int32_t AnyArray::LBound(int dim) const {
    return std::visit([dim](const auto& a) { return a.LBound(dim); }, value);
}
int32_t AnyArray::UBound(int dim) const {
    return std::visit([dim](const auto& a) { return a.UBound(dim); }, value);
}
size_t AnyArray::size() const {
    return std::visit([](const auto& a) { return a.size(); }, value);
}
// The element type picks the Variant constructor. A uint8_t cell has no alternative of its own and
// arrives as int32_t by integral promotion; a Variant cell is copied without another layer. k is
// not range-checked here.
Variant AnyArray::At(size_t k) const {
    return std::visit([k](const auto& a) { return Variant(a.Cells()[k]); }, value);
}

bool Variant::IsNumber() const {
    return std::holds_alternative<bool>(v_) || std::holds_alternative<int16_t>(v_) ||
           std::holds_alternative<int32_t>(v_) || std::holds_alternative<double>(v_);
}

bool Variant::IsNumeric() const {
    if (IsNumber() || IsEmpty()) return true;
    double ignored;
    return IsText() && ParseDecimal(Text(), ignored);
}

// True counts as -1, not 1. A missing argument, an object and an array fall to the last lambda and
// raise, whereas the empty value gives 0.
double Variant::ToDouble() const {
    return std::visit(
        Overloaded{
            [](const Empty&) { return 0.0; },
            [](bool b) { return b ? -1.0 : 0.0; },
            [](int16_t n) { return double(n); },
            [](int32_t n) { return double(n); },
            [](double x) { return x; },
            [](const std::string& s) {
                double x;
                // ParseDecimal writes x only on success, so the raise must leave before x is read.
                if (!ParseDecimal(s, x)) vb::Raise(vb::TypeMismatch);
                return x;
            },
            [](const auto&) -> double { vb::Raise(vb::TypeMismatch); },
        },
        v_);
}

std::string Variant::ToText() const {
    return std::visit(Overloaded{
                          [](const Empty&) { return std::string(); },
                          [](bool b) { return std::string(b ? "True" : "False"); },
                          [](int16_t n) { return std::to_string(n); },
                          [](int32_t n) { return std::to_string(n); },
                          [](double x) {
                              char buf[32];
                              // At most 15 significant digits, trailing zeros dropped: 0.1 + 0.2
                              // gives "0.3", and 1e20 gives "1E+20".
                              std::snprintf(buf, sizeof buf, "%.15G", x);
                              return std::string(buf);
                          },
                          [](const std::string& s) { return s; },
                          [](const auto&) -> std::string { vb::Raise(vb::TypeMismatch); },
                      },
                      v_);
}

const ObjRef& Variant::Object() const {
    if (!IsObject()) vb::Raise(vb::TypeMismatch);
    return std::get<ObjRef>(v_);
}

// The reference points into the shared array, which copies of this Variant share too; it stays
// valid only while one of them holds it.
const AnyArray& Variant::Arr() const {
    if (!IsArray()) vb::Raise(vb::TypeMismatch);
    return *std::get<std::shared_ptr<const AnyArray>>(v_);
}

const std::string& Variant::Text() const {
    if (!IsText()) vb::Raise(vb::TypeMismatch);
    return std::get<std::string>(v_);
}

// Checks the whole syntax by hand before converting, because from_chars alone would accept "inf"
// or stop early at trailing characters. For " -2.5e1 " the trimmed text is "-2.5e1", start is 1,
// the conversion yields 25 and out becomes -25. On failure out is left untouched.
bool ParseDecimal(const std::string& text, double& out) {
    size_t b = text.find_first_not_of(' ');
    if (b == std::string::npos) return false;
    size_t e = text.find_last_not_of(' ') + 1;
    std::string s = text.substr(b, e - b);

    size_t k = 0;
    bool negative = false;
    if (s[k] == '+' || s[k] == '-') negative = s[k++] == '-';
    // Conversion begins after the sign, since from_chars does not accept a leading '+'.
    const size_t start = k;
    size_t digits = 0;
    while (k < s.size() && std::isdigit(static_cast<unsigned char>(s[k]))) ++k, ++digits;
    if (k < s.size() && s[k] == '.') {
        ++k;
        while (k < s.size() && std::isdigit(static_cast<unsigned char>(s[k]))) ++k, ++digits;
    }
    // Digits on either side of the point suffice: "5." and ".5" pass, while "-", "." and "e5"
    // fail.
    if (digits == 0) return false;
    if (k < s.size() && (s[k] == 'e' || s[k] == 'E')) {
        ++k;
        if (k < s.size() && (s[k] == '+' || s[k] == '-')) ++k;
        size_t expDigits = 0;
        while (k < s.size() && std::isdigit(static_cast<unsigned char>(s[k]))) ++k, ++expDigits;
        if (expDigits == 0) return false;
    }
    // Leftovers such as the "x" in "12x" or an inner blank make the text non-numeric.
    if (k != s.size()) return false;

    double value = 0;
    auto [ptr, ec] = std::from_chars(s.data() + start, s.data() + s.size(), value);
    if (ec == std::errc::result_out_of_range) {
        // Too large for a double: the runtime reports an overflow on conversion.
        return false;
    }
    if (ec != std::errc() || ptr != s.data() + s.size()) {
        // from_chars rejects a text such as "5." or ".5"; give it a digit on the open side.
        std::string padded = s.substr(start);
        // Done before the search for the point, whose position it shifts: ".5" becomes "0.5". The
        // step after it turns "5.e3" into "5.0e3".
        if (padded.front() == '.') padded.insert(0, "0");
        size_t dot = padded.find('.');
        if (dot != std::string::npos && (dot + 1 == padded.size() || !std::isdigit((unsigned char)padded[dot + 1])))
            padded.insert(dot + 1, "0");
        auto r = std::from_chars(padded.data(), padded.data() + padded.size(), value);
        if (r.ec != std::errc()) return false;
    }
    out = negative ? -value : value;
    return true;
}
