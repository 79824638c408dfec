// The manager's view of an earlier run, at each load of its window: the jobs whose editors still
// run after a manager was killed are taken over; the done files that other jobs left behind are
// offered for saving, then their job folders go. The folders of editors that still run (their job
// number's lock is held) are neither offered nor touched. A failing step is passed over; the next
// load tries again.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "manager/frmHL.h"
#include "platform/settings/Settings.h"
#include "platform/windows/WindowRegistry.h"
#include "platform/runtime/Text.h"
#include "platform/runtime/VbError.h"
#include "protocol/HandOver.h"
#include "platform/files/FileRuntime.h"
#include "protocol/JobFolder.h"
#include "protocol/LastFolders.h"
#include "protocol/Names.h"

namespace manager {

namespace fs = std::filesystem;

namespace {

struct JobPrefix {
    const char* Prefix;
    const char* Kind;
};
// The job folders' prefixes in the order they are visited, with the kind word of the offer.
constexpr JobPrefix kPrefixes[] = {
    {"ImitateJob", "Imitation"}, {"TransJob", "Transformation"}, {"MareloJob", "Marelo"}, {"MusicJob", "Music"}};

bool IsMusic(const JobPrefix& p) { return std::string(p.Kind) == "Music"; }

// Whether an editor that still runs holds the job number of this music job folder. A lock file
// that is not the user's own keeps the folder untouched too; the user is told once.
bool HeldByRunningEditor(const protocol::Folder& root, const JobPrefix& prefix, int n) {
    if (!IsMusic(prefix)) return false;
    std::string notUsed;
    const bool held = protocol::JobNumberInUse(root, n, &notUsed);
    if (!notUsed.empty() && root.Has(protocol::JobFolderName(n))) {
        protocol::TellNotUsed(notUsed, protocol::kManagerTitle);
    }
    return held;
}

// The folder `name` inside `parent` when it is there and the user's own; one that is not is
// passed over, and the user is told once.
std::optional<protocol::Folder> OwnFolder(const protocol::Folder& parent, const std::string& name) {
    auto folder = parent.Sub(name, false);
    if (const std::string why = folder ? std::string() : parent.WhyNotUsed(name); !why.empty()) {
        protocol::TellNotUsed(protocol::NotUsedText(parent, name, why), protocol::kManagerTitle);
    }
    return folder;
}

std::string WithSeparator(std::string path) {
    if (!path.ends_with('/')) path += '/';
    return path;
}

// A done file: its name ends in "WAV", in any letter case.
bool IsDoneFileName(const std::string& name) {
    return name.size() >= 3 && vb::SameText(name.substr(name.size() - 3), "WAV");
}

// The length and a hash of an open file's bytes: a result kept under a second name (the editor
// keeps a copy of its latest result) has the same ones, and is offered once.
std::pair<off_t, uint64_t> Fingerprint(int fd) {
    uint64_t hash = 1469598103934665603ull;  // FNV-1a
    off_t length = 0;
    char buffer[1 << 15];
    for (ssize_t n; (n = ::pread(fd, buffer, sizeof buffer, length)) > 0; length += n) {
        for (ssize_t k = 0; k < n; ++k) hash = (hash ^ static_cast<unsigned char>(buffer[k])) * 1099511628211ull;
    }
    return {length, hash};
}

}  // namespace

void frmHL::FindFilesAndRestore(std::string Path, vb::CommonDialog& cmdlg) {
    const auto root = protocol::Folder::Open(WithSeparator(Path));
    cmdlg.Filter = "wav files (*.wav)|*.wav";
    cmdlg.CancelError = true;
    cmdlg.Flags = 0;  // a replacement is confirmed here, the same way whatever dialog answers
    for (int n = 0; root && n <= protocol::kLastJobNumber; ++n) {
        for (const auto& prefix : kPrefixes) {
            if (HeldByRunningEditor(*root, prefix, n)) continue;
            // Reached without following a link: nothing outside the job root is read or offered.
            const auto job = OwnFolder(*root, prefix.Prefix + std::to_string(n));
            const auto done = job ? OwnFolder(*job, "donefiles") : std::nullopt;
            if (!done) continue;
            if (!IsMusic(prefix)) Timer1.SetEnabled(false);
            OfferDoneFiles(*done, prefix.Kind, cmdlg);
        }
    }
    Timer1.SetEnabled(true);
}

void frmHL::OfferDoneFiles(const protocol::Folder& doneFolder, const std::string& kind, vb::CommonDialog& cmdlg) {
    std::set<std::pair<off_t, uint64_t>> offered;
    for (const std::string& name : doneFolder.Names()) {
        if (!IsDoneFileName(name)) continue;
        const protocol::UniqueFd file = doneFolder.OpenFile(name);
        if (file.Get() < 0 || !offered.insert(Fingerprint(file.Get())).second) continue;
        Message = 0;
        dialogs::frmMessgBox box(dialogs::MessageBoxBuild::Manager);
        box.MesgBox(*this, "NOTICE",
                    "A Previous " + kind + " job was not closed properly, do you want to restore and save its Done file  " +
                        name + "?",
                    3, "", "Cancel", "Continue", "More", false, 3);
        if (Message != 1) continue;
        // The save dialog comes back until the result is saved or the user cancels it: "Undo" at
        // the replace question or a failed copy must not lose the result with its folder.
        for (bool saved = false; !saved;) {
            Message = 0;
            try {
                cmdlg.CancelError = true;
                // Where the user keeps results: the folder of the last export (or import).
                cmdlg.InitDir = protocol::LastResultFolder();
                cmdlg.ShowSave();
            } catch (const vb::VbError&) {
                break;  // Cancel: nothing is copied
            }
            if (cmdlg.FileName.empty()) break;
            saved = SaveRestoredFile(file.Get(), cmdlg.FileName);
        }
    }
}

JobTable frmHL::LiveJobsOfEarlierManager() const {
    JobTable table;
    const auto root = protocol::Folder::Open(protocol::JobRoot());
    if (!root) return table;
    std::vector<JobEntry> live;
    for (const auto& [key, value] : vb::GetAllSettings(protocol::kSettingsApp, protocol::kSection)) {
        const auto status = ParseWindowStatus(value);
        if (!status || std::to_string(status->Handle) != key || status->State == "Close") continue;
        const auto n = protocol::JobNumberOf(status->JobFolder);
        if (!n || !protocol::JobNumberInUse(*root, *n)) continue;
        // The earlier manager marked the window of each job it took with the job's name.
        const std::string name = vb::GetWindowTextA(status->Handle);
        if (name.empty() || vb::GetPropA(status->Handle, name) != status->Handle) continue;
        live.push_back(JobEntry{name, *status, nullptr});
    }
    // Handles grow with every window: the order of the openings.
    std::sort(live.begin(), live.end(),
              [](const JobEntry& a, const JobEntry& b) { return a.Status.Handle < b.Status.Handle; });
    for (const auto& job : live) {
        if (JobNameRefused(job.Name, table)) continue;
        table.Add(job.Name, job.Status, KeepJobNumber(job.Status.JobFolder));
    }
    return table;
}

bool frmHL::RestoreGoneJob(const std::string& jobFolder) {
    const auto number = protocol::JobNumberOf(jobFolder);
    const auto root = protocol::Folder::Open(protocol::JobRoot());
    if (!number || !root) return true;
    // A killed editor's window is gone a moment before its process has ended and let go of its
    // number; until then the editor may still write into the folder.
    if (protocol::JobNumberInUse(*root, *number)) return false;
    const auto job = OwnFolder(*root, jobFolder);
    if (!job) return true;
    Timer1.SetEnabled(false);  // no tick of the watch while the offers are open
    CDialog.Filter = "wav files (*.wav)|*.wav";
    CDialog.Flags = 0;
    if (const auto done = OwnFolder(*job, "donefiles")) OfferDoneFiles(*done, "Music", CDialog);
    RemoveJobFolder(*root, jobFolder);
    return true;
}

bool frmHL::RestoreEndedJobs() {
    // Taken out of the list while their offers are open, so that no other event offers them again;
    // each hold goes once its job has been restored.
    std::vector<GoneJob> jobs = std::exchange(goneJobs_, {});
    bool restored = false;
    for (auto& job : jobs) {
        if (RestoreGoneJob(job.JobFolder)) {
            restored = true;
        } else {
            goneJobs_.push_back(std::move(job));
        }
    }
    return restored;
}

bool frmHL::SaveRestoredFile(int doneFile, const std::string& target) {
    std::error_code ec;
    if (fs::exists(fs::symlink_status(target, ec))) {
        Message = 0;
        dialogs::frmMessgBox box(dialogs::MessageBoxBuild::Manager);
        box.MesgBox(*this, "WARNING!", "File " + target + " already exists; do you want to replace it?", 3, "", "Undo",
                    "Continue", "", false, 0);
        if (Message == 0) return false;
        Message = 0;
    }
    try {
        // A result handed out of the private job folder, as an export is.
        vb::files::FileCopy(doneFile, target, vb::files::Permissions::Usual);
        return true;
    } catch (const vb::VbError& e) {
        dialogs::frmMessgBox box(dialogs::MessageBoxBuild::Manager);
        box.MesgBox(*this, "NOTICE", "The Done file could not be saved as " + target + ": " + e.what() + " ", 3, "",
                    "OK", "", "", false, 0);
        return false;
    }
}

void frmHL::ClearAllFilesAndDirectoriesFromProjectPath(const std::string& Path) {
    const auto root = protocol::Folder::Open(WithSeparator(Path));
    for (int n = 0; root && n <= protocol::kLastJobNumber; ++n) {
        for (const auto& prefix : kPrefixes) {
            const std::string name = prefix.Prefix + std::to_string(n);
            if (!HeldByRunningEditor(*root, prefix, n) && OwnFolder(*root, name)) RemoveJobFolder(*root, name);
        }
    }
}

// Every step works relative to the opened job root and the folders opened from it, never
// following a link: a folder swapped for a link meanwhile cannot lead the removal elsewhere.
void frmHL::RemoveJobFolder(const protocol::Folder& root, const std::string& name) {
    const auto job = root.Sub(name, false);
    if (!job || !job->RemoveFile("PlayChanges.wav")) return;
    // The files of the folder, then "segments" and "targets", then every other sub-folder.
    for (const std::string& entry : job->Names()) {
        if (!job->Sub(entry, false) && !job->RemoveFile(entry)) return;
    }
    for (const char* sub : {"segments", "targets"}) {
        if (job->Sub(sub, false) && !EmptyFolder(*job, sub, true)) return;
    }
    for (const std::string& entry : job->Names()) {
        if (job->Sub(entry, false) && !EmptyFolder(*job, entry, true)) return;
    }
    root.RemoveEmptyFolder(name);
}

bool frmHL::EmptyFolder(const protocol::Folder& parent, const std::string& name, bool WithDir) {
    const auto folder = parent.Sub(name, false);
    if (!folder) return false;
    for (const std::string& entry : folder->Names()) {
        if (!folder->Sub(entry, false) && !folder->RemoveFile(entry)) return false;
    }
    return !WithDir || parent.RemoveEmptyFolder(name);  // fails while a sub-folder is left
}

void frmHL::DelDir(std::string Dirname, bool WithDir) {
    while (Dirname.size() > 1 && Dirname.ends_with('/')) Dirname.pop_back();
    const fs::path path(Dirname);
    const auto parent = protocol::Folder::Open(path.parent_path().string());
    if (parent) EmptyFolder(*parent, path.filename().string(), WithDir);
}

}  // namespace manager
