// Shell and system calls: start a program of the program folder, open an address or a document
// with its program, find the program for a file, and the blocking wait. Results follow the
// desktop's convention: a value above 32 is success, 2 a missing file, 5 a program refused, 31
// no program for it.
//
// A test-only hook records what would be started instead of starting it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/windows/WindowRegistry.h"

namespace vb {

inline constexpr std::intptr_t SE_ERR_FNF = 2;
inline constexpr std::intptr_t SE_ERR_ACCESSDENIED = 5;
inline constexpr std::intptr_t SE_ERR_NOASSOC = 31;
inline constexpr std::intptr_t kShellSuccess = 42;

// Opens `file` with `verb` ("open" in any case): a program is started detached with `parameters`
// in `directory` ("name.exe" names the program "name" of the folder and nothing else; a bare name
// not in the folder is looked up on the search path), when nobody but the user or the system can
// have put or changed it and its folder (vb::OpenTrustedFile), nor, for a script, its interpreter
// (vb::JudgeWhatRuns), and run as it was opened then; an address (scheme://..., mailto:) goes to
// the desktop's opener ("xdg-open" on the search path, judged and run the same way: 31 without one),
// which hands it to the browser or mail program; another existing file (also one a file:// address
// names) goes to the opener too, when nobody else can have put or changed it either. A file under a program's name ("name.exe") that is not a program is never
// opened. What is refused is told to the user with the reason, and gives 5. Other verbs ("find",
// ...) have no counterpart here and give 31.
std::intptr_t ShellExecuteA(HWND owner, const std::string& verb, const std::string& file,
                            const std::string& parameters, const std::string& directory, int showCmd);

// The program that opens `file` (looked up in `directory` when relative) into `result`.
std::intptr_t FindExecutableA(const std::string& file, const std::string& directory, std::string& result);

// The desktop's program for web pages into `result`, asked of the desktop without writing any
// file: the first program of $BROWSER that is found, else the desktop's opener (xdg-open). 31 when
// there is none.
std::intptr_t FindBrowserA(std::string& result);

// Waits `ms` milliseconds, times the scale set for tests.
void Sleep(long ms);
// Scales every Sleep (1 = real time); tests set a small scale to run the code around the waits.
void SetSleepScale(double scale);
// The scale set for Sleep, so that bounded polls can shorten their limits with it.
double SleepScale();

// Test hook: sees each Sleep before it waits, with the milliseconds asked and the wait the scale
// makes of them, so that tests check what was asked of a wait instead of timing it.
struct SleepRequest {
    long Ms = 0;           // as asked
    double ScaledMs = 0;   // what is waited: Ms times the scale, 0 for Ms <= 0
};
using SleepRecorder = std::function<void(const SleepRequest&)>;
SleepRecorder SetSleepRecorder(SleepRecorder recorder);

// Test hook: receives each launch instead of performing it and returns the result to report.
enum class ShellTarget { Program, Address, Document, Missing, Unsupported, Refused };
struct ShellRequest {
    std::string Verb;
    std::string File;      // as given
    std::string Resolved;  // the program or document path, or the address
    std::string Parameters;
    std::string Directory;
    int ShowCmd = 0;
    ShellTarget Target = ShellTarget::Missing;
    std::string Refusal;  // why a Refused program or document is not started or opened, as the user is told
};
using ShellHandler = std::function<std::intptr_t(const ShellRequest&)>;
ShellHandler SetShellHandler(ShellHandler handler);

// The application object: the program folder (the running executable's folder), the application
// title, and whether another instance of this program already runs for this user.
struct App {
    static std::string Path();
    static std::string Title();
    static void SetTitle(const std::string& title);
    // Takes this program's per-user instance lock on first call (held until the process ends);
    // true when another live instance holds it.
    static bool PrevInstance();
};

}  // namespace vb
