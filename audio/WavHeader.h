// The WAV header reader: walks the chunks of a RIFF/WAVE file and returns the wave information
// record (format, frame count, 1-based positions of the sample data, text behind the data). It
// reads no samples. Every problem is shown in the file layer's error box of the chunk reader
// that met it; a refused header comes back as a record of zeros and empty texts, and the file is
// closed on every path. Its walk through the chunks (WalkChunks) is the matrix reader's too; the
// two differ only in the rules that the walk takes as parameters.
#pragma once

#include <cstdint>
#include <string>

#include "matrix/core/Variant.h"

namespace audio {

// A chunk header as read: identifier with blanks trimmed ("fmt "), declared size, message.
struct ChunkInfo {
    int16_t FileNumber = 0;
    Variant Data;  // no reader fills it
    std::string Id;
    int32_t Size = 0;  // read_factck puts the fact value here
    std::string Message;
};

// Format tags of the format chunk.
inline constexpr int16_t kFormatPcm = 1;
inline constexpr int16_t kFormatFloat = 3;
inline constexpr int16_t kFormatExtensible = static_cast<int16_t>(0xFFFE);

// The fields of a format chunk, declared once: the format chunk's reader, the wave information
// record and the matrix reader's result carry them under these names, and the writers write them.
// PCM and the extensible format give their bits per sample and cbSize (0 when the chunk is shorter
// than 18 bytes); the extensible format adds its valid bits, channel mask and sub-format.
struct FormatFields {
    int16_t FormatTag = 0;
    int16_t Channels = 0;
    int32_t SampleRate = 0;
    int32_t BytesPerSec = 0;
    int16_t BlockAlign = 0;
    int16_t BitsPerSample = 0;
    int16_t cbSize = 0;
    int16_t ValidBits = 0;    // extensible format only
    int32_t ChannelMask = 0;  // extensible format only
    // The sample coding that an extensible format names by its sub-format (1 PCM, 3 floating
    // point, ...); 0 when the format is not extensible or names no coding of the standard family.
    int16_t SubFormat = 0;
};

// A format chunk as its reader returns it: the fields and the detail of a problem.
struct WaveFormat : FormatFields {
    std::string Message;
};

// Why the sample readers cannot read a file's samples for what they are (a phrase such as "it
// holds 24-bit samples"), or the empty text when they are 8- or 16-bit PCM: format tag 1, or the
// extensible format with the PCM sub-format.
std::string SampleCodingProblem(int16_t FormatTag, int16_t SubFormat, int16_t BitsPerSample);
inline std::string SampleCodingProblem(const FormatFields& f) {
    return SampleCodingProblem(f.FormatTag, f.SubFormat, f.BitsPerSample);
}
// Whether the samples are PCM (of any width): format tag 1 or the extensible PCM sub-format.
bool IsPcmCoding(int16_t FormatTag, int16_t SubFormat);

struct RiffTypeResult {
    std::string Message;
    std::string FormType;
};

// The chunks that a walk through a header finds up to the data chunk: identifiers (blanks
// trimmed) and declared sizes, and the fields of the first format chunk. Both readers' results
// are such a record.
struct WaveChunks : FormatFields {
    std::string RiffId;  // "RIFF"
    int32_t RiffSize = 0;
    std::string FormType;  // "WAVE"
    std::string FmtId;     // "fmt"
    int32_t FmtSize = 0;
    std::string FactId;  // "fact", or empty
    int32_t FactSize = 0;
    std::string DataId;  // "data"
    int32_t DataSize = 0;  // as declared
};

// The wave information record (bits per sample 16 when the file declares 0). Positions are
// 1-based bytes.
struct WaveInfo : WaveChunks {
    int32_t Frames = 0;        // whole frames of the data the file holds (declared size, cut at its end)
    int32_t DataStart = 0;     // first byte of the sample data
    int32_t DataEnd = 0;       // DataStart + DataSize - 1 (may lie behind the end of the file)
    int32_t FactPosition = 0;  // first payload byte of the fact chunk, or 0
    int32_t FileLength = 0;
    std::string TrailingText;  // bytes behind the data (at most 64 KiB of them), blanks trimmed

