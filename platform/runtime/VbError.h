// Run-time errors that reach the caller. The library shows its own errors in message boxes;
// only faults of the runtime itself (a subscript outside an array, an overflow, a value of the
// wrong type, a missing object) travel up as exceptions carrying the runtime's error number.
#pragma once

#include <stdexcept>
#include <string>

namespace vb {

enum ErrorNumber : int {
    InvalidProcedureCall = 5,
    Overflow = 6,
    OutOfMemory = 7,
    SubscriptOutOfRange = 9,
    DivisionByZero = 11,
    TypeMismatch = 13,
    BadFileNameOrNumber = 52,
    FileNotFound = 53,
    BadFileMode = 54,
    FileAlreadyOpen = 55,
    DiskFull = 61,
    InputPastEndOfFile = 62,
    TooManyFiles = 67,
    PermissionDenied = 70,
    PathFileAccessError = 75,
    PathNotFound = 76,
    ObjectVariableNotSet = 91,
    InvalidPropertyValue = 380,
    ObjectDoesNotSupport = 438,
    CancelError = 32755,
};

// The runtime's own description of an error number ("Subscript out of range", ...).
std::string ErrorDescription(int number);

class VbError : public std::runtime_error {
public:
    explicit VbError(int number, const std::string& description = {})
        : std::runtime_error(description.empty() ? ErrorDescription(number) : description), Number(number) {}
    int Number;
};

[[noreturn]] inline void Raise(int number, const std::string& description = {}) {
    throw VbError(number, description);
}

}  // namespace vb
