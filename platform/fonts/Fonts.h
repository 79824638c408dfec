// Fonts for the user: the display font is loaded for this program and, when asked, copied into the
// user's own font folder. System folders are never written.
#pragma once

#include <string>
#include <vector>

namespace vb {

// Makes the font file usable by this program; returns its family names (empty on failure).
std::vector<std::string> AddFontResource(const std::string& fontFile);

// Copies the font into `userFontFolder` (the user's font folder, $XDG_DATA_HOME/fonts or
// ~/.local/share/fonts, when empty) unless a file of that name is there, and loads it. Returns the
// family names; empty when the file could not be read or copied.
std::vector<std::string> InstallUserFont(const std::string& fontFile, const std::string& userFontFolder = {});

// Whether a font family is available to this program.
bool FontFamilyAvailable(const std::string& family);

}  // namespace vb
