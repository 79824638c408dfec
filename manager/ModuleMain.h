// The job manager's start-up: make the display font available, refuse a second instance, and show
// the main window. The manager never writes a system folder: the font goes into the user's own
// font folder and is loaded for the running program at once, so no restart is needed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "manager/frmHL.h"

namespace manager {

// The start-up procedure. Returns the shown main window, or nothing when the manager is to end
// (another instance runs; the message has been shown).
std::unique_ptr<frmHL> Main();

// Makes "Digit.ttf" of the program folder usable: copies it into the user's font folder (empty:
// the default one) when no file of that name is there, and loads it for this program. The font is
// taken by that exact name only, in the user's font folder as in the program folder, and only when
// nobody but the user or the system can have put or changed it (else the user is told why). Returns
// the font's family names; empty when there is no font to load.
std::vector<std::string> InstallDisplayFont(const std::string& programFolder,
                                            const std::string& userFontFolder = {});

// A delay by counting: n x 23000 + 1 empty rounds for n >= 0, none below 0.
void BusyWait(std::int32_t n);

}  // namespace manager
