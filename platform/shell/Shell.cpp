// Shell calls over QProcess and QDesktopServices; the instance test over a per-user lock file.
#include "Shell.h"

#include "platform/runtime/MsgBox.h"
#include "platform/runtime/PrivateFolder.h"
#include "platform/runtime/Trust.h"
#include "platform/runtime/ProgramFolder.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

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
        if (const QString program = QStandardPaths::findExecutable(Q(file)); !program.isEmpty()) return program;
    }
    return path;
}

ShellRequest Classify(const std::string& verb, const std::string& file, const std::string& parameters,
                      const std::string& directory, int showCmd) {
    ShellRequest r{verb, file, {}, parameters, directory, showCmd, ShellTarget::Missing, {}};
    if (QString::compare(Q(verb), "open", Qt::CaseInsensitive) != 0 && !verb.empty()) {
        r.Target = ShellTarget::Unsupported;
        return r;
    }
    if (IsAddress(Q(file))) {
        r.Target = ShellTarget::Address;
        r.Resolved = file;
        return r;
    }
    const QString path = Resolve(file, directory);
    const QFileInfo info(path);
    r.Resolved = path.toStdString();
    if (!info.exists()) {
        r.Target = ShellTarget::Missing;
    } else if (info.isFile() && info.isExecutable()) {
        // Only a program that nobody but the user or the system can have put or changed is run.
        const std::string why = WhyNotTrustedFile(r.Resolved);
        r.Target = why.empty() ? ShellTarget::Program : ShellTarget::Refused;
        if (!why.empty()) r.Refusal = "\"" + r.Resolved + "\" is not started: " + why + ".";
    } else {
        r.Target = ShellTarget::Document;
    }
    return r;
}

std::intptr_t Perform(const ShellRequest& r) {
    switch (r.Target) {
        case ShellTarget::Program: {
            const QString dir = r.Directory.empty() ? QFileInfo(Q(r.Resolved)).absolutePath() : Q(r.Directory);
            return QProcess::startDetached(Q(r.Resolved), QProcess::splitCommand(Q(r.Parameters)), dir)
                       ? kShellSuccess
                       : SE_ERR_FNF;
        }
        case ShellTarget::Address:
            return QDesktopServices::openUrl(QUrl(Q(r.Resolved))) ? kShellSuccess : SE_ERR_NOASSOC;
        case ShellTarget::Document:
            return QDesktopServices::openUrl(QUrl::fromLocalFile(Q(r.Resolved))) ? kShellSuccess : SE_ERR_NOASSOC;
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
    const ShellRequest request = Classify(verb, file, parameters, directory, showCmd);
    if (Hook()) return Hook()(request);
    return Perform(request);
}

std::intptr_t FindExecutableA(const std::string& file, const std::string& directory, std::string& result) {
    result.clear();
    const QString path = Resolve(file, directory);
    if (!QFileInfo::exists(path)) return SE_ERR_FNF;
    const QString opener = QStandardPaths::findExecutable("xdg-open");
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
            const QString program = QStandardPaths::findExecutable(words.first());
            if (!program.isEmpty()) {
                result = program.toStdString();
                return kShellSuccess;
            }
        }
    }
    const QString opener = QStandardPaths::findExecutable("xdg-open");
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
