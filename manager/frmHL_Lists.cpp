// The manager's job list and job status panel: one label per open job of the chosen kind, six rows
// in view with a marker beside each, scroll bars for more than six jobs and for long names; a
// click on a label brings that job's editor to the front; a marker opens the status panel beside
// its row, which shows the job's Kind, Done and Progress as its editor reports them. A job whose
// status cannot be read is passed over.
#include <algorithm>
#include <cmath>
#include <string>

#include "manager/ManagerSettings.h"
#include "manager/frmHL.h"
#include "platform/runtime/DoEvents.h"

namespace manager {

namespace {

constexpr double kRowHeight = 315;        // twips: a row picture's height
constexpr double kFullLine = 1380;        // twips: the progress line at 100 %
constexpr double kLabelViewWidth = 1700;  // twips: a wider label makes the list scroll sideways

// Brings an editor window to the front: top-most, then not.
void BringToFront(vb::HWND h) {
    vb::SetWindowPos(h, vb::HWND_TOPMOST, 0, 0, 0, 0, 0x43);
    vb::DoEvents();
    vb::SetWindowPos(h, vb::HWND_NOTOPMOST, 0, 0, 0, 0, 0x43);
}

}  // namespace

std::vector<JobEntry> frmHL::GetMusicJobs() const {
    if (CurrentKind != protocol::kMusicKind) return {};
    return JobTable_.Jobs();
}

void frmHL::ResetKindButtons(vb::Label& lbl) {
    ListPane.FramJobs.SetVisible(true);
    ListPane.FramJobsContainer.SetVisible(true);
    ListPane.FramJobsContainer.ZOrder(0);
    ListPane.FramMidle.ZOrder(1);
    for (auto* picture : {&TopPane.ImgMusic, &ImgMarelo, &ImgTavrin, &ImgShImtJob}) picture->SetVisible(true);
    for (auto* label : {&TopPane.LblMusic, &LblMarelo, &LblTavrin, &LblShwImtJob}) label->SetVisible(false);
    lbl.SetVisible(true);
    ApplyBaseRegion();
}

void frmHL::ChooseKind(std::int16_t kind, vb::Label& lbl, vb::Image& picture) {
    CurrentKind = kind;
    ResetKindButtons(lbl);
    picture.SetVisible(false);
    ShowJobList();
}

void frmHL::ImgMusic_MouseDown(int, int, float, float) {
    ChooseKind(protocol::kMusicKind, TopPane.LblMusic, TopPane.ImgMusic);
}
void frmHL::ImgTavrin_MouseDown(int, int, float, float) { ChooseKind(1, LblTavrin, ImgTavrin); }
void frmHL::ImgMarelo_MouseDown(int, int, float, float) { ChooseKind(2, LblMarelo, ImgMarelo); }

void frmHL::ImgShImtJob_MouseDown(int, int, float, float) {
    ChooseKind(5, LblShwImtJob, ImgShImtJob);
    CloseManagerMenus();
    ApplyBaseRegion();
}

void frmHL::ShowJobList() {
    JobsCountCache_ = ToCount(Setting(protocol::kJobsCountKey, "0"));
    if (JobsCountCache_ == 0 || CurrentKind == 0) return;
    ListPane.ShowNames(GetMusicJobs());
}

void frmHL::SetJobListScrollRanges() { ListPane.SetScrollRanges(); }
void frmHL::VScrJob_Change() { ListPane.ScrollRows(); }
void frmHL::HScrJob_Change() { ListPane.ScrollNames(); }

void ListPanel::ShowNames(const std::vector<JobEntry>& jobs) {
    for (int i : LblJob.Indexes()) {
        if (i > 0) LblJob.Unload(i);
    }
    if (jobs.empty()) return;
    for (int i = 1; i < static_cast<int>(jobs.size()); ++i) LblJob.Load(i);
    for (int i = 0; i < static_cast<int>(jobs.size()); ++i) {
        auto& label = LblJob(i);
        label.SetCaption(jobs[static_cast<size_t>(i)].Name);
        label.SetVisible(true);
        label.ZOrder(0);
        label.SetLeft(LblJob(0).Left());
    }
    for (int i = 0; i < 6; ++i) ImgCgr(i).ZOrder(0);
    SetScrollRanges();
    ScrollRows();
}

void ListPanel::SetScrollRanges() {
    // A running value from 1700: each label wider than it sets it to its width less 1200.
    double range = kLabelViewWidth;
    for (int i : LblJob.Indexes()) {
        if (LblJob(i).Width() > range) range = LblJob(i).Width() - 1200;
    }
    HScrJob.SetMax(range == kLabelViewWidth ? HScrJob.Min() : static_cast<int>(std::lround(range)));
    HScrJob.SetSmallChange(45);
    const int labels = LblJob.Count();
    VScrJob.SetMax(labels > 6 ? labels - 6 : 0);
}

void ListPanel::ScrollRows() {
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

void ListPanel::ScrollNames() {
    const int s = HScrJob.Value();
    for (int i : LblJob.Indexes()) {
        auto& label = LblJob(i);
        if (label.Width() - ImgJob(0).Width() + 100 >= s) label.SetLeft(ImgJob(0).Left() - s);
    }
}

int frmHL::ColumnOfRow(int row) const {
    const int column = ListPane.VScrJob.Value() + row;
    return row >= 0 && column < static_cast<int>(GetMusicJobs().size()) ? column : -1;
}

void frmHL::RefreshKindButtons() {
    TopPane.ImgMusic.SetEnabled(JobTable_.Column(0).has_value());
    if (!JobTable_.Column(0)) TopPane.ImgMusic.SetVisible(true);
    JobsCountCache_ = ToCount(Setting(protocol::kJobsCountKey, "0"));
    const int lastLabel = std::min(ListPane.LblJob.UBound(), 5);
    if (JobsCountCache_ == 0) {
        Timer1.SetEnabled(false);
        if (CurrentKind == 0) {
            ListPane.FramJobsContainer.SetVisible(true);
            ListPane.FramJobsContainer.ZOrder(1);
            ListPane.FramMidle.ZOrder(0);
            Timer1.SetEnabled(true);  // the watch runs until a kind has been chosen
        }
        for (auto* picture : {&TopPane.ImgMusic, &ImgMarelo, &ImgTavrin, &ImgShImtJob}) {
            picture->SetVisible(true);
            picture->SetEnabled(false);
        }
        for (auto* label : {&TopPane.LblMusic, &LblMarelo, &LblTavrin, &LblShwImtJob}) label->SetVisible(false);
        for (int i = 0; i < 6; ++i) ListPane.ImgCgr(i).SetEnabled(i <= lastLabel);
        return;
    }
    Timer1.SetEnabled(true);
    ListPane.FramJobsContainer.SetVisible(true);
    if (CurrentKind == 0) {
        ListPane.FramJobsContainer.ZOrder(1);
        ListPane.FramMidle.ZOrder(0);
        return;
    }
    if (SelectedJob == -1) ListPane.FramJobsContainer.ZOrder(0);
    for (int i = 0; i < 6; ++i) ListPane.ImgCgr(i).SetEnabled(i <= lastLabel);
    ListPane.FramMidle.ZOrder(1);
}

void frmHL::LblJob_MouseDown(int Index, int, int, float, float) {
    if (JobsCountCache_ < 1) return;
    ShowJobList();
    const auto jobs = GetMusicJobs();
    if (jobs.empty() || Index > ListPane.LblJob.UBound() || Index >= static_cast<int>(jobs.size())) return;
    if (JobsCountCache_ == 0) {
        Timer1.SetEnabled(false);
        return;
    }
    const auto status = ReadJobStatus(jobs[static_cast<size_t>(Index)].Status.Handle);
    if (!status) return;  // the job has gone: the watch takes it out
    BringToFront(status->Handle);
}

void frmHL::ImgJob_Click(int Index) {
    // The row picture stands for the label shown in that row.
    LblJob_MouseDown(ListPane.VScrJob.Value() + Index, 1, 1, 1.0f, 1.0f);
}

bool frmHL::FillStatusPanel(int column) {
    const auto jobs = GetMusicJobs();
    if (column < 0 || column >= static_cast<int>(jobs.size())) return false;
    const auto status = ReadJobStatus(jobs[static_cast<size_t>(column)].Status.Handle);
    if (!status) return false;
    StatusPane.LblJobStatus.SetCaption(status->Kind == "0" ? "Waiting" : status->Kind);
    int percent = 0;
    if (CurrentKind == protocol::kMusicKind) {
        // A run reports Progress 1 at its start and at its end.
        percent = status->Progress == 1 ? 100 : status->Progress;
        StatusPane.LblJobFilesPrnt.SetCaption(std::to_string(percent) + "%");
        StatusPane.LblJobFiles.SetCaption(status->Progress == 1 ? "1 of 1" : "0 of 1");
    } else {
        StatusPane.LblJobFiles.SetCaption(std::to_string(status->Progress) + " of " + std::to_string(status->Done));
        if (status->Progress != 0 && status->Done != 0) {
            percent = static_cast<int>(std::nearbyint(static_cast<double>(status->Progress) / status->Done * 100));
            StatusPane.LblJobFilesPrnt.SetCaption(std::to_string(percent) + "%");
        } else {
            StatusPane.LblJobFilesPrnt.SetCaption("");
        }
        StatusPane.LineJobFilesFill.SetVisible(percent != 0);
    }
    StatusPane.LineJobFilesFill.SetX2(StatusPane.LineJobFilesFill.X1() + percent * kFullLine / 100);
    return true;
}

void frmHL::ImgCgr_MouseDown(int Index, int, int, float, float) {
    if (JobsCountCache_ < 1) return;
    ShowJobList();
    if (GetMusicJobs().empty() || ColumnOfRow(Index) < 0 || Index > 5) return;
    StatusPane.LblJobStatus.SetCaption("");
    StatusPane.LblJobFiles.SetCaption("");
    StatusPane.LblJobFilesPrnt.SetCaption("");
    if (SelectedJob != Index && SelectedJob != -1) {
        SlidePanelsOut(SelectedJob);
        SelectedJob = -1;
    }
    auto& opens = StatusPane.RowOpensPanel[static_cast<size_t>(Index)];
    if (!opens && SelectedJob != Index && !StatusPane.PanelOpenedByClick) opens = true;
    if (opens) {
        if (SelectedJob > -1) SlidePanelsOut(SelectedJob);
        SlidePanelsIn(static_cast<std::int16_t>(Index));
        StatusPane.PanelOpenedByClick = true;
        SelectedJob = static_cast<std::int16_t>(Index);
    } else {
        StatusPane.PanelOpenedByClick = false;
        if (SelectedJob > -1) SlidePanelsOut(SelectedJob);
        SelectedJob = -1;
        StatusPane.RowOpensPanel.fill(false);
    }
    for (size_t i = 0; i < StatusPane.RowOpensPanel.size(); ++i) {
        if (static_cast<int>(i) != Index) StatusPane.RowOpensPanel[i] = false;
    }
    if (StatusPane.StatusPanelOut) opens = true;
    opens = !opens;
    FillStatusPanel(ColumnOfRow(Index));
    Timer2.SetEnabled(true);
}

void frmHL::Timer2_Timer() {
    if (JobsCountCache_ < 1 || GetMusicJobs().empty() || SelectedJob == -1) return;
    const auto jobs = GetMusicJobs();
    const int column = ColumnOfRow(SelectedJob);
    if (column < 0) return;
    const auto status = ReadJobStatus(jobs[static_cast<size_t>(column)].Status.Handle);
    if (!status) return;  // the watch takes the job out
    if (status->Done == status->Progress) {
        Timer2.SetEnabled(false);
        if (StatusPane.LblJobStatus.Caption() != "Waiting" && !StatusPane.StatusPanelOut) {
            ImgCgr_MouseDown(SelectedJob, 1, 0, 1.0f, 1.0f);
        }
        if (status->Done == 0) return;
    }
    FillStatusPanel(column);
}

void frmHL::Timer3_Timer() {
    if (JobsCountCache_ <= 0 || CurrentKind == 0 || SelectedJob == -1) return;
    ShowJobList();
    if (GetMusicJobs().empty() || ColumnOfRow(SelectedJob) < 0) return;
    FillStatusPanel(ColumnOfRow(SelectedJob));
    Timer2.SetEnabled(true);
}

}  // namespace manager
