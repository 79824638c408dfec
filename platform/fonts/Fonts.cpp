/*
 * Registers fonts with Qt for this application and installs font files into the user's font
 * folder. Both install paths end by loading the installed copy through the descriptor overload of
 * AddFontResource, which hands Qt the bytes, not a path. Failures come back as an empty list of
 * families, without a reason.
 */
#include "Fonts.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QFontDatabase>
#include <QString>
#include <QStringList>
#include <cstdlib>
#include <filesystem>

#include "platform/files/FileRuntime.h"
#include "platform/files/UniqueFd.h"
#include "platform/runtime/Trust.h"
#include "platform/runtime/VbError.h"

namespace vb {

namespace fs = std::filesystem;

// An empty variable counts as unset. With neither set the result is empty, and InstallUserFont
// then installs nothing.
std::string UserFontFolder() {
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) return (fs::path(data) / "fonts").string();
    if (const char* home = std::getenv("HOME"); home && *home) return (fs::path(home) / ".local/share/fonts").string();
    return {};
}

std::vector<std::string> AddFontResource(int fontFd) {
    std::vector<std::string> families;
    QByteArray bytes;
    char buffer[1 << 15];
    // pread takes its offset from the bytes gathered so far, so reading starts at the first byte
    // wherever the descriptor stands and leaves its position alone.
    for (ssize_t n; (n = ::pread(fontFd, buffer, sizeof buffer, bytes.size())) > 0;) bytes.append(buffer, n);
    const int id = QFontDatabase::addApplicationFontFromData(bytes);
    if (id < 0) return families;
    for (const QString& f : QFontDatabase::applicationFontFamilies(id)) families.push_back(f.toStdString());
    return families;
}

std::vector<std::string> AddFontResource(const std::string& fontFile) {
    const files::UniqueFd font(::open(fontFile.c_str(), O_RDONLY | O_CLOEXEC));
    return font.Get() < 0 ? std::vector<std::string>{} : AddFontResource(font.Get());
}

std::vector<std::string> InstallUserFont(int fontFd, const std::string& fileName, const std::string& userFontFolder) {
    const fs::path folder = userFontFolder.empty() ? fs::path(UserFontFolder()) : fs::path(userFontFolder);
    // A name with a slash could lead out of the folder that is checked below.
    if (folder.empty() || fileName.empty() || fileName.find('/') != std::string::npos) return {};
    // What another user can put or change there is never loaded, nor is anything made or copied
    // where he could swap it.
    const Reached reached = ReachTrusted(folder, {.MakeFolders = true});
    if (!reached.Refusal.empty()) return {};
    struct stat st {};
    // An entry already there is kept, not overwritten. A dangling link counts as present too,
    // since links are not followed.
    if (::fstatat(reached.Fd.Get(), fileName.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        try {
            // Into the folder as the walk reached it.
            files::FileCopy(fontFd, files::DescriptorPath(reached.Fd.Get()) + "/" + fileName,
                            files::Permissions::ForNewFiles);
        } catch (const VbError&) {
            return {};
        }
    }
    // The installed file is checked and loaded, whether just copied or found there, so the
    // families returned are those of the file in the folder.
    const TrustedFile installed = OpenTrustedFile(reached.Path / fileName);
    return installed.Refusal.empty() ? AddFontResource(installed.Fd.Get()) : std::vector<std::string>{};
}

std::vector<std::string> InstallUserFont(const std::string& fontFile, const std::string& userFontFolder) {
    const TrustedFile font = OpenTrustedFile(fontFile);
    if (!font.Refusal.empty()) return {};
    // The descriptor that passed the check is the one copied; the path serves only for its last
    // part.
    return InstallUserFont(font.Fd.Get(), fs::path(fontFile).filename().string(), userFontFolder);
}

bool FontFamilyAvailable(const std::string& family) {
    // Whole names are compared: "arial" finds "Arial" but not "Arial Black".
    return QFontDatabase::families().contains(QString::fromStdString(family), Qt::CaseInsensitive);
}

}  // namespace vb
