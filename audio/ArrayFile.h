// Array files: the matrix library's own file format for one matrix object or one plain array.
// Little-endian, no padding: rows, columns and a kind code as 32-bit integers, then the elements
// in column-major order (3 real, 7 integer, 4 complex: real parts then imaginary parts, 5 text:
// records of a 16-bit byte count and the bytes; 100 a plain array followed by one type byte).
// Both programs keep their shortcut-key tables in such files.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "matrix/core/Variant.h"

namespace audio {

// Writes a real, integer, complex or text matrix, or a plain array with the precision naming its
// element type ("double", "string", "byte", "integer", "long", "currency", "data", "single").
// A file name without "." in its file-name part gets ".arr" (FileName is changed in place).
// Returns the bytes of the elements plus 12 (matrix) or 13 (plain array); 0 for any other data,
// and 0 with a message, the earlier file of that name kept, when the file cannot be written.
int32_t SaveArr(std::string& FileName, const Variant& data, const std::string& precision = "double");

// Reads an array file back: the matrix object or the plain array, or with typeOnly the class name
// ("clsMatrix", "clsLong", "clsComplexMatrix", "clsString") or the element type name of a plain
// array; an empty value for any other kind or a damaged file. first and last pick a range of rows
// (of columns for a one-row matrix) of real and integer matrices. The extension of the file-name
// part is forced to "arr" (FileName is changed in place).
Variant LoadArr(std::string& FileName, std::optional<int32_t> first = {}, std::optional<int32_t> last = {},
                bool typeOnly = false);
// The same, whole, from the file open under the file number `fid`, read from where it stands (the
// start of a file just opened); the caller closes it.
Variant LoadArr(int16_t fid);
// The job manager's build: the same, with reads and seeks that show no message box.
Variant LoadArrQuiet(std::string& FileName, std::optional<int32_t> first = {},
                     std::optional<int32_t> last = {}, bool typeOnly = false);

// The name that LoadArr reads: behind the first "." of the file-name part "arr", or ".arr" added.
std::string ArrayFileName(const std::string& FileName);

}  // namespace audio
