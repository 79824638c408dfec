// The manager's view of an earlier run, at each load of its window: the jobs whose editors still
// run after a manager was killed are taken over; the done files that other jobs left behind are
// offered for saving, then their job folders go. The folders of editors that still run (their job
// number's lock is held) are neither offered nor touched. A failing step is passed over; the next
// load tries again.
#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "manager/frmHL.h"
#include "platform/settings/Settings.h"
#include "platform/windows/WindowRegistry.h"
#include "platform/runtime/Text.h"
#include "platform/runtime/VbError.h"
#include "protocol/HandOver.h"
#include "protocol/JobFolder.h"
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
    {"/ImitateJob", "Imitation"}, {"/TransJob", "Transformation"}, {"/MareloJob", "Marelo"}, {"/MusicJob", "Music"}};

bool IsMusic(const JobPrefix& p) { return std::string(p.Kind) == "Music"; }

// A folder entry that is a folder itself, not a link to one.
bool IsRealFolder(const fs::path& p) {
    std::error_code ec;
    return fs::symlink_status(p, ec).type() == fs::file_type::directory;
}

// Whether an editor that still runs holds the job number of this music job folder.
bool HeldByRunningEditor(const std::optional<protocol::Folder>& root, const JobPrefix& prefix, int n) {
    return root && IsMusic(prefix) && protocol::JobNumberInUse(*root, n);
}

// The entries of a folder, listed before any of them is removed.
std::vector<fs::path> Entries(const fs::path& folder) {
    std::vector<fs::path> entries;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) entries.push_back(entry.path());
    return entries;
}

std::string WithSeparator(std::string path) {
    if (!path.ends_with('/')) path += '/';
    return path;
}

}  // namespace

void frmHL::FindFilesAndRestore(std::string Path, vb::CommonDialog& cmdlg) {
    Path = WithSeparator(Path);
    const auto root = protocol::Folder::Open(Path);
    cmdlg.Filter = "wav files (*.wav)|*.wav";
    cmdlg.CancelError = true;
    cmdlg.Flags = 0;  // a replacement is confirmed here, the same way whatever dialog answers
    for (int n = 0; n <= protocol::kLastJobNumber; ++n) {
        for (const auto& prefix : kPrefixes) {
            const fs::path done = Path + (std::string(prefix.Prefix) + std::to_string(n)).substr(1) + "/donefiles";
            if (!IsRealFolder(done) || HeldByRunningEditor(root, prefix, n)) continue;
            if (!IsMusic(prefix)) Timer1.SetEnabled(false);
            OfferDoneFiles(done.string(), prefix.Kind, cmdlg);
        }
    }
    Timer1.SetEnabled(true);
}

void frmHL::OfferDoneFiles(const std::string& doneFolder, const std::string& kind, vb::CommonDialog& cmdlg) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(doneFolder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.size() < 3 || !vb::SameText(name.substr(name.size() - 3), "WAV")) continue;
        Message = 0;
        dialogs::frmMessgBox box(dialogs::MessageBoxBuild::Manager);
        box.MesgBox(*this, "NOTICE",
                    "A Previous " + kind + " job was not closed properly, do you want to restore and save its Done file  " +
                        name + "?",
                    3, "", "Cancel", "Continue", "More", false, 3);
        if (Message != 1) continue;
        Message = 0;
        try {
            cmdlg.CancelError = true;
            cmdlg.ShowSave();
        } catch (const vb::VbError&) {
            continue;  // Cancel: nothing is copied
        }
        if (!cmdlg.FileName.empty()) SaveRestoredFile(entry.path().string(), cmdlg.FileName);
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

void frmHL::RestoreGoneJob(const std::string& jobFolder) {
    const std::string root = protocol::JobRoot();
    const auto number = protocol::JobNumberOf(jobFolder);
    if (root.empty() || !number) return;
    const int n = *number;
    const auto rootFolder = protocol::Folder::Open(root);
    if (!rootFolder || protocol::JobNumberInUse(*rootFolder, n)) return;
    const std::string folder = root + "/" + jobFolder;
    if (!IsRealFolder(folder)) return;
    Timer1.SetEnabled(false);  // no tick of the watch while the offers are open
    CDialog.Filter = "wav files (*.wav)|*.wav";
    CDialog.Flags = 0;
    if (IsRealFolder(folder + "/donefiles")) OfferDoneFiles(folder + "/donefiles", "Music", CDialog);
    RemoveJobFolder(folder);
}

void frmHL::SaveRestoredFile(const std::string& doneFile, const std::string& target) {
    std::error_code ec;
    if (fs::exists(fs::symlink_status(target, ec))) {
        Message = 0;
        dialogs::frmMessgBox box(dialogs::MessageBoxBuild::Manager);
        box.MesgBox(*this, "WARNING!", "File " + target + " already exists; do you want to replace it?", 3, "", "Undo",
                    "Continue", "", false, 0);
        if (Message == 0) return;
        Message = 0;
    }
    if (fs::equivalent(doneFile, target, ec)) return;  // the file itself: nothing to copy
    ec.clear();
    fs::copy_file(doneFile, target, fs::copy_options::overwrite_existing, ec);
    if (ec) {
        dialogs::frmMessgBox box(dialogs::MessageBoxBuild::Manager);
        box.MesgBox(*this, "NOTICE", "The Done file could not be saved as " + target + ": " + ec.message() + ". ", 3, "",
                    "OK", "", "", false, 0);
    }
}

void frmHL::ClearAllFilesAndDirectoriesFromProjectPath(const std::string& Path) {
    const auto root = protocol::Folder::Open(WithSeparator(Path));
    for (int n = 0; n <= protocol::kLastJobNumber; ++n) {
        for (const auto& prefix : kPrefixes) {
            const std::string folder = Path + prefix.Prefix + std::to_string(n);
            if (IsRealFolder(folder) && !HeldByRunningEditor(root, prefix, n)) RemoveJobFolder(folder);
        }
    }
}

void frmHL::RemoveJobFolder(std::string path) {
    path = WithSeparator(path);
    std::error_code ec;
    if (fs::exists(fs::symlink_status(path + "PlayChanges.wav", ec)) && !fs::remove(path + "PlayChanges.wav", ec)) return;
    if (!IsRealFolder(path)) return;
    // The files of the folder, then "segments" and "targets", then every other sub-folder.
    for (const auto& entry : Entries(path)) {
        if (!IsRealFolder(entry) && !fs::remove(entry, ec)) return;
    }
    for (const char* sub : {"segments", "targets"}) {
        if (IsRealFolder(path + sub)) {
            DelDir(path + sub, true);
            if (fs::exists(fs::symlink_status(path + sub, ec))) return;
        }
    }
    for (const auto& entry : Entries(path)) {
        if (!IsRealFolder(entry)) continue;
        DelDir(entry.string(), true);
        if (fs::exists(fs::symlink_status(entry, ec))) return;
    }
    DelDir(path, true);
}

void frmHL::DelDir(std::string Dirname, bool WithDir) {
    if (Dirname.ends_with('/')) Dirname.pop_back();
    std::error_code ec;
    if (!IsRealFolder(Dirname)) return;
    for (const auto& entry : Entries(Dirname)) {
        if (!IsRealFolder(entry) && !fs::remove(entry, ec)) return;
    }
    if (WithDir) fs::remove(Dirname, ec);  // fails while a sub-folder is left
}

}  // namespace manager
