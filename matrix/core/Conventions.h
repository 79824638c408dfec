// How the matrix library reports errors, and the numeric conventions that every kind shares.
//
// Errors are shown, not raised, in three styles:
//  1. a plain message box (the text alone, OK only) after which the operation goes on or returns;
//  2. the error box ("Error using <operation>", a line of hyphens, the detail; OK and Cancel with
//     the exclamation icon), after which the operation returns the failure marker on OK and no
//     object on Cancel;
//  3. numeric warnings: a cell that would be infinite gets a substitute value, and the message is
//     shown at most once per call.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

class clsMatrix;

namespace matrix {

inline constexpr double kOverflow = 1e305;      // substitute for an overflow
inline constexpr double kDivideByZero = 1e306;  // substitute for a zero divisor, log 0, a singularity

inline const std::string kIndexExceeds = "Index exceeds matrix dimensions.";
inline const std::string kIncorrectType = "Incorrect type of object";
inline const std::string kDimensionsMustAgree = "Matrix dimensions must agree.";

// Style 1: the plain message box.
void ShowMessage(const std::string& text);

// Style 2: the error box. Returns the failure marker when the user chooses OK, nullptr on Cancel.
std::shared_ptr<clsMatrix> ErrorBox(const std::string& operation, const std::string& detail,
                                    int hyphens = 27);

// The failure marker: a new 1 x 1 real matrix holding -1 with an empty name.
std::shared_ptr<clsMatrix> FailureMarker();
bool IsFailureMarker(const clsMatrix* m);

// Style 3: a warning shown at most once per call. Make one per call and call it for every cell
// that needs its substitute: with its own text, or with the text of the cell's guard (the first
// call shows its text, every later one nothing, also where the texts differ).
class OnceWarning {
public:
    OnceWarning() = default;
    explicit OnceWarning(std::string text) : text_(std::move(text)) {}
    void operator()() { operator()(text_); }
    void operator()(const std::string& text) {
        if (!shown_) {
            shown_ = true;
            ShowMessage(text);
        }
    }
    bool Shown() const { return shown_; }

private:
    std::string text_;
    bool shown_ = false;
};

// Rounding to a whole number, a tie going to the even one (2.5 -> 2, 3.5 -> 4, -1.5 -> -2).
double RoundHalfEven(double x);
// The same into a 32-bit integer; a value outside the range raises run-time error 6.
int32_t ToLongHalfEven(double x);
// Int: the whole number at or below x (Int(-0.5) = -1).
inline double Int(double x) { return std::floor(x); }

}  // namespace matrix
