/*
 * Both Remember functions cut a result file's path down to its parent folder and save that under a
 * key of their own. LastResultFolder reads the keys back, export first, and returns a folder only
 * if it exists at that moment.
 */
#include "protocol/LastFolders.h"

#include <filesystem>

#include "platform/runtime/ShownPath.h"
#include "platform/settings/Settings.h"
#include "protocol/Names.h"

namespace protocol {

namespace {

void Remember(const char* key, const std::string& file) {
    // The manager reads it: a path through a folder this process holds open means nothing there.
    const std::string folder = vb::ShownPaths(std::filesystem::path(file).parent_path().string());
    // With nothing to store, the folder saved earlier stays in place.
    if (folder.empty()) return;
    vb::SaveSettingWhenFree(kSettingsApp, kFoldersSection, key, folder);
}

}  // namespace

void RememberExportFolder(const std::string& file) { Remember(kLastExportKey, file); }
void RememberImportFolder(const std::string& file) { Remember(kLastImportKey, file); }

std::string LastResultFolder() {
    for (const char* key : {kLastExportKey, kLastImportKey}) {
        std::string folder = vb::GetSetting(kSettingsApp, kFoldersSection, key, "");
        std::error_code ec;
        // The error_code form makes a path that cannot be examined count as no folder instead of
        // throwing, so the loop goes on to the next key.
        if (!folder.empty() && std::filesystem::is_directory(folder, ec)) return folder;
    }
    return {};
}

}  // namespace protocol
