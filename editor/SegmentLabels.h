// The texts of the editor's source and done-file labels: a length as hh:mm:ss, a size in kilobytes
// to one decimal, and the rows that fill the columns of the headers
// " File Name                TIME    BITS   SIZE   S/M" (the segment) and
// " File Name                TIME    BITS   CNGS   S/M" (the kept result).
#pragma once

#include <cstdint>
#include <string>

namespace editor {

// Seconds rounded to whole seconds (halves to even), as hours, minutes below 60 and seconds with
// two digits each: 125.4 s gives "00:02:05", 75 min "01:15:00".
std::string LengthText(double seconds);

// A byte count in kilobytes, rounded to one decimal (halves to even), in the general number format
// (no trailing ".0"): 44100 bytes give "43.1", 2048 give "2".
std::string KiloBytesText(std::int64_t bytes);

// A change of tones in the format "#0.00" (halves away from zero): -1.25 gives "-1.25", 0 "0.00".
std::string ChangeText(double tones);

// The length of a WAV file's data in seconds: data bytes / sample rate / block align.
double WaveSeconds(std::int32_t dataSize, std::int32_t sampleRate, std::int32_t blockAlign);

// The segment's row: 36 blanks, the length, 2 blanks, the bits, 3 blanks, the kilobytes,
// 3 blanks and "M" for one channel, else "S".
std::string SourceRow(double seconds, std::int32_t bits, std::int64_t dataSize, int channels);

// The kept result's row: 37 blanks, the length, 2 blanks, the bits, 3 blanks, the change,
// 5 blanks and "M" for one channel, else "S".
std::string DoneRow(double seconds, std::int32_t bits, double tones, int channels);

// "[M#" & k & "]" & name: the name of a kept result.
std::string KeptName(int keepNumber, const std::string& name);

}  // namespace editor
