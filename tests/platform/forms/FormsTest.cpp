// The forms runtime: twips, labels sizing themselves by AutoSize and WordWrap, key codes, mouse
// event order and suppression, control arrays, timers, the runtime's DoEvents, check/list/scroll
// events, the picture box surface, the form's life cycle with its registry entry, key preview, file
// drop, modal display with the test hook, popup menus, window regions, caption drag, the screen
// pointer and user-control property bags.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <string>
#include <vector>

#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/Keys.h"
#include "platform/forms/Timer.h"
#include "platform/forms/UserControl.h"
#include "platform/runtime/DoEvents.h"
#include "tests/support/EventWaits.h"
#include "tests/support/QtTestApp.h"
#include "tests/support/UserInput.h"

using namespace vb;

namespace {

class Forms : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        TestFolder();
        TestApp();
        InstallQtDoEvents();
    }
};

// A form that records its events.
class RecordingForm : public Form {
public:
    using Form::Form;
    std::vector<std::string> log;
    HWND handleInLoad = 0;
    int cancelQueryUnload = 0;
    void Form_Load() override {
        handleInLoad = hWnd();
        log.push_back("load");
    }
    void Form_QueryUnload(int& Cancel, int UnloadMode) override {
        log.push_back("queryunload " + std::to_string(UnloadMode));
        Cancel = cancelQueryUnload;
    }
    void Form_Unload(int&) override { log.push_back("unload"); }
    void Form_KeyUp(int& KeyCode, int Shift) override {
        log.push_back("form keyup " + std::to_string(KeyCode) + " " + std::to_string(Shift));
    }
    void Form_MouseDown(int Button, int, float, float) override { log.push_back("form down " + std::to_string(Button)); }
    void Form_OLEDragDrop(const std::vector<std::string>& files) override {
        log.push_back("form drop " + std::to_string(files.size()));
    }
};

TEST(Twips, FifteenToAPixel) {
    const std::pair<double, int> cases[] = {{0, 0}, {15, 1}, {300, 20}, {920, 61}, {1095, 73}, {5445, 363}, {22.5, 2}};
    for (const auto& [twips, pixels] : cases) EXPECT_EQ(TwipsToPixels(twips), pixels) << twips;
    EXPECT_EQ(PixelsToTwips(363), 5445);
}

