// Shell calls: a program is started through the descriptor it was checked by (for a script, its
// interpreter: see WhatRuns.h); addresses and documents go to the desktop's opener, which is judged
// and started the same way; the instance test over a per-user lock file.
#include "Shell.h"

#include "platform/runtime/MsgBox.h"
#include "platform/runtime/PrivateFolder.h"
#include "platform/runtime/Trust.h"
#include "platform/runtime/ProgramFolder.h"
#include "platform/shell/WhatRuns.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QUrl>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "platform/files/UniqueFd.h"

namespace vb {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

ShellHandler& Hook() {
    static ShellHandler handler;
    return handler;
}

double& Scale() {
    static double scale = 1.0;
    return scale;
}

SleepRecorder& Recorder() {
    static SleepRecorder recorder;
    return recorder;
}

// The program `name` on the search path, or the empty text.
QString SearchedProgram(const std::string& name) {
    const auto program = FindOnSearchPath(name, {});
    return program ? Q(program->string()) : QString();
}

bool IsAddress(const QString& file) {
    return file.contains("://") || file.startsWith("mailto:", Qt::CaseInsensitive);
}

// The file as a path: relative names are taken in `directory`. A program named "name.exe" is the
// program "name" of that folder (programs here carry no ".exe") and that file only, so that a file
// placed under another name is never run instead. A bare name not in the folder is looked up as a
// program on the search path.
QString Resolve(const std::string& file, const std::string& directory) {
    QString name = Q(file);
    const bool exeName = name.endsWith(".exe", Qt::CaseInsensitive);
    if (exeName) name.chop(4);
    QString path = name;
    if (QFileInfo(path).isRelative() && !directory.empty()) path = QDir(Q(directory)).filePath(path);
    if (exeName || QFileInfo::exists(path)) return path;
    if (!file.empty() && file.find('/') == std::string::npos) {
        if (const auto program = FindOnSearchPath(file, directory)) return Q(program->string());
    }
    return path;
}

// A launch: what is asked, and for a program what runs, as it was opened and checked.
struct Launch {
    ShellRequest request;
    WhatRuns runs;
    std::string folder;  // where a program starts
};

Launch Classify(const std::string& verb, const std::string& file, const std::string& parameters,
                const std::string& directory, int showCmd) {
    Launch launch;
    launch.request = {verb, file, {}, parameters, directory, showCmd, ShellTarget::Missing, {}};
    ShellRequest& r = launch.request;
    if (QString::compare(Q(verb), "open", Qt::CaseInsensitive) != 0 && !verb.empty()) {
        r.Target = ShellTarget::Unsupported;
        return launch;
    }
    const QUrl address(Q(file));
    const bool fileAddress = IsAddress(Q(file)) && address.isLocalFile();
    if (IsAddress(Q(file)) && !fileAddress) {
        r.Target = ShellTarget::Address;
        r.Resolved = file;
        return launch;
    }
    // A file address names a document the opener is given, as a document's name does.
    const QString path = fileAddress ? address.toLocalFile() : Resolve(file, directory);
    const QFileInfo info(path);
    r.Resolved = path.toStdString();
    if (!info.exists()) {
        r.Target = ShellTarget::Missing;
    } else if (!fileAddress && info.isFile() && info.isExecutable()) {
        // Only a program that nobody but the user or the system can have put or changed is run, as
        // it was opened and checked; for a script, so is its interpreter.
        launch.folder = directory.empty() ? info.absolutePath().toStdString() : directory;
        launch.runs = JudgeProgram(r.Resolved, launch.folder);
        r.Target = launch.runs.Refusal.empty() ? ShellTarget::Program : ShellTarget::Refused;
        if (!launch.runs.Refusal.empty()) {
            r.Refusal = Quoted(r.Resolved) + " is not started: " + launch.runs.Refusal + ".";
        }
    } else if (!fileAddress && Q(file).endsWith(".exe", Qt::CaseInsensitive)) {
        // A program's name ("name.exe") is only ever run: what stands under it is never handed to the
        // desktop's opener, which might run it whatever it is.
        r.Target = ShellTarget::Refused;
        r.Refusal = Quoted(r.Resolved) + " is not started: it is not a program.";
    } else {
        // The opener is given what nobody but the user or the system can have put or changed.
        const std::string why = info.isFile() ? WhyNotTrustedFile(r.Resolved) : WhyNotTrusted(r.Resolved);
        r.Target = why.empty() ? ShellTarget::Document : ShellTarget::Refused;
        if (!why.empty()) r.Refusal = Quoted(r.Resolved) + " is not opened: " + why + ".";
    }
    return launch;
}

// Starts what `runs` judged, detached (in a session of its own, waited for by nobody), with
// `arguments` after its first words, in `folder`. False when it could not be started.
bool StartDetached(const WhatRuns& runs, const QStringList& arguments, const std::string& folder) {
    // The program is run through the descriptor it was judged by. A script's interpreter is given the
    // script by name, as the system gives it: an interpreter takes no descriptor, and through one the
    // script would lose its own name and folder. The script and its folder passed the trust rule, so
    // nobody but the user or the system can change what the name reaches.
    std::vector<std::string> words = runs.Words;
    for (const QString& argument : arguments) words.push_back(argument.toLocal8Bit().toStdString());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const int program = runs.Program.Get();
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) return false;
    // Between fork and exec only calls that are safe in a copy of a process with threads.
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(report[0]);
        ::setsid();
        if (::fork() != 0) ::_exit(0);
        sigset_t none;
        ::sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        struct sigaction byDefault {};
        byDefault.sa_handler = SIG_DFL;
        ::sigaction(SIGPIPE, &byDefault, nullptr);
        if (folder.empty() || ::chdir(folder.c_str()) == 0) ::fexecve(program, argv.data(), environ);
        const int error = errno;
        [[maybe_unused]] const ssize_t told = ::write(report[1], &error, sizeof error);
        ::_exit(127);
    }
    ::close(report[1]);
    int status = 0;
    while (child > 0 && ::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // The report's end closes at the exec; a failed start writes its reason first.
    int error = 0;
    ssize_t told = 0;
    do {
        told = child > 0 ? ::read(report[0], &error, sizeof error) : -1;
    } while (told < 0 && errno == EINTR);
    ::close(report[0]);
    return child > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0 && told == 0;
}

