// Opening addresses through the shell, after asking the desktop for its browser.
#include "dialogs/OpenUrl.h"

#include "platform/runtime/MsgBox.h"
#include "platform/settings/Settings.h"
#include "platform/shell/Shell.h"
#include "protocol/Names.h"

namespace dialogs {

namespace {

// Opens an address through the shell once a browser has been found, and supplies the maker's
// addresses from the settings, with built-in defaults. A failed launch and a missing browser get
// different messages.
constexpr const char* kAddressesSection = "Addresses";
constexpr const char* kDefaultWebSite = "https://www.talmor-tonewright.example";

}  // namespace

bool BrowserExists() {
    std::string program;
    // FindExecutable and ShellExecute report success with a value above 32; lower values are error
    // codes.
    return vb::FindBrowserA(program) > 32;
}

void OpenUrl(const vb::Form& owner, const std::string& address, std::int32_t showCommand) {
    try {
        if (BrowserExists()) {
            // A refused opener has been told about already, with the reason.
            if (const auto opened = vb::ShellExecuteA(owner.hWnd(), "Open", address, "", "", showCommand);
                opened <= 32 && opened != vb::SE_ERR_ACCESSDENIED) {
                vb::MsgBox("Web Page not Opened", vb::vbExclamation, "URL failed");
            }
            return;
        }
    } catch (...) {
    }
    // Reached when no browser is found or when something in the try block throws; a finished
    // launch attempt has returned already.
    vb::MsgBox("Could not find associated Browser", vb::vbExclamation, "Browser not found");
}

std::string WebAddress() {
    return vb::GetSetting(protocol::kSettingsApp, kAddressesSection, "WebSite", kDefaultWebSite);
}

std::string SupportAddress() {
    return vb::GetSetting(protocol::kSettingsApp, kAddressesSection, "Support",
                          "mailto:support@talmor-tonewright.example");
}

std::string DocumentsAddress() {
    // The default is built from WebAddress, so changing only "WebSite" moves the documents page as
    // well.
    return vb::GetSetting(protocol::kSettingsApp, kAddressesSection, "Documents", WebAddress() + "/documents.asp");
}

}  // namespace dialogs
