#include "manager/ModuleMain.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>

#include "platform/fonts/Fonts.h"
#include "platform/runtime/BusyLoop.h"
#include "platform/runtime/MsgBox.h"
#include "platform/runtime/PrivateFolder.h"
#include "platform/shell/Shell.h"
#include "platform/runtime/Text.h"
#include "protocol/HandOver.h"

namespace manager {

namespace fs = std::filesystem;

namespace {

fs::path DefaultUserFontFolder() {
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) return fs::path(data) / "fonts";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local/share/fonts";
    return {};
}

// The file of a folder named like `name` without regard to case, or an empty path.
fs::path FindNoCase(const fs::path& folder, const std::string& name) {
    std::error_code ec;
    if (folder.empty() || !fs::is_directory(folder, ec)) return {};
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (entry.is_regular_file(ec) && vb::SameText(entry.path().filename().string(), name)) return entry.path();
    }
    return {};
}

}  // namespace

std::vector<std::string> InstallDisplayFont(const std::string& programFolder, const std::string& userFontFolder) {
    const fs::path fonts = userFontFolder.empty() ? DefaultUserFontFolder() : fs::path(userFontFolder);
    if (const fs::path installed = FindNoCase(fonts, "Digit.ttf"); !installed.empty()) {
        return vb::AddFontResource(installed.string());
    }
    // Only the shipped file of that exact name, and only when nobody but the user or the system
    // can have put or changed it: what is installed stays in the user's fonts for good.
    const fs::path shipped = fs::path(programFolder) / "Digit.ttf";
    std::error_code ec;
    if (programFolder.empty() || !fs::exists(fs::symlink_status(shipped, ec))) return {};
    if (const std::string why = vb::WhyNotTrustedFile(shipped); !why.empty()) {
        vb::MsgBox("The display font \"" + shipped.string() + "\" is not used: " + why + ".", vb::vbExclamation,
                   vb::App::Title());
        return {};
    }
    auto families = vb::InstallUserFont(shipped.string(), fonts.string());
    // A user font folder that cannot be written still leaves the font usable by this program.
    return families.empty() ? vb::AddFontResource(shipped.string()) : families;
}

std::unique_ptr<frmHL> Main() {
    // The window registry and the instance lock live only in a folder of the user's own: without
    // one no editor could find the manager.
    if (const vb::OpenedFolder runtime = vb::OpenRuntimeFolder(); runtime.Fd.Get() < 0) {
        vb::MsgBox(vb::App::Title() + " cannot run: no folder private to you can be had for its run-time files (" +
                       runtime.Refusal + ").",
                   vb::vbOKOnly | vb::vbCritical, vb::App::Title());
        return nullptr;
    }
    // Job folders only where nobody else can swap them.
    if (const protocol::JobRootFound root = protocol::FindJobRoot(); root.Path.empty()) {
        vb::MsgBox(vb::App::Title() + " cannot run: " + root.Trouble + ".", vb::vbOKOnly | vb::vbCritical,
                   vb::App::Title());
        return nullptr;
    }
    InstallDisplayFont(vb::App::Path());
    if (vb::App::PrevInstance()) {
        vb::MsgBox(vb::App::Title() + " already running", vb::vbOKOnly, vb::App::Title());
        return nullptr;
    }
    auto form = std::make_unique<frmHL>();
    form->Show();
    return form;
}

void BusyWait(std::int32_t n) {
    if (n < 0) return;
    vb::SpinRounds(static_cast<std::int64_t>(n) * 23000 + 1);
}

}  // namespace manager