// Hands `address` to the desktop's opener, the program "xdg-open" on the search path, judged as any
// program is and started through its descriptor (rather than left to the toolkit, which would start
// it by its name unjudged). 31 when there is none, 5 when it is refused (the user is told why).
std::intptr_t OpenWithDesktop(const QUrl& address) {
    const auto opener = FindOnSearchPath("xdg-open", {});
    if (!opener) return SE_ERR_NOASSOC;
    const WhatRuns runs = JudgeProgram(*opener, {});
    if (!runs.Refusal.empty()) {
        MsgBox(Quoted(*opener) + " is not started: " + runs.Refusal + ".", vbExclamation, App::Title());
        return SE_ERR_ACCESSDENIED;
    }
    return StartDetached(runs, {QString::fromLatin1(address.toEncoded())}, {}) ? kShellSuccess : SE_ERR_NOASSOC;
}

std::intptr_t Perform(Launch& launch) {
    const ShellRequest& r = launch.request;
    switch (r.Target) {
        case ShellTarget::Program:
            return StartDetached(launch.runs, QProcess::splitCommand(Q(r.Parameters)), launch.folder) ? kShellSuccess
                                                                                                        : SE_ERR_FNF;
        case ShellTarget::Address:
            return OpenWithDesktop(QUrl(Q(r.Resolved)));
        case ShellTarget::Document:
            // The desktop's opener takes a name, not a descriptor: it is given the document the rule
            // judged by the name nobody else can change.
            return OpenWithDesktop(QUrl::fromLocalFile(Q(r.Resolved)));
        case ShellTarget::Refused:
            MsgBox(r.Refusal, vbExclamation, App::Title());
            return SE_ERR_ACCESSDENIED;
        case ShellTarget::Missing: return SE_ERR_FNF;
        case ShellTarget::Unsupported: return SE_ERR_NOASSOC;
    }
    return SE_ERR_NOASSOC;
}

}  // namespace

