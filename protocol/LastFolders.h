// The folders of the user's last export and last import, kept in the settings store by the editor
// so that the manager's save dialog for a restored result starts where the user keeps results.
#pragma once

#include <string>

namespace protocol {

// Remembers the folder of `file` as the last export (or import) folder. A store that cannot be
// written is passed over.
void RememberExportFolder(const std::string& file);
void RememberImportFolder(const std::string& file);
// The last export folder, else the last import folder, else the empty text.
std::string LastResultFolder();

}  // namespace protocol