    // False for the record of a refused header.
    bool Valid() const { return Channels > 0; }
    // True when the data chunk declares more bytes than the file holds.
    bool Truncated() const { return Valid() && DataEnd > FileLength; }
    // The whole frames that the declared data size would hold.
    int64_t DeclaredFrames() const {
        return Valid() ? int64_t{DataSize} * 8 / (int64_t{BitsPerSample} * Channels) : 0;
    }
};

// Reads the header of a WAV file (".wav" is added to a name without "." in its file name). The
// first format chunk describes the samples; a later one is skipped.
WaveInfo wavread(const std::string& FileName);

// Opens an existing WAV file for reading; -1 (with its box) when it does not exist.
int16_t open_wav(const std::string& FileName);

// The chunk readers; each leaves the file behind what it consumed and shows its problem in a box as
// well as in its result's message (a caller that wants no box runs it under vb::MsgBoxCapture).
ChunkInfo read_ckinfo(int16_t fid);
ChunkInfo read_cktype(int16_t fid, const std::string& expected = {});
RiffTypeResult find_refftype(int16_t fid, const std::string& expected);
ChunkInfo read_factck(int16_t fid, const ChunkInfo& ck);
WaveFormat read_waveformat(int16_t fid, const ChunkInfo& ck);
WaveFormat read_waveformat_pcm(int16_t fid, const ChunkInfo& ck, WaveFormat& wf);

// The most bytes behind the data chunk that the readers take as its trailing text; what lies
// further is not read (a long tail is other data, not a text).
inline constexpr int32_t kLongestTrailingText = 65536;

// The message shown alone when a chunk's declared size reaches behind the end of the file.
inline const std::string kIncorrectChunkSize = "Incorrect chunk size information in RIFF file. ";

// Skips the body of a chunk that the reader does not use, and its pad byte. False, with the
// position unchanged, when the declared size reaches behind the end of the file or is negative
// (which would lead back into the same header).
bool SkipChunk(int16_t fid, const ChunkInfo& ck);
// Behind a chunk of odd size, RIFF writers put a pad byte that the size does not count. Skips it
// when it is there: a zero byte, or any byte that is followed by a chunk identifier where none
// begins at the current position. Files written without the pad byte stay readable.
void SkipPadByte(int16_t fid, int32_t chunkSize);

// The two rules in which the readers' walks through the chunks differ.
struct ChunkWalkRules {
    // Shown: each chunk reader shows its problem in its box, and a fact chunk that cannot be read
    // is shown once per file and passed over. Captured: no chunk reader shows a box, and a fact
    // chunk that cannot be read ends the walk. Either way the message of a chunk size behind the
    // end of the file is shown alone, once per file, and the walk goes on at the same position.
    bool showReaderBoxes = true;
    // Behind the first INFO chunk only "fact" and "data" are recognised (a later "fmt" is
    // skipped); otherwise INFO is a chunk like any other.
    bool infoEndsFormat = false;
};

// How a walk ended, beside the chunks it put into the caller's record.
struct ChunkWalk {
    // True when it stopped at the header of a data chunk, the file standing at its first byte;
    // false when it ended on a problem. The fields found before either stay in the record.
    bool AtData = false;
    bool FormatSeen = false;  // a format chunk came before it
    ChunkInfo Data;           // the data chunk's header, when AtData
    int32_t FactValue = 0;     // the frame count of the last fact chunk read, or 0
    int32_t FactPosition = 0;  // the first payload byte of the last fact chunk, or 0
};

// Walks the chunks of an open file from its start to the first data chunk, filling `found` with
// what it meets. The first format chunk describes the samples; a later one is skipped.
ChunkWalk WalkChunks(int16_t fid, const ChunkWalkRules& rules, WaveChunks& found);

// The bytes from position `from` to the end of the file (at most kLongestTrailingText of them) as
// text, blanks trimmed at both ends: the text that a writer may put behind the data chunk.
std::string TrailingTextFrom(int16_t fid, int64_t from);

}  // namespace audio
