// The music editor "HarluneAppKx" as the tests run it: the user's program with the test hooks of
// ProgramHooks.h, driven by commands that a test writes into a file. $TONEWRIGHT_TEST_PRESS_FILE:
// a file whose text, "exit" or "hide", presses the exit picture or the hide label (the file is
// removed once read). $TONEWRIGHT_TEST_SCRIPT: a file of one command at a time: "drop <path>" (a
// file dropped on the window), "click <n>" (function button n pressed, released and clicked), "key
// <code>" (a keypad key), "export <path>" (the export picture, its save dialog answered with the
// path), "play" (the source's play picture), "hide" (the hide label), "exit" (the exit picture),
// "press exit" (the exit picture pressed by the mouse, through the window). Each command, once
// done, is acknowledged by appending it to the file "<script>.done". Questions answer "Continue",
// notices "OK". With $TONEWRIGHT_TEST_WINDOW_MANAGER set, the editor's window is activated again
// once an answered box has gone, as a window manager gives the activation back.
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "dialogs/frmMessgBox.h"
#include "editor/ModPlatform.h"
#include "platform/dialogs/DesktopProgram.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/forms/Form.h"
#include "protocol/Names.h"
#include "tests/driver/ProgramHooks.h"

using testdriver::TakeCommand;

int main(int argc, char** argv) {
    // Made before the windows: it ends the run after they have gone.
    vb::DesktopProgram program(argc, argv, protocol::kEditorTitle);
    const testdriver::ProgramHooks hooks;
    QWidget* editorWindow = nullptr;
    const bool windowManager = std::getenv("TONEWRIGHT_TEST_WINDOW_MANAGER") != nullptr;
    vb::SetModalFormHook([&editorWindow, windowManager](vb::Form& form) {
        auto& box = static_cast<dialogs::frmMessgBox&>(form);
        if (windowManager && editorWindow) {
            QObject::connect(box.Window(), &QObject::destroyed, editorWindow,
                             [editorWindow] { editorWindow->windowHandle()->requestActivate(); });
        }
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
    editorWindow = form->Window();

    QTimer press;
    if (const char* file = std::getenv("TONEWRIGHT_TEST_PRESS_FILE"); file && *file) {
        const QString path = QString::fromLocal8Bit(file);
        QObject::connect(&press, &QTimer::timeout, [&form, path] {
            const auto what = TakeCommand(path);
            if (what == "exit") form->imgE_MouseUp(1, 1, 1.0f, 1.0f);
            if (what == "hide") form->Label3_MouseDown(1, 1, 1.0f, 1.0f);
        });
        press.start(20);
    }

    QTimer poll;
    if (const char* script = std::getenv("TONEWRIGHT_TEST_SCRIPT"); script && *script) {
        const QString path = QString::fromLocal8Bit(script);
        const std::string done = std::string(script) + ".done";
        QObject::connect(&poll, &QTimer::timeout, [&, path, done] {
            const auto line = TakeCommand(path);
            if (!line) return;
            std::istringstream in(*line);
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
            if (command == "hide") form->Label3_MouseDown(1, 1, 1.0f, 1.0f);
            if (command == "play") form->ImgPlaySource_Click();
            std::ofstream(done, std::ios::app) << *line << "\n";
            if (command == "exit") form->imgE_MouseUp(1, 1, 1.0f, 1.0f);
            if (command == "press" && argument == "exit") {
                const QWidget* picture = form->imgE.Widget();
                QWindow* window = picture->window()->windowHandle();
                const QPoint at = picture->mapTo(picture->window(), picture->rect().center());
                QTest::mouseMove(window, at);
                QTest::mouseClick(window, Qt::LeftButton, {}, at);
            }
        });
        poll.start(20);
    }
    return program.Run();
}
