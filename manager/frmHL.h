// The job manager's main window. It owns the title "Talmor Tonewright Demo" for the manager's
// whole life (the editors look for it), clears the hand-over section at its load, opens music jobs
// by starting one editor per job and handing the job over through the settings store, keeps the
// job table, watches every job with Timer1 (10 ms) and closes every job window at its exit, by
// its exit picture or by any close from outside. At its load it takes over the jobs whose editors
// still run after an earlier manager was killed, offers the done files that other jobs of an
// earlier run left behind and removes their folders (frmHL_Folders.cpp).
//
// The window is composed of pages, each owning its controls, its layout and its handlers: the top,
// list, bottom and status panels (ManagerPanels.h), the menus with the shortcut keys (Menus) and
// the window's outline with the status panel's slides (Shape). The window keeps the job table and
// the job watch, and every handler name, forwarding a page's handlers to the page.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dialogs/frmMessgBox.h"
#include "manager/JobTable.h"
#include "manager/ManagerMenus.h"
#include "manager/ManagerPanels.h"
#include "manager/WindowShape.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/Timer.h"
#include "protocol/Opening.h"

namespace manager {

class frmHL : public vb::Form, public dialogs::MessageCaller {
public:
    frmHL();

    // Runs when the manager ends (the program sets it to leave its event loop).
    std::function<void()> EndProgram;

    // Opens a job of a kind; returns the table with the new job's column, or the table unchanged.
    JobTable OpenNewJob(JobTable table, std::int16_t kind, const std::string& kindWord);
    // Writes the key " " and then deletes the whole hand-over section, all but the keys in
    // `keep`. False when the store could not be written (it has told the user so); the manager
    // goes on without it.
    static bool ClearManagerSettings(const std::vector<std::string>& keep = {});
    // Offers to save each done file left in the job folders under Path (the job root), except in
    // the folders of editors that still run; a chosen file that exists is replaced only when
    // confirmed, and a failed copy is reported.
    void FindFilesAndRestore(std::string Path, vb::CommonDialog& cmdlg);
    // Removes every job folder under Path except those of editors that still run.
    void ClearAllFilesAndDirectoriesFromProjectPath(const std::string& Path);
    // Deletes every file of a folder (not its sub-folders) and, when WithDir, the folder itself,
    // which fails while it holds a sub-folder. Links are removed, never followed.
    static void DelDir(std::string Dirname, bool WithDir);
    // Brings the kind pictures, the row markers and Timer1 in line with the number of open jobs.
    void RefreshKindButtons();
    // Reads the number of open jobs from the store into the count the watch keeps, and returns it.
    std::int32_t ReadJobsCount();

    // Event handlers.
    void Form_Load() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;
    void Form_Resize() override;
    void Timer1_Timer();
    void ImgExit_MouseDown(int Button, int Shift, float X, float Y);
    void ImgTras_MouseDown(int Button, int Shift, float X, float Y);

    // Job lists and the job status panel (frmHL_Lists.cpp), forwarding to ListPane and StatusPane.
    void ShowJobList();
    void SetJobListScrollRanges();
    void VScrJob_Change();
    void HScrJob_Change();
    void ResetKindButtons(vb::Label& lbl);
    std::vector<JobEntry> GetMusicJobs() const;
    void ImgMusic_MouseDown(int Button, int Shift, float X, float Y);
    void ImgTavrin_MouseDown(int Button, int Shift, float X, float Y);
    void ImgMarelo_MouseDown(int Button, int Shift, float X, float Y);
    void ImgShImtJob_MouseDown(int Button, int Shift, float X, float Y);
    void LblJob_MouseDown(int Index, int Button, int Shift, float X, float Y);
    void ImgJob_Click(int Index);

    void ImgCgr_MouseDown(int Index, int Button, int Shift, float X, float Y);
    void Timer2_Timer();
    void Timer3_Timer();

