// The job manager "Talmor Tonewright Demo" as the tests run it: the user's program with the test
// hooks of ProgramHooks.h. $TONEWRIGHT_TEST_MANAGER_SCRIPT: a file of one command at a time, "open
// <name>" (the new-job picture, the name asked answered with <name>); each command, once done, is
// acknowledged by appending it to "<file>.done". (The editors it starts read their own variables.)
#include <QApplication>
#include <QTimer>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "manager/ModuleMain.h"
#include "platform/dialogs/DesktopProgram.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/forms/Form.h"
#include "protocol/HandOver.h"
#include "protocol/Names.h"
#include "tests/driver/ProgramHooks.h"

int main(int argc, char** argv) {
    // The job root the user named is the one the editors are handed over, wherever they start.
    protocol::SettleJobRootOverride();
    // Made before the windows: it ends the run after they have gone.
    vb::DesktopProgram program(argc, argv, protocol::kManagerTitle);
    const testdriver::ProgramHooks hooks;
    std::string jobName;
    vb::SetDialogHandler([&jobName](const vb::DialogRequest&) { return vb::DialogAnswer{false, jobName}; });
    const auto form = manager::Main();
    if (!form) return 0;
    form->EndProgram = [] { QCoreApplication::exit(0); };

    QTimer poll;
    if (const char* script = std::getenv("TONEWRIGHT_TEST_MANAGER_SCRIPT"); script && *script) {
        const QString path = QString::fromLocal8Bit(script);
        const std::string done = std::string(script) + ".done";
        QObject::connect(&poll, &QTimer::timeout, [&, path, done] {
            const auto line = testdriver::TakeCommand(path);
            if (!line) return;
            std::istringstream in(*line);
            std::string command;
            in >> command;
            if (command == "open") {
                std::getline(in >> std::ws, jobName);
                form->ImgTras_MouseDown(1, 0, 1.0f, 1.0f);
            }
            std::ofstream(done, std::ios::app) << *line << "\n";
        });
        poll.start(20);
    }
    return program.Run();
}
