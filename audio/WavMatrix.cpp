#include "audio/WavMatrix.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "audio/FileLayer.h"
#include "audio/WavHeader.h"
#include "matrix/real/clsMatrix.h"
#include "platform/files/FileRuntime.h"
#include "platform/runtime/MsgBox.h"
#include "platform/runtime/Text.h"

namespace audio {

namespace files = vb::files;

namespace {

WavReadResult Failed(WavReadResult r) {
    r.bits = -1;
    return r;
}

// The PCM reader in "size" mode: the frame count, with the data chunk skipped. Empty message on
// success.
std::string PcmFrameCount(int16_t fid, const ChunkInfo& data, const WaveFormat& wf, int32_t& frames) {
    const int w = (wf.BitsPerSample + 7) / 8;
    if (wf.BitsPerSample < 1 || (w != 1 && w != 2 && w != 4))
        return "Cannot read PCM file formats with more than 32 bits per samle";
    if (wf.Channels < 1) return "Cannot read PCM file formats without channels";
    const double values = std::nearbyint(double(data.Size) / w);
    frames = static_cast<int32_t>(std::nearbyint(values / wf.Channels));
    if (data.Size < 0 || fseek(fid, data.Size, "SEEK_CUR").status != 0) return "Error reading PCM file format.";
    return {};
}

}  // namespace

WavReadResult wavread_matrix(const std::string& FileName, const std::string& mode) {
    WavReadResult r;
    const int16_t fid = open_wav(FileName);
    if (fid == -1) return Failed(r);
    files::FileNumber open(fid);  // closed on every path

    const SeekResult end = fseek(fid, 0, "SEEK_END");
    r.FileLength = end.position - 1;
    fseek(fid, 0, "SEEK_SET");
    if (vb::LCase(mode) != "size") return Failed(r);

    ChunkInfo ck = vb::Silently([&] { return read_cktype(fid, "RIFF"); });
    if (!ck.Message.empty()) return Failed(r);
    r.RiffId = ck.Id;
    r.RiffSize = ck.Size;
    const RiffTypeResult form = vb::Silently([&] { return find_refftype(fid, "WAVE"); });
    if (!form.Message.empty()) return Failed(r);
    r.FormType = form.FormType;

    bool formatSeen = false;
    bool sizeShown = false;  // the message of a wrong chunk size is shown once per file
    WaveFormat wf;
    for (;;) {
        ck = vb::Silently([&] { return read_cktype(fid); });
        if (!ck.Message.empty()) return Failed(r);
        if (ck.Id == "fact") {
            r.FactId = ck.Id;
            r.FactSize = ck.Size;
            const ChunkInfo fact = vb::Silently([&] { return read_factck(fid, ck); });
            if (!fact.Message.empty()) return Failed(r);
            r.FactValue = fact.Size;
            SkipPadByte(fid, ck.Size);
        } else if (ck.Id == "fmt") {
            r.FmtId = ck.Id;
            r.FmtSize = ck.Size;
            formatSeen = true;
            wf = vb::Silently([&] { return read_waveformat(fid, ck); });
            if (!wf.Message.empty()) return Failed(r);
            CopyFormat(wf, r);
            SkipPadByte(fid, ck.Size);
        } else if (ck.Id == "data") {
            r.DataId = ck.Id;
            r.DataSize = ck.Size;
            if (!formatSeen) return Failed(r);
            // Only PCM is read; every other coding is refused here.
            if (!IsPcmCoding(wf.FormatTag, wf.SubFormat)) return Failed(r);
            int32_t frames = 0;
            if (!PcmFrameCount(fid, ck, wf, frames).empty()) return Failed(r);
            files::BinaryFile& f = files::File(fid);
            const int64_t rest = f.Length() - f.Position() + 1;
            if (rest > 0) {
                const auto n = static_cast<int32_t>(std::min<int64_t>(rest, std::numeric_limits<int32_t>::max()));
                r.TrailingText = deblank1(fread(fid, n, "uchar").data, "b");
            }
            r.samples = std::make_shared<clsMatrix>();
            r.samples->SetRealAll(Array<double>::Vector(1, {double(frames), double(wf.Channels)}));
            r.SizeFlag = 1;
            break;
        } else if (!SkipChunk(fid, ck) && !sizeShown) {
            sizeShown = true;
            vb::MsgBox(kIncorrectChunkSize, vb::vbOKOnly);
        }
    }
    r.rate = r.SampleRate;
    r.bits = r.BitsPerSample;
    return r;
}

}  // namespace audio