TEST(Keys, VirtualKeyCodesAndShiftMask) {
    struct Case {
        int qt;
        bool keypad;
        int vk;
    };
    const Case cases[] = {
        {Qt::Key_F1, false, 112},       {Qt::Key_F10, false, 121},     {Qt::Key_F12, false, 123},
        {Qt::Key_0, true, 96},          {Qt::Key_9, true, 105},        {Qt::Key_Asterisk, true, 106},
        {Qt::Key_Plus, true, 107},      {Qt::Key_Minus, true, 109},    {Qt::Key_Period, true, 110},
        {Qt::Key_Slash, true, 111},     {Qt::Key_Enter, true, 13},     {Qt::Key_Return, false, 13},
        {Qt::Key_0, false, 48},         {Qt::Key_5, false, 53},        {Qt::Key_A, false, 65},
        {Qt::Key_Z, false, 90},         {Qt::Key_Left, false, 37},     {Qt::Key_Escape, false, 27},
        {Qt::Key_Space, false, 32},     {Qt::Key_Delete, false, 46},   {Qt::Key_Minus, false, 189},
        {Qt::Key_Plus, false, 187},     {Qt::Key_Home, true, 36},      {Qt::Key_VolumeUp, false, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(VirtualKeyCode(c.qt, c.keypad), c.vk) << c.qt;
    EXPECT_EQ(ShiftMask(Qt::ShiftModifier), 1);
    EXPECT_EQ(ShiftMask(Qt::ControlModifier), 2);
    EXPECT_EQ(ShiftMask(Qt::AltModifier), 4);
    EXPECT_EQ(ShiftMask(Qt::ShiftModifier | Qt::ControlModifier), 3);
    EXPECT_EQ(ShiftMask(Qt::KeypadModifier), 0);
}

TEST_F(Forms, ControlsArePlacedInTheFormScale) {
    Form twipsForm(vbTwips);
    Label a(twipsForm);
    a.Move(300, 920, 1095, 330);
    EXPECT_EQ(a.Widget()->geometry(), QRect(20, 61, 73, 22));
    EXPECT_EQ(a.Left(), 300);
    EXPECT_EQ(a.Top(), 920);
    Form pixelForm(vbPixels);
    Label b(pixelForm);
    b.Move(10, 20, 30, 40);
    EXPECT_EQ(b.Widget()->geometry(), QRect(10, 20, 30, 40));
    EXPECT_EQ(b.Left(), 10);
    Frame frame(pixelForm);
    frame.Move(178, 0, 100, 100);
    Label inFrame(frame);  // children of a frame stay in twips
    inFrame.Move(150, 300, 1500, 150);
    EXPECT_EQ(inFrame.Widget()->geometry(), QRect(10, 20, 100, 10));
}

// A label that sizes itself keeps its caption on one line and grows sideways, or with WordWrap
// grows downwards at its width; one that does not keeps its size and wraps its text inside it.
TEST_F(Forms, ALabelSizesItselfByAutoSizeAndWordWrap) {
    const std::string words = "Beta job with a rather long name";
    struct Case {
        const char* what;
        bool autoSize, wordWrap;
        std::string caption;
        int lines;       // the lines it shows; 0: the words wrap onto several
        bool ownWidth;   // its width follows the caption (else it stays 60 pixels)
        bool ownHeight;  // its height follows the caption (else it stays 60 pixels)
    };
    const Case cases[] = {
        {"sizing itself on one line", true, false, words, 1, true, true},
        {"sizing itself, a line break", true, false, "Beta job\nwith a name", 2, true, true},
        {"sizing itself with word wrap", true, true, words, 0, false, true},
        {"of fixed size", false, false, words, 0, false, false},
        {"of fixed size with word wrap", false, true, words, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Form form(vbPixels);
        form.SetClientSize(400, 200);
        form.Show();
        ControlArray<Label> labels(form);
        Label& label = labels.Add(0);
        EXPECT_FALSE(label.WordWrap());  // the runtime's default
        label.Move(10, 10, 60, 60);
        label.SetFont("DejaVu Sans", 10);
        label.SetBackColor(vbWhite);
        label.SetWordWrap(c.wordWrap);
        label.SetAutoSize(c.autoSize);
        label.SetCaption(c.caption);
        QWidget* w = label.Widget();
        const QFontMetrics fm(w->font());
        int widest = 0;
        for (const QString& line : QString::fromStdString(c.caption).split('\n')) {
            widest = std::max(widest, fm.horizontalAdvance(line));
        }
        // The lines that show ink, a band of the line spacing each from the top.
        const QImage shot = w->grab().toImage();
        int inked = 0;
        for (int top = 0; top < shot.height(); top += fm.lineSpacing()) {
            bool ink = false;
            for (int y = top; y < std::min(top + fm.lineSpacing(), shot.height()) && !ink; ++y) {
                for (int x = 0; x < shot.width() && !ink; ++x) ink = shot.pixelColor(x, y) != Qt::white;
            }
            inked += ink;
        }
        if (c.lines > 0) {
            EXPECT_EQ(inked, c.lines);
            EXPECT_GE(w->height(), c.lines * fm.height());
            EXPECT_LT(w->height(), (c.lines + 1) * fm.height());
        } else {
            EXPECT_GE(inked, 2);
        }
        if (c.ownWidth) {
            EXPECT_GE(w->width(), widest);
        } else {
            EXPECT_EQ(w->width(), 60);
        }
        if (!c.ownHeight) {
            EXPECT_EQ(w->height(), 60);
        } else if (c.lines == 0) {
            EXPECT_GE(w->height(), 2 * fm.height());  // every wrapped line in view
        }
        // A loaded element takes both settings and sizes itself by them.
        Label& second = labels.Load(1);
        EXPECT_EQ(second.WordWrap(), c.wordWrap);
        EXPECT_EQ(second.AutoSize(), c.autoSize);
        EXPECT_EQ(second.Widget()->size(), w->size());
        form.Unload();
    }
}

TEST_F(Forms, MouseEventsComeDownUpClickAndNotToDisabledOrHidden) {
    RecordingForm form;
    form.SetClientSize(3000, 3000);
    form.Show();
    Image img(form);
    img.Move(150, 150, 600, 600);
    std::vector<std::string> log;
    img.MouseDown = [&](int b, int s, float x, float y) {
        log.push_back("down " + std::to_string(b) + " " + std::to_string(s) + " " + std::to_string(int(x)) + " " +
                      std::to_string(int(y)));
    };
    img.MouseUp = [&](int, int, float, float) { log.push_back("up"); };
    img.Click = [&] { log.push_back("click"); };
    QTest::mouseClick(img.Widget(), Qt::LeftButton, Qt::ShiftModifier, QPoint(2, 3));
    EXPECT_EQ(log, (std::vector<std::string>{"down 1 1 30 45", "up", "click"}));
    EXPECT_TRUE(form.log.size() == 1);  // only "load": the form saw no mouse press
    log.clear();
    QTest::mouseClick(img.Widget(), Qt::RightButton, {}, QPoint(2, 3));
    EXPECT_EQ(log, (std::vector<std::string>{"down 2 0 30 45", "up"}));  // Click is for the left button
    log.clear();
    img.SetEnabled(false);
    QTest::mouseClick(img.Widget(), Qt::LeftButton, {}, QPoint(2, 3));
    img.SetEnabled(true);
    img.SetVisible(false);
    QTest::mouseClick(img.Widget(), Qt::LeftButton, {}, QPoint(2, 3));
    EXPECT_TRUE(log.empty());
    form.Unload();
}

// Two quick clicks through the window: the second press comes as a double click and is a press
// all the same (a menu picture clicked again at once opens its menu).
TEST_F(Forms, AQuickSecondClickIsAPressToo) {
    RecordingForm form;
    form.SetClientSize(3000, 3000);
    form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.Window()));
    Image img(form);
    img.Move(150, 150, 600, 600);
    std::vector<std::string> log;
    img.MouseDown = [&](int, int, float, float) { log.push_back("down"); };
    img.MouseUp = [&](int, int, float, float) { log.push_back("up"); };
    img.Click = [&] { log.push_back("click"); };
    img.DblClick = [&] { log.push_back("dblclick"); };
    const QPoint at = img.Widget()->mapTo(form.Window(), QPoint(5, 5));
    QTest::mouseDClick(form.Window()->windowHandle(), Qt::LeftButton, {}, at);
    EXPECT_EQ(log, (std::vector<std::string>{"down", "up", "click", "down", "dblclick", "up", "click"}));
    form.Unload();
}

TEST_F(Forms, ControlArraysLoadCopiesAndUnload) {
    Form form;
    ControlArray<Label> lbl(form);
    std::vector<int> clicked;
    lbl.Click = [&](int index) { clicked.push_back(index); };
    lbl.Add(0).Move(100, 200, 300, 400);
    lbl(0).SetCaption("first");
    lbl(0).SetForeColor(RGB(255, 0, 0));
    Label& second = lbl.Load(1);
    EXPECT_FALSE(second.Visible());
    EXPECT_EQ(second.Left(), 100);
    EXPECT_EQ(second.Width(), 300);
    EXPECT_EQ(second.Caption(), "first");
    EXPECT_EQ(second.ForeColor(), RGB(255, 0, 0));
    EXPECT_EQ(second.Index(), 1);
    EXPECT_EQ(lbl.LBound(), 0);
    EXPECT_EQ(lbl.UBound(), 1);
    second.SetVisible(true);
    form.Show();
    QTest::mouseClick(second.Widget(), Qt::LeftButton);
    QTest::mouseClick(lbl(0).Widget(), Qt::LeftButton);
    EXPECT_EQ(clicked, (std::vector<int>{1, 0}));
    struct Bad {
        std::function<void()> call;
        int number;
    };
    const Bad bad[] = {{[&] { lbl.Unload(0); }, 362}, {[&] { lbl(5); }, 340}, {[&] { lbl.Load(1); }, 360}};
    for (const Bad& b : bad) {
        try {
            b.call();
            ADD_FAILURE() << b.number;
        } catch (const VbError& e) {
            EXPECT_EQ(e.Number, b.number);
        }
    }
    lbl.Unload(1);
    EXPECT_EQ(lbl.UBound(), 0);
    EXPECT_FALSE(lbl.Exists(1));
    form.Unload();
}

TEST_F(Forms, TimersTickWhileEnabledAndDoEventsRunsPendingWork) {
    Timer timer(1, false);
    int ticks = 0;
    timer.OnTimer = [&] {
        if (++ticks == 2) timer.SetEnabled(false);
    };
    timer.SetEnabled(true);
    ASSERT_TRUE(eventwait::WaitFor([&] { return ticks >= 2; }));
    EXPECT_EQ(ticks, 2);
    EXPECT_FALSE(timer.Enabled());
    // A timer of the same interval ticks five times meanwhile; the disabled one does not.
    Timer probe(1, true);
    int probeTicks = 0;
    probe.OnTimer = [&] { ++probeTicks; };
    ASSERT_TRUE(eventwait::WaitFor([&] { return probeTicks >= 5; }));
    probe.SetEnabled(false);
    EXPECT_EQ(ticks, 2);

    bool ran = false;
    QTimer::singleShot(0, [&] { ran = true; });
    DoEvents();
    EXPECT_TRUE(ran);
}

TEST_F(Forms, ValueChangesRunTheirEvents) {
    Form form;
    CheckBox check(form);
    int checkClicks = 0;
    check.Click = [&] { ++checkClicks; };
    check.SetValue(1);
    check.SetValue(1);
    check.SetValue(0);
    EXPECT_EQ(checkClicks, 2);

    ListBox list(form);
    int listClicks = 0;
    list.Click = [&] { ++listClicks; };
    list.AddItem("a");
    list.AddItem("b");
    list.SetListIndex(1);
    EXPECT_EQ(listClicks, 1);
    EXPECT_EQ(list.List(1), "b");
    list.Clear();
    EXPECT_EQ(list.ListCount(), 0);
    EXPECT_EQ(listClicks, 1);

    VScrollBar scroll(form);
    int changes = 0;
    scroll.Change = [&] { ++changes; };
    scroll.SetMin(0);
    scroll.SetMax(10);
    scroll.SetValue(10);
    EXPECT_EQ(changes, 1);
    EXPECT_THROW(scroll.SetValue(11), VbError);

    TextBox text(form);
    std::vector<int> keys;
    text.KeyUp = [&](int& code, int shift) { keys.push_back(code * 10 + shift); };
    form.Show();
    QTest::keyClick(text.Widget(), Qt::Key_F10, Qt::ControlModifier);
    EXPECT_EQ(keys, (std::vector<int>{1212, 170}));  // F10 with Ctrl, then Ctrl itself
    form.Unload();
}

// A scroll bar's Max may lie below its Min: Min stays where it was set and at the left end, Max at
// the right end, and the value runs between them. The right arrow moves the value towards Max.
TEST_F(Forms, AScrollBarWhoseMaxLiesBelowItsMinRunsFromMinToMax) {
    Form form(vbPixels);
    form.SetClientSize(3000, 1500);
    HScrollBar scroll(form);
    scroll.Move(10, 10, 150, 20);
    std::vector<int> changes;
    scroll.Change = [&] { changes.push_back(scroll.Value()); };
    scroll.SetMin(0);
    scroll.SetMax(-300);
    EXPECT_EQ(scroll.Min(), 0);
    EXPECT_EQ(scroll.Max(), -300);
    EXPECT_EQ(scroll.Value(), 0);
    EXPECT_TRUE(changes.empty());
    scroll.SetValue(-100);
    EXPECT_EQ(scroll.Value(), -100);
    EXPECT_THROW(scroll.SetValue(1), VbError);
    EXPECT_THROW(scroll.SetValue(-301), VbError);
    scroll.SetValue(0);
    scroll.SetSmallChange(45);
    form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.Window()));
    const QWidget* bar = scroll.Widget();
    ASSERT_TRUE(userinput::Click(scroll, {bar->width() - 3, bar->height() / 2}));  // its right arrow
    EXPECT_EQ(scroll.Value(), -45);
    // Back to an ordinary range: Max equal to Min leaves nothing to scroll.
    scroll.SetMax(scroll.Min());
    EXPECT_EQ(scroll.Min(), 0);
    EXPECT_EQ(scroll.Max(), 0);
    EXPECT_EQ(scroll.Value(), 0);
    EXPECT_EQ(changes, (std::vector<int>{-100, 0, -45, 0}));
    form.Unload();
}

