/*
 * Serves one pitch change run from a remembered header and a single open writer. ReadHeader stores
 * the header and its name, ReadRange reads on them, and WriteBlock must be called with create set
 * before further blocks can be written.
 */
#include "voice/WaveFileBlockIO.h"

#include "platform/runtime/VbError.h"

WaveSourceInfo WaveFileIO::ReadHeader(const std::string& name) {
    header_ = audio::wavread(name);
    headerName_ = name;
    WaveSourceInfo source;
    source.Valid = header_.Valid();
    source.Channels = header_.Channels;
    source.Rate = header_.SampleRate;
    source.Bits = header_.BitsPerSample;
    source.Frames = header_.Frames;
    if (source.Valid) source.CodingProblem = audio::SampleCodingProblem(header_);
    if (header_.Truncated()) source.DeclaredFrames = header_.DeclaredFrames();
    return source;
}

void WaveFileIO::ReadRange(const std::string& name, Array<double>& samples, int32_t first, int32_t last) {
    // A name other than the remembered one replaces the header first, so a range is never read
    // with another file's layout.
    if (name != headerName_) ReadHeader(name);
    // The header was accepted before the run started; a refusal now means the file changed.
    if (!audio::ReadWaveRange(header_, name, samples, first, last)) {
        vb::Raise(vb::PathFileAccessError, "the source file has changed while it was read");
    }
}

bool WaveFileIO::WriteBlock(const Array<int16_t>& block, int32_t rate, const std::string& name, bool create) {
    // The source is refused as the output, however it is named.
    if (create) output_.emplace(name, rate, headerName_);
    // Without a writer the block is refused with false.
    return output_ && output_->Write(block);
}

bool WaveFileIO::FinishOutput(const std::string&) {
    // Finish must come before the reset, which discards an unfinished output.
    const bool done = output_ && output_->Finish();
    output_.reset();
    return done;
}

void WaveFileIO::RemoveOutput(const std::string&) { output_.reset(); }
