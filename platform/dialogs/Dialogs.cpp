// The dialogs over QMessageBox, QInputDialog, QFileDialog and QPrintDialog.
#include "Dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLayout>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStringList>
#include <vector>

#include "platform/forms/Form.h"
#include "platform/runtime/MsgBox.h"
#include "platform/runtime/ShownPath.h"
#include "platform/shell/Shell.h"
#include "platform/runtime/VbError.h"

namespace vb {

namespace {

// The one handler slot, made on first use and empty until SetDialogHandler fills it; while it is
// empty, Ask shows the real dialogs.
DialogHandler& Hook() {
    static DialogHandler handler;
    return handler;
}

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The icon is a code held in bits 4 to 6, not a set of flags, so the whole masked field is
// compared: vbExclamation (48) contains the bits of both vbCritical (16) and vbQuestion (32).
QMessageBox::Icon IconOf(int buttons) {
    switch (buttons & 0x70) {
        case vbCritical: return QMessageBox::Critical;
        case vbQuestion: return QMessageBox::Question;
        case vbExclamation: return QMessageBox::Warning;
        case vbInformation: return QMessageBox::Information;
        default: return QMessageBox::NoIcon;
    }
}

MsgBoxResult QtMsgBox(const MsgBoxRequest& request) {
    // Indexed by result minus one, so the order must follow the result values: vbOK is 1 and takes
    // "OK", vbNo is 7 and takes "No".
    static constexpr const char* kCaptions[] = {"OK", "Cancel", "Abort", "Retry", "Ignore", "Yes", "No"};
    // The row number is the button code in the low three bits of Buttons, so the rows must keep
    // this order.
    static const std::vector<std::vector<MsgBoxResult>> sets = {
        {vbOK}, {vbOK, vbCancel}, {vbAbort, vbRetry, vbIgnore}, {vbYes, vbNo, vbCancel}, {vbYes, vbNo}, {vbRetry, vbCancel},
    };
    // For Buttons = 36 the low bits give 4, the Yes and No row, and the icon field gives 32, the
    // question mark. Codes 6 and 7 have no row and fall back to a single OK.
    const int set = request.Buttons & 7;
    const auto& results = sets[set < 6 ? set : 0];
    // Over the program's window, as every box of the program opens.
    QMessageBox box(IconOf(request.Buttons),
                    request.Title.empty() ? QApplication::applicationName() : Q(request.Title), Q(request.Prompt),
                    QMessageBox::NoButton, ProgramWindow());
    // Runs parallel to `results`: buttons[i] stands for results[i], which the loops for the
    // default button and for the answer rely on.
    std::vector<QPushButton*> buttons;
    for (MsgBoxResult r : results) {
        buttons.push_back(box.addButton(kCaptions[r - 1], r == vbCancel || r == vbNo ? QMessageBox::RejectRole
                                                                                       : QMessageBox::AcceptRole));
    }
    const MsgBoxResult defaultResult = DefaultButton(request.Buttons);
    for (size_t i = 0; i < results.size(); ++i) {
        if (results[i] == defaultResult) box.setDefaultButton(buttons[i]);
    }
    // With custom buttons the value exec() returns does not identify the choice, so the clicked
    // button is looked up by pointer afterwards.
    box.exec();
    for (size_t i = 0; i < results.size(); ++i) {
        if (box.clickedButton() == buttons[i]) return results[i];
    }
    // Closed by the window's close button: Cancel where the set has one, else the default.
    for (MsgBoxResult r : results) {
        if (r == vbCancel) return vbCancel;
    }
    return defaultResult;
}

// Asks the hook or the real dialog; no value when cancelled.
template <class Real>
std::optional<std::string> Ask(const DialogRequest& request, Real real) {
    // Real is called only when no handler is set, so a handler keeps every dialog that goes
    // through here off the screen.
    if (Hook()) {
        DialogAnswer answer = Hook()(request);
        if (answer.Cancelled) return std::nullopt;
        // An empty text that was not cancelled is still a value, distinct from the empty optional
        // of a cancel.
        return answer.Text;
    }
    return real();
}

// The folder and name a file dialog starts with, as the user reads them.
DialogRequest FileRequest(DialogKind kind, const CommonDialog& d) {
    return DialogRequest{kind, d.DialogTitle, d.Filter, ShownPaths(d.InitDir), ShownPaths(d.FileName), {}};
}

// Where the real file dialog opens. InitDir "/home/a" with FileName "b.wav" gives "/home/a/b.wav";
// an absolute FileName wins over InitDir, and without a FileName the dialog gets the folder alone.
std::string StartPath(const DialogRequest& r) {
    if (r.FileName.empty()) return r.InitDir;
    if (r.InitDir.empty() || QFileInfo(Q(r.FileName)).isAbsolute()) return r.FileName;
    return r.InitDir + "/" + r.FileName;
}

// Stores the outcome of a file dialog. After a cancel FileName and FileTitle keep their former
// values, so without CancelError the caller gets no sign that nothing was chosen.
void Chosen(CommonDialog& d, const std::optional<std::string>& path) {
    if (!path) {
        if (d.CancelError) Raise(CancelError);
        return;
    }
    d.FileName = *path;
    d.FileTitle = QFileInfo(Q(*path)).fileName().toStdString();
}

}  // namespace

void InstallQtMsgBox() { SetMsgBoxHandler(QtMsgBox); }


// Qt reads the patterns from the parentheses, separated by spaces, so "Sound|*.wav;*.mp3" becomes
// "Sound (*.wav *.mp3)".
std::string QtFilter(const std::string& filter) {
    const QStringList parts = Q(filter).split('|');
    QStringList out;
    // Steps over whole pairs: a last part without a partner is dropped, and an empty filter, which
    // splits into one empty part, gives "".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i].trimmed();
        const QString patterns = parts[i + 1].trimmed().replace(';', ' ');
        // A description that already has a "(" goes through as it is and its pattern part is not
        // used, so its own parentheses must hold the patterns.
        if (!description.contains('(')) description += " (" + patterns + ")";
        out << description;
    }
    return out.join(";;").toStdString();
}