TEST_F(Forms, PictureBoxKeepsWhatIsDrawnAndErasesExactly) {
    Form form;
    PictureBox pic(form);
    pic.SetScaleMode(vbPixels);
    pic.Move(0, 0, 4500, 1500);  // twips in the form: 300 x 100 pixels
    EXPECT_EQ(pic.ScaleWidth(), 300);
    EXPECT_EQ(pic.ScaleHeight(), 100);
    pic.SetBackColor(RGB(0, 0, 64));
    const QImage cleared = pic.Surface().copy();
    EXPECT_EQ(cleared.pixelColor(150, 50), QColor(0, 0, 64));
    pic.SetForeColor(RGB(0, 255, 0));
    const POINTAPI pts[] = {{0, 50}, {100, 10}, {200, 90}, {299, 50}};
    pic.Polyline(pts, 4);
    EXPECT_EQ(pic.Surface().pixelColor(100, 10), QColor(0, 255, 0));
    EXPECT_NE(pic.Surface(), cleared);
    pic.SetForeColor(RGB(0, 0, 64));
    pic.Polyline(pts, 4);
    EXPECT_EQ(pic.Surface(), cleared);
    pic.DrawLine(0, 0, 299, 0, RGB(255, 255, 255));
    EXPECT_EQ(pic.Surface().pixelColor(10, 0), QColor(255, 255, 255));
    pic.SetBackColor(RGB(0, 0, 64));
    EXPECT_EQ(pic.Surface(), cleared);
}

