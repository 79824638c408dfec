#include "Fonts.h"

#include <QFontDatabase>
#include <QString>
#include <QStringList>
#include <cstdlib>
#include <filesystem>

#include "platform/files/FileRuntime.h"
#include "platform/runtime/Trust.h"
#include "platform/runtime/VbError.h"

namespace vb {

namespace fs = std::filesystem;

std::string UserFontFolder() {
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) return (fs::path(data) / "fonts").string();
    if (const char* home = std::getenv("HOME"); home && *home) return (fs::path(home) / ".local/share/fonts").string();
    return {};
}

std::vector<std::string> AddFontResource(const std::string& fontFile) {
    std::vector<std::string> families;
    const int id = QFontDatabase::addApplicationFont(QString::fromStdString(fontFile));
    if (id < 0) return families;
    for (const QString& f : QFontDatabase::applicationFontFamilies(id)) families.push_back(f.toStdString());
    return families;
}

std::vector<std::string> InstallUserFont(const std::string& fontFile, const std::string& userFontFolder) {
    const fs::path folder = userFontFolder.empty() ? fs::path(UserFontFolder()) : fs::path(userFontFolder);
    std::error_code ec;
    if (folder.empty() || !fs::is_regular_file(fontFile, ec)) return {};
    fs::create_directories(folder, ec);
    // What another user can put or change there is never loaded, nor is anything copied where he
    // could swap it.
    if (!WhyNotTrusted(folder).empty()) return {};
    const fs::path target = folder / fs::path(fontFile).filename();
    if (!fs::exists(fs::symlink_status(target, ec))) {
        try {
            files::FileCopy(fontFile, target.string());
        } catch (const VbError&) {
            return {};
        }
    }
    if (!WhyNotTrustedFile(target).empty()) return {};
    return AddFontResource(target.string());
}

bool FontFamilyAvailable(const std::string& family) {
    return QFontDatabase::families().contains(QString::fromStdString(family), Qt::CaseInsensitive);
}

}  // namespace vb
