// The per-user settings store: texts addressed by application, section and key.
//
// Backed by one SQLite database per user so that the job manager and the editors (separate
// processes) can read and write it at the same time. Names are compared without regard to case;
// the stored spelling is the one of the latest save. The database lives at
// $TONEWRIGHT_SETTINGS_DB when that is set (tests point it into a temporary folder), otherwise at
// $XDG_CONFIG_HOME/tonewright/settings.db (falling back to ~/.config/tonewright/settings.db).
// The store is private to the user (folder 0700, files 0600). A store that is not the user's alone
// (its folder or one of its files belongs to another user or may be written by others, a file is a
// link, or another user could move a folder on the way; see platform/runtime/Trust.h) is not used:
// reads give the defaults (the user is told why at the first one) and saves are refused as below.
// The store is judged so when it is opened, and again, as opened, at every write: one that has
// become so since is not used from then on, for the same reason.
//
// Several processes may open and write the store at the same moment. While another process holds
// the store, a read waits a moment at most and then takes its default (the user is told once that
// the settings are busy, naming the value). A damaged database file is moved aside beside the store
// (kept for the user) and a fresh store is started; the user is told once. A store that cannot be
// written (a read-only file or folder, a system refusal) is still read.
//
// A write has one of two meanings, chosen by the caller:
// - SaveSetting, DeleteSetting and DeleteSection are made now or not at all, for what the caller
//   needs at once (the hand-over of a job). While another process holds the store they are tried
//   again for a while, letting the program's events run meanwhile (once one has given up, the next
//   ones try once until the store is had again). One that cannot be made raises vb::VbError 75
//   (Path/File access error) with the real reason, tells nobody (the caller does, or knows it may
//   go without) and is never made later.
// - SaveSettingWhenFree is for a value that may land later (a status, a count, a remembered
//   folder): tried once, and kept while another process holds the store, to be made once it is
//   free; nobody is told then. It never raises: it returns what became of the save, which the
//   caller may read or ignore. A save that the store refuses for good (a store that is not used or
//   cannot be written) is never made; nobody is told.
// Within one process, a write asked later lands later, whichever of these calls asked it (a save
// asked by an event that runs while a write made now waits goes after that write).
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

// Stores `value` under (app, section, key) now, replacing any earlier value, in one transaction
// after the saves this process still keeps (below), and before anything it asks meanwhile; raises
// when it cannot (see above).
void SaveSetting(const std::string& app, const std::string& section, const std::string& key,
                 const std::string& value);

// Removes the value under (app, section, key) now; nothing happens when there is none.
void DeleteSetting(const std::string& app, const std::string& section, const std::string& key);

// Removes every key of (app, section) now; nothing happens when there is none.
void DeleteSection(const std::string& app, const std::string& section);

// What became of a save that may land later.
struct SaveOutcome {
    enum class Kind {
        Made,     // stored now
        Kept,     // kept while another process holds the store, to be stored once it is free
        Refused,  // refused for good by the store: never stored
    };
    Kind kind = Kind::Made;
    std::string reason;  // why it was refused, as a save made now raises it; empty otherwise

    friend bool operator==(const SaveOutcome&, const SaveOutcome&) = default;
};

// Stores `value` under (app, section, key) now when the store is free, else keeps the save until it
// is (see above). The kept saves, the latest of each key, are made in the order they were asked,
// among this process's other writes: with its next read or write (in that write's own transaction),
// when the program calls SaveKeptSettings (the desktop programs do so on a timer), and when it calls
// SaveKeptSettingsAtEnd. Meanwhile this process reads what it kept. A kept save is dropped when
// another process has saved or deleted its key, or deleted its section, since it was kept (told by
// the store's own count of its changes, whatever the clocks say): it never undoes a newer change.
// Saves still kept when the process is killed are lost.
SaveOutcome SaveSettingWhenFree(const std::string& app, const std::string& section, const std::string& key,
                                const std::string& value);

// Why saves are refused for good now, as a save made now would raise it ("Settings store: ..."),
// the store judged again as at a write (one that is no longer the user's alone is not used from here
// on); empty when saves may be made, or kept while another process holds the store. For a caller
// that must not start what it cannot finish without the store; it tells the user why, and the store
// does not tell it again at a read.
std::string SettingsRefusal();

// Makes the kept saves when the store is free now; true while some are still kept.
bool SaveKeptSettings();

// Makes the kept saves at the program's end, waiting one try at most for another process that holds
// the store; what cannot be made then is lost. Each program calls it as it ends, before static
// objects go.
void SaveKeptSettingsAtEnd();

// Whether the latest read found the store held by another program and so took its default: a
// caller that must not take a default for a stored fact tries again later.
bool SettingsHeld();

// How long the store waits for other processes that hold it: `busy` at most for one try (a read or
// a save that may land later makes one), `retry` in all for a write made now. The programs keep
// the defaults; tests shorten them. A program's events run between a write's tries, so `busy` is
// the longest it stands still.
struct SettingsWaits {
    std::chrono::milliseconds busy{500};
    std::chrono::milliseconds retry{5000};
};
// Sets the waits and returns the earlier ones.
SettingsWaits SetSettingsWaits(SettingsWaits waits);

}  // namespace vb
