// Fields of a fixed-size file header, put little-endian into its bytes before the header is
// written in one piece.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace audio {

template <size_t N>
void PutLong(std::array<std::byte, N>& h, size_t at, int32_t v) {
    for (size_t k = 0; k < 4; ++k) h[at + k] = std::byte(static_cast<uint32_t>(v) >> (8 * k) & 0xFF);
}
template <size_t N>
void PutShort(std::array<std::byte, N>& h, size_t at, int16_t v) {
    for (size_t k = 0; k < 2; ++k) h[at + k] = std::byte(static_cast<uint16_t>(v) >> (8 * k) & 0xFF);
}
// A four-character chunk identifier.
template <size_t N>
void PutId(std::array<std::byte, N>& h, size_t at, const char* id) {
    std::memcpy(&h[at], id, 4);
}

}  // namespace audio