std::intptr_t ShellExecuteA(HWND /*owner*/, const std::string& verb, const std::string& file,
                            const std::string& parameters, const std::string& directory, int showCmd) {
    Launch launch = Classify(verb, file, parameters, directory, showCmd);
    if (Hook()) return Hook()(launch.request);
    return Perform(launch);
}

std::intptr_t FindExecutableA(const std::string& file, const std::string& directory, std::string& result) {
    result.clear();
    const QString path = Resolve(file, directory);
    if (!QFileInfo::exists(path)) return SE_ERR_FNF;
    const QString opener = SearchedProgram("xdg-open");
    if (opener.isEmpty()) return SE_ERR_NOASSOC;
    result = opener.toStdString();
    return kShellSuccess;
}

std::intptr_t FindBrowserA(std::string& result) {
    result.clear();
    if (const char* browsers = std::getenv("BROWSER"); browsers && *browsers) {
        for (const QString& entry : QString::fromLocal8Bit(browsers).split(':', Qt::SkipEmptyParts)) {
            const QStringList words = QProcess::splitCommand(entry);
            if (words.isEmpty()) continue;
            const QString program = SearchedProgram(words.first().toStdString());
            if (!program.isEmpty()) {
                result = program.toStdString();
                return kShellSuccess;
            }
        }
    }
    const QString opener = SearchedProgram("xdg-open");
    if (opener.isEmpty()) return SE_ERR_NOASSOC;
    result = opener.toStdString();
    return kShellSuccess;
}

void Sleep(long ms) {
    const SleepRequest request{ms, ms > 0 ? static_cast<double>(ms) * Scale() : 0.0};
    if (Recorder()) Recorder()(request);
    if (request.ScaledMs > 0) std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(request.ScaledMs));
}

void SetSleepScale(double scale) { Scale() = scale < 0 ? 0 : scale; }

double SleepScale() { return Scale(); }

SleepRecorder SetSleepRecorder(SleepRecorder recorder) {
    SleepRecorder previous = std::move(Recorder());
    Recorder() = std::move(recorder);
    return previous;
}

ShellHandler SetShellHandler(ShellHandler handler) {
    ShellHandler previous = std::move(Hook());
    Hook() = std::move(handler);
    return previous;
}

std::string App::Path() { return ProgramFolder(); }

std::string App::Title() {
    if (std::string title = ProgramTitle(); !title.empty()) return title;
    return QCoreApplication::instance() ? QCoreApplication::applicationName().toStdString() : std::string();
}

void App::SetTitle(const std::string& title) { SetProgramTitle(title); }

bool App::PrevInstance() {
    static OpenedFolder folder;
    static std::unique_ptr<QLockFile> lock;
    static bool previous = false;
    if (lock) return previous;
    // The lock lives beside the window registry, in a folder private to the user, reached as it was
    // opened; without one no other instance can be seen (the manager says so before it asks).
    folder = OpenRuntimeFolder();
    if (folder.Fd.Get() < 0) return false;
    QString name = Q(Title().empty() ? std::string("program") : Title());
    name.replace('/', '_');
    lock = std::make_unique<QLockFile>(Q((folder.Name() / (name.toStdString() + ".instance")).string()));
    lock->setStaleLockTime(0);  // a lock of an ended process is taken over
    previous = !lock->tryLock(0);
    return previous;
}

}  // namespace vb
