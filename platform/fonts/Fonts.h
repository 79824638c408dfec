// Fonts for the user: the display font is loaded for this program and, when asked, copied into the
// user's own font folder. System folders are never written. A font is loaded from the bytes of the
// file as it was opened, never by its name again.
#pragma once

#include <string>
#include <vector>

namespace vb {

// Makes the font in the file open at `fontFd` (read from its first byte) usable by this program;
// returns its family names (empty on failure).
std::vector<std::string> AddFontResource(int fontFd);
// The same for the font file `fontFile`.
std::vector<std::string> AddFontResource(const std::string& fontFile);

// The user's font folder: $XDG_DATA_HOME/fonts, else ~/.local/share/fonts; empty without either.
std::string UserFontFolder();

// Copies the font open at `fontFd` into `userFontFolder` (UserFontFolder() when empty) as `fileName`
// unless a file of that name is there, and loads the one there. The folder is made (private) only
// where nobody else can change the way to it, and only a folder and a file that nobody but the user
// or the system can have changed are used (see platform/runtime/Trust.h). Returns the family names;
// empty when the file could not be copied, or the folder or the file there is not trusted.
std::vector<std::string> InstallUserFont(int fontFd, const std::string& fileName,
                                         const std::string& userFontFolder = {});
// The same for the font file `fontFile` (under its own name), when it may be trusted.
std::vector<std::string> InstallUserFont(const std::string& fontFile, const std::string& userFontFolder = {});

// Whether a font family is available to this program.
bool FontFamilyAvailable(const std::string& family);

}  // namespace vb
