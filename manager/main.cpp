// The job manager program "Talmor Tonewright Demo".
#include <QApplication>

#include "manager/HandOver.h"
#include "manager/ModuleMain.h"
#include "manager/ProgramTestHooks.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/forms/Form.h"
#include "platform/shell/Shell.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    vb::App::SetTitle(handover::kManagerTitle);
    vb::InstallQtMsgBox();
    vb::InstallQtDoEvents();
#ifdef TONEWRIGHT_TEST_HOOKS
    handover::InstallProgramTestHooks();
#endif
    const auto form = manager::Main();
    if (!form) return 0;
    form->EndProgram = [] { QCoreApplication::exit(0); };
    return QApplication::exec();
}
