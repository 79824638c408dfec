// The shortcut keys of both programs. Entries without a command have no key. The editor's
// categories start at the columns the shortcut-key viewer takes as their ranges (1, 4, 12, 16, 21
// and 22).
#include "tools/shortkeys/ShortKeyTables.h"

#include <array>

namespace shortkeys {

namespace {

// Supplies the key assignments of two programs as constant rows, one array per program, with
// nothing built or changed at run time. Table picks an array by file name and hands it out as a
// view, which WriteShortKeys then copies row by row into the columns of a table file. A row's
// place in its array therefore becomes its column number, counted from 1.
constexpr std::string_view kFree = "Free entry";
// The writer does not skip entries without a key, so this text also ends up in the table file.
constexpr std::string_view kFreeText = "No command is given to this entry.";

// To retire a command, put a free row in its place: deleting row 5 would move "Three tones up"
// from column 6 to column 5. Too few rows still compile and leave empty entries at the end. A key
// code may occur twice if the mask differs, as 38 does in columns 6 and 8.
constexpr std::array<Entry, 23> kMusic{{
    {"File", kFree, 0, 0, kFreeText},
    {"", "Export", 2, 69, "Exports the kept result to a file of your choice."},
    {"", "Import segment", 2, 73, "Imports a WAV recording as the job's segment."},
    {"Pitch change", "Clear button marks", 0, 27, "Takes the pressed marks off the function bar."},
    {"", kFree, 0, 0, kFreeText},
    {"", "Three tones up", 2, 38, "Raises the change by three whole tones (half an octave)."},
    {"", "Three tones down", 2, 40, "Lowers the change by three whole tones (half an octave)."},
    {"", "One tone up", 0, 38, "Raises the change by one whole tone."},
    {"", "One tone down", 0, 40, "Lowers the change by one whole tone."},
    {"", "One fine step up", 0, 39, "Raises the change by one step of the fine unit."},
    {"", "One fine step down", 0, 37, "Lowers the change by one step of the fine unit."},
    {"Playback", "Play or stop the source", 0, 32, "Plays the segment, or stops it while it plays."},
    {"", "Five seconds back", 2, 37, "Moves the playing file five seconds back."},
    {"", "Five seconds on", 2, 39, "Moves the playing file five seconds on."},
    {"", "Back to the start", 2, 66, "Moves the playing file back to its start."},
    {"Window", kFree, 0, 0, kFreeText},
    {"", kFree, 0, 0, kFreeText},
    {"", kFree, 0, 0, kFreeText},
    {"", "Keep on top", 2, 84, "Keeps the editor above other windows, or stops keeping it there."},
    {"", kFree, 0, 0, kFreeText},
    {"Help", kFree, 0, 0, kFreeText},
    {"Shortcut keys", "Shortcut keys on or off", 2, 121,
     "Switches the shortcut keys on or off. This key works also while they are off."},
    {"", kFree, 0, 0, kFreeText},
}};

// The manager's viewer takes its four category names from columns 1 to 4 and lists the columns
// 1 to 10, 11, 12 to 13 and 14 to 15 under them.
constexpr std::array<Entry, 15> kManager{{
    {"Window", "Restore the manager", 2, 82, "Shows the manager and brings the job windows back to the front."},
    {"Help", "Hide the manager", 2, 72, "Hides the job windows and minimises the manager."},
    {"Free entries", kFree, 0, 0, kFreeText},
    {"Other", kFree, 0, 0, kFreeText},
    {"", kFree, 0, 0, kFreeText},
    {"", kFree, 0, 0, kFreeText},
    {"", "Show the music jobs", 2, 77, "Shows the list of the open music jobs."},
    {"", kFree, 0, 0, kFreeText},
    {"", kFree, 0, 0, kFreeText},
    {"", kFree, 0, 0, kFreeText},
    {"", "Help pages", 0, 112, "Starts the help program."},
    {"", kFree, 0, 0, kFreeText},
    {"", kFree, 0, 0, kFreeText},
    {"", "Shortcut keys on or off", 2, 121,
     "Switches the shortcut keys on or off. This key works also while they are off."},
    {"", "Search for files", 2, 70, "Opens the desktop's file search."},
}};

}  // namespace

// The name must match exactly, including letter case and extension. The returned view stays valid
// for the whole run because the arrays are static. WriteShortKeys takes an empty view as an
// unknown name, so a table needs at least one row.
std::span<const Entry> Table(std::string_view fileName) {
    if (fileName == "shortkeysmusic.arr") return kMusic;
    if (fileName == "shortkeysmanager.arr") return kManager;
    return {};
}

}  // namespace shortkeys
