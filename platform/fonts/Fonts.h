// Fonts for the user: the display font is loaded for this program and, when asked, copied into the
// user's own font folder. System folders are never written.
#pragma once

#include <string>
#include <vector>

namespace vb {

// Makes the font file usable by this program; returns its family names (empty on failure).
std::vector<std::string> AddFontResource(const std::string& fontFile);

// The user's font folder: $XDG_DATA_HOME/fonts, else ~/.local/share/fonts; empty without either.
std::string UserFontFolder();

// Copies the font into `userFontFolder` (UserFontFolder() when empty) unless a file of that name is
// there, and loads it. Only a folder and a file that nobody but the user or the system can have
// changed are used (see platform/runtime/Trust.h). Returns the family names; empty when the file
// could not be read or copied, or the folder or the file there is not trusted.
std::vector<std::string> InstallUserFont(const std::string& fontFile, const std::string& userFontFolder = {});

// Whether a font family is available to this program.
bool FontFamilyAvailable(const std::string& family);

}  // namespace vb
