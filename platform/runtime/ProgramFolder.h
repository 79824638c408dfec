// The program folder: the folder of the running executable (where both programs and the files
// they read live).
#pragma once

#include <string>

namespace vb {

std::string ProgramFolder();

}  // namespace vb
