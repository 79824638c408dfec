// What the job manager and the music editor share to hand a job over: the settings section they
// meet in, the manager's title, the job root (the folder that holds the job folders, computed the
// same way by both programs), the hand-over text, the job-number claim that keeps two running
// editors out of one job folder, and the bounded poll both programs wait with.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace handover {

inline constexpr const char* kManagerTitle = "Talmor Tonewright Demo";
inline constexpr const char* kEditorTitle = "HarluneAppKx";
inline constexpr const char* kSettingsApp = "Talmor";
inline constexpr const char* kSection = "HLManagerKx";
inline constexpr int kMusicKind = 4;
// Job numbers run from 0 to this one; the manager's clean-up looks at the same range.
inline constexpr int kLastJobNumber = 1000;

// The folder of the job folders: $TONEWRIGHT_JOB_ROOT when set; else the program folder when it
// is writable; else the per-user data folder ($XDG_DATA_HOME/tonewright, or
// ~/.local/share/tonewright), made when missing; without either, a folder of the user in the
// temporary folder, which must be private to the user (else the empty text: no job root). No
// trailing separator.
std::string JobRoot();
// Whether two paths name the same folder.
bool SameFolder(const std::string& a, const std::string& b);

// folder & "/" & name & "\" & kind.
std::string HandOverText(const std::string& folder, const std::string& name, int kind);

struct HandOver {
    std::string Folder;
    std::string Name;
    int Kind = 0;
};
// Splits a hand-over text at its last "/": the folder before it, the name up to the first "\"
// after it, the kind from the last character. No value when the text has no "/", no "\" after it,
// an empty name or folder, or does not end in a digit.
std::optional<HandOver> SplitHandOver(const std::string& text);

// A job number held by this process: the lowest number from 0 whose lock no other running editor
// holds (an advisory lock on "<root>/.MusicJob<n>.lock", released when the process ends, however
// it ends). Move-only; the number is freed when the claim goes.
class JobNumberClaim {
public:
    static std::optional<JobNumberClaim> Take(const std::string& root);
    JobNumberClaim(JobNumberClaim&& other) noexcept;
    JobNumberClaim& operator=(JobNumberClaim&& other) noexcept;
    JobNumberClaim(const JobNumberClaim&) = delete;
    JobNumberClaim& operator=(const JobNumberClaim&) = delete;
    ~JobNumberClaim();
    int Number() const { return number_; }

private:
    JobNumberClaim(int fd, int number) : fd_(fd), number_(number) {}
    int fd_ = -1;
    int number_ = -1;
};
// Whether a running editor holds job number n under root.
bool JobNumberInUse(const std::string& root, int n);

// Polls `done` every pollMs (through the platform's Sleep) until it holds or limitMs (times the
// platform's time scale) have passed; true when it held.
bool WaitFor(const std::function<bool()>& done, long limitMs, long pollMs = 20);

}  // namespace handover
