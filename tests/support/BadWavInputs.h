// Unusual and damaged WAV inputs, one table for the pitch change, the clipping repair, the voice
// operations and the editor's import: formats
// that the sample readers cannot read for what they are, outputs that are the input however they
// are named, sizes that the file does not hold, odd chunks with and without their pad byte, and
// chunk sizes that reach behind the end. Each row is a byte fixture with what the pitch change
// answers (its result, the exact messages, the result's frames) and whether the import takes it.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/WavBytes.h"

namespace badwav {

using wavbytes::ByteBuilder;
using wavbytes::Bytes;

// Where the pitch change is asked to write.
enum class Output { Separate, SamePath, OtherSpelling, SymbolicLink, HardLink };
enum class Outcome { Done, Refused, Failed };

// A row: the file, then what differs from a plain run that is done without a message.
struct Case {
    Case(std::string rowName, Bytes bytes) : name(std::move(rowName)), file(std::move(bytes)) {}
    Case& WritingTo(Output o) { return output = o, *this; }
    Case& CutWhileRead() { return cutWhileRead = true, *this; }
    Case& Refused(std::vector<std::string> shown) {
        return outcome = Outcome::Refused, messages = std::move(shown), *this;
    }
    Case& Failed(std::vector<std::string> shown) {
        return outcome = Outcome::Failed, messages = std::move(shown), *this;
    }
    Case& Says(std::vector<std::string> shown) { return messages = std::move(shown), *this; }
    Case& Frames(int32_t frames) { return resultFrames = frames, *this; }
    Case& SameResultAs(std::string row) { return sameResultAs = std::move(row), *this; }
    Case& NotImported() { return importAccepts = false, *this; }
    // Refused because the sample readers cannot read it for what it is: `why` is the reason's
    // phrase, which the pitch change and the clipping repair both give.
    Case& Unreadable(std::string why) {
        outcome = Outcome::Refused;
        readProblem = std::move(why);
        clipProblem = readProblem;
        messages.push_back("Cannot change the pitch of this file: " + readProblem);
        return *this;
    }
    // Refused by the clipping repair for another reason than by the pitch change.
    Case& ClipRefuses(std::string why) { return clipProblem = std::move(why), *this; }
    // Refused by every voice operation (analyses, transformations, imitation): `why` ends each
    // one's message.
    Case& VoiceRefuses(std::string why) { return voiceProblem = std::move(why), *this; }

