// Opening the maker's addresses with the desktop's programs, and the addresses themselves:
// settings of application "Talmor", section "Addresses", with built-in defaults, so that a user or
// an installer can change them.
#pragma once

#include <cstdint>
#include <string>

#include "platform/forms/Form.h"

namespace dialogs {

// Opens an address with the desktop's program for it; reports "Web Page not Opened" or "Could not
// find associated Browser" through the platform message box.
void OpenUrl(const vb::Form& owner, const std::string& address, std::int32_t showCommand);
// True when the desktop has a program for web pages. Asks the desktop; writes no file.
bool BrowserExists();

// The maker's web site ("WebSite"), support link ("Support") and documents page ("Documents",
// by default the web site followed by "/documents.asp").
std::string WebAddress();
std::string SupportAddress();
std::string DocumentsAddress();

}  // namespace dialogs
