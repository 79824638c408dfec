// The manager window's panels, each a small object that owns its controls and lays them out by
// its table: the top panel (title, exit, the music-kind picture, SET and SEARCH), the middle panels
// (welcome texts, job list), the bottom panel (new job, OPTIONS, HELP, HIDE) and the job status
// panel with its board. The window composes them in this order, which is also the order their
// frames were made in; panels stand on the window in pixels, their controls in twips. The list and
// the status panel also handle their events (frmHL_Lists.cpp), reaching the window's job table, its
// job count, its outline and its menus through the window's named calls.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "manager/JobTable.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Timer.h"

namespace manager {

class frmHL;

class TopPanel {
public:
    explicit TopPanel(vb::Container& window) : framTop(window) {}
    void Design();

    vb::Frame framTop;
    vb::Image ImgTop{framTop};
    vb::Label LblTitle{framTop};
    vb::Image ImgExit{framTop};
    vb::Image ImgMusic{framTop};
    vb::Label LblMusic{framTop};
    // SET and SEARCH, each with the label that shows in its place while it is hidden.
    vb::Label LblSet{framTop};
    vb::Image ImgSet{framTop};
    vb::Label LblSearch{framTop};
    vb::Image ImgSearch{framTop};
};

// The job list with the kind pictures that choose it: it rebuilds its labels from the window's job
// table, scrolls them, brings a job's editor to the front at a click on its label and keeps the
// kind pictures in line with the open jobs.
class ListPanel {
public:
    // Makes the controls on the window and wires the list's and the kind pictures' events.
    explicit ListPanel(frmHL& window);
    // Six rows in the viewport, a marker beside each row, the first job label; the kinds outside.
    void Design();

    // The list's procedures and event handlers.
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
    // The kind pictures, the list's frames and the row markers in line with the number of open
    // jobs, whether the first column of the table holds a job and whether the status panel is open.
    void ShowKinds(std::int32_t jobsCount, bool firstColumnUsed, bool statusPanelOpen);
    // The job column the list shows in a row (the scrolled position plus the row); -1 beyond the
    // jobs.
    int ColumnOfRow(int row) const;

    // The Left of the job labels as designed, in twips: where they stand while the horizontal bar
    // is at its start.
    static constexpr double kJobLabelLeft = 30;

    // The kind whose jobs the list shows: 0 until one is chosen; 1 Tavrin, 2 Marelo, 4 music,
    // 5 imitation.
    std::int16_t CurrentKind = 0;

    // The welcome texts, in front until the first job opens.
    vb::Frame FramMidle;
    vb::Image Image13{FramMidle};
    vb::Label LblWelcome{FramMidle};
    // The job list.
    vb::Frame FramJobsContainer;
    vb::Image ImgMidle{FramJobsContainer};
    vb::Frame FramJobs{static_cast<vb::Container&>(FramJobsContainer)};
    vb::ControlArray<vb::Image> ImgJob{FramJobs};
    vb::Image Image1{FramJobs};
    vb::ControlArray<vb::Label> LblJob{FramJobs};
    vb::ControlArray<vb::Image> ImgCgr{FramJobsContainer};
    vb::VScrollBar VScrJob{FramJobsContainer};
    vb::HScrollBar HScrJob{FramJobsContainer};
    // The kinds that cannot be chosen in this window: they lie on the window outside every panel.
    vb::Image ImgTavrin;
    vb::Label LblTavrin;
    vb::Image ImgMarelo;
    vb::Label LblMarelo;
    vb::Image ImgShImtJob;
    vb::Label LblShwImtJob;
    vb::Image ImgOlvane;

private:
    void Wire();
    // Shows the list of a kind in place of the kind's picture.
    void ChooseKind(std::int16_t kind, vb::Label& lbl, vb::Image& picture);
    // The four kind pictures and their labels.
    std::array<vb::Image*, 4> KindPictures();
    std::array<vb::Label*, 4> KindLabels();
    // Where the horizontal bar's present value puts a job label.
    double ScrolledLeft(const vb::Label& label) const;

    frmHL& window_;
};

class BottomPanel {
public:
    explicit BottomPanel(vb::Container& window) : FramBottom(window) {}
    void Design();

    vb::Frame FramBottom;
    vb::Image ImgBotm{FramBottom};
    vb::Image ImgTras{FramBottom};
    vb::Image ImgHide{FramBottom};
    // OPTIONS (its label twice, the first its shadow) and HELP, each label showing in the place of
    // its picture while the picture is hidden.
    vb::ControlArray<vb::Label> LblOption{FramBottom};
    vb::Image ImgOptions{FramBottom};
    vb::Label lblHelp{FramBottom};
    vb::Image ImgHelp{FramBottom};
};

// The job status panel beside a row of the list: a row marker opens it for the job of its row, two
// timers refresh it from the job's status while it is open.
class StatusPanel {
public:
    // Makes the frames on the window and wires the row markers and the timers.
    explicit StatusPanel(frmHL& window);
    void Design();
    // The panel closed and the row markers ready to open it, as at the window's load; the Tops of
    // the board and the panel taken as they are.
    void Reset();

    // Event handlers.
    void ImgCgr_MouseDown(int Index, int Button, int Shift, float X, float Y);
    void Timer2_Timer();
    void Timer3_Timer();

    // The job status panel, behind the middle panel while closed.
    vb::Frame FramMntr1;
    vb::Image Image30{FramMntr1};
    vb::Label LblJobStatus{FramMntr1};
    vb::Label LblJobFiles{FramMntr1};
    vb::Label LblJobFilesPrnt{FramMntr1};
    vb::Line LineJobFilesFill{FramMntr1};
    // The board that joins the panel to the strip.
    vb::Frame FramBrd2;
    vb::Image ImgRct{FramBrd2};
    // The fast refresh while a run goes on, and the slow one that also rebuilds the list.
    vb::Timer Timer2{10, false};
    vb::Timer Timer3{3000, false};

    // The row beside which the panel is open, -1 when it is closed.
    std::int16_t SelectedJob = -1;
    // Whether the panel stands out of the strip; whether a marker's row opens the panel at its next
    // press (false while it is open for that row); whether the open panel came by a click; the Tops
    // of the board and the panel at design.
    bool StatusPanelOut = false;
    std::array<bool, 6> RowOpensPanel{true, true, true, true, true, true};
    bool PanelOpenedByClick = true;
    std::int32_t BoardBaseTop = 0;
    std::int32_t StatusPanelBaseTop = 0;

private:
    void Wire();
    // Shows the status of the job of a column in the panel; false when its status cannot be read.
    bool FillStatusPanel(int column);

    frmHL& window_;
};

}  // namespace manager
