/*
 * Runs the facade's block-wise pitch change, names and removes generated result files, and
 * describes what each kind of operation shows while it works. On_Note and the two WsolaClsTest
 * runs go through RunOperation into RunNote, which checks the output path, hands the files to
 * RunPitchChange and turns its result into true, false or a FacadeRefusal. NewResultName collects
 * names in generatedNames_ for the destructor, whereas DeleteGeneratedResults goes by name pattern
 * alone. The views point into the fields f, so they must not outlive the facade.
 */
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
#include "voice/FacadeWindow.h"
#include "platform/runtime/MsgBox.h"
#include "voice/FacadeOperation.h"
#include "voice/PitchChangeRun.h"
#include "voice/WaveFileBlockIO.h"

namespace fs = std::filesystem;

namespace {

// prefix + one or more digits + ".wav": the names the operations generate.
bool IsGeneratedName(std::string_view name, std::string_view prefix) {
    constexpr std::string_view kExtension = ".wav";
    // Equal length would leave no digits, so "On_Note.wav" fails here while "On_Note12.wav" goes
    // on with "12".
    if (name.size() <= prefix.size() + kExtension.size()) return false;
    if (!name.starts_with(prefix) || !name.ends_with(kExtension)) return false;
    const std::string_view digits = name.substr(prefix.size(), name.size() - prefix.size() - kExtension.size());
    for (char ch : digits) {
        // isdigit is undefined for negative values, which a plain char outside ASCII can have.
        if (!std::isdigit(static_cast<unsigned char>(ch))) return false;
    }
    return true;
}

}  // namespace

int DeleteGeneratedResults(const std::string& folder) {
    static constexpr std::array<std::string_view, 4> kPrefixes = {"PsolaTrans", "LPCTrans", "On_Note", "Synthsize"};
    int deleted = 0;
    for (std::string_view prefix : kPrefixes) {
        // Only `error` ends the walk, and a folder that cannot be opened skips it. Failures on
        // single entries go to `ignored`, so the remaining entries are still visited.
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
    // Gaps are filled: with 1 and 3 present, k = 2 is taken. No file is created here, so asking
    // again before the result is written gives the same name.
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
        // A name whose file was never written or is already gone fails lstat and is passed over.
        struct stat st {};
        if (::lstat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid()) {
            ::unlink(name.c_str());
        }
    }
}

bool TalmorFunctions::On_Note(vb::ProgressBar& Fb) {
    if (!RequireInput(f.InFileName)) return true;
    std::string note;
    // The sense flips here: RunNote's true means written, while this method returns true for
    // failure.
    if (!RunOperation(nullptr, "The pitch change has stopped", [&] { return RunNote(Fb, true, note); })) return true;
    StoreNoteStatus(100);
    // A source cut short was processed as far as it goes; say so once.
    if (!note.empty()) vb::MsgBox(note, vb::vbExclamation | vb::vbOKOnly, kAnalysingTitle);
    return false;
}

void TalmorFunctions::WsolaClsTest(vb::ProgressBar& Fb) { RunAsVariant(Fb); }

void TalmorFunctions::WsolaClsTest_Stereo(vb::ProgressBar& Fb) { RunAsVariant(Fb); }

void TalmorFunctions::RunAsVariant(vb::ProgressBar& Fb) {
    if (!InputFileExists(f.InFileName)) return;
    std::string note;
    // The outcome and the note are dropped, so a source cut short goes unmentioned here.
    RunOperation(nullptr, "The pitch change has stopped", [&] { return RunNote(Fb, false, note); });
}

bool TalmorFunctions::RunNote(vb::ProgressBar& Fb, bool showRefusal, std::string& note) {
    // RunPitchChange requires a ratio other than 0.
    if (f.Q_P == 0) f.Q_P = 1;
    f.NotePersent = 0;
    std::string message;
    // Writing the output would replace the input; an output that may not be written (a folder,
    // a link, a device) is refused before the run as well.
    std::error_code ec;
    // Both path checks below only set `message`, so this starting value sends them through the
    // Refused case.
    PitchChangeResult result = PitchChangeResult::Refused;
    // With an error code, a comparison that fails, as for an output that does not exist yet, gives
    // false instead of throwing.
    if (fs::equivalent(f.InFileName, f.OutFileName, ec)) {
        message = "Cannot change the pitch of this file: the output file is the input file.";
    } else if (message = vb::files::TargetRefusal(f.OutFileName); message.empty()) {
        WaveFileIO io;
        NoteProgress progress(Fb);
        result = RunPitchChange(io, f.InFileName, f.OutFileName, f.Q_P, progress, &message);
    }
    switch (result) {
        case PitchChangeResult::Done:
            note = std::move(message);
            return true;
        case PitchChangeResult::Refused:
            if (showRefusal) throw FacadeRefusal(message);
            return false;
        case PitchChangeResult::WriteFailed:
            return false;  // the writer has shown its message
        case PitchChangeResult::Failed:
            // Thrown whatever showRefusal says, so the WsolaClsTest runs report failures too.
            throw FacadeRefusal(message);
        case PitchChangeResult::Stopped:  // NoteProgress never answers Stop
            break;
    }
    throw FacadeRefusal("The pitch change has stopped.");
}

OperationView TalmorFunctions::AnalysisView(FacadeWindow* Frm) {
    return {.bar = Frm ? &Frm->FillBarPicH1() : nullptr, .percent = &f.AnalPersent};
}

OperationView TalmorFunctions::TransformView(FacadeWindow& Frm) {
    return {.bar = &Frm.FillBarPicH1(), .percent = &f.TransformPersent};
}

OperationView TalmorFunctions::ImitationView() {
    // The flag is read at each call, so a stop requested during the run is seen.
    return {.percent = &f.ImitatePersent, .stopAsked = [this] { return f.StopProcess; }};
}

OperationView TalmorFunctions::NoteOldView() {
    return {.bar = &MainWindowBar(), .barOffset = 2, .percent = &f.NotePersent, .percentRises = true};
}
