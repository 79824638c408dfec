// The music editor program as the end-to-end test runs it: the same start-up and window as
// "HarluneAppKx", driven by commands that the test writes into a file ($TONEWRIGHT_TEST_SCRIPT),
// one at a time: "drop <path>" (a file dropped on the window), "click <n>" (function button n
// pressed, released and clicked), "key <code>" (a keypad key), "export <path>" (the export picture,
// its save dialog answered with the path), "exit" (the exit picture). Each command, once done, is
// acknowledged by appending it to the file "<script>.done". Questions answer "Continue", notices "OK".
#include <QApplication>
#include <QFile>
#include <QTimer>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <sstream>
#include <string>

#include "editor/ModPlatform.h"
#include "editor/dialogs/frmMessgBox.h"
#include "manager/HandOver.h"
#include "manager/ProgramTestHooks.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/forms/Form.h"
#include "platform/shell/Shell.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    vb::App::SetTitle(handover::kEditorTitle);
    vb::InstallQtMsgBox();
    vb::InstallQtDoEvents();
    handover::InstallProgramTestHooks();
    vb::SetModalFormHook([](vb::Form& form) {
        auto& box = static_cast<editor::frmMessgBox&>(form);
        box.Button_Click(box.Button(1).Visible() && box.Button(1).Caption() != "More" ? 1 : 0);
    });
    std::deque<std::string> dialogAnswers;
    vb::SetDialogHandler([&dialogAnswers](const vb::DialogRequest&) {
        vb::DialogAnswer a{true, {}};
        if (!dialogAnswers.empty()) {
            a = {false, dialogAnswers.front()};
            dialogAnswers.pop_front();
        }
        return a;
    });

    const auto form = editor::Main();
    if (!form) return 0;
    form->EndProgram = [] { QCoreApplication::exit(0); };

    const char* script = std::getenv("TONEWRIGHT_TEST_SCRIPT");
    if (!script || !*script) return QApplication::exec();
    const QString path = QString::fromLocal8Bit(script);
    const std::string done = std::string(script) + ".done";
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) return;
        const std::string line = f.readAll().trimmed().toStdString();
        f.close();
        QFile::remove(path);
        std::istringstream in(line);
        std::string command, argument;
        in >> command;
        std::getline(in >> std::ws, argument);
        if (command == "drop") form->Form_OLEDragDrop({argument});
        if (command == "click") {
            const int i = std::stoi(argument);
            form->ImgFunctionUp_MouseDown(i, 1, 0, 1.0f, 1.0f);
            form->ImgFunctionUp_MouseUp(i, 1, 0, 1.0f, 1.0f);
            form->ImgFunctionUp_Click(i);
        }
        if (command == "key") form->RunToneKey(std::stoi(argument));
        if (command == "export") {
            dialogAnswers.push_back(argument);
            form->ImgExport_Click();
        }
        std::ofstream(done, std::ios::app) << line << "\n";
        if (command == "exit") form->imgE_MouseUp(1, 1, 1.0f, 1.0f);
    });
    poll.start(20);
    return QApplication::exec();
}
