// A desktop program's run: the toolkit's application object, started so that nothing beside the
// program can change what the toolkit loads, and the program's runtime set up around it.
#pragma once

#include <memory>
#include <string>

class QApplication;

namespace vb {

// Made first in a program's main, before its windows. It starts the toolkit with its own
// configuration: no "qt.conf" beside the program is read and the program's folder is not searched
// for plugins (anyone who may write that folder could otherwise have his code loaded as the user),
// while the toolkit's own plugin folders and the user's QT_* variables stay as they are. It then sets
// the program up: its title, the real message box, pending events that really run, no end when its
// last window closes (the program ends itself), and a timer that makes the settings saves kept while
// another program held the store once it is free (vb::SaveKeptSettings). When it goes, after the
// program's windows have gone, it gives the saves still kept their last try
// (vb::SaveKeptSettingsAtEnd), before the toolkit ends and before static objects go.
class DesktopProgram {
public:
    DesktopProgram(int& argc, char** argv, const std::string& title);
    ~DesktopProgram();
    DesktopProgram(const DesktopProgram&) = delete;
    DesktopProgram& operator=(const DesktopProgram&) = delete;

    // Runs the program's events until it ends itself; its exit code.
    int Run();

private:
    std::unique_ptr<QApplication> application_;
};

}  // namespace vb
