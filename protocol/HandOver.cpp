#include "protocol/HandOver.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <vector>

#include "platform/runtime/DoEvents.h"
#include "platform/runtime/PrivateFolder.h"
#include "platform/runtime/Trust.h"
#include "platform/runtime/VbError.h"
#include "platform/settings/Settings.h"
#include "platform/shell/Shell.h"

namespace protocol {

namespace fs = std::filesystem;

namespace {

// The per-user data folder: $XDG_DATA_HOME/tonewright, else in the user's home; without either, a
// folder of the user's in the temporary folder.
fs::path UserDataFolder() {
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) return fs::path(data) / "tonewright";
    if (const fs::path home = vb::HomeFolder(); !home.empty()) return home / ".local/share/tonewright";
    return fs::temp_directory_path() / ("tonewright-" + std::to_string(getuid()));
}

using vb::Quoted;

// The override of the job root, for tests and for users who keep their jobs elsewhere.
constexpr const char* kJobRootVariable = "TONEWRIGHT_JOB_ROOT";

// The program folder, when it is the user's own and nobody else may write it, nor move it away: only
// then may job folders live there, where nobody else can swap one. Empty otherwise.
std::string OwnProgramFolder(const std::string& folder) {
    if (folder.empty()) return {};
    const vb::Reached reached = vb::ReachTrusted(folder);
    struct stat st {};
    if (!reached.Refusal.empty() || ::fstat(reached.Fd.Get(), &st) != 0 || !S_ISDIR(st.st_mode) ||
        !vb::WhyNotOwnOpened(reached.Fd.Get()).empty() ||
        ::access(vb::files::DescriptorPath(reached.Fd.Get()).c_str(), W_OK) != 0) {
        return {};
    }
    return reached.Path.string();
}

// Every way to the job root is walked alike (vb::ReachTrusted): the folder a path names is used
// where the walk reaches it, without links, "." or "..".
JobRootFound SearchJobRoot(const std::string& programFolder) {
    if (const char* named = std::getenv(kJobRootVariable); named && *named) {
        const vb::Reached root = vb::ReachTrusted(named);
        struct stat st {};
        std::string why = root.Refusal;
        if (why.empty() && (::fstat(root.Fd.Get(), &st) != 0 || !S_ISDIR(st.st_mode))) {
            why = Quoted(named) + " is not a folder";
        }
        if (why.empty()) return {root.Path.string(), {}};
        return {{}, "the folder for the job folders, " + Quoted(named) +
                        (root.Unsafe ? ", is not safe: " : ", cannot be used: ") + why};
    }
    if (std::string own = OwnProgramFolder(programFolder); !own.empty()) return {std::move(own), {}};
    const fs::path data = UserDataFolder();
    const vb::OpenedFolder opened = vb::OpenPrivateFolder(data);
    if (opened.Refusal.empty()) return {opened.Path.string(), {}};
    // Not safe when another user could move it away and put his own in its place.
    const std::string named = Quoted(data.string());
    return {{}, opened.Unsafe ? "the folder for the job folders, " + named + ", is not safe: " + opened.Refusal
                              : "no folder private to you can be had for the job folders at " + named + ": " +
                                    opened.Refusal};
}

}  // namespace

JobRootFound FindJobRoot(const std::string& programFolder) {
    // Searched once per run: each search closes the data folder again and walks every folder on the
    // way. Only a change of what the search reads (tests change it) searches again.
    const auto variable = [](const char* name) {
        const char* value = std::getenv(name);
        return std::string(value ? value : "");
    };
    const std::vector<std::string> inputs{programFolder, variable(kJobRootVariable), variable("XDG_DATA_HOME"),
                                          variable("HOME")};
    static std::mutex mutex;
    static std::vector<std::string> searched;
    static JobRootFound found;
    std::lock_guard lock(mutex);
    if (searched != inputs) {
        found = SearchJobRoot(programFolder);
        searched = inputs;
    }
    return found;
}

JobRootFound FindJobRoot() { return FindJobRoot(vb::App::Path()); }

void SettleJobRootOverride() {
    const char* named = std::getenv(kJobRootVariable);
    if (!named || !*named) return;
    if (const vb::Reached root = vb::ReachTrusted(named); root.Refusal.empty()) {
        ::setenv(kJobRootVariable, root.Path.c_str(), 1);
    }
}

std::string JobRoot() { return FindJobRoot().Path; }

std::optional<Folder> OpenJobRoot(const std::string& folder) {
    auto given = Folder::Open(folder);
    auto root = Folder::Open(JobRoot());
    if (!given || !root || !given->SameAs(*root)) return std::nullopt;
    return given;
}

HandOverTaking TakeHandOver() {
    HandOverTaking taking;
    // Editors starting at once take turns, so one hand-over goes to one editor only.
    UniqueFd lock;
    if (const auto root = Folder::Open(JobRoot())) {
        std::string why;
        const LockResult result = TryLock(*root, ".handover.lock", lock, why);
        if (result != LockResult::Taken) {
            taking.Lasting = result == LockResult::NotUsed;
            taking.Trouble =
                "the hand-over lock " +
                NotUsedText(*root, ".handover.lock", taking.Lasting ? why : "is held by another program");
            return taking;
        }
    }
    taking.Text = vb::GetSetting(kSettingsApp, kSection, kJobNameKey, "0");
    if (taking.Text == "0") {
        taking.Text.clear();
    } else {
        try {
            vb::DeleteSetting(kSettingsApp, kSection, kJobNameKey);
        } catch (const vb::VbError&) {
            taking.Text.clear();  // not taken: another editor may take it
        }
    }
    return taking;
}

bool HandOverCarries(const std::string& name) { return name.find_first_of("/\\") == std::string::npos; }

std::string HandOverText(const std::string& folder, const std::string& name, int kind) {
    return folder + "/" + name + "\\" + std::to_string(kind);
}

std::optional<HandOver> SplitHandOver(const std::string& text) {
    const auto slash = text.rfind('/');
    if (slash == std::string::npos || slash == 0) return std::nullopt;
    const auto back = text.find('\\', slash + 1);
    if (back == std::string::npos || back == slash + 1) return std::nullopt;
    const char last = text.back();
    if (last < '0' || last > '9') return std::nullopt;
    return HandOver{text.substr(0, slash), text.substr(slash + 1, back - slash - 1), last - '0'};
}

bool WaitFor(const std::function<bool()>& done, long limitMs, long pollMs, bool letEventsRun) {
    using Clock = std::chrono::steady_clock;
    const auto limit = std::chrono::duration<double, std::milli>(static_cast<double>(limitMs) * vb::SleepScale());
    const auto start = Clock::now();
    for (;;) {
        if (done()) return true;
        if (Clock::now() - start >= limit) return false;
        if (letEventsRun) vb::DoEvents();
        vb::Sleep(pollMs);
    }
}

}  // namespace protocol
