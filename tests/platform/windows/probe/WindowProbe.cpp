// A second program for the window-registry tests. "WindowProbe <title>" shows a form with that
// title, prints "ready <handle>" and runs until the form is closed (by a message or otherwise).
// "WindowProbe --instance <title>" prints 1 when another instance of <title> runs, else 0.
#include <QApplication>
#include <cstdio>
#include <string>

#include "platform/forms/Form.h"
#include "platform/shell/Shell.h"

namespace {

class ProbeForm : public vb::Form {
public:
    void Form_Unload(int&) override { QCoreApplication::exit(0); }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc == 3 && std::string(argv[1]) == "--instance") {
        vb::App::SetTitle(argv[2]);
        std::printf("%d\n", vb::App::PrevInstance() ? 1 : 0);
        return 0;
    }
    if (argc != 2) return 2;
    ProbeForm form;
    form.SetCaption(argv[1]);
    form.Show();
    std::printf("ready %d\n", form.hWnd());
    std::fflush(stdout);
    return app.exec();
}
