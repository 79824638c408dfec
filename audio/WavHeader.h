// The WAV header reader: walks the chunks of a RIFF/WAVE file and returns the wave information
// record (format, frame count, 1-based positions of the sample data, text behind the data). It
// reads no samples. Every problem is shown in the file layer's error box of the chunk reader
// that met it; a refused header comes back as a record of zeros and empty texts, and the file is
// closed on every path.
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

// The fields of a format chunk.
struct WaveFormat {
    int16_t FormatTag = 0;
    int16_t Channels = 0;
    int32_t SampleRate = 0;
    int32_t BytesPerSec = 0;
    int16_t BlockAlign = 0;
    int16_t BitsPerSample = 0;
    int16_t cbSize = 0;
    std::string Message;
};

// Copies the fields of a format chunk into a record that carries them under the same names.
template <class Record>
void CopyFormat(const WaveFormat& wf, Record& r) {
    r.FormatTag = wf.FormatTag;
    r.Channels = wf.Channels;
    r.SampleRate = wf.SampleRate;
    r.BytesPerSec = wf.BytesPerSec;
    r.BlockAlign = wf.BlockAlign;
    r.BitsPerSample = wf.BitsPerSample;
    r.cbSize = wf.cbSize;
}

struct RiffTypeResult {
    std::string Message;
    std::string FormType;
};

// The wave information record. Positions are 1-based bytes.
struct WaveInfo {
    std::string RiffId;  // "RIFF"
    int32_t RiffSize = 0;
    std::string FormType;  // "WAVE"
    std::string FmtId;     // "fmt"
    int32_t FmtSize = 0;
    int16_t FormatTag = 0;
    int16_t Channels = 0;
    int32_t SampleRate = 0;
    int32_t BytesPerSec = 0;
    int16_t BlockAlign = 0;
    int16_t BitsPerSample = 0;  // 16 when the file declares 0
    int16_t cbSize = 0;         // 0 when the format chunk is shorter than 18 bytes
    std::string FactId;         // "fact", or empty
    int32_t FactSize = 0;
    int32_t Frames = 0;  // whole frames of the declared data size
    std::string DataId;  // "data"
    int32_t DataSize = 0;
    int32_t DataStart = 0;     // first byte of the sample data
    int32_t DataEnd = 0;       // DataStart + DataSize - 1 (may lie behind the end of the file)
    int32_t FactPosition = 0;  // first payload byte of the fact chunk, or 0
    int32_t FileLength = 0;
    std::string TrailingText;  // bytes behind the data, blanks trimmed at both ends

    // False for the record of a refused header.
    bool Valid() const { return Channels > 0; }
};

// Reads the header of a WAV file (".wav" is added to a name without "." in its file name).
WaveInfo wavread(const std::string& FileName);

// Opens an existing WAV file for reading; -1 (with its box) when it does not exist.
int16_t open_wav(const std::string& FileName);

// The chunk readers; each leaves the file behind what it consumed. The _silent twins show no box
// (the file layer's own boxes still appear) and only return their messages.
ChunkInfo read_ckinfo(int16_t fid);
ChunkInfo read_cktype(int16_t fid, const std::string& expected = {});
RiffTypeResult find_refftype(int16_t fid, const std::string& expected);
ChunkInfo read_factck(int16_t fid, const ChunkInfo& ck);
WaveFormat read_waveformat(int16_t fid, const ChunkInfo& ck);
WaveFormat read_waveformat_pcm(int16_t fid, const ChunkInfo& ck, WaveFormat& wf);

ChunkInfo read_ckinfo_silent(int16_t fid);
ChunkInfo read_cktype_silent(int16_t fid, const std::string& expected = {});
RiffTypeResult find_refftype_silent(int16_t fid, const std::string& expected);
ChunkInfo read_factck_silent(int16_t fid, const ChunkInfo& ck);
WaveFormat read_waveformat_silent(int16_t fid, const ChunkInfo& ck);
WaveFormat read_waveformat_pcm_silent(int16_t fid, const ChunkInfo& ck, WaveFormat& wf);

// The message shown alone when a chunk's declared size reaches behind the end of the file.
inline const std::string kIncorrectChunkSize = "Incorrect chunk size information in RIFF file. ";

}  // namespace audio
