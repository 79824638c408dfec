/*
 * Walks the chunks of a RIFF/WAVE file up to the sample data and turns what it meets into a record
 * of format, positions and frame count. wavread opens the file, lets WalkChunks read the header
 * chunk by chunk, then checks the fields before it divides by them. The chunk readers share no
 * state but the file's current position: each starts where the one before it stopped, so their
 * order matters. A problem travels up as a non-empty Message, which ends the walk or, for a fact
 * chunk with boxes shown, is passed over.
 */
#include "audio/WavHeader.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <limits>

#include "audio/FileLayer.h"
#include "platform/files/FileRuntime.h"
#include "platform/runtime/MsgBox.h"
#include "platform/runtime/VbError.h"
#include "platform/runtime/Text.h"

namespace audio {

namespace files = vb::files;

namespace {

// A value that is not a number counts as 0, so a field that could not be read ends up as 0 rather
// than raising.
int32_t AsLong(const Variant& v) { return v.IsNumber() ? static_cast<int32_t>(v.ToDouble()) : 0; }
int16_t AsInteger(const Variant& v) { return v.IsNumber() ? static_cast<int16_t>(v.ToDouble()) : 0; }

// Saturates instead of wrapping, so a position beyond 2147483647 is recorded as that limit and
// never as a negative number.
int32_t ToLong(int64_t x) {
    return static_cast<int32_t>(std::clamp<int64_t>(x, std::numeric_limits<int32_t>::min(),
                                                     std::numeric_limits<int32_t>::max()));
}

// Reports a chunk reader's problem: the box and the message for the record.
std::string Problem(const std::string& reader, const std::string& detail) {
    ErrorUsing(reader, detail);
    return detail;
}

// Skips n bytes forward from the current position; false when the skip is refused.
bool SkipForward(int16_t fid, int64_t n) {
    // Nothing to skip counts as success, and so does a negative n; a caller for which a negative
    // size is an error has to test it first, as SkipChunk does.
    if (n <= 0) return true;
    if (n > std::numeric_limits<int32_t>::max()) return false;
    return fseek(fid, static_cast<int32_t>(n), "SEEK_CUR").status == 0;
}

int64_t PositionOf(int16_t fid) { return files::File(fid).Position(); }

ChunkInfo ReadCkInfo(int16_t fid) {
    ChunkInfo ck;
    ck.FileNumber = fid;
    const FreadResult id = fread(fid, 4, "uchar");
    if (id.count < 4) {
        ck.Message = Problem("read_ckinfo", "Truncated chunk header found -possibly not a WAV file");
        return ck;
    }
    // Trimming makes "fmt " compare equal to "fmt" in the walk.
    ck.Id = deblank_row(id.data, "b");
    const FreadResult size = fread(fid, 1, "long");
    if (size.count != 1) {
        ck.Message = Problem("read_ckinfo", "Truncated chunk data found- possibly not a WAV file");
        return ck;
    }
    ck.Size = AsLong(size.data);
    return ck;
}

ChunkInfo ReadCkType(int16_t fid, const std::string& expected) {
    ChunkInfo ck = ReadCkInfo(fid);
    // An empty `expected` accepts every identifier, and a header that already failed keeps its
    // first message. The comparison ignores case here, while the walk matches the later chunks by
    // exact case.
    if (ck.Message.empty() && !expected.empty() && vb::LCase(ck.Id) != vb::LCase(expected))
        ck.Message = Problem("read_cktype", "<" + expected + "-ck> did not appear as expected");
    return ck;
}

RiffTypeResult FindRiffType(int16_t fid, const std::string& expected) {
    RiffTypeResult r;
    const FreadResult t = fread(fid, 4, "uchar");
    if (t.count < 4) {
        r.Message = Problem("find_refftype", "Truncated RIFF data found- possibly not a WAV file");
        return r;
    }
    r.FormType = deblank_row(t.data, "b");
    if (vb::LCase(r.FormType) != vb::LCase(expected)) r.Message = Problem("find_refftype", "Not a WAV file");
    return r;
}

// The result's Size is the fact value, not the chunk's length; the caller's own `ck` keeps the
// declared length, which the pad byte rule still needs.
ChunkInfo ReadFactCk(int16_t fid, const ChunkInfo& ck) {
    ChunkInfo r = ck;
    r.FileNumber = fid;
    if (ck.Size < 4) {
        r.Message = Problem("read_factck", "Error reading <fact-ck> chunc.");
        return r;
    }
    const int64_t start = PositionOf(fid);
    r.Size = AsLong(fread(fid, 1, "long").data);
    // Measured rather than assumed: a fact chunk of 12 bytes whose value took 4 leaves 8 to skip,
    // so the next header is read from the right place.
    const int64_t consumed = PositionOf(fid) - start;
    if (consumed < ck.Size && !SkipForward(fid, ck.Size - consumed))
        r.Message = Problem("read_factck", "Error reading <fact-ck> chunk");
    return r;
}

// Bits per sample and cbSize, the part that PCM and the extensible format share; then, when
// `skipRest`, whatever of the chunk lies beyond them.
WaveFormat& ReadWaveFormatPcm(int16_t fid, const ChunkInfo& ck, WaveFormat& wf, bool skipRest = true) {
    const std::string reader = "read_waveformat";
    const int32_t s = ck.Size;
    // The caller has already read the 14 common bytes; the 2 bytes of the sample width make 16 the
    // least size.
    if (s < 16) {
        wf.Message = Problem(reader, "error reading <wave-fmt> chunk");
        return wf;
    }
    const FreadResult bits = fread(fid, 1, "short");
    if (bits.count != 1) {
        wf.Message = Problem(reader, "Error reading PCM <wave-fmt> chunk");
        return wf;
    }
    wf.BitsPerSample = AsInteger(bits.data);
    if (s >= 18) {
        const FreadResult cb = fread(fid, 1, "short");
        if (cb.count != 1) {
            wf.Message = Problem(reader, "Error reading PCM <wave-fmt> chunc.");
            return wf;
        }
        wf.cbSize = AsInteger(cb.data);
    }
    // Of the chunk, 16 bytes are consumed by now, or 18 with cbSize: a chunk of 20 bytes leaves 2
    // to skip.
    if (skipRest && !SkipForward(fid, int64_t{s} - (s >= 18 ? 18 : 16)))
        wf.Message = Problem(reader, "Error reading pcm <wave-fmt> chunk");
    return wf;
}

// The 14 bytes that follow the 16-bit coding in the sub-formats of the standard family
// (xxxxxxxx-0000-0010-8000-00AA00389B71).
constexpr std::array<uint8_t, 14> kSubFormatTail = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                                    0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// The extension of the extensible format behind cbSize: valid bits, channel mask and the
// 16-byte sub-format. What is missing leaves the sub-format 0 (no known coding); the caller's
// skip to the end of the chunk reports a chunk that the file cuts short.
void ReadExtensibleTail(int16_t fid, const ChunkInfo& ck, WaveFormat& wf) {
    // 40 is the 18 bytes up to and including cbSize plus the 22 of the extension; both the chunk
    // and cbSize must leave room for it.
    if (ck.Size < 40 || wf.cbSize < 22) return;
    files::BinaryFile& f = files::File(fid);
    std::array<std::byte, 22> ext{};
    // Positions are 1-based, so the byte at the current position counts too: length 100 at
    // position 79 leaves exactly 22.
    if (f.Length() - f.Position() + 1 < static_cast<int64_t>(ext.size())) return;
    f.Read(ext);
    const auto byte = [&](size_t k) { return std::to_integer<uint8_t>(ext[k]); };
    wf.ValidBits = static_cast<int16_t>(byte(0) | byte(1) << 8);
    wf.ChannelMask = static_cast<int32_t>(uint32_t(byte(2)) | uint32_t(byte(3)) << 8 | uint32_t(byte(4)) << 16 |
                                          uint32_t(byte(5)) << 24);
    // The coding is stored only after the whole tail has matched, so an identifier from another
    // family leaves SubFormat at 0.
    for (size_t k = 0; k < kSubFormatTail.size(); ++k) {
        if (byte(8 + k) != kSubFormatTail[k]) return;
    }
    wf.SubFormat = static_cast<int16_t>(byte(6) | byte(7) << 8);
}

// Reads the 14 bytes that the formats have in common, then goes on by format tag. For a tag that
// is neither PCM nor extensible the rest is skipped unread, so BitsPerSample and cbSize stay 0.
WaveFormat ReadWaveFormat(int16_t fid, const ChunkInfo& ck) {
    WaveFormat wf;
    const int32_t s = ck.Size;
    if (s < 14) {
        wf.Message = Problem("read_waveformat", "Error reading <wave-fmt> chunk");
        return wf;
    }
    const int64_t start = PositionOf(fid);
    wf.FormatTag = AsInteger(fread(fid, 1, "short").data);
    wf.Channels = AsInteger(fread(fid, 1, "short").data);
    wf.SampleRate = AsLong(fread(fid, 1, "long").data);
    wf.BytesPerSec = AsLong(fread(fid, 1, "long").data);
    wf.BlockAlign = AsInteger(fread(fid, 1, "short").data);
    if (wf.FormatTag == kFormatPcm) {
        ReadWaveFormatPcm(fid, ck, wf);
        if (!wf.Message.empty()) return wf;
    } else if (wf.FormatTag == kFormatExtensible) {
        // Passing false keeps the position right behind cbSize, where ReadExtensibleTail expects
        // the extension to begin.
        ReadWaveFormatPcm(fid, ck, wf, false);
        if (!wf.Message.empty()) return wf;
        ReadExtensibleTail(fid, ck, wf);
    }
    // Brings the file to the end of the chunk whichever branch ran. After plain PCM nothing is
    // left to skip; a floating-point chunk of 18 bytes has 14 consumed and 4 to go.
    const int64_t consumed = PositionOf(fid) - start;
    if (consumed < s && !SkipForward(fid, s - consumed))
        wf.Message = Problem("read_waveformat", "Error reading <wave_fmt> chunk.");
    return wf;
}

// Whether the four bytes at a position could begin a chunk header (printable characters).
bool IdentifierAt(files::BinaryFile& f, int64_t position) {
    // All four bytes must lie inside the file; with length 100 the last possible position is 97.
    if (position < 1 || position + 3 > f.Length()) return false;
    std::array<std::byte, 4> id{};
    f.Seek(position);
    f.Read(id);
    return std::all_of(id.begin(), id.end(), [](std::byte b) {
        const auto c = std::to_integer<uint8_t>(b);
        return c >= 0x20 && c <= 0x7E;
    });
}

}  // namespace

ChunkInfo read_ckinfo(int16_t fid) { return ReadCkInfo(fid); }
ChunkInfo read_cktype(int16_t fid, const std::string& expected) { return ReadCkType(fid, expected); }
RiffTypeResult find_refftype(int16_t fid, const std::string& expected) { return FindRiffType(fid, expected); }
ChunkInfo read_factck(int16_t fid, const ChunkInfo& ck) { return ReadFactCk(fid, ck); }
WaveFormat read_waveformat(int16_t fid, const ChunkInfo& ck) { return ReadWaveFormat(fid, ck); }
WaveFormat read_waveformat_pcm(int16_t fid, const ChunkInfo& ck, WaveFormat& wf) { return ReadWaveFormatPcm(fid, ck, wf); }

// The negative size is tested here because SkipForward would accept it as nothing to do. The pad
// byte comes after the body, since its test looks at the bytes at the current position.
bool SkipChunk(int16_t fid, const ChunkInfo& ck) {
    if (ck.Size < 0 || !SkipForward(fid, ck.Size)) return false;
    SkipPadByte(fid, ck.Size);
    return true;
}

void SkipPadByte(int16_t fid, int32_t chunkSize) {
    if (chunkSize <= 0 || chunkSize % 2 == 0) return;
    files::BinaryFile& f = files::File(fid);
    const int64_t at = f.Position();
    // The chunk ends with the file, so there is no byte to examine.
    if (at > f.Length()) return;
    std::array<std::byte, 1> pad{};
    f.Read(pad);
    // A byte 0x01 followed by "LIST" is taken as padding, while "LIST" at the position itself is
    // not. The reads and IdentifierAt move the position, so the Seek below is needed in both
    // cases.
    const bool padded = std::to_integer<uint8_t>(pad[0]) == 0 || (!IdentifierAt(f, at) && IdentifierAt(f, at + 1));
    f.Seek(padded ? at + 1 : at);
}

std::string SampleCodingProblem(int16_t FormatTag, int16_t SubFormat, int16_t BitsPerSample) {
    const bool extensible = FormatTag == kFormatExtensible;
    const int16_t coding = extensible ? SubFormat : FormatTag;
    const std::string bits = std::to_string(BitsPerSample);
    if (coding == kFormatPcm) {
        if (BitsPerSample == 8 || BitsPerSample == 16) return {};
        return "it holds " + bits + "-bit samples";
    }
    if (coding == kFormatFloat) {
        // The width is named only for the extensible format, because ReadWaveFormat does not read
        // it for a plain floating-point tag.
        return extensible ? "it holds " + bits + "-bit floating-point samples" : "it holds floating-point samples";
    }
    if (extensible) return "its extensible format names no known sample coding";
    // Unsigned, so that a tag above 32767 is not printed as a negative number.
    return "its samples are coded or compressed (format tag " + std::to_string(static_cast<uint16_t>(FormatTag)) +
           ")";
}

bool IsPcmCoding(int16_t FormatTag, int16_t SubFormat) {
    return FormatTag == kFormatPcm || (FormatTag == kFormatExtensible && SubFormat == kFormatPcm);
}

// On success the caller owns the returned file number and has to close it; wavread hands it to a
// FileNumber at once.
int16_t open_wav(const std::string& FileName) {
    const std::string name = WithDefaultExtension(FileName, "wav");
    if (!files::FileExists(name)) {
        ErrorUsing("open_wav.", " Cannot open specifid WAV file for input, because file not exist.");
        return -1;
    }
    const int16_t number = files::FreeFile();
    try {
        files::Open(number, name, files::Access::Read);
    } catch (const vb::VbError& e) {
        ErrorUsing("open_wav.", e.what());
        return -1;
    }
    return number;
}

// Fills `found` as it goes, so the fields met before a problem remain there, and AtData alone
// tells whether the data chunk was reached.
ChunkWalk WalkChunks(int16_t fid, const ChunkWalkRules& rules, WaveChunks& found) {
    ChunkWalk walk;
    // A chunk reader, its box shown or captured.
    const auto read = [](bool shown, auto reader) { return shown ? reader() : vb::Silently(reader); };
    const bool shown = rules.showReaderBoxes;

    ChunkInfo ck = read(shown, [&] { return read_cktype(fid, "RIFF"); });
    if (!ck.Message.empty()) return walk;
    found.RiffId = ck.Id;
    found.RiffSize = ck.Size;
    const RiffTypeResult form = read(shown, [&] { return find_refftype(fid, "WAVE"); });
    if (!form.Message.empty()) return walk;
    found.FormType = form.FormType;

    bool afterInfo = false;
    // A damaged file can repeat a problem chunk after chunk; each message is shown once per file.
    bool factShown = false;
    bool sizeShown = false;
    // Each turn consumes a chunk header and nothing moves the file backwards, so the loop ends at
    // the data chunk, on a problem or when no full header is left.
    for (;;) {
        ck = read(shown, [&] { return read_cktype(fid); });
        if (!ck.Message.empty()) return walk;
        if (ck.Id == "fact") {
            found.FactId = ck.Id;
            found.FactSize = ck.Size;
            walk.FactPosition = ToLong(PositionOf(fid));
            // Once one fact problem has been shown, later fact chunks are read with their boxes
            // captured.
            const ChunkInfo fact = read(shown && !factShown, [&] { return read_factck(fid, ck); });
            if (fact.Message.empty()) {
                walk.FactValue = fact.Size;
                SkipPadByte(fid, ck.Size);
            } else if (shown) {
                factShown = true;
            } else {
                return walk;
            }
        } else if (ck.Id == "fmt" && !walk.FormatSeen && !afterInfo) {  // a later format chunk is skipped
            found.FmtId = ck.Id;
            found.FmtSize = ck.Size;
            walk.FormatSeen = true;
            const WaveFormat wf = read(shown, [&] { return read_waveformat(fid, ck); });
            if (!wf.Message.empty()) return walk;
            // Copies only the format fields; the reader's Message stays behind.
            static_cast<FormatFields&>(found) = wf;
            SkipPadByte(fid, ck.Size);
        } else if (ck.Id == "data") {
            found.DataId = ck.Id;
            found.DataSize = ck.Size;
            walk.AtData = true;
            walk.Data = ck;
            return walk;
        } else {
            afterInfo = afterInfo || (rules.infoEndsFormat && ck.Id == "INFO");
            // After a refused skip the file still stands behind the 8-byte header, and the next
            // turn reads a header from there. This box does not go through `read`, so it appears
            // in both modes.
            if (!SkipChunk(fid, ck) && !sizeShown) {
                sizeShown = true;
                vb::MsgBox(kIncorrectChunkSize, vb::vbOKOnly);
            }
        }
    }
}

std::string TrailingTextFrom(int16_t fid, int64_t from) {
    files::BinaryFile& f = files::File(fid);
    // Counts the byte at `from` itself: length 100 gives 10 bytes from 91 and none from 101.
    const int64_t rest = f.Length() - from + 1;
    if (rest <= 0) return {};
    f.Seek(from);
    const auto n = static_cast<int32_t>(std::min<int64_t>(rest, kLongestTrailingText));
    return deblank1(fread(fid, n, "uchar").data, "b");
}

WaveInfo wavread(const std::string& FileName) {
    const int16_t fid = open_wav(FileName);
    if (fid == -1) return {};
    files::FileNumber open(fid);  // closed on every path
    WaveInfo w;
    const int64_t length = files::File(fid).Length();
    const ChunkWalk walk = WalkChunks(fid, {.showReaderBoxes = true, .infoEndsFormat = true}, w);
    // Returns a fresh record, so fields already filled by an incomplete walk do not reach the
    // caller.
    if (!walk.AtData) return {};
    w.FactPosition = walk.FactPosition;

    if (!walk.FormatSeen) {
        ErrorUsing("wavread", "Corrupt WAV file : found data before format information.");
        return {};
    }
    // Must come before the check below, which would otherwise refuse a width of 0, and before the
    // frame count divides by it.
    if (w.BitsPerSample == 0) w.BitsPerSample = 16;
    // A format without channels or with a negative sample size, or a negative data size, gives
    // no frame count: the header is refused rather than divided by zero.
    if (w.Channels < 1 || w.BitsPerSample < 1 || w.DataSize < 0) {
        ErrorUsing("wavread", "Corrupt WAV file : wrong channels, sample size or data size information.");
        return {};
    }
    // Taken before TrailingTextFrom moves the position. Behind a plain 44-byte header the data
    // starts at 45, and 1000 bytes of it end at 1044. The sums are 64-bit, as start plus size can
    // pass the 32-bit range.
    const int64_t dataStart = PositionOf(fid);
    const int64_t dataEnd = dataStart + w.DataSize - 1;
    w.DataStart = ToLong(dataStart);
    w.DataEnd = ToLong(dataEnd);
    w.FileLength = ToLong(length);
    w.TrailingText = TrailingTextFrom(fid, dataEnd + 1);
    // Frames of the data that is there: a file cut short is read as far as it goes, never padded.
    const int64_t present = std::clamp<int64_t>(length - dataStart + 1, 0, w.DataSize);
    // With 1000 bytes declared but 600 present, 16-bit stereo gives 600 * 8 / 32 = 150 frames; a
    // partial last frame is dropped by the division.
    w.Frames = ToLong(present * 8 / (int64_t{w.BitsPerSample} * w.Channels));
    return w;
}

}  // namespace audio