TEST_F(Forms, LifeCycleAndRegistryEntry) {
    RecordingForm form;
    form.SetCaption("Life Cycle Form");
    form.Load();
    EXPECT_NE(form.handleInLoad, 0);
    EXPECT_EQ(form.handleInLoad, form.hWnd());
    EXPECT_EQ(FindWindowA(nullptr, "life cycle form"), form.hWnd());
    EXPECT_FALSE(IsWindowVisible(form.hWnd()));
    form.Show();
    EXPECT_TRUE(IsWindowVisible(form.hWnd()));
    form.Move(1500, 3000, 6000, 4500);
    EXPECT_EQ(form.Left(), 1500);
    EXPECT_EQ(form.Top(), 3000);

    const HWND h = form.hWnd();
    form.cancelQueryUnload = 1;
    SendMessageA(h, WM_CLOSE, 0, 0);
    EXPECT_TRUE(form.IsLoaded());
    form.cancelQueryUnload = 0;
    SendMessageA(h, WM_SHOWWINDOW, 0, 0);
    EXPECT_FALSE(form.Visible());
    SetWindowPos(h, HWND_TOPMOST, 0, 0, 0, 0, 0x43);
    EXPECT_TRUE(form.Visible());
    EXPECT_TRUE(form.Window()->windowFlags() & Qt::WindowStaysOnTopHint);
    SetWindowPos(h, HWND_NOTOPMOST, 0, 0, 0, 0, 0x43);
    EXPECT_FALSE(form.Window()->windowFlags() & Qt::WindowStaysOnTopHint);
    SendMessageA(h, WM_CLOSE, 0, 0);
    EXPECT_FALSE(form.IsLoaded());
    EXPECT_EQ(FindWindowA(nullptr, "Life Cycle Form"), 0);
    EXPECT_EQ(form.log, (std::vector<std::string>{"load", "queryunload 0", "queryunload 0", "unload"}));
    form.Load();  // loads again with a new handle
    EXPECT_NE(form.hWnd(), h);
    form.Unload();
    EXPECT_EQ(form.log.back(), "unload");
    EXPECT_EQ(form.log[form.log.size() - 2], "queryunload 1");
}

