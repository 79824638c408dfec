// The per-user settings store: texts addressed by application, section and key.
//
// Backed by one SQLite database per user so that the job manager and the editors (separate
// processes) can read and write it at the same time. Names are compared without regard to case;
// the stored spelling is the one of the latest save. The database lives at
// $TONEWRIGHT_SETTINGS_DB when that is set (tests point it into a temporary folder), otherwise at
// $XDG_CONFIG_HOME/tonewright/settings.db (falling back to ~/.config/tonewright/settings.db).
// The store is private to the user (folder 0700, files 0600). A store that is not the user's alone
// (its folder or one of its files belongs to another user or may be written by others, a file is a
// link, or another user could move a folder on the way; see platform/runtime/Trust.h) is not used: reads give the defaults (the user is told why at the first one) and
// saves are refused as below.
//
// Several processes may open and write the store at the same moment. While another process holds
// the store, a read waits a moment at most and then takes its default (the user is told once that
// the settings are busy, naming the value); a write is tried again for a while, letting the
// program's events run meanwhile, rather than fail (once one has failed so, the next ones try once
// until the store is had again). A damaged database file is moved aside beside the store (kept for the user)
// and a fresh store is started; the user is told once. A store that cannot be written (a read-only
// file or folder, a system refusal) is still read. A write that cannot be done raises
// vb::VbError 75 (Path/File access error) with the real reason, and the user is told once per
// process through vb::MsgBox that settings cannot be saved.
// Safe to call from several threads; a forked child opens its own connection.
#pragma once

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace vb {

// The value stored under (app, section, key), or `defaultValue` when there is none or the store
// cannot be opened.
std::string GetSetting(const std::string& app, const std::string& section, const std::string& key,
                       const std::string& defaultValue = std::string());

// Every (key, value) of (app, section), ordered by key; empty when there is none or the store
// cannot be read.
std::vector<std::pair<std::string, std::string>> GetAllSettings(const std::string& app, const std::string& section);

// Stores `value` under (app, section, key), replacing any earlier value. One transaction.
void SaveSetting(const std::string& app, const std::string& section, const std::string& key,
                 const std::string& value);

// Removes the value under (app, section, key); nothing happens when there is none.
void DeleteSetting(const std::string& app, const std::string& section, const std::string& key);

// Removes every key of (app, section); nothing happens when there is none.
void DeleteSection(const std::string& app, const std::string& section);

// A save that gave up because another program held the store past the retry (it raised
// vb::VbError 75) is kept, the latest value of each key only, and made once the store is free: at
// the next read or write of this process, or when the program calls SaveKeptSettings (the desktop
// programs do so on a timer). A later save or delete of the same key, or a delete of its section,
// drops it. At the process's end the saves still kept are tried once more; then they are lost.
// Makes the kept saves when the store is free now; true while some are still kept.
bool SaveKeptSettings();

// Whether the latest read or write found the store held by another program, so that a read took
// its default: a caller that must not take a default for a stored fact tries again later.
bool SettingsHeld();

// How long the store waits for other processes that hold it: `busy` at most for one try (a read
// makes one), `retry` in all for a write. The programs keep the defaults; tests shorten them.
// A program's events run between a write's tries, so `busy` is the longest it stands still.
struct SettingsWaits {
    std::chrono::milliseconds busy{500};
    std::chrono::milliseconds retry{5000};
};
// Sets the waits and returns the earlier ones.
SettingsWaits SetSettingsWaits(SettingsWaits waits);

}  // namespace vb
