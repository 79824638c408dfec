// A desktop program for the dialogs tests that keeps a settings save and ends. "EndingProgram VALUE"
// makes its vb::DesktopProgram as the programs' main does, saves VALUE under "Talmor", "Test",
// "Status" when the settings store is free, prints what became of the save ("made", "kept" or
// "refused"), then waits without running its events until its standard input is closed, and
// returns from main: what is still kept then is left to the end of its run.
#include <unistd.h>

#include <cstdio>

#include "platform/dialogs/DesktopProgram.h"
#include "platform/settings/Settings.h"

int main(int argc, char** argv) {
    vb::DesktopProgram program(argc, argv, "Ending Program");
    if (argc != 2) return 2;
    const vb::SaveOutcome saved = vb::SaveSettingWhenFree("Talmor", "Test", "Status", argv[1]);
    const char* told = saved.kind == vb::SaveOutcome::Kind::Made   ? "made"
                       : saved.kind == vb::SaveOutcome::Kind::Kept ? "kept"
                                                                    : "refused";
    std::printf("%s\n", told);
    std::fflush(stdout);
    char byte = 0;
    while (::read(STDIN_FILENO, &byte, 1) > 0) {
    }
    return 0;
}
