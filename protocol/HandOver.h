// The hand-over of a job from the manager to an editor: the job root (the folder that holds the job
// folders, computed the same way by both programs), the hand-over text the manager stores under
// "JobName" and its split, and the bounded poll both programs wait with.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "protocol/JobFolder.h"
#include "protocol/Names.h"

namespace protocol {

// The folder of the job folders, or why there is none.
struct JobRootFound {
    std::string Path;     // empty when there is none
    std::string Trouble;  // why there is none ("no folder private to you can be had ...")
};
// The folder of the job folders, each way to it walked alike (vb::ReachTrusted): $TONEWRIGHT_JOB_ROOT
// when set, which must be a folder that nobody else can change or move away; else the program folder
// when it is the user's own and nobody else may write it or move it away; else the per-user data
// folder ($XDG_DATA_HOME/tonewright, or ~/.local/share/tonewright; without a home, a folder of the
// user in the temporary folder), opened as a folder private to the user (vb::OpenPrivateFolder). None,
// with the reason, when the one that applies is refused. Where the walk reached it (no link, "." or
// ".." in it). Searched once per run: later calls give the first answer while the program folder
// and the variables stay the same.
JobRootFound FindJobRoot(const std::string& programFolder);
// The same for this program's folder.
JobRootFound FindJobRoot();
// Makes the job-root override ($TONEWRIGHT_JOB_ROOT) name for every program the folder it names for
// this one: walked as FindJobRoot walks it, from this program's current folder when it is relative,
// it is set to where the walk reaches, so that a relative override, or one through /proc/self, means
// the same folder to the editors this program starts in another folder. An override the walk refuses
// stays as it is, for FindJobRoot to refuse with the reason. The manager calls it first, before any
// thread starts that may read the environment.
void SettleJobRootOverride();
// FindJobRoot's folder; the empty text when there is none.
std::string JobRoot();
// The folder a hand-over names, opened once without following any link on the way, when it is the
// job root; no value otherwise. Every later step works in the folder so opened.
std::optional<Folder> OpenJobRoot(const std::string& folder);

// Whether a job name survives the hand-over text: it holds no "/" and no "\".
bool HandOverCarries(const std::string& name);
// folder & "/" & name & "\" & kind.
std::string HandOverText(const std::string& folder, const std::string& name, int kind);

struct HandOver {
    std::string Folder;
    std::string Name;
    int Kind = 0;
};
// Splits a hand-over text at its last "/": the folder before it, the name up to the first "\"
// after it, the kind from the last character. No value when the text has no "/", no "\" after it,
// an empty name or folder, or does not end in a digit.
std::optional<HandOver> SplitHandOver(const std::string& text);

// What one attempt to take the hand-over found.
struct HandOverTaking {
    std::string Text;  // the hand-over text taken; empty when none was
    // Why none could be taken: another process holds the hand-over lock, or the lock file is not
    // the user's own (then waiting does not help: `Lasting`). Empty when nothing stood in the way.
    std::string Trouble;
    bool Lasting = false;
};
// Takes the hand-over text stored under "JobName" and clears it, so that one hand-over starts one
// job only; editors starting at once take turns through the lock ".handover.lock" of the job
// root, which is tried without waiting. No text when there is none ("0" or missing), it cannot be
// cleared, or the lock cannot be had.
HandOverTaking TakeHandOver();

// Polls `done` every pollMs (through the platform's Sleep) until it holds or limitMs (times the
// platform's time scale) have passed; true when it held. `letEventsRun`: the program's pending
// events run between the polls (vb::DoEvents).
bool WaitFor(const std::function<bool()>& done, long limitMs, long pollMs = 20, bool letEventsRun = false);

}  // namespace protocol
