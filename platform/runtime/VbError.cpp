/*
 * Maps error numbers to fixed English texts; the VbError constructor falls back on them when it is
 * given an empty description, so Raise(9) carries "Subscript out of range", while Raise(75,
 * "Settings store: ...") keeps its own text.
 */
#include "VbError.h"

namespace vb {

// Takes a plain int, not an ErrorNumber, so numbers outside the enum are accepted too.
std::string ErrorDescription(int number) {
    switch (number) {
        case InvalidProcedureCall: return "Invalid procedure call or argument";
        case Overflow: return "Overflow";
        case OutOfMemory: return "Out of memory";
        case SubscriptOutOfRange: return "Subscript out of range";
        case DivisionByZero: return "Division by zero";
        case TypeMismatch: return "Type mismatch";
        case BadFileNameOrNumber: return "Bad file name or number";
        case FileNotFound: return "File not found";
        case BadFileMode: return "Bad file mode";
        case FileAlreadyOpen: return "File already open";
        case DiskFull: return "Disk full";
        case InputPastEndOfFile: return "Input past end of file";
        case TooManyFiles: return "Too many files";
        case PermissionDenied: return "Permission denied";
        case PathFileAccessError: return "Path/File access error";
        case PathNotFound: return "Path not found";
        case ObjectVariableNotSet: return "Object variable or With block variable not set";
        case InvalidPropertyValue: return "Invalid property value";
        case ObjectDoesNotSupport: return "Object doesn't support this property or method";
        case CancelError: return "Cancel was selected.";
        // Catches every number without a case, such as 10 or a program's own 1000, so the result
        // is never empty and a new ErrorNumber gets this general text until it has a case above.
        default: return "Application-defined or object-defined error";
    }
}

}  // namespace vb