// Brought to the front while hidden (top-most, then not, as the manager raises a job's editor): the
// window is shown again as the same native window, not made anew. (On X, Qt's own top-most flag
// would make it anew: run with QT_QPA_PLATFORM=xcb under a virtual display to see that case.)
TEST_F(Forms, BroughtToTheFrontAHiddenWindowKeepsItsNativeWindow) {
    RecordingForm form;
    form.SetBorderStyle(0);
    form.SetCaption("Raised Form");
    form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.Window()));
    const WId native = form.Window()->windowHandle()->winId();
    for (int i = 0; i < 2; ++i) {
        SendMessageA(form.hWnd(), WM_SHOWWINDOW, 0, 0);
        ASSERT_FALSE(form.Visible());
        SetWindowPos(form.hWnd(), HWND_TOPMOST, 0, 0, 0, 0, 0x43);
        SetWindowPos(form.hWnd(), HWND_NOTOPMOST, 0, 0, 0, 0, 0x43);
        EXPECT_TRUE(form.Visible());
        EXPECT_FALSE(form.Window()->windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_EQ(form.Window()->windowHandle()->winId(), native) << i;
    }
    form.Unload();
}

TEST_F(Forms, KeyPreviewSeesKeysBeforeTheControl) {
    RecordingForm form;
    TextBox text(form);
    text.KeyUp = [&](int& code, int) { form.log.push_back("text keyup " + std::to_string(code)); };
    form.Show();
    text.SetFocus();
    form.KeyPreview = true;
    QTest::keyClick(text.Widget(), Qt::Key_5, Qt::KeypadModifier);
    form.KeyPreview = false;
    QTest::keyClick(text.Widget(), Qt::Key_A);
    EXPECT_EQ(form.log, (std::vector<std::string>{"load", "form keyup 101 0", "text keyup 101", "text keyup 65"}));
    form.Unload();
}

