// The job manager's main window. It owns the title "Talmor Tonewright Demo" for the manager's
// whole life (the editors look for it), clears the hand-over section at its load, opens music jobs
// by starting one editor per job and handing the job over through the settings store, keeps the
// job table, watches every job with Timer1 (10 ms) and closes every job window at its exit.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "dialogs/frmMessgBox.h"
#include "manager/JobTable.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/Timer.h"

namespace manager {

class frmHL : public vb::Form, public dialogs::MessageCaller {
public:
    frmHL();

    // Runs when the manager ends (the program sets it to leave its event loop).
    std::function<void()> EndProgram;

    // Opens a job of a kind; returns the table with the new job's column, or the table unchanged.
    JobTable OpenNewJob(JobTable table, std::int16_t kind, const std::string& kindWord);
    // Writes the key " " and then deletes the whole hand-over section.
    static void ClearManagerSettings();
    // Brings the exit picture and Timer1 in line with the number of open jobs.
    void RefreshKindButtons();

    // Event handlers.
    void Form_Load() override;
    // The window closed from outside (its close button, a close message): the manager ends.
    void Form_Unload(int& Cancel) override;
    void Timer1_Timer();
    void ImgExit_MouseDown(int Button, int Shift, float X, float Y);
    void ImgTras_MouseDown(int Button, int Shift, float X, float Y);

    // State read by the lists and tests.
    JobTable& Jobs() { return JobTable_; }
    const JobTable& Jobs() const { return JobTable_; }
    std::int32_t JobsCountCache() const { return JobsCountCache_; }
    std::int16_t CurrentKind = 0;

    // Controls.
    vb::Image ImgBack{*this};
    vb::Label LblTitle{*this};
    vb::Frame FramMidle{*this};
    vb::Label LblWelcome{FramMidle};
    vb::Frame FramJobsContainer{*this};
    vb::Frame FramJobs{static_cast<vb::Container&>(FramJobsContainer)};
    vb::Image ImgTras{*this};
    vb::Image ImgExit{*this};
    vb::Timer Timer1{10, false};

private:
    void Design();
    // Reports an editor that could not be started or did not take its job over.
    static void ReportFailedStart(const std::string& text);

    JobTable JobTable_;
    std::int32_t JobsCountCache_ = 0;
};

}  // namespace manager