    // Window shapes and panels (frmHL_Shapes.cpp), forwarding to Shape; minimising by HIDE.
    void ApplyBaseRegion();
    void ApplyRegionWithMonitor(std::int16_t row);
    void ApplyRegionWithBoard(std::int16_t row);
    void SlidePanelsIn(std::int16_t row);
    void SlidePanelsOut(std::int16_t row);
    void ImgTop_MouseDown(int Button, int Shift, float X, float Y);
    void Image13_MouseDown(int Button, int Shift, float X, float Y);
    void ImgMidle_MouseDown(int Button, int Shift, float X, float Y);
    void ImgBotm_MouseDown(int Button, int Shift, float X, float Y);
    void ImgTop_MouseMove(int Button, int Shift, float X, float Y);
    void ImgMidle_MouseMove(int Button, int Shift, float X, float Y);
    void ImgBotm_MouseMove(int Button, int Shift, float X, float Y);
    void Image1_MouseMove(int Button, int Shift, float X, float Y);
    void ImgHide_MouseDown(int Button, int Shift, float X, float Y);
    void ApplyRegionWithMenu();
    void ApplyRegionWithOptionsSubmenu();

    // Menus, launchers and shortcut keys (frmHL_Menus.cpp), forwarded to the page Menus.
    void ImgSet_MouseDown(int Button, int Shift, float X, float Y);
    void ImgSet_MouseMove(int Button, int Shift, float X, float Y);
    void ImgOptions_MouseDown(int Button, int Shift, float X, float Y);
    void ImgOptions_MouseMove(int Button, int Shift, float X, float Y);
    void lblM1_Click();
    void lblM2_Click();
    void lblM3_Click();
    void lblM1_MouseMove(int Button, int Shift, float X, float Y);
    void lblM2_MouseMove(int Button, int Shift, float X, float Y);
    void lblM3_MouseMove(int Button, int Shift, float X, float Y);
    void LblDirect_Click(int Index);
    void LblDirect_MouseMove(int Index, int Button, int Shift, float X, float Y);
    void lblMM1_Click();
    void lblMM2_Click();
    void lblMM1_MouseMove(int Button, int Shift, float X, float Y);
    void lblMM2_MouseMove(int Button, int Shift, float X, float Y);
    void lblMM3_MouseMove(int Button, int Shift, float X, float Y);
    void LblSet_Click();
    void LblSearch_Click();
    void LblOption_Click(int Index);
    void lblHelp_Click();
    void ImgHelp_MouseDown(int Button, int Shift, float X, float Y);
    void ImgHelp_MouseUp(int Button, int Shift, float X, float Y);
    void ImgSearch_MouseDown(int Button, int Shift, float X, float Y);
    void MnuAbout_Click();
    void HighlightManagerMenuItem(vb::Label& item);
    void ResetManagerMenuColors();
    void CloseManagerMenus();

    void LoadManagerShortKeys(const std::string& folder = {});
    void Form_KeyUp(int& KeyCode, int Shift) override;
    void RunManagerShortcut(int entry);

    // Whether the status panel stands out of the strip.
    bool StatusPanelIsOut() const { return Shape.StatusPanelIsOut(); }
    // The region last given to the window.
    const vb::Region& WindowRegion() const { return Shape.WindowRegion(); }

    // State read by the lists and tests.
    JobTable& Jobs() { return JobTable_; }
    const JobTable& Jobs() const { return JobTable_; }
    std::int32_t JobsCountCache() const { return JobsCountCache_; }

