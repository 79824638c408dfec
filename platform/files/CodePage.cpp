/*
 * Converts between Windows-1252 bytes and UTF-8 text by way of Unicode code points. Bytes go
 * through CodePoint and AppendUtf8 to become text; BytesFromText decodes the UTF-8 itself and
 * hands each code point to ByteOf. Both directions use the same table, whose entries are all
 * different, so bytes turned into text and back come out unchanged.
 */
#include "platform/files/CodePage.h"

#include <array>

namespace vb {

namespace {

// Code points of the bytes 0x80..0x9F; the five undefined bytes map to the C1 control points.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char32_t CodePoint(uint8_t b) { return (b >= 0x80 && b <= 0x9F) ? kHigh[b - 0x80] : char32_t(b); }

// Three bytes are enough, since no code point of this page reaches 0x10000. 0x20AC becomes E2 82
// AC.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The reverse of CodePoint: the table position gives the byte, so 0x20AC at position 0 becomes
// 0x80.
char ByteOf(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
    for (size_t k = 0; k < kHigh.size(); ++k)
        if (kHigh[k] == c) return static_cast<char>(0x80 + k);
    return '?';
}

}  // namespace

std::string CharFromByte(uint8_t code) {
    std::string s;
    AppendUtf8(s, CodePoint(code));
    return s;
}

std::string TextFromBytes(std::string_view bytes) {
    std::string s;
    s.reserve(bytes.size());
    for (char b : bytes) AppendUtf8(s, CodePoint(static_cast<uint8_t>(b)));
    return s;
}

std::string BytesFromText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto b0 = static_cast<uint8_t>(text[i]);
        int extra = b0 >= 0xF0 && b0 < 0xF8 ? 3 : b0 >= 0xE0 ? 2 : b0 >= 0xC2 && b0 < 0xE0 ? 1 : 0;
        // The chain above gives 2 for 0xF8 and higher, which never start a sequence; this puts
        // them back to 0.
        if (b0 >= 0xF8) extra = 0;
        bool valid = extra > 0;
        // Keeps the payload bits of the lead byte: the mask is 0x1F, 0x0F or 0x07 for one, two or
        // three following bytes.
        char32_t c = b0 & (0x3F >> extra);
        for (int k = 1; valid && k <= extra; ++k) {
            if (i + k >= text.size()) {
                valid = false;
                break;
            }
            const auto bk = static_cast<uint8_t>(text[i + k]);
            if ((bk & 0xC0) != 0x80) valid = false;
            c = (c << 6) | (bk & 0x3F);
        }
        if (valid) {
            out += ByteOf(c);
            i += extra + 1;
        } else {
            // Only this one byte is consumed, so the bytes after a broken lead byte are examined
            // afresh.
            out += static_cast<char>(b0);  // ASCII, or a stray byte kept as it is
            ++i;
        }
    }
    return out;
}

}  // namespace vb
