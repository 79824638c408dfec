// The facts of a WAV file (data size, channels, rate, block align, bits) as the editor's import,
// keep and playback read them: the chunk walk of wavread_matrix in its "size" mode, which reports a
// file it cannot use only through the result's bits field (-1). Reads that run past the end of a
// damaged file make the file layer announce the failure; here it is not announced, because the
// window reports an unusable file once, with its own message.
#pragma once

#include <string>

#include "audio/WavHeader.h"
#include "audio/WavMatrix.h"
#include "platform/files/FileRuntime.h"
#include "platform/runtime/MsgBox.h"

namespace editor {

inline audio::WavReadResult WaveFacts(const std::string& path) {
    audio::WavReadResult failed;
    failed.bits = -1;
    if (!vb::files::FileExists(path)) return failed;
    const vb::MsgBoxCapture quiet;
    return audio::wavread_matrix(path, "size");
}

// Whether the facts describe a file the editor can use: samples that the sample readers read for
// what they are (8- or 16-bit PCM, plain or extensible; the pitch change refuses the same files),
// with a rate, a block size and at least one channel.
inline bool UsableWave(const audio::WavReadResult& r) {
    return r.bits != -1 && audio::SampleCodingProblem(r).empty() && r.SampleRate > 0 && r.BlockAlign > 0 &&
           r.Channels >= 1;
}

}  // namespace editor
