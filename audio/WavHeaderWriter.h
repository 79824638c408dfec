// The header of the PCM WAV files that the writers make, and the one way they start such a file:
// a new file that takes its name's place only when it is closed whole.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "audio/WavHeader.h"
#include "platform/files/FileRuntime.h"

namespace audio {

// The format fields of integer PCM: `channels` channels at `rate` frames per second, `bits` per
// sample stored in whole bytes (block alignment and bytes per second from those bytes).
FormatFields PcmFormat(int32_t channels, int32_t rate, int32_t bits);

// Opens a new WAV file the safe way of OpenForOutput (it takes FileName's place only when closed;
// the file `input`, when given, is refused as the target) and writes its header for `dataBytes`
// of samples: "RIFF" (its size counting the pad byte behind odd data), "WAVE", the format chunk,
// the data chunk's header. With `factFrames` the format chunk carries cbSize (18 bytes) and a
// fact chunk with that frame count comes before the data: 58 bytes in all; without, the plain
// 44 bytes. An empty FileNumber after the box "Error using fopen." when the file cannot be
// opened; a failed write raises, as the file layer's writes do, and the new file is dropped.
vb::files::FileNumber CreateWave(const std::string& FileName, const FormatFields& format, int32_t dataBytes,
                                 std::optional<int32_t> factFrames = {}, const std::string& input = {});

}  // namespace audio
