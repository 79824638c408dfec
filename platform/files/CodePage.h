// The system's single-byte code page (Windows-1252). Texts in memory are UTF-8; files that hold
// text as one byte per character (chunk identifiers, text records of array files) go through
// these two conversions.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vb {

// One byte of the code page as UTF-8 text (byte 0 gives a text holding one zero character).
std::string CharFromByte(uint8_t code);
// Bytes of the code page as UTF-8 text.
std::string TextFromBytes(std::string_view bytes);
// UTF-8 text as bytes of the code page; a character the code page lacks becomes "?", and bytes
// that are not valid UTF-8 are taken as code-page bytes unchanged.
std::string BytesFromText(std::string_view text);

}  // namespace vb
