// The file layer: binary files in the manner of a matrix language. Files are opened by a mode
// text and known by a 16-bit file number; positions are 1-based bytes; reads and writes name a
// precision ("uchar", "short", "long", "double", ...); all values are little-endian. Problems are
// shown in the layer's error box ("Error using <op>", a rule of 36 hyphens, the detail) and the
// operation returns; nothing is raised, except what the runtime raises for a failed write (disk
// full) or an unknown file number. The caller closes files (vb::files::Close or a FileNumber).
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "matrix/core/Variant.h"
#include "platform/files/FileRuntime.h"
#include "platform/runtime/VbError.h"

namespace audio {

// Result of fseek: status 0 accepted, -1 refused; the new position, or 0 when refused.
struct SeekResult {
    int16_t status = 0;
    int32_t position = 0;
};

// Result of fread: the number of values read (0 none, -1 at the end of the file), the data (one
// value, an array with lower bound 1, or the precision's marker) and the precision's kind letter.
// One byte comes back as a 16-bit number; "single", "currency" and "data" values as 64-bit
// floating point (currency already divided by 10000).
struct FreadResult {
    int32_t count = 0;
    Variant data;
    std::string kind;
};

// The error box of the layer: "Error using " + operation, CRLF, 36 hyphens, CRLF, detail.
void ErrorUsing(const std::string& operation, const std::string& detail);
// The text of that box.
std::string ErrorUsingText(const std::string& operation, const std::string& detail);

// Runs the writes of an operation: `writes` gives false when it stops on a problem it has shown
// itself; a write that the runtime refuses (a full disk) raises, and its reason is shown in the
// box of `operation`. True when everything was written.
template <class Writes>
bool WriteReporting(const std::string& operation, Writes&& writes) {
    try {
        return std::forward<Writes>(writes)();
    } catch (const vb::VbError& e) {
        ErrorUsing(operation, e.what());
        return false;
    }
}

// Opens a file by mode ("rb", "wb", "wr", "wb+", case-sensitive) under a fresh free number;
// -1 when nothing was opened. "rb" opens for reading and writing, or for reading alone when the
// file may not be written. "wb" writes a new file that takes the place of the old one when it is
// closed by vb::files::Close (or FileNumber::Close); one abandoned unclosed leaves the old file.
int16_t fopen(const std::string& FileName, const std::string& mode);
// Opens a new file that takes FileName's place when closed, as "wb" does, refusing a target that
// is the file `input` (when given); -1 after one box "Error using " + operation with `detail`
// (and the reason of a refused target) when it cannot.
int16_t OpenForOutput(const std::string& FileName, const std::string& operation, const std::string& detail,
                      const std::string& input = {});
// As fopen, but "wb" keeps an existing file's contents (the block-wise WAV writer appends).
int16_t fopen_Tovi(const std::string& FileName, const std::string& mode);

// Moves by an origin "seek_set", "seek_cur" or "seek_end" (any letter case) to a target within
// 1..length + 1.
SeekResult fseek(int16_t fid, int32_t offset, const std::string& origin);
// Reads count values of a precision from the current position.
FreadResult fread(int16_t fid, int32_t count, const std::string& precision);
// Writes a number, a text ("_string"), an array or a matrix object; returns the count that the
// layer reports (values, characters or bytes; -1 for one "uchar" number).
int32_t fwrite(int16_t fid, const Variant& data, const std::string& precision);

// Character codes (a number or an array; kind "r", "L" or "b") as text, blanks trimmed at both
// ends; "" with the box "Out of range" for a code outside 0..255.
std::string deblank(const Variant& codes, const std::string& kind);
// As deblank, taking kinds "r" and "L" from the first row of a two-dimensional array.
std::string deblank1(const Variant& codes, const std::string& kind);
// As deblank1 with the heading of deblank.
std::string deblank_row(const Variant& codes, const std::string& kind);

// A text record of the array files and of fwrite: a 16-bit byte count, then the bytes of the
// text in the single-byte code page. Returns the bytes written.
int32_t WriteTextRecord(vb::files::BinaryFile& file, const std::string& text);
// Reads one text record; false when the file ends before the record does.
bool ReadTextRecord(vb::files::BinaryFile& file, std::string& text);

// The name with an extension added when its file-name part holds no ".".
std::string WithDefaultExtension(const std::string& FileName, const std::string& extension);

}  // namespace audio
