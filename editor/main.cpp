// The music editor program "HarluneAppKx"; the job manager starts one per job.
#include <QApplication>
#include <QTimer>

#include "editor/ModPlatform.h"
#include "manager/HandOver.h"
#include "manager/ProgramTestHooks.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/forms/Form.h"
#include "platform/shell/Shell.h"

#ifdef TONEWRIGHT_TEST_HOOKS
#include <QFile>
#include <cstdlib>
#endif

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    vb::App::SetTitle(handover::kEditorTitle);
    vb::InstallQtMsgBox();
    vb::InstallQtDoEvents();
#ifdef TONEWRIGHT_TEST_HOOKS
    handover::InstallProgramTestHooks();
#endif
    const auto form = editor::Main();
    if (!form) return 0;
    form->EndProgram = [] { QCoreApplication::exit(0); };
#ifdef TONEWRIGHT_TEST_HOOKS
    // $TONEWRIGHT_TEST_PRESS_FILE: a file whose text, "exit" or "hide", presses the exit picture or
    // the hide label; the file is removed once read.
    QTimer press;
    if (const char* file = std::getenv("TONEWRIGHT_TEST_PRESS_FILE"); file && *file) {
        const QString path = QString::fromLocal8Bit(file);
        QObject::connect(&press, &QTimer::timeout, [&form, path] {
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly)) return;
            const QByteArray what = f.readAll().trimmed();
            f.close();
            QFile::remove(path);
            if (what == "exit") form->imgE_MouseUp(1, 1, 1.0f, 1.0f);
            if (what == "hide") form->Label3_MouseDown(1, 1, 1.0f, 1.0f);
        });
        press.start(20);
    }
#endif
    return QApplication::exec();
}