TEST_F(Forms, FileDropsCarryLocalFilesOnly) {
    RecordingForm form;
    form.SetOLEDropMode(1);
    Label label(form);
    label.SetOLEDropMode(1);
    std::vector<std::string> dropped;
    label.OLEDragDrop = [&](const std::vector<std::string>& files) { dropped = files; };
    form.Show();
    auto drop = [](QWidget* w, QMimeData& data) {
        QDragEnterEvent enter(QPoint(1, 1), Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(w, &enter);
        QDropEvent e(QPointF(1, 1), Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(w, &e);
    };
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile("/music/a.wav"), QUrl("https://example.org/b.wav")});
    drop(label.Widget(), files);
    EXPECT_EQ(dropped, std::vector<std::string>{"/music/a.wav"});
    dropped.clear();
    QMimeData text;
    text.setText("no files");
    drop(label.Widget(), text);
    drop(form.Window(), text);
    EXPECT_TRUE(dropped.empty());
    drop(form.Window(), files);
    EXPECT_EQ(form.log.back(), "form drop 1");
    form.Unload();
}

TEST_F(Forms, ModalShowReturnsWhenTheHookClosesTheForm) {
    RecordingForm form;
    int hookRuns = 0;
    const auto previous = SetModalFormHook([&](Form& shown) {
        ++hookRuns;
        EXPECT_EQ(&shown, &form);
        EXPECT_TRUE(shown.IsModal());
        EXPECT_TRUE(shown.Visible());
        shown.Unload();
    });
    form.Show(vbModal);
    EXPECT_EQ(hookRuns, 1);
    EXPECT_FALSE(form.IsLoaded());
    SetModalFormHook([](Form&) {});  // leaves the form open: it is closed for the test
    form.Show(vbModal);
    EXPECT_FALSE(form.IsLoaded());
    SetModalFormHook(previous);
}

