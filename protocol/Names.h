// The names the job manager and the music editor meet by: the programs' titles, the settings
// application and sections they share, the keys of the hand-over section and the job kind of a
// music job. Both programs take these from here only.
#pragma once

namespace protocol {

inline constexpr const char* kManagerTitle = "Talmor Tonewright Demo";
inline constexpr const char* kEditorTitle = "HarluneAppKx";

// Application "Talmor": the hand-over section and the message box's do-not-show section.
inline constexpr const char* kSettingsApp = "Talmor";
inline constexpr const char* kSection = "HLManagerKx";
inline constexpr const char* kMessagesSection = "DubbingKx";

// Keys of the hand-over section (the editors' status values are stored under their handles).
inline constexpr const char* kJobsCountKey = "JobsCount";
inline constexpr const char* kJobNameKey = "JobName";
inline constexpr const char* kManagerKey = "HLManager";

// The folders of the user's last export and last import, where the manager's save dialog for a
// restored result starts.
inline constexpr const char* kFoldersSection = "Folders";
inline constexpr const char* kLastExportKey = "LastExport";
inline constexpr const char* kLastImportKey = "LastImport";

inline constexpr int kMusicKind = 4;
// Job numbers run from 0 to this one.
inline constexpr int kLastJobNumber = 1000;

}  // namespace protocol
