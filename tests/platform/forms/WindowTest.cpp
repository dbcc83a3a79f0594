/*
 * Exercises DesktopWindow together with the controls it holds: the order of opening, lookup, edge
 * locks, modal running, stacking and colours. Most tests create a window, add controls, show or
 * resize it, and compare what the window and its controls then report. Two small forms build their
 * controls in CreateControls, which has run by the time Create returns. The list of windows and
 * the application's palette are shared by the whole process, so a test must delete its windows and
 * put the palette back for the next one.
 */
#include "platform/Timer.h"
#include "platform/forms/DesktopButton.h"
#include "platform/forms/DesktopCheckBox.h"
#include "platform/forms/DesktopContainer.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "platform/forms/DesktopTextField.h"
#include "platform/forms/DesktopWindow.h"

#include "platform/Errors.h"
#include <QApplication>
#include <QPalette>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

using namespace Platform;

namespace {

// Deletes a window at the end of a test unless it is already gone.
template <class T>
struct Owned {
    // Becomes null when the window is deleted elsewhere, for instance with its parent. The
    // destructor then deletes a null pointer, which does nothing, so no window is deleted twice.
    QPointer<T> window;
    explicit Owned(T* w) : window(w) {}
    ~Owned() { delete window.data(); }
    // Null once the window is gone, so a test whose window may have been deleted must ask get()
    // first.
    T* operator->() const { return window.data(); }
    T* get() const { return window.data(); }
};

// A form that logs the Opening events of its controls and of itself.
class LoggingWindow : public DesktopWindow {
public:
    // Filled by the lambdas connected in CreateControls, in the order in which the events arrive;
    // the test adds an entry of its own for a later control.
    QStringList log;

protected:
    void CreateControls() override
    {
        SetContentSize(300, 200);
        auto* field = new DesktopTextField;
        field->SetName(QStringLiteral("Field"));
        auto* container = new DesktopContainer;
        container->SetName(QStringLiteral("Group"));
        container->SetBounds(10, 100, 200, 80);
        auto* inner = new DesktopLabel;
        inner->SetName(QStringLiteral("Inner"));
        // The label goes into the container before the container goes into the window, so it
        // reaches the window as part of its group and not as a control of its own.
        container->AddControl(inner);
        auto* menu = new DesktopPopupMenu;
        menu->SetName(QStringLiteral("Menu"));
        // The element type is spelled out because the three pointers differ in type, and a plain
        // braced list could not deduce one.
        for (DesktopControl* control : std::initializer_list<DesktopControl*>{field, container, menu}) {
            AddControl(control);
        }
        // Connected while the window is still closed, so no Opening event is missed.
        connect(field, &DesktopTextField::Opening, this, [this] { log << "Field"; });
        connect(container, &DesktopContainer::Opening, this, [this] { log << "Group"; });
        connect(inner, &DesktopLabel::Opening, this, [this] { log << "Inner"; });
        connect(menu, &DesktopPopupMenu::Opening, this, [this] { log << "Menu"; });
        connect(this, &DesktopWindow::Opening, this, [this] { log << "Window"; });
    }
};

TEST(DesktopWindow, ControlsOpenInCreationOrderBeforeTheWindow)
{
    Owned window(DesktopWindow::Create<LoggingWindow>());
    EXPECT_TRUE(window->log.isEmpty()) << "building opens nothing";
    window->Show();
    // Controls were added as Field, Group, Menu. Group holds Inner, and what a container holds
    // opens before the container, which gives Field, Inner, Group, Menu; the window comes last,
    // when all its controls are open.
    EXPECT_EQ(window->log, (QStringList{"Field", "Inner", "Group", "Menu", "Window"}));

    auto* late = new DesktopLabel;
    // Connected before AddControl, because the event is sent during that call; a later connection
    // would miss it.
    QObject::connect(late, &DesktopLabel::Opening, window.get(), [&] { window->log << "Late"; });
    window->AddControl(late);
    EXPECT_EQ(window->log.last(), "Late") << "a control added to an open window opens at once";
    window->Show();
    EXPECT_EQ(window->log.count("Window"), 1) << "a window opens once";
}

TEST(DesktopWindow, ControlsAreFoundByNameAndIndexInCreationOrder)
{
    Owned window(DesktopWindow::Create<DesktopWindow>());
    // Three labels share one name and differ by index. Index 2 is left out, so that a lookup can
    // miss within the set.
    for (std::int64_t index : {0, 1, 3}) {
        auto* label = new DesktopLabel;
        label->SetName(QStringLiteral("LabelTxt"));
        label->SetIndex(index);
        label->SetText(QString::number(index));
        window->AddControl(label);
    }
    auto* timer = new Timer;
    timer->SetName(QStringLiteral("ValueUpdateTimer"));
    window->AddControl(timer);

    EXPECT_EQ(window->Control<DesktopLabel>("LabelTxt", 3)->Text(), "3");
    EXPECT_EQ(window->Control<DesktopLabel>("labeltxt", 0)->Text(), "0") << "names ignore case";
    EXPECT_EQ(window->Control<DesktopLabel>("LabelTxt", 2), nullptr);
    // Without an index the name alone does not pick one of the three labels, so the answer is null
    // and not the first match.
    EXPECT_EQ(window->Control<DesktopLabel>("LabelTxt"), nullptr) << "no single control of that name";
    EXPECT_EQ(window->Control<Timer>("ValueUpdateTimer"), timer);
    // ControlAt counts positions in the order of adding, whatever the kind or index of the
    // control: the labels take 0, 1 and 2, the timer 3. Position 4 is past the end and throws,
    // where a lookup by name would return null.
    EXPECT_EQ(window->ControlAt(3), timer);
    EXPECT_THROW(window->ControlAt(4), OutOfBoundsException);

    ManualTimerClock clock;
    int fired = 0;
    QObject::connect(timer, &Timer::Action, [&] { ++fired; });
    timer->SetRunMode(Timer::RunModes::Multiple);
    window->Close();
    // Time is advanced by hand, after Close, so nothing here waits for real time to pass.
    clock.Advance(5000);
    EXPECT_EQ(fired, 0) << "a closed window's timers fire no more";
}

// One combination of locked edges and the bounds expected after the window has grown by 100 across
// and 50 down.
struct LockCase {
    const char* name;
    bool left, top, right, bottom;
    QRect afterResize; // the control starts at (20, 30) 100 x 40 in 400 x 300
};

// Each axis follows the same rule by itself. Both edges locked stretches the control: the width
// goes from 100 to 200, the height from 40 to 90. Only the far edge locked moves it: x goes from
// 20 to 120, y from 30 to 80. With the far edge free it stays where it was, whether or not the
// near one is locked.
const LockCase kLockCases[] = {
    {"left top", true, true, false, false, {20, 30, 100, 40}},
    {"none", false, false, false, false, {20, 30, 100, 40}},
    {"right", false, true, true, false, {120, 30, 100, 40}},
    {"left right", true, true, true, false, {20, 30, 200, 40}},
    {"bottom", true, false, false, true, {20, 80, 100, 40}},
    {"all four", true, true, true, true, {20, 30, 200, 90}},
    {"right bottom", false, false, true, true, {120, 80, 100, 40}},
};

TEST(DesktopWindow, EdgeLocksMoveAndStretchControls)
{
    // Every case runs twice, on a shown window resized from outside and on a hidden one resized by
    // code; both must end in the same bounds.
    for (const bool shown : {false, true}) {
        for (const LockCase& c : kLockCases) {
            Owned window(DesktopWindow::Create<DesktopWindow>());
            window->SetContentSize(400, 300);
            auto* label = new DesktopLabel;
            window->AddControl(label);
            // The bounds are set while the content is 400 x 300, the size from which the growth is
            // reckoned.
            label->SetBounds(20, 30, 100, 40);
            label->SetLocks(c.left, c.top, c.right, c.bottom);
            if (shown) {
                window->Show();
                ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
                // Created after the window is exposed, so that a Resized event from showing it is
                // not taken for the one awaited.
                QSignalSpy resized(window.get(), &DesktopWindow::Resized);
                window->resize(window->size() + QSize(100, 50)); // as the user drags
                // The event may arrive during resize() or later from the event loop. Waiting alone
                // would run into the time limit in the first case, so what the spy already holds
                // is looked at first.
                ASSERT_TRUE(!resized.isEmpty() || resized.wait(5000)) << c.name;
            } else {
                // The same growth of 100 by 50, with no event awaited: the controls must have
                // moved when the call returns.
                window->SetContentSize(500, 350);
            }
            EXPECT_EQ(window->Width(), 500) << c.name;
            EXPECT_EQ(label->geometry(), c.afterResize) << c.name << (shown ? " shown" : " hidden");
        }
    }
}

TEST(DesktopWindow, ContainerControlsKeepTheirLocksInside)
{
    Owned window(DesktopWindow::Create<DesktopWindow>());
    window->SetContentSize(400, 300);
    auto* group = new DesktopContainer;
    group->SetBounds(0, 0, 400, 300);
    group->SetLocks(true, true, true, true);
    window->AddControl(group);
    auto* inner = new DesktopLabel;
    inner->SetBounds(300, 10, 90, 20);
    inner->SetLocks(false, true, true, false);
    group->AddControl(inner);
    window->SetContentSize(440, 300);
    // The group is locked on all sides and widens from 400 to 440. The label is locked to the
    // right but not to the left, so it moves from 300 to 340, keeping its width of 90 and its gap
    // of 10 to the group's edge.
    EXPECT_EQ(inner->geometry(), QRect(340, 10, 90, 20));
}

TEST(DesktopWindow, SizeIsTheContentSizeEvenWithAToolbar)
{
    Owned window(DesktopWindow::Create<DesktopWindow>());
    auto* toolbar = window->addToolBar(QStringLiteral("Tools"));
    toolbar->addAction(QStringLiteral("Preview"));
    window->SetContentSize(360, 386);
    window->SetMinimumSize(360, 386);
    window->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    EXPECT_EQ(window->Width(), 360);
    EXPECT_EQ(window->Height(), 386);
    EXPECT_EQ(window->ContentArea()->size(), QSize(360, 386));
    // Width() and Height() give the content, while Qt's own height() takes in the toolbar as well.
    // The minimum size is reckoned by the content too.
    EXPECT_GT(window->height(), 386) << "the toolbar is outside the content";
    EXPECT_EQ(window->MinimumHeight(), 386);
}

// A dialog with a text field, OK (default) and Cancel (cancel) buttons.
class ChoiceDialog : public DesktopWindow {
public:
    // The pointers are null until CreateControls has run; the modal test uses them right after
    // Create.
    DesktopButton* ok = nullptr;
    DesktopButton* cancel = nullptr;
    DesktopTextField* field = nullptr;
    // The captions of the buttons in the order they were pressed.
    QStringList pressed;

protected:
    void CreateControls() override
    {
        SetType(Types::MovableModal);
        SetContentSize(200, 100);
        field = new DesktopTextField;
        field->SetBounds(10, 10, 180, 22);
        ok = new DesktopButton;
        ok->SetCaption(QStringLiteral("OK"));
        ok->SetBounds(120, 70, 70, 20);
        ok->SetDefault(true);
        cancel = new DesktopButton;
        cancel->SetCaption(QStringLiteral("Cancel"));
        cancel->SetBounds(40, 70, 70, 20);
        cancel->SetCancel(true);
        AddControl(field);
        AddControl(ok);
        AddControl(cancel);
        connect(ok, &DesktopButton::Pressed, this, [this] {
            // Noted before closing. Close() is what lets ShowModal return, after which the test
            // compares the list.
            pressed << "OK";
            Close();
        });
        connect(cancel, &DesktopButton::Pressed, this, [this] {
            pressed << "Cancel";
            Close();
        });
    }
};

struct ModalCase {
    const char* name;
    bool okEnabled;
    // Keys sent one after the other: to the field, then to the focused Cancel button.
    std::vector<std::pair<char, int>> keys; // 'f' field, 'c' cancel button
    QStringList pressed;
};

// In the last case Return must press nothing, which leaves the dialog open; the Escape after it
// closes the dialog, so the list holds Cancel alone.
const ModalCase kModalCases[] = {
    {"Return presses the default button", true, {{'f', Qt::Key_Return}}, {"OK"}},
    {"Enter presses the default button", true, {{'f', Qt::Key_Enter}}, {"OK"}},
    {"Escape presses the cancel button", true, {{'f', Qt::Key_Escape}}, {"Cancel"}},
    {"Return on a focused other button presses the default", true, {{'c', Qt::Key_Return}}, {"OK"}},
    {"Return does nothing while the default is disabled",
     false,
     {{'f', Qt::Key_Return}, {'f', Qt::Key_Escape}},
     {"Cancel"}},
};

TEST(DesktopWindow, ShowModalReturnsWhenClosedAndKeysPressTheButtons)
{
    for (const ModalCase& c : kModalCases) {
        Owned parent(DesktopWindow::Create<DesktopWindow>());
        parent->Show();
        Owned dialog(DesktopWindow::Create<ChoiceDialog>());
        dialog->ok->SetEnabled(c.okEnabled);
        bool returned = false;
        // Queued before ShowModal, which does not return until the dialog is closed; the lambda
        // runs from the event loop inside that call. With the dialog as its context it is dropped
        // if the dialog is deleted first.
        QTimer::singleShot(0, dialog.get(), [&] {
            EXPECT_TRUE(dialog->isVisible()) << c.name;
            EXPECT_EQ(dialog->windowModality(), Qt::WindowModal) << c.name;
            for (const auto& [target, key] : c.keys) {
                // Still false here, which shows that the keys arrive while ShowModal is running.
                EXPECT_FALSE(returned);
                // The cast gives both branches one type; a text field and a button pointer have
                // none in common that the compiler would choose.
                QWidget* to = target == 'f' ? static_cast<QWidget*>(dialog->field) : dialog->cancel;
                to->setFocus();
                QTest::keyClick(to, static_cast<Qt::Key>(key));
            }
            if (dialog.get() && !dialog->IsClosed()) {
                dialog->Close(); // the test must not hang
            }
        });
        dialog->ShowModal(parent.get());
        returned = true;
        // The dialog must outlive its modal run, since the checks below still read from it.
        ASSERT_TRUE(dialog.get() != nullptr);
        EXPECT_TRUE(dialog->IsClosed()) << c.name;
        EXPECT_EQ(dialog->parentWidget(), parent.get()) << c.name;
        EXPECT_EQ(dialog->pressed, c.pressed) << c.name;
    }
}

TEST(DesktopWindow, WindowsAreListedFrontToBack)
{
    Owned first(DesktopWindow::Create<DesktopWindow>());
    Owned second(DesktopWindow::Create<DesktopWindow>());
    Owned palette(DesktopWindow::Create<DesktopWindow>());
    palette->SetType(DesktopWindow::Types::Floating);
    first->Show();
    second->Show();
    palette->Show();
    auto order = DesktopWindow::Windows();
    ASSERT_GE(order.size(), 3u);
    // The windows were shown as first, second, palette, and the one shown last is listed first.
    EXPECT_EQ(std::vector<DesktopWindow*>(order.begin(), order.begin() + 3),
              (std::vector<DesktopWindow*>{palette.get(), second.get(), first.get()}));
    EXPECT_EQ(DesktopWindow::FrontmostWindow(), second.get()) << "floating windows are skipped";
    // Showing a window that is already visible brings it to the front.
    first->Show();
    EXPECT_EQ(DesktopWindow::FrontmostWindow(), first.get());
    first->Close();
    second->hide();
    // The palette is still shown, but being a floating window it does not count, so no window is
    // left to return.
    EXPECT_EQ(DesktopWindow::FrontmostWindow(), nullptr) << "closed and hidden windows are skipped";
    // Closing takes a window off the list, hiding does not: the hidden second window and the
    // palette remain. The count covers the whole process, so a window left over from another test
    // would upset it.
    EXPECT_EQ(DesktopWindow::Windows().size(), 2u);
}

TEST(DesktopWindow, ColoursFollowTheAppearance)
{
    // The palette belongs to the application and is put back at the end. The checks are EXPECTs,
    // which carry on after a failure; an ASSERT would return early and leave the changed palette
    // to later tests.
    const QPalette original = QApplication::palette();
    Owned window(DesktopWindow::Create<DesktopWindow>());
    auto* both = new DesktopLabel;
    both->SetTextColor(ColorGroup(QColor(10, 10, 10), QColor(240, 240, 240)));
    auto* fixed = new DesktopTextField;
    // A group made from one colour keeps it in both modes, unlike the pair given to the label
    // above.
    fixed->SetTextColor(ColorGroup(Qt::black));
    fixed->SetBackgroundColor(ColorGroup(Qt::white));
    auto* box = new DesktopCheckBox;
    box->SetCaption(QStringLiteral("Caption"));
    box->SetTextColor(ColorGroup(Qt::black));
    auto* plain = new DesktopCheckBox;
    window->AddControl(both);
    window->AddControl(fixed);
    window->AddControl(box);
    window->AddControl(plain);
    int changes = 0;
    QObject::connect(window.get(), &DesktopWindow::AppearanceChanged, [&] { ++changes; });

    QPalette light = original;
    light.setColor(QPalette::Window, QColor(236, 236, 236));
    QApplication::setPalette(light);
    EXPECT_FALSE(Appearance::IsDarkMode());
    EXPECT_EQ(both->palette().color(QPalette::WindowText), QColor(10, 10, 10));

    QPalette dark = original;
    // Only the Window colour differs between the two palettes, so that alone switches IsDarkMode,
    // from 236 as light to 30 as dark.
    dark.setColor(QPalette::Window, QColor(30, 30, 30));
    QApplication::setPalette(dark);
    EXPECT_TRUE(Appearance::IsDarkMode());
    EXPECT_GE(changes, 1);
    EXPECT_EQ(both->palette().color(QPalette::WindowText), QColor(240, 240, 240));
    EXPECT_EQ(fixed->palette().color(QPalette::Text), QColor(Qt::black));
    EXPECT_EQ(fixed->palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_EQ(box->palette().color(QPalette::WindowText), QColor(Qt::black)) << "a check box's caption colour";
    EXPECT_EQ(box->TextColor(), ColorGroup(Qt::black));
    // With no colour of its own, a control takes the application's, and its TextColor() stays
    // invalid.
    EXPECT_EQ(plain->palette().color(QPalette::WindowText), dark.color(QPalette::WindowText));
    EXPECT_FALSE(plain->TextColor().IsValid());
    QApplication::setPalette(original);
}

TEST(DesktopWindow, ADisabledControlWithDesignColoursLooksDisabled)
{
    Owned window(DesktopWindow::Create<DesktopWindow>());
    window->SetContentSize(200, 60);
    auto* label = new DesktopLabel;
    label->SetBounds(0, 0, 200, 30);
    label->SetText(QStringLiteral("MMMMMMMM"));
    label->SetTextColor(ColorGroup(Qt::black));
    auto* field = new DesktopTextField;
    field->SetBounds(0, 30, 200, 30);
    field->SetText(QStringLiteral("MMMMMMMM"));
    field->SetTextColor(ColorGroup(Qt::black));
    field->SetBackgroundColor(ColorGroup(Qt::white));
    window->AddControl(label);
    window->AddControl(field);
    window->Show();
    // The darkest text pixel of each control's picture.
    auto darkest = [](QWidget* widget) {
        // Draws the widget into a picture, so that the test judges the pixels painted and not the
        // palette's entries.
        const QImage image = widget->grab().toImage();
        int least = 255;
        for (int y = 0; y < image.height(); ++y) {
            // Four columns at either side are left out, so that a dark edge there is not taken for
            // text.
            for (int x = 4; x < image.width() - 4; ++x) {
                least = std::min(least, qGray(image.pixel(x, y)));
            }
        }
        return least;
    };
    // Black text gives a grey value near 0, greyed text a higher one; the gap between 40 and 60
    // keeps the two apart. Enabling the control again must bring the design's colour back.
    for (QWidget* widget : {static_cast<QWidget*>(label), static_cast<QWidget*>(field)}) {
        EXPECT_LT(darkest(widget), 40) << "enabled: the design's black";
        widget->setEnabled(false);
        EXPECT_GT(darkest(widget), 60) << "disabled: the style's greyed text";
        widget->setEnabled(true);
        EXPECT_LT(darkest(widget), 40);
    }
}

} // namespace