// A modal form that its program did not place opens centred over the program's window: the active
// one, or, while none is active (a dialog has just closed), the one shown; else over the screen.
// One placed by its program opens where it was put.
TEST_F(Forms, AModalFormOpensCentredUnlessPlaced) {
    const auto centreOf = [](Form& f) {
        f.SetClientSize(3000, 1500);  // 200 x 100 pixels
        QPoint centre;
        const auto previous = SetModalFormHook([&](Form& shown) {
            centre = shown.Window()->frameGeometry().center();
            shown.Unload();
        });
        f.Show(vbModal);
        SetModalFormHook(previous);
        return centre;
    };
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    RecordingForm unplaced;
    EXPECT_LE((centreOf(unplaced) - screen.center()).manhattanLength(), 8);  // give or take the frame

    Form owner(vbPixels);
    owner.Move(10, 20, 300, 200);
    owner.Show();
    owner.Window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(owner.Window()));
    RecordingForm overOwner;
    EXPECT_LE((centreOf(overOwner) - owner.Window()->frameGeometry().center()).manhattanLength(), 8);  // give or take the frame
    {
        QWidget dialog;  // takes the activation and leaves none behind when it closes
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        dialog.hide();
    }
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    RecordingForm afterADialog;
    EXPECT_LE((centreOf(afterADialog) - owner.Window()->frameGeometry().center()).manhattanLength(), 8);

    RecordingForm placed;
    placed.Move(300, 450);
    EXPECT_LE((centreOf(placed) - QPoint(20 + 100, 30 + 50)).manhattanLength(), 8);  // give or take the frame
    owner.Unload();
}

TEST_F(Forms, PopupMenuRunsTheChosenItem) {
    Form form;
    std::string ran;
    Menu menu{"MnuEdit", true, true, {}, {Menu{"About", true, true, [&] { ran = "About"; }, {}}}};
    const auto previous = SetPopupMenuHook([](const Menu& m) { return m.Items.size() == 1 ? 0 : -1; });
    form.PopupMenu(menu);
    EXPECT_EQ(ran, "About");
    SetPopupMenuHook(previous);
}

// A press that asks for a caption drag moves the window only once the pointer moves with the
// button still held: a plain click must not leave the window following the pointer.
TEST_F(Forms, ACaptionDragStartsWhenThePointerMovesWithTheButtonHeld) {
    RecordingForm form;
    form.SetBorderStyle(0);
    form.SetClientSize(3000, 3000);
    Image grip{form};
    grip.Move(300, 300, 1500, 1500);
    grip.MouseDown = [&](int button, int, float, float) {
        if (button == vbLeftButton) SendMessageA(form.hWnd(), WM_NCLBUTTONDOWN, HTCAPTION, 0);
    };
    form.Show();
    QWindow* window = form.Window()->windowHandle();
    const QPoint at = grip.Widget()->mapTo(form.Window(), grip.Widget()->rect().center());

    QTest::mouseClick(window, Qt::LeftButton, {}, at);
    EXPECT_TRUE(form.MoveRequested());
    QTest::mouseMove(window, at + QPoint(6, 6));
    EXPECT_EQ(form.SystemMoves(), 0);

    QTest::mousePress(window, Qt::LeftButton, {}, at);
    EXPECT_EQ(form.SystemMoves(), 0);
    QTest::mouseMove(window, at + QPoint(12, 12));
    EXPECT_EQ(form.SystemMoves(), 1);
    QTest::mouseMove(window, at + QPoint(18, 18));
    EXPECT_EQ(form.SystemMoves(), 1);  // one move per press
    QTest::mouseRelease(window, Qt::LeftButton, {}, at + QPoint(18, 18));
    form.Unload();
}

