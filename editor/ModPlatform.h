// The editor's start-up procedure and its small platform routines: opening an address with its
// program and testing for a browser (shared with the manager, dialogs/OpenUrl.h), emptying a folder
// and finding the last occurrence of a text.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "dialogs/OpenUrl.h"
#include "editor/frmMusic.h"

namespace editor {

// The start-up: ends (returns nothing) at once when no job manager runs, when no hand-over comes
// within a bounded wait, when the hand-over is not a music job or names a folder other than the job
// root (opened once, refusing any link on the way); else loads the job's window and titles it with
// the job name, and shows it while the manager still opens the job (protocol/Opening.h), ending
// without a word when it does not. The hand-over is taken once and cleared. A load that fails says
// why. From here on the editor's new files are private to the user, and the first fall-back to a
// silent sound device is told once.
std::unique_ptr<frmMusic> Main();

// Opening an address, and the maker's addresses (shared with the manager).
using dialogs::BrowserExists;
using dialogs::DocumentsAddress;
using dialogs::OpenUrl;
using dialogs::SupportAddress;
using dialogs::WebAddress;
// Deletes the files of a folder and, when asked, the folder. Strips one trailing separator from
// the caller's path. Raises what the file statements raise.
void PurgeFolder(std::string& path, bool removeFolder);
// Position (from 1) of the last occurrence of part in text, case-sensitive; 0 when there is none.
std::int16_t InStrRevI(const std::string& text, const std::string& part);

}  // namespace editor
