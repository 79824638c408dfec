/*
 * Turns numbers into the short texts of the editor's labels. Each quantity is first rounded to a
 * whole count of its smallest shown unit (seconds, tenths of a kilobyte, hundredths of a tone) and
 * then split by integer division, so a carry can't leave a part such as 60 seconds. The two row
 * builders join these texts behind a run of blanks. Nothing here keeps state.
 */
#include "editor/SegmentLabels.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace editor {

namespace {

std::string TwoDigits(long long v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02lld", v);
    return buf;
}

}  // namespace

std::string LengthText(double seconds) {
    const double r = std::nearbyint(seconds);  // the default rounding mode: halves to even
    // Negative, infinite and NaN lengths become 0 and show as "00:00:00"; the test comes before
    // the cast, which is undefined for such values.
    const long long s = std::isfinite(r) && r > 0 ? static_cast<long long>(r) : 0;
    return TwoDigits(s / 3600) + ":" + TwoDigits((s / 60) % 60) + ":" + TwoDigits(s % 60);
}

std::string KiloBytesText(std::int64_t bytes) {
    // Tenths of a kilobyte, exactly: bytes * 10 / 1024 with the remainder deciding, halves to even.
    const bool negative = bytes < 0;
    const std::int64_t scaled = std::llabs(bytes) * 10;
    std::int64_t tenths = scaled / 1024;
    const std::int64_t rest = scaled % 1024;
    // 44100 bytes: 441000 / 1024 is 430, rest 680, so up to 431. An exact half goes to the even
    // tenth: 256 bytes stay at 2, 768 go from 7 to 8.
    if (rest * 2 > 1024 || (rest * 2 == 1024 && tenths % 2 != 0)) ++tenths;
    std::string text = std::to_string(tenths / 10);
    if (tenths % 10 != 0) text += "." + std::to_string(tenths % 10);
    // A small negative count that rounds to no tenths shows "0", not "-0".
    return (negative && tenths != 0 ? "-" : "") + text;
}

std::string ChangeText(double tones) {
    const long long cents = std::llround(tones * 100.0);  // halves away from zero
    const long long a = std::llabs(cents);
    // The sign comes from the rounded cents, so -0.004 gives "0.00" without a minus.
    return (cents < 0 ? "-" : "") + std::to_string(a / 100) + "." + TwoDigits(a % 100);
}

double WaveSeconds(std::int32_t dataSize, std::int32_t sampleRate, std::int32_t blockAlign) {
    return static_cast<double>(dataSize) / sampleRate / blockAlign;
}

std::string SourceRow(double seconds, std::int32_t bits, std::int64_t dataSize, int channels) {
    return std::string(36, ' ') + LengthText(seconds) + "  " + std::to_string(bits) + "   " +
           KiloBytesText(dataSize) + "   " + (channels == 1 ? "M" : "S");
}

std::string DoneRow(double seconds, std::int32_t bits, double tones, int channels) {
    return std::string(37, ' ') + LengthText(seconds) + "  " + std::to_string(bits) + "   " +
           ChangeText(tones) + "     " + (channels == 1 ? "M" : "S");
}

std::string KeptName(int keepNumber, const std::string& name) {
    return "[M#" + std::to_string(keepNumber) + "]" + name;
}

}  // namespace editor
