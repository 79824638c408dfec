// The manager window's panels, each a small object that owns its controls and lays them out by
// its table: the top panel (title, exit, the music-kind picture, SET and SEARCH), the middle panels
// (welcome texts, job list), the bottom panel (new job, OPTIONS, HELP, HIDE) and the job status
// panel with its board. The window composes them in this order, which is also the order their
// frames were made in; panels stand on the window in pixels, their controls in twips.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "manager/JobTable.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"

namespace manager {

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

class ListPanel {
public:
    explicit ListPanel(vb::Container& window) : FramMidle(window), FramJobsContainer(window) {}
    // Six rows in the viewport, a marker beside each row, the first job label.
    void Design();
    // One label per job, in order, scrolled to where the bars stand.
    void ShowNames(const std::vector<JobEntry>& jobs);
    // The bars' ranges: sideways to the widest name, down to the jobs beyond six rows.
    void SetScrollRanges();
    // The labels moved to the down bar's value; each marker notes the job of its row.
    void ScrollRows();
    // The names moved to the sideways bar's value.
    void ScrollNames();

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

class StatusPanel {
public:
    explicit StatusPanel(vb::Container& window) : FramMntr1(window), FramBrd2(window) {}
    void Design();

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

    // Whether the panel stands out of the strip; whether a marker's row opens the panel at its next
    // press (false while it is open for that row); whether the open panel came by a click; the Tops
    // of the board and the panel at design.
    bool StatusPanelOut = false;
    std::array<bool, 6> RowOpensPanel{true, true, true, true, true, true};
    bool PanelOpenedByClick = true;
    std::int32_t BoardBaseTop = 0;
    std::int32_t StatusPanelBaseTop = 0;
};

}  // namespace manager