// The default text travels in the request's FileName field. A cancel and an empty entry both come
// back as "", so callers cannot tell them apart.
std::string InputBox(const std::string& prompt, const std::string& title, const std::string& defaultText) {
    const DialogRequest request{DialogKind::Input, title, {}, {}, defaultText, prompt};
    return Ask(request, [&]() -> std::optional<std::string> {
               QInputDialog box(ProgramWindow());
               box.setWindowTitle(Q(title));
               box.setLabelText(Q(prompt));
               box.setTextValue(Q(defaultText));
               // A box of the size its contents need, which the user cannot resize: a window
               // manager then draws no resize handle across its foot.
               box.sizeHint();  // lays the box out
               // The sizeHint() call has to come first: Qt's input dialog creates its layout only
               // when needed, and layout() is null before that.
               box.layout()->setSizeConstraint(QLayout::SetFixedSize);
               if (box.exec() != QDialog::Accepted) return std::nullopt;
               return box.textValue().toStdString();
           })
        .value_or(std::string());
}

std::optional<std::string> BrowseForFolder(const std::string& title) {
    const DialogRequest request{DialogKind::Folder, title, {}, {}, {}, {}};
    return Ask(request, [&]() -> std::optional<std::string> {
        const QString dir = QFileDialog::getExistingDirectory(ProgramWindow(), Q(title));
        // Qt reports a cancelled folder choice as an empty string; it becomes "no value" here, as
        // in the file dialogs below.
        if (dir.isEmpty()) return std::nullopt;
        return dir.toStdString();
    });
}

// The request is built once and serves both ways: a handler sees the filter in its
// "description|pattern" form, while the real dialog gets the Qt form and the joined start path.
void CommonDialog::ShowOpen() {
    const DialogRequest request = FileRequest(DialogKind::Open, *this);
    Chosen(*this, Ask(request, [&]() -> std::optional<std::string> {
               const QString file = QFileDialog::getOpenFileName(ProgramWindow(), Q(DialogTitle),
                                                                 Q(StartPath(request)), Q(QtFilter(Filter)));
               if (file.isEmpty()) return std::nullopt;
               return file.toStdString();
           }));
}

// Only picks a name; no file is created or opened here. With Flags at 0 the user is not asked
// about an existing file, so a caller who wants that question must set cdlOFNOverwritePrompt.
void CommonDialog::ShowSave() {
    const DialogRequest request = FileRequest(DialogKind::Save, *this);
    Chosen(*this, Ask(request, [&]() -> std::optional<std::string> {
               // As with the common dialog, an existing file is confirmed only when the caller asks.
               const QFileDialog::Options options =
                   (Flags & cdlOFNOverwritePrompt) ? QFileDialog::Options() : QFileDialog::DontConfirmOverwrite;
               const QString file = QFileDialog::getSaveFileName(ProgramWindow(), Q(DialogTitle),
                                                                 Q(StartPath(request)), Q(QtFilter(Filter)),
                                                                 nullptr, options);
               if (file.isEmpty()) return std::nullopt;
               return file.toStdString();
           }));
}

void CommonDialog::ShowPrinter() {
    const DialogRequest request{DialogKind::Printer, DialogTitle, {}, {}, {}, {}};
    const auto answer = Ask(request, [&]() -> std::optional<std::string> {
        // Declared before the dialog, which keeps a pointer to it, so that it is destroyed after
        // the dialog.
        QPrinter printer;
        QPrintDialog dialog(&printer, ProgramWindow());
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        return printer.printerName().toStdString();
    });
    if (!answer && CancelError) Raise(CancelError);
}

// The old handler is moved out before the slot is overwritten, so a test can pass the returned one
// back in to restore the former state.
DialogHandler SetDialogHandler(DialogHandler handler) {
    DialogHandler previous = std::move(Hook());
    Hook() = std::move(handler);
    return previous;
}

}  // namespace vb