TEST_F(Forms, RegionsDragAndPointers) {
    RecordingForm form;
    form.SetBorderStyle(0);
    form.SetClientSize(3000, 8000);
    form.Show();
    const POINTAPI outline[] = {{1, 0}, {176, 0}, {176, 513}, {1, 513}};
    const Region region = CreatePolygonRgn(outline, 4, ALTERNATE);
    EXPECT_TRUE(SetWindowRgn(form.hWnd(), &region, true));
    EXPECT_EQ(form.Window()->mask().boundingRect(), QRect(1, 0, 175, 513));
    SetWindowRgn(form.hWnd(), nullptr, true);
    EXPECT_TRUE(form.Window()->mask().isEmpty());

    ReleaseCapture();
    SendMessageA(form.hWnd(), WM_NCLBUTTONDOWN, HTCAPTION, 0);
    EXPECT_TRUE(form.MoveRequested());

    SetScreenMousePointer(vbHourglass);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    EXPECT_EQ(ScreenMousePointer(), vbHourglass);
    SetScreenMousePointer(vbDefault);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    form.Unload();
}

class Bar : public UserControl {
public:
    using UserControl::UserControl;
    std::string how;
    std::int64_t max = 0;
    Picture picture;
    int resizes = 0;

protected:
    void UserControl_InitProperties() override {
        how = "init";
        max = 100;
    }
    void UserControl_ReadProperties(const PropertyBag& bag) override {
        how = "read";
        max = bag.Read<std::int64_t>("Max", 100);
        picture = bag.Read<Picture>("Picture", {});
    }
    void UserControl_WriteProperties(PropertyBag& bag) override {
        bag.WriteProperty("Max", max, std::int64_t{100});
        bag.WriteProperty("Picture", picture, Picture{});
    }
    void UserControl_Resize() override { ++resizes; }
};

TEST_F(Forms, UserControlsKeepTheirDesignValues) {
    Form form(vbTwips);
    form.SetBackColor(RGB(128, 128, 128));
    Bar fresh(form);
    fresh.InitDesign(nullptr);
    EXPECT_EQ(fresh.how, "init");
    EXPECT_EQ(fresh.SaveDesign().Count(), 0u);  // defaults are not stored
    EXPECT_EQ(fresh.AmbientBackColor(), RGB(128, 128, 128));

    fresh.max = 116;
    PropertyBag saved = fresh.SaveDesign();
    EXPECT_EQ(saved.Count(), 1u);
    EXPECT_TRUE(saved.Contains("max"));
    EXPECT_EQ(saved.Read<int>("MAX", 0), 116);
    EXPECT_EQ(saved.Read<double>("Missing", 2.5), 2.5);

    Bar copy(form);
    copy.InitDesign(&saved);
    EXPECT_EQ(copy.how, "read");
    EXPECT_EQ(copy.max, 116);

    std::vector<std::string> changed;
    copy.OnPropertyChanged = [&](const std::string& n) { changed.push_back(n); };
    copy.PropertyChanged("Value");
    EXPECT_EQ(changed, std::vector<std::string>{"Value"});
    const int before = copy.resizes;
    copy.Move(0, 0, 3585, 315);
    EXPECT_EQ(copy.resizes, before + 1);
}

}  // namespace