    std::string name;
    Bytes file;
    Output output = Output::Separate;
    bool cutWhileRead = false;  // the source loses its end once the first block is written
    Outcome outcome = Outcome::Done;
    std::vector<std::string> messages;  // every message box the pitch change shows, in order
    int32_t resultFrames = 0;           // frames of the result when done
    std::string sameResultAs;           // a row whose result must be the same, byte for byte
    bool importAccepts = true;          // the editor's import takes the file
    std::string readProblem;            // why the sample readers refuse it, or empty
    std::string clipProblem;            // why the clipping repair refuses it, or empty
    std::string voiceProblem;           // why the voice operations refuse it, or empty
};

inline constexpr int32_t kRate = 22050;  // frames of 220 samples, blocks of 31900 frames

// A 16-bit sine of `frames` frames, as data bytes, the same on every channel.
inline Bytes Sine16(int32_t frames, int16_t channels = 1) {
    ByteBuilder b;
    for (int32_t i = 0; i < frames; ++i) {
        const auto v = static_cast<int16_t>(std::lrint(12000 * std::sin(2 * M_PI * 440.0 * i / kRate)));
        for (int16_t c = 0; c < channels; ++c) b.I16(v);
    }
    return b.bytes();
}

// Unsigned 8-bit samples around 128 (a ramp), `count` bytes.
inline Bytes Ramp8(int32_t count) {
    Bytes b(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) b[i] = static_cast<uint8_t>(128 + (i % 64) - 32);
    return b;
}

// A 44-byte header with format chunk `fmt` and a data chunk declaring `declared` bytes, then the
// bytes present.
inline Bytes Declaring(const Bytes& fmt, int32_t declared, const Bytes& present) {
    ByteBuilder b;
    b.Id("RIFF").I32(static_cast<int32_t>(std::min<int64_t>(int64_t{declared} + 36, INT32_MAX)));
    b.Id("WAVE").Raw(fmt).Id("data").I32(declared).Raw(present);
    return b.bytes();
}

inline std::vector<Case> Cases() {
    using wavbytes::Chunk;
    using wavbytes::ExtensibleFmtChunk;
    using wavbytes::FmtChunk;
    using wavbytes::PaddedChunk;
    using wavbytes::Riff;
    const std::string cannot = "Cannot change the pitch of this file: ";
    const std::string onlyPcm = "; only 8- or 16-bit PCM samples can be processed.";
    const Bytes second = Sine16(kRate);  // one second: 100 frames of 220 samples and a tail of 50
    const Bytes pcm16 = Riff({FmtChunk(1, kRate, 16), Chunk("data", second)});
    const std::vector<std::string> sameFile = {cannot + "the output file is the input file."};
    const std::string shorter = "The file ends before its declared length: only the ";
    const std::string endsEarly = "it ends before the length its header declares.";
    const auto rateOutside = [](const std::string& hz) {
        return "its sample rate of " + hz + " Hz lies outside 4000 to 384000 Hz.";
    };

    // Chunk headers whose sizes reach behind the end, one behind the other.
    ByteBuilder farSizes;
    farSizes.Id("junk").I32(0x70000000);
    for (int k = 0; k < 8; ++k) farSizes.Id("abcd").I32(0x70000000);

    std::vector<Case> cases = {
        Case("PCM 16-bit", pcm16).Frames(22000),
        Case("PCM 8-bit stereo", Riff({FmtChunk(2, kRate, 8), Chunk("data", Ramp8(2 * 5000))})).Frames(4840),
        // The extensible format with the PCM sub-format is read as plain PCM.
        Case("extensible PCM 16-bit", Riff({ExtensibleFmtChunk(1, kRate, 16, 1), Chunk("data", second)}))
            .Frames(22000)
            .SameResultAs("PCM 16-bit"),
        Case("extensible PCM 8-bit stereo",
             Riff({ExtensibleFmtChunk(2, kRate, 8, 1), Chunk("data", Ramp8(2 * 5000))}))
            .Frames(4840)
            .SameResultAs("PCM 8-bit stereo"),
        // What the sample readers cannot read for what it is.
        Case("extensible PCM 24-bit",
             Riff({ExtensibleFmtChunk(1, kRate, 24, 1), Chunk("data", Bytes(15000, 1))}))
            .Unreadable("it holds 24-bit samples" + onlyPcm)
            .NotImported(),
        Case("extensible float 32-bit",
             Riff({ExtensibleFmtChunk(1, kRate, 32, 3), Chunk("data", Bytes(20000, 1))}))
            .Unreadable("it holds 32-bit floating-point samples" + onlyPcm)
            .NotImported(),
        Case("extensible without a sub-format",
             Riff({ExtensibleFmtChunk(1, kRate, 16, 1, false, false), Chunk("data", second)}))
            .Unreadable("its extensible format names no known sample coding" + onlyPcm)
            .NotImported(),
        Case("extensible of a foreign sub-format",
             Riff({ExtensibleFmtChunk(1, kRate, 16, 1, true), Chunk("data", second)}))
            .Unreadable("its extensible format names no known sample coding" + onlyPcm)
            .NotImported(),
        Case("PCM 24-bit", Riff({FmtChunk(1, kRate, 24), Chunk("data", Bytes(15000, 1))}))
            .Unreadable("it holds 24-bit samples" + onlyPcm)
            .NotImported(),
        Case("PCM 32-bit", Riff({FmtChunk(1, kRate, 32), Chunk("data", Bytes(20000, 1))}))
            .Unreadable("it holds 32-bit samples" + onlyPcm)
            .NotImported(),
        Case("PCM 12-bit", Riff({FmtChunk(1, kRate, 12), Chunk("data", second)}))
            .Unreadable("it holds 12-bit samples" + onlyPcm)
            .NotImported(),
        Case("float, tag 3", Riff({FmtChunk(1, kRate, 32, 16, 3), Chunk("data", Bytes(20000, 1))}))
            .Unreadable("it holds floating-point samples" + onlyPcm)
            .NotImported(),
        Case("A-law, tag 6", Riff({FmtChunk(1, 8000, 8, 16, 6), Chunk("data", Ramp8(5000))}))
            .Unreadable("its samples are coded or compressed (format tag 6)" + onlyPcm)
            .NotImported(),
        Case("IMA ADPCM, tag 0x11", Riff({FmtChunk(1, kRate, 4, 20, 0x11), Chunk("data", Ramp8(5000))}))
            .Unreadable("its samples are coded or compressed (format tag 17)" + onlyPcm)
            .NotImported(),
        // Headers that give no samples to read, and more channels than the engines take.
        Case("three channels", Riff({FmtChunk(3, kRate, 16), Chunk("data", Sine16(kRate, 3))}))
            .Unreadable("only one or two channels can be processed.")
            .VoiceRefuses("it has 3 channels; at most 2 can be read."),
        Case("32767 channels, one frame", Riff({FmtChunk(32767, kRate, 16), Chunk("data", Bytes(2 * 32767, 1))}))
            .Unreadable("only one or two channels can be processed.")
            .VoiceRefuses("it has 32767 channels; at most 2 can be read.")
            .NotImported(),
        Case("sample rate 0", Riff({FmtChunk(1, 0, 16), Chunk("data", second)}))
            .Unreadable("it has no readable WAV header.")
            .VoiceRefuses(rateOutside("0"))
            .NotImported(),
        Case("sample rate 4 GHz", Riff({FmtChunk(1, static_cast<int32_t>(4000000000u), 16), Chunk("data", second)}))
            .Unreadable("it has no readable WAV header.")
            .VoiceRefuses(rateOutside("4000000000"))
            .NotImported(),
        Case("sample rate 1 Hz, 2 s of samples", Riff({FmtChunk(1, 1, 16), Chunk("data", Sine16(2 * kRate))}))
            .Refused({cannot + "its sample rate must be above 2205 Hz."})
            .ClipRefuses("its sample rate is too low.")
            .VoiceRefuses(rateOutside("1")),
        Case("data chunk of size 0", Riff({FmtChunk(1, kRate, 16), Chunk("data", {})}))
            .Refused({cannot + "it is shorter than one frame (220 samples)."})
            .ClipRefuses("it holds no samples.")
            .VoiceRefuses("it holds no samples."),
        // A second format chunk is skipped: the first one describes the samples.
        Case("two format chunks", Riff({FmtChunk(1, kRate, 16), FmtChunk(2, 8000, 8), Chunk("data", second)}))
            .Frames(22000)
            .SameResultAs("PCM 16-bit"),
        // Bytes behind the data chunk are not samples, and only their start is read as its text.
        Case("1 MB behind the data chunk", [&] {
            Bytes b = pcm16;
            b.resize(b.size() + (1 << 20), 'x');
            return b;
        }())
            .Frames(22000)
            .SameResultAs("PCM 16-bit"),
        // An output that is the input, however it is named.
        Case("output is the input", pcm16).WritingTo(Output::SamePath).Refused(sameFile),
        Case("output is the input spelled otherwise", pcm16)
            .WritingTo(Output::OtherSpelling)
            .Refused(sameFile),
        Case("output is a symbolic link to the input", pcm16)
            .WritingTo(Output::SymbolicLink)
            .Refused(sameFile),
        Case("output is a hard link of the input", pcm16).WritingTo(Output::HardLink).Refused(sameFile),
        // Declared sizes that the file does not hold: it is read as far as it goes.
        Case("8-bit, 44 bytes, declaring 0x7FFFFFFF data bytes",
             Declaring(FmtChunk(1, kRate, 8), 0x7FFFFFFF, {}))
            .Refused({cannot + "it is shorter than one frame (220 samples)."})
            .ClipRefuses("it holds no samples.")
            .VoiceRefuses(endsEarly)
            .NotImported(),
        Case("8-bit, 2,044 bytes, declaring 0x7FFFFFFE data bytes",
             Declaring(FmtChunk(1, kRate, 8), 0x7FFFFFFE, Ramp8(2000)))
            .Says({shorter + "2000 of 2147483646 sample frames that it holds were processed."})
            .Frames(1980)
            .VoiceRefuses(endsEarly)
            .NotImported(),
        Case("16-bit, 3 s of 4 s declared",
             Declaring(FmtChunk(1, kRate, 16), 4 * kRate * 2, Sine16(3 * kRate)))
            .Says({shorter + "66150 of 88200 sample frames that it holds were processed."})
            .Frames(66000)
            .VoiceRefuses(endsEarly)
            .NotImported(),
        Case("16-bit, cut short while it is read",
             Riff({FmtChunk(1, kRate, 16), Chunk("data", Sine16(70000))}))
            .CutWhileRead()
            .Failed({"The pitch change has stopped: the source file has changed while it was read."}),
        // Odd chunks: the pad byte is read when it is there.
        Case("odd LIST chunk with its pad byte",
             Riff({FmtChunk(1, kRate, 16), PaddedChunk("LIST", {'I', 'N', 'F', 'O', 'a', 'b', 'c'}),
                   Chunk("data", second)}))
            .Frames(22000)
            .SameResultAs("PCM 16-bit"),
        Case("odd LIST chunk without a pad byte",
             Riff({FmtChunk(1, kRate, 16), Chunk("LIST", {'I', 'N', 'F', 'O', 'a', 'b', 'c'}),
                   Chunk("data", second)}))
            .Frames(22000)
            .SameResultAs("PCM 16-bit"),
        Case(
            "odd fact chunk with its pad byte",
            Riff({FmtChunk(1, kRate, 16), PaddedChunk("fact", {0x22, 0x56, 0, 0, 7}), Chunk("data", second)}))
            .Frames(22000)
            .SameResultAs("PCM 16-bit"),
        // Sizes behind the end, chunk after chunk: the message is shown once for the file.
        Case("chunk sizes reaching behind the end, nine times",
             Riff({FmtChunk(1, kRate, 16), farSizes.bytes(), Chunk("data", second)}))
            .Says({"Incorrect chunk size information in RIFF file. "})
            .Frames(22000)
            .SameResultAs("PCM 16-bit"),
    };
    return cases;
}

}  // namespace badwav
