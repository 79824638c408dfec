#include "voice/TalmorFunctions.h"

#include "platform/runtime/ProgramFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "platform/files/SafeWrite.h"
#include "platform/runtime/DoEvents.h"
#include "platform/runtime/MsgBox.h"
#include "voice/FacadeOperation.h"
#include "platform/runtime/VbError.h"
#include "voice/PitchChangeRun.h"
#include "voice/WaveFileBlockIO.h"
#include "protocol/WindowStatus.h"

namespace fs = std::filesystem;

namespace {

// prefix + one or more digits + ".wav": the names the operations generate.
bool IsGeneratedName(std::string_view name, std::string_view prefix) {
    constexpr std::string_view kExtension = ".wav";
    if (name.size() <= prefix.size() + kExtension.size()) return false;
    if (!name.starts_with(prefix) || !name.ends_with(kExtension)) return false;
    const std::string_view digits = name.substr(prefix.size(), name.size() - prefix.size() - kExtension.size());
    for (char ch : digits) {
        if (!std::isdigit(static_cast<unsigned char>(ch))) return false;
    }
    return true;
}

}  // namespace

void StoreNoteStatus(int32_t progress) {
    WindowStatus.Progress = progress;
    WindowStatus.Kind = "Music";
    try {
        WindowStatus.Store();
    } catch (const vb::VbError&) {
        // The progress is only shown to the manager; a busy or full settings store skips it.
    }
}

ProgressAnswer NoteProgress::Progress(int64_t done, int64_t total) {
    if (done == 0) {
        Fb_.Value(0);
        Fb_.Min(0);
        Fb_.Max(static_cast<int32_t>(total));
        vb::DoEvents();
    } else if (done < total) {
        Fb_.Value(Fb_.Value() + 1);
        vb::DoEvents();
        StoreNoteStatus(static_cast<int32_t>(std::nearbyint(done * 100.0 / total)));
    } else {
        StoreNoteStatus(100);
        Fb_.Value(Fb_.Max());
        vb::DoEvents();
    }
    return ProgressAnswer::Continue;
}

bool InputFileExists(const std::string& name) {
    std::error_code ignored;
    return !name.empty() && fs::is_regular_file(fs::path(name), ignored);
}

int DeleteGeneratedResults(const std::string& folder) {
    static constexpr std::array<std::string_view, 4> kPrefixes = {"PsolaTrans", "LPCTrans", "On_Note", "Synthsize"};
    int deleted = 0;
    for (std::string_view prefix : kPrefixes) {
        std::error_code error;
        fs::directory_iterator it(folder, error);
        for (; !error && it != fs::directory_iterator(); it.increment(error)) {
            std::error_code ignored;
            if (!it->is_regular_file(ignored)) continue;
            if (!IsGeneratedName(it->path().filename().string(), prefix)) continue;
            if (fs::remove(it->path(), ignored)) ++deleted;
        }
    }
    return deleted;
}

std::string GeneratedResultName(const std::string& prefix, const std::string& folder) {
    const fs::path base = folder.empty() ? fs::path(vb::ProgramFolder()) : fs::path(folder);
    for (int k = 1;; ++k) {
        const fs::path name = base / (prefix + std::to_string(k) + ".wav");
        std::error_code ignored;
        if (!fs::exists(name, ignored)) return name.string();
    }
}

std::string TalmorFunctions::NewResultName(const std::string& prefix) {
    std::string name = GeneratedResultName(prefix);
    generatedNames_.push_back(name);
    return name;
}

TalmorFunctions::~TalmorFunctions() {
    // Only the results this facade wrote go: a name is removed while it is a file of this user,
    // never followed when it is a link.
    for (const std::string& name : generatedNames_) {
        struct stat st {};
        if (::lstat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid()) {
            ::unlink(name.c_str());
        }
    }
}

bool TalmorFunctions::On_Note(vb::ProgressBar& Fb) {
    if (!InputFileExists(f.InFileName)) {
        ShowFailure(kNoInput);
        return true;
    }
    std::string message;
    switch (RunVariant(Fb, message)) {
        case RunOutcome::Skipped:
        case RunOutcome::Failed:
            ShowFailure(message);
            return true;
        case RunOutcome::WriteFailed:
            return true;  // the writer has shown its message
        case RunOutcome::Done:
            break;
    }
    StoreNoteStatus(100);
    // A source cut short was processed as far as it goes; say so once.
    if (!message.empty()) vb::MsgBox(message, vb::vbExclamation | vb::vbOKOnly, "Analysing");
    return false;
}

void TalmorFunctions::WsolaClsTest(vb::ProgressBar& Fb) { RunAsVariant(Fb); }

void TalmorFunctions::WsolaClsTest_Stereo(vb::ProgressBar& Fb) { RunAsVariant(Fb); }

void TalmorFunctions::RunAsVariant(vb::ProgressBar& Fb) {
    std::string message;
    if (RunVariant(Fb, message) == RunOutcome::Failed) ShowFailure(message);
}

TalmorFunctions::RunOutcome TalmorFunctions::RunVariant(vb::ProgressBar& Fb, std::string& message) {
    try {
        if (!InputFileExists(f.InFileName)) {
            message = kNoInput;
            return RunOutcome::Skipped;
        }
        if (f.Q_P == 0) f.Q_P = 1;
        f.NotePersent = 0;
        // Writing the output would replace the input; an output that may not be written (a folder,
        // a link, a device) is refused before the run as well.
        std::error_code ec;
        if (fs::equivalent(f.InFileName, f.OutFileName, ec)) {
            message = "Cannot change the pitch of this file: the output file is the input file.";
            return RunOutcome::Skipped;
        }
        message = vb::files::TargetRefusal(f.OutFileName);
        if (!message.empty()) return RunOutcome::Skipped;
        WaveFileIO io;
        NoteProgress progress(Fb);
        switch (RunPitchChange(io, f.InFileName, f.OutFileName, f.Q_P, progress, &message)) {
            case PitchChangeResult::Done: return RunOutcome::Done;
            case PitchChangeResult::Refused: return RunOutcome::Skipped;
            case PitchChangeResult::WriteFailed: return RunOutcome::WriteFailed;
            case PitchChangeResult::Failed: return RunOutcome::Failed;
            case PitchChangeResult::Stopped:  // NoteProgress never answers Stop
                message = "The pitch change has stopped.";
                return RunOutcome::Failed;
        }
    } catch (const std::exception& e) {
        message = std::string("The pitch change has stopped: ") + e.what();
    }
    return RunOutcome::Failed;
}
