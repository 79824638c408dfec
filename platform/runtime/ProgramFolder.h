// The program folder: the folder of the running executable (where both programs and the files
// they read live); and the program's title, which its message boxes carry.
#pragma once

#include <string>

namespace vb {

std::string ProgramFolder();

// The program's title as the program set it (App::SetTitle); empty until it is set.
std::string ProgramTitle();
// Sets the program's title and returns the earlier one.
std::string SetProgramTitle(std::string title);

}  // namespace vb
