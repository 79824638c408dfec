// The manager's job list and job status panel: one label per open job of the chosen kind, six rows
// in view with a marker beside each, scroll bars for more than six jobs and for long names; a
// click on a label brings that job's editor to the front; a marker opens the status panel beside
// its row, which shows the job's Kind, Done and Progress as its editor reports them. A job whose
// status cannot be read is passed over. The window keeps the handler names, forwarding here.
#include <algorithm>
#include <cmath>
#include <string>

#include "dialogs/DropDownMenu.h"
#include "manager/ManagerSettings.h"
#include "manager/frmHL.h"

namespace manager {

namespace {

constexpr double kRowHeight = 315;        // twips: a row picture's height
constexpr double kFullLine = 1380;        // twips: the progress line at 100 %
constexpr double kLabelViewWidth = 1700;  // twips: a wider label makes the list scroll sideways

}  // namespace

// --- The window's handler names ------------------------------------------------------------------

void frmHL::ShowJobList() { ListPane.ShowJobList(); }
void frmHL::SetJobListScrollRanges() { ListPane.SetJobListScrollRanges(); }
void frmHL::VScrJob_Change() { ListPane.VScrJob_Change(); }
void frmHL::HScrJob_Change() { ListPane.HScrJob_Change(); }
void frmHL::ResetKindButtons(vb::Label& lbl) { ListPane.ResetKindButtons(lbl); }
std::vector<JobEntry> frmHL::GetMusicJobs() const { return ListPane.GetMusicJobs(); }
void frmHL::ImgMusic_MouseDown(int b, int s, float x, float y) { ListPane.ImgMusic_MouseDown(b, s, x, y); }
void frmHL::ImgTavrin_MouseDown(int b, int s, float x, float y) { ListPane.ImgTavrin_MouseDown(b, s, x, y); }
void frmHL::ImgMarelo_MouseDown(int b, int s, float x, float y) { ListPane.ImgMarelo_MouseDown(b, s, x, y); }
void frmHL::ImgShImtJob_MouseDown(int b, int s, float x, float y) { ListPane.ImgShImtJob_MouseDown(b, s, x, y); }
void frmHL::LblJob_MouseDown(int i, int b, int s, float x, float y) { ListPane.LblJob_MouseDown(i, b, s, x, y); }
void frmHL::ImgJob_Click(int Index) { ListPane.ImgJob_Click(Index); }
void frmHL::ImgCgr_MouseDown(int i, int b, int s, float x, float y) { StatusPane.ImgCgr_MouseDown(i, b, s, x, y); }
void frmHL::Timer2_Timer() { StatusPane.Timer2_Timer(); }
void frmHL::Timer3_Timer() { StatusPane.Timer3_Timer(); }

void frmHL::RefreshKindButtons() {
    const bool firstColumnUsed = JobTable_.Column(0).has_value();
    ReadJobsCount();
    // The watch runs while jobs are open or a gone job's results wait to be offered and, with
    // neither, until a kind has been chosen.
    Timer1.SetEnabled(JobsCountCache_ != 0 || !goneJobs_.empty() || ListPane.CurrentKind == 0);
    ListPane.ShowKinds(JobsCountCache_, firstColumnUsed, StatusPane.SelectedJob != -1);
}

// --- The job list --------------------------------------------------------------------------------

ListPanel::ListPanel(frmHL& window)
    : FramMidle(window),
      FramJobsContainer(window),
      ImgTavrin(window),
      LblTavrin(window),
      ImgMarelo(window),
      LblMarelo(window),
      ImgShImtJob(window),
      LblShwImtJob(window),
      ImgOlvane(window),
      window_(window) {
    Wire();
}

void ListPanel::Wire() {
    using dialogs::Forward;
    window_.TopPane.ImgMusic.MouseDown = Forward(*this, &ListPanel::ImgMusic_MouseDown);
    ImgTavrin.MouseDown = Forward(*this, &ListPanel::ImgTavrin_MouseDown);
    ImgMarelo.MouseDown = Forward(*this, &ListPanel::ImgMarelo_MouseDown);
    ImgShImtJob.MouseDown = Forward(*this, &ListPanel::ImgShImtJob_MouseDown);
    LblJob.MouseDown = [this](int i, int b, int s, float x, float y) { LblJob_MouseDown(i, b, s, x, y); };
    ImgJob.Click = [this](int i) { ImgJob_Click(i); };
    VScrJob.Change = [this] { VScrJob_Change(); };
    VScrJob.Scroll = [this] { VScrJob_Change(); };
    HScrJob.Change = [this] { HScrJob_Change(); };
}

std::vector<JobEntry> ListPanel::GetMusicJobs() const {
    if (CurrentKind != protocol::kMusicKind) return {};
    return window_.Jobs().Jobs();
}

std::array<vb::Image*, 4> ListPanel::KindPictures() {
    return {&window_.TopPane.ImgMusic, &ImgMarelo, &ImgTavrin, &ImgShImtJob};
}

std::array<vb::Label*, 4> ListPanel::KindLabels() {
    return {&window_.TopPane.LblMusic, &LblMarelo, &LblTavrin, &LblShwImtJob};
}

void ListPanel::ResetKindButtons(vb::Label& lbl) {
    FramJobs.SetVisible(true);
    FramJobsContainer.SetVisible(true);
    FramJobsContainer.ZOrder(0);
    FramMidle.ZOrder(1);
    for (auto* picture : KindPictures()) picture->SetVisible(true);
    for (auto* label : KindLabels()) label->SetVisible(false);
    lbl.SetVisible(true);
    window_.ApplyBaseRegion();
}

void ListPanel::ChooseKind(std::int16_t kind, vb::Label& lbl, vb::Image& picture) {
    CurrentKind = kind;
    ResetKindButtons(lbl);
    picture.SetVisible(false);
    ShowJobList();
}

void ListPanel::ImgMusic_MouseDown(int, int, float, float) {
    ChooseKind(protocol::kMusicKind, window_.TopPane.LblMusic, window_.TopPane.ImgMusic);
}
void ListPanel::ImgTavrin_MouseDown(int, int, float, float) { ChooseKind(1, LblTavrin, ImgTavrin); }
void ListPanel::ImgMarelo_MouseDown(int, int, float, float) { ChooseKind(2, LblMarelo, ImgMarelo); }

void ListPanel::ImgShImtJob_MouseDown(int, int, float, float) {
    ChooseKind(5, LblShwImtJob, ImgShImtJob);
    window_.CloseManagerMenus();
    window_.ApplyBaseRegion();
}

void ListPanel::ShowJobList() {
    if (window_.ReadJobsCount() == 0 || CurrentKind == 0) return;
    for (int i : LblJob.Indexes()) {
        if (i > 0) LblJob.Unload(i);
    }
    const auto jobs = GetMusicJobs();
    if (jobs.empty()) return;
    for (int i = 1; i < static_cast<int>(jobs.size()); ++i) LblJob.Load(i);
    for (int i = 0; i < static_cast<int>(jobs.size()); ++i) {
        auto& label = LblJob(i);
        label.SetCaption(jobs[static_cast<size_t>(i)].Name);
        label.SetVisible(true);
        label.ZOrder(0);
    }
    for (int i = 0; i < 6; ++i) ImgCgr(i).ZOrder(0);
    SetJobListScrollRanges();
    // Every label, new or rebuilt, stands where the bar's value puts it, once the new ranges have
    // set that value: a Left taken from another label, which the bar may have moved, could leave a
    // short name out of view for good.
    HScrJob_Change();
    VScrJob_Change();
}

void ListPanel::SetJobListScrollRanges() {
    // The widest label sets the range, so that the bar brings the end of every label into view.
    double widest = 0;
    for (int i : LblJob.Indexes()) widest = std::max(widest, LblJob(i).Width());
    HScrJob.SetMax(widest > kLabelViewWidth ? static_cast<int>(std::lround(widest - 1200)) : HScrJob.Min());
    HScrJob.SetSmallChange(45);
    const int labels = LblJob.Count();
    VScrJob.SetMax(labels > 6 ? labels - 6 : 0);
}

void ListPanel::VScrJob_Change() {
    const int v = VScrJob.Value();
    LblJob(0).SetTop(-(v * kRowHeight));
    for (int i : LblJob.Indexes()) {
        if (i > 0) LblJob(i).SetTop(i * kRowHeight + LblJob(0).Top());
    }
    // Each marker carries the column of the job its row shows, empty beyond the jobs.
    for (int i = 0; i < 6; ++i) {
        const int column = v + i;
        const bool listed = column <= LblJob.UBound() && LblJob(column).Visible();
        ImgCgr(i).Tag = listed ? std::to_string(column) : "";
    }
}

void ListPanel::HScrJob_Change() {
    for (int i : LblJob.Indexes()) LblJob(i).SetLeft(ScrolledLeft(LblJob(i)));
}

double ListPanel::ScrolledLeft(const vb::Label& label) const {
    // A label moves with the bar until its end is in view (its overhang: how far it reaches beyond
    // the row, plus 100) and then stays; one that never reaches beyond keeps its designed Left, as
    // every label does while the bar is at its start or has no range.
    const double overhang = label.Width() - ImgJob(0).Width() + 100;
    const double shift = std::min(static_cast<double>(HScrJob.Value()), overhang);
    return shift > 0 ? ImgJob(0).Left() - shift : kJobLabelLeft;
}

int ListPanel::ColumnOfRow(int row) const {
    const int column = VScrJob.Value() + row;
    return row >= 0 && column < static_cast<int>(GetMusicJobs().size()) ? column : -1;
}

void ListPanel::ShowKinds(std::int32_t jobsCount, bool firstColumnUsed, bool statusPanelOpen) {
    vb::Image& music = window_.TopPane.ImgMusic;
    music.SetEnabled(firstColumnUsed);
    if (!firstColumnUsed) music.SetVisible(true);
    if (CurrentKind == 0) {
        // The welcome panel stays in front of the list until a kind is chosen.
        FramJobsContainer.SetVisible(true);
        FramJobsContainer.ZOrder(1);
        FramMidle.ZOrder(0);
        if (jobsCount != 0) return;
    }
    if (jobsCount == 0) {
        for (auto* picture : KindPictures()) {
            picture->SetVisible(true);
            picture->SetEnabled(false);
        }
        for (auto* label : KindLabels()) label->SetVisible(false);
    } else {
        FramJobsContainer.SetVisible(true);
        if (!statusPanelOpen) FramJobsContainer.ZOrder(0);
    }
    const int lastLabel = std::min(LblJob.UBound(), 5);
    for (int i = 0; i < 6; ++i) ImgCgr(i).SetEnabled(i <= lastLabel);
    if (jobsCount != 0) FramMidle.ZOrder(1);
}

void ListPanel::LblJob_MouseDown(int Index, int, int, float, float) {
    if (window_.JobsCountCache() < 1) return;
    ShowJobList();
    const auto jobs = GetMusicJobs();
    if (jobs.empty() || Index > LblJob.UBound() || Index >= static_cast<int>(jobs.size())) return;
    if (window_.JobsCountCache() == 0) {
        window_.Timer1.SetEnabled(false);
        return;
    }
    const auto status = ReadJobStatus(jobs[static_cast<size_t>(Index)].Status.Handle);
    if (!status) return;  // the job has gone: the watch takes it out
    BringToFront(status->Handle);
}

void ListPanel::ImgJob_Click(int Index) {
    // The row picture stands for the label shown in that row.
    LblJob_MouseDown(VScrJob.Value() + Index, 1, 1, 1.0f, 1.0f);
}

// --- The job status panel ------------------------------------------------------------------------

StatusPanel::StatusPanel(frmHL& window) : FramMntr1(window), FramBrd2(window), window_(window) { Wire(); }

void StatusPanel::Wire() {
    window_.ListPane.ImgCgr.MouseDown = [this](int i, int b, int s, float x, float y) {
        ImgCgr_MouseDown(i, b, s, x, y);
    };
    Timer2.OnTimer = [this] { Timer2_Timer(); };
    Timer3.OnTimer = [this] { Timer3_Timer(); };
}

void StatusPanel::Reset() {
    BoardBaseTop = static_cast<std::int32_t>(FramBrd2.Top());
    StatusPanelBaseTop = static_cast<std::int32_t>(FramMntr1.Top());
    SelectedJob = -1;
    RowOpensPanel.fill(true);
    PanelOpenedByClick = true;
    StatusPanelOut = false;
}

bool StatusPanel::FillStatusPanel(int column) {
    const auto jobs = window_.ListPane.GetMusicJobs();
    if (column < 0 || column >= static_cast<int>(jobs.size())) return false;
    const auto status = ReadJobStatus(jobs[static_cast<size_t>(column)].Status.Handle);
    if (!status) return false;
    LblJobStatus.SetCaption(status->Kind == "0" ? "Waiting" : status->Kind);
    int percent = 0;
    if (window_.ListPane.CurrentKind == protocol::kMusicKind) {
        // A run reports Progress 1 at its start and at its end.
        percent = status->Progress == 1 ? 100 : status->Progress;
        LblJobFilesPrnt.SetCaption(std::to_string(percent) + "%");
        LblJobFiles.SetCaption(status->Progress == 1 ? "1 of 1" : "0 of 1");
    } else {
        LblJobFiles.SetCaption(std::to_string(status->Progress) + " of " + std::to_string(status->Done));
        if (status->Progress != 0 && status->Done != 0) {
            percent = static_cast<int>(std::nearbyint(static_cast<double>(status->Progress) / status->Done * 100));
            LblJobFilesPrnt.SetCaption(std::to_string(percent) + "%");
        } else {
            LblJobFilesPrnt.SetCaption("");
        }
        LineJobFilesFill.SetVisible(percent != 0);
    }
    LineJobFilesFill.SetX2(LineJobFilesFill.X1() + percent * kFullLine / 100);
    return true;
}

// A marker's row shows the job the list shows in that row, also while the list is scrolled.
void StatusPanel::ImgCgr_MouseDown(int Index, int, int, float, float) {
    ListPanel& list = window_.ListPane;
    if (window_.JobsCountCache() < 1) return;
    list.ShowJobList();
    if (list.GetMusicJobs().empty() || list.ColumnOfRow(Index) < 0 || Index > 5) return;
    LblJobStatus.SetCaption("");
    LblJobFiles.SetCaption("");
    LblJobFilesPrnt.SetCaption("");
    if (SelectedJob != Index && SelectedJob != -1) {
        window_.SlidePanelsOut(SelectedJob);
        SelectedJob = -1;
    }
    auto& opens = RowOpensPanel[static_cast<size_t>(Index)];
    if (!opens && SelectedJob != Index && !PanelOpenedByClick) opens = true;
    if (opens) {
        if (SelectedJob > -1) window_.SlidePanelsOut(SelectedJob);
        window_.SlidePanelsIn(static_cast<std::int16_t>(Index));
        PanelOpenedByClick = true;
        SelectedJob = static_cast<std::int16_t>(Index);
    } else {
        PanelOpenedByClick = false;
        if (SelectedJob > -1) window_.SlidePanelsOut(SelectedJob);
        SelectedJob = -1;
        RowOpensPanel.fill(false);
    }
    for (size_t i = 0; i < RowOpensPanel.size(); ++i) {
        if (static_cast<int>(i) != Index) RowOpensPanel[i] = false;
    }
    if (StatusPanelOut) opens = true;
    opens = !opens;
    FillStatusPanel(list.ColumnOfRow(Index));
    Timer2.SetEnabled(true);
}

void StatusPanel::Timer2_Timer() {
    const auto jobs = window_.ListPane.GetMusicJobs();
    if (window_.JobsCountCache() < 1 || jobs.empty() || SelectedJob == -1) return;
    const int column = window_.ListPane.ColumnOfRow(SelectedJob);
    if (column < 0) return;
    const auto status = ReadJobStatus(jobs[static_cast<size_t>(column)].Status.Handle);
    if (!status) return;  // the watch takes the job out
    if (status->Done == status->Progress) {
        Timer2.SetEnabled(false);
        if (LblJobStatus.Caption() != "Waiting" && !StatusPanelOut) ImgCgr_MouseDown(SelectedJob, 1, 0, 1.0f, 1.0f);
        if (status->Done == 0) return;
    }
    FillStatusPanel(column);
}

void StatusPanel::Timer3_Timer() {
    ListPanel& list = window_.ListPane;
    if (window_.JobsCountCache() <= 0 || list.CurrentKind == 0 || SelectedJob == -1) return;
    list.ShowJobList();
    if (list.GetMusicJobs().empty() || list.ColumnOfRow(SelectedJob) < 0) return;
    FillStatusPanel(list.ColumnOfRow(SelectedJob));
    Timer2.SetEnabled(true);
}

}  // namespace manager