    // The panels, in the order their frames are made; panels are placed in pixels, controls inside
    // them in twips.
    TopPanel TopPane{*this};
    ListPanel ListPane{*this};
    BottomPanel BottomPane{*this};
    // The menus and keys: the drop-down menu and its submenu (Menus.Menu.lblM1, Menus.Menu.MenuState),
    // the popup, the about box and the viewer, the table keys' switch and the keep-on-top flag, and
    // the two pictures of the menus that lie outside every panel.
    ManagerMenus Menus{*this};
    StatusPanel StatusPane{*this};
    // The window's outline and the status panel's slides; it wires the panels' backgrounds.
    WindowShape Shape{*this};
    vb::Timer Timer1{10, false};
    vb::CommonDialog CDialog;

private:
    // One tick of the job watch: drops the jobs whose editors have gone and offers their results.
    void WatchJobs();
    // The watch when no job is open: it stops, unless a gone job's editor is still ending, and an
    // open status panel slides back.
    void WatchWithoutJobs();
    // The window's panels, each laid out by its table (frmHL_Design.cpp), and the menus.
    void Design();
    // Asks the new job's name; empty when the user gave none or the name was refused (told).
    std::string AskNewJobName(const JobTable& table, const std::string& kindWord);
    // Hands the job of the opening over and starts its editor; the status of its window once it has
    // taken the job over, none when the hand-over could not be stored (told, with the store's reason,
    // and no editor started), or when the editor could not be started, did not take the job over
    // (told) or closed: then the opening is given up.
    std::optional<WindowStatusRecord> StartEditorFor(protocol::OpeningMark& opening, std::int16_t kind);
    // Reports an editor that could not be started or did not take its job over.
    static void ReportFailedStart(const std::string& text);
    // Gives up an opening whose editor did not take the job over, or whose count the store refused:
    // withdraws the hand-over, takes the mark of the opening away, then closes the job's window when
    // there is one, and reports `text` (nothing when empty).
    void GiveUpOpening(protocol::OpeningMark& opening, const std::string& text);
    // The exit's question when jobs are open (message 2), then the close message to every job
    // window. False when the user chose "Undo".
    bool CloseAllJobs();
    // Offers each done file of an opened "donefiles" folder for saving, once per result (a copy
    // of the same bytes under a second name is not offered again).
    void OfferDoneFiles(const protocol::Folder& doneFolder, const std::string& kind, vb::CommonDialog& cmdlg);
    // A job whose editor went without closing (killed, or its window destroyed): its done files
    // are offered and its folder removed, before a new job can take the folder. False, with
    // nothing done, while the editor's process still holds the job's number.
    bool RestoreGoneJob(const std::string& jobFolder);
    // Restores each gone job whose editor has ended; the others wait for a later tick of the watch.
    // True when one was restored.
    bool RestoreEndedJobs();
    // The jobs of an earlier manager (killed) whose editors still run, in the order they were
    // opened: a status key of a live window whose number's lock is held and whose window carries
    // the job's title with that manager's property of it. Their numbers are kept.
    JobTable LiveJobsOfEarlierManager() const;
    // Empties and removes the job folder `name` of the opened job root; a failing step ends it.
    static void RemoveJobFolder(const protocol::Folder& root, const std::string& name);
    // DelDir on the entry `name` of an opened folder, never following a link; false when a step
    // failed.
    static bool EmptyFolder(const protocol::Folder& parent, const std::string& name, bool WithDir);
    // Copies an opened done file to the file the user chose (with the user's usual permissions),
    // after confirming a replacement; reports a failed copy. False when nothing was saved.
    bool SaveRestoredFile(int doneFile, const std::string& target);

    // A job that left the table without closing, until its results have been offered: its folder,
    // and the hold that keeps its number (and so the folder) from new editors meanwhile.
    struct GoneJob {
        std::string JobFolder;
        std::shared_ptr<const protocol::JobNumberHold> Hold;
    };

    JobTable JobTable_;
    std::vector<GoneJob> goneJobs_;
    std::int32_t JobsCountCache_ = 0;
    // The jobs have been closed: the window goes without asking again.
    bool exiting_ = false;
    // The job watch is running (a tick inside it is passed over).
    bool watching_ = false;
};

// Brings a job's editor window to the front: top-most, then not, letting events run between.
void BringToFront(vb::HWND h);

}  // namespace manager
