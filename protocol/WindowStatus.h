// WindowStatus: the editor window's status record, through which the job manager watches a job.
// The editor sets it up and keeps it current; the pitch change sets Kind and Progress while it
// runs; the manager parses what is stored. Stored as its eight fields joined by "\" under
// application "Talmor", section "HLManagerKx", key = Handle in decimal.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct WindowStatusRecord {
    int32_t Handle = 0;
    int32_t Left = 0;
    int32_t Top = 0;
    std::string State;
    std::string Kind;
    int32_t Done = 0;
    int32_t Progress = 0;
    std::string JobFolder;

    // "Handle\Left\Top\State\Kind\Done\Progress\JobFolder", numbers in plain decimal.
    std::string Text() const;
    // The exit has stored State "Close": the job has ended for the manager, and the editor stores
    // the record no more, so no later event (an activation by the window manager, a resize, a
    // run's progress) can bring the job back as shown.
    bool Closed() const { return State == "Close"; }
    // Saves Text() under the key Handle now, replacing the earlier value: the first status, which the
    // manager waits for. Raises what the settings store raises when the save cannot be made.
    void Store() const;
    // The same for a later status, which may land later: kept while another program holds the
    // settings store (see vb::SaveSettingWhenFree); a store that refuses it goes without it.
    void StoreWhenFree() const;
};

// The program's one status record (one editor window per process).
inline WindowStatusRecord WindowStatus;

// Splits "Handle\Left\Top\State\Kind\Done\Progress\JobFolder" into its fields (the last field takes
// the rest). No value when the text does not have eight fields, is longer than 32767 characters or
// a number field is not a 32-bit decimal integer.
std::optional<WindowStatusRecord> ParseWindowStatus(const std::string& text);
