// What the system runs when a program file is started, judged before it runs: the file itself when
// it is compiled; for a script, the interpreter its first line names ("#!/bin/sh -e"), followed while
// that is a script too; and for the env program ("#!/usr/bin/env python3"), the program env would
// find on the search path. Every file on the way must pass the trust rule (platform/runtime/Trust.h),
// and the one that is finally run is run through the descriptor it was judged by, with the words the
// system would have given it: the system runs nothing that was not judged.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/files/UniqueFd.h"

namespace vb {

struct WhatRuns {
    files::UniqueFd Program;         // the compiled program to run, opened as a place and judged
    std::vector<std::string> Words;  // its first words (the program's own name first), as the system
                                     // would give them; the caller's parameters follow them
    std::string Refusal;             // why it may not run, naming the interpreter; empty when it may
};

// What runs when the program file `path`, judged and opened as `program` (a place only), is started
// in `folder` (where a relative interpreter is looked for, as the system looks for it).
WhatRuns JudgeWhatRuns(files::UniqueFd program, const std::filesystem::path& path, const std::filesystem::path& folder);

// What runs when the program file `path` is started in `folder`: the file judged by the trust rule
// (vb::OpenTrustedFile), then as JudgeWhatRuns judges it.
WhatRuns JudgeProgram(const std::filesystem::path& path, const std::filesystem::path& folder);

// The program `name` on the search path ($PATH, else the system's "/bin:/usr/bin"): the first of its
// folders that holds an executable file of that name (empty entries are passed over; a relative one
// is taken in `folder`, where the program is started). No value when there is none.
std::optional<std::filesystem::path> FindOnSearchPath(const std::string& name, const std::filesystem::path& folder);

}  // namespace vb
