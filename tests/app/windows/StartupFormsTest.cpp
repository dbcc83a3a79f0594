// The frames, buttons and separators of the start-up windows, as their forms
// give them.
#include "../AppTestSupport.h"

#include "app/windows/AboutBasicWindow.h"
#include "app/windows/AboutExtendedWindow.h"
#include "app/windows/SubscribeWin.h"
#include "app/windows/WelcomeWindow.h"
#include "app/windows/WhatsNewMajorWindow.h"
#include "app/windows/WhatsNewMinorWindow.h"
#include "platform/forms/DesktopButton.h"
#include "platform/forms/DesktopSeparator.h"

#include <QCoreApplication>
#include <QRect>

#include <functional>
#include <memory>

namespace {

using Platform::DesktopWindow;
using Types = Platform::DesktopWindow::Types;

// A built window, deleted without asking at the end of the test.
struct Built {
    // Takes over the window: whoever builds a Built must not delete the window or let a second
    // Built hold it.
    explicit Built(DesktopWindow* made) : window(made) {}
    ~Built()
    {
        // No event loop runs between the cases, so deleteLater alone would leave the window alive.
        // Sending the deferred deletions at once removes it before the next case builds its own.
        window->deleteLater();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    DesktopWindow* window;
};

using Maker = std::function<DesktopWindow*()>;

// Wraps the creation of one window class in a function, so a table can name the class without
// building anything. A window comes into being when the loop calls make(), which keeps the windows
// of the other rows from existing at the same time.
template <class T>
Maker Make()
{
    return [] { return DesktopWindow::Create<T>(); };
}

TEST(StartupForms, TheFrames)
{
    // One row for each window. The minimum is the smallest size the window allows, the content is
    // the size it has when built, and the window's name serves to tell the rows apart in a
    // failure.
    struct Case {
        const char* window;
        Maker make;
        Types type;
        QString title;
        QSize minimum;
        QSize content;
        bool minimizeButton;
    };
    const Case cases[] = {
        {"Welcome", Make<WelcomeWindow>(), Types::MovableModal, "Welcome to Tessaly", {64, 64}, {800, 600}, false},
        {"What's New major",
         Make<WhatsNewMajorWindow>(),
         Types::Document,
         "What\u2019s New in Tessaly",
         {64, 64},
         {800, 611},
         true},
        {"What's New minor",
         Make<WhatsNewMinorWindow>(),
         Types::Document,
         "What\u2019s New in Tessaly",
         {64, 64},
         {800, 528},
         true},
        {"About, extended", Make<AboutExtendedWindow>(), Types::Document, "", {64, 64}, {580, 320}, false},
        {"About, basic", Make<AboutBasicWindow>(), Types::Document, "", {284, 172}, {284, 172}, false},
    };
    for (const Case& c : cases) {
        // Built goes out of scope at the end of the pass, so the window is deleted even though the
        // checks below may fail.
        const Built built(c.make());
        DesktopWindow* w = built.window;
        EXPECT_EQ(w->Type(), c.type) << c.window;
        EXPECT_EQ(w->Title(), c.title) << c.window;
        // The window's measures are converted to int to fit a QSize, so a fraction of a pixel
        // would be dropped here and not noticed.
        EXPECT_EQ(QSize(int(w->MinimumWidth()), int(w->MinimumHeight())), c.minimum) << c.window;
        // The maximum is the same for each row, so it stands here and not in the table.
        EXPECT_EQ(QSize(int(w->MaximumWidth()), int(w->MaximumHeight())), QSize(32000, 32000)) << c.window;
        EXPECT_EQ(QSize(int(w->Width()), int(w->Height())), c.content) << c.window;
        EXPECT_TRUE(w->HasCloseButton()) << c.window;
        EXPECT_FALSE(w->HasMaximizeButton()) << c.window;
        EXPECT_EQ(w->HasMinimizeButton(), c.minimizeButton) << c.window;
        EXPECT_FALSE(w->Resizeable()) << c.window;
        EXPECT_EQ(w->DefaultLocation(), DesktopWindow::Locations::MainScreen) << c.window;
        // An invalid colour means that the window sets none of its own. A form that gained a
        // background colour would fail here.
        EXPECT_FALSE(w->BackgroundColor().IsValid()) << c.window << ": the desktop's background";
    }
}

TEST(StartupForms, TheButtons)
{
    // One row for each button. A window with several buttons has several rows and is built anew
    // for each. The bounds are left, top, width and height within the window.
    struct Case {
        const char* window;
        Maker make;
        const char* name;
        QString caption;
        QRect bounds;
        // The edges the button keeps its distance to, in the order left, top, right, bottom. The
        // row for Welcome has true, false, false, true: held to the left and bottom edges.
        bool lockLeft, lockTop, lockRight, lockBottom;
        std::int64_t tabIndex;
        bool isDefault;
        bool isCancel;
    };
    // The bounds can be checked against the window's width. Welcome's button is centred in 800:
    // 360 + 80 / 2 = 400, and so are the two of What's New: 300 + 200 / 2 = 400. About's pair
    // stands 10 apart, 251 + 150 = 401 against 411, and ends at 561 of 580.
    const Case cases[] = {
        {"Welcome",
         Make<WelcomeWindow>(),
         "ContinueButton",
         "Continue",
         {360, 560, 80, 20},
         true,
         false,
         false,
         true,
         5,
         true,
         false},
        {"What's New major",
         Make<WhatsNewMajorWindow>(),
         "ContinueButton",
         "Continue",
         {300, 573, 200, 30},
         true,
         true,
         false,
         false,
         20,
         true,
         false},
        {"What's New minor",
         Make<WhatsNewMinorWindow>(),
         "ContinueButton",
         "Continue",
         {300, 490, 200, 30},
         true,
         true,
         false,
         false,
         37,
         true,
         false},
        {"About, extended",
         Make<AboutExtendedWindow>(),
         "AcknowledgmentsButton",
         "Acknowledgments",
         {251, 285, 150, 20},
         false,
         false,
         true,
         true,
         4,
         false,
         false},
        {"About, extended",
         Make<AboutExtendedWindow>(),
         "LicenseAgreementButton",
         "License Agreement",
         {411, 285, 150, 20},
         false,
         false,
         true,
         true,
         5,
         false,
         false},
        {"Subscribe",
         Make<SubscribeWin>(),
         "SubscribeBtn",
         "Subscribe",
         {333, 139, 87, 20},
         true,
         true,
         false,
         false,
         7,
         true,
         false},
        {"Subscribe",
         Make<SubscribeWin>(),
         "CancelBtn",
         "No Thanks",
         {229, 139, 92, 20},
         true,
         true,
         false,
         false,
         6,
         false,
         true},
        {"Subscribe",
         Make<SubscribeWin>(),
         "PrivacyBtn",
         "View Privacy Policy",
         {20, 139, 146, 20},
         true,
         true,
         false,
         false,
         5,
         false,
         false},
    };
    for (const Case& c : cases) {
        const Built built(c.make());
        // Finds the control by the name it has in the form and as a button. The ASSERT below ends
        // the test when there is none, since the later checks read through the pointer.
        const auto* b = built.window->Control<Platform::DesktopButton>(QString::fromLatin1(c.name));
        ASSERT_NE(b, nullptr) << c.window << " " << c.name;
        // Both the window and the button are named, because the window alone does not tell which
        // of its rows failed.
        const std::string where = std::string(c.window) + " " + c.name;
        EXPECT_EQ(b->Caption(), c.caption) << where;
        EXPECT_EQ(QRect(int(b->Left()), int(b->Top()), int(b->Width()), int(b->Height())), c.bounds) << where;
        EXPECT_EQ(b->LockLeft(), c.lockLeft) << where;
        EXPECT_EQ(b->LockTop(), c.lockTop) << where;
        EXPECT_EQ(b->LockRight(), c.lockRight) << where;
        EXPECT_EQ(b->LockBottom(), c.lockBottom) << where;
        EXPECT_EQ(b->TabIndex(), c.tabIndex) << where;
        EXPECT_EQ(b->FontName(), QStringLiteral("System")) << where;
        EXPECT_EQ(b->FontSize(), 0) << where;
        // Default is the button Return presses and Cancel the one Escape presses. In the table
        // Subscribe has one of each, on different buttons, and its privacy button is neither.
        EXPECT_EQ(b->Default(), c.isDefault) << where;
        EXPECT_EQ(b->Cancel(), c.isCancel) << where;
    }
}

TEST(StartupForms, TheSeparatorsSpanTheMiddleAndWidenWithTheWindow)
{
    // Fewer columns than for the buttons: the locks and the tab index are the same for the three
    // windows and are checked in the loop.
    struct Case {
        const char* window;
        Maker make;
        QRect bounds;
    };
    // The three lines are centred in windows 800 wide: 100 to the left, 600 of line, and 100 left
    // over on the right. What's New minor has its line lower, at 232 and not 92.
    const Case cases[] = {
        {"Welcome", Make<WelcomeWindow>(), {100, 92, 600, 20}},
        {"What's New major", Make<WhatsNewMajorWindow>(), {100, 92, 600, 20}},
        {"What's New minor", Make<WhatsNewMinorWindow>(), {100, 232, 600, 20}},
    };
    for (const Case& c : cases) {
        const Built built(c.make());
        // The control has the same name in each of the three forms, so the name needs no column.
        const auto* s = built.window->Control<Platform::DesktopSeparator>(QStringLiteral("Separator1"));
        ASSERT_NE(s, nullptr) << c.window;
        EXPECT_EQ(QRect(int(s->Left()), int(s->Top()), int(s->Width()), int(s->Height())), c.bounds) << c.window;
        // Locked on the left and the right at once, the line keeps both margins and so takes up
        // any change in width. Without the bottom lock its height and its distance from the top
        // stay as they are.
        EXPECT_TRUE(s->LockLeft() && s->LockTop() && s->LockRight()) << c.window;
        EXPECT_FALSE(s->LockBottom()) << c.window;
        EXPECT_EQ(s->TabIndex(), 1) << c.window;
    }
}

} // namespace
