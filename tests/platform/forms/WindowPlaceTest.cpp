// A window is placed by the frame it will have on the screen, the window
// manager's decoration included: until it is shown, a shown window's
// decoration stands in for its own.
#include "platform/forms/DesktopWindow.h"
#include "platform/forms/WindowFrame.h"
#include "platform/forms/WindowTestSupport.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include <cstdlib>

#include <gtest/gtest.h>

using namespace Platform;
using Types = DesktopWindow::Types;

namespace {

std::string Text(const QRect& r)
{
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height());
}

// A shown window of that content, its frame at topLeft.
DesktopWindow* ShownWindow(QSize content, QPoint topLeft)
{
    auto* window = DesktopWindow::Create<DesktopWindow>();
    window->SetContentSize(content.width(), content.height());
    window->Show();
    window->move(topLeft);
    return window;
}

// The frame of a sheet of that content while it is shown over parent.
QRect SheetFrameOver(DesktopWindow* parent, QSize content)
{
    QPointer<DesktopWindow> sheet = DesktopWindow::Create<DesktopWindow>();
    WindowFrame(Types::Sheet).Fixed(content).ApplyTo(*sheet);
    QRect frame;
    QTimer::singleShot(0, sheet, [&frame, sheet] {
        frame = sheet->frameGeometry();
        sheet->Close();
    });
    sheet->ShowModal(parent);
    return frame;
}

TEST(WindowPlace, BeforeItIsShownAWindowKnowsTheFrameItWillHave)
{
    Closing shown{ShownWindow(QSize(300, 200), QPoint(10, 10))};
    ASSERT_NE(shown.window->frameGeometry(), shown.window->geometry()) << "the platform frames its windows";
    struct Case {
        const char* name;
        Types type;
        QSize content;
    };
    for (const Case& c : {Case{"document", Types::Document, {420, 260}}, Case{"sheet", Types::Sheet, {360, 240}},
                          Case{"modal dialog", Types::ModalDialog, {200, 120}}}) {
        Closing owned{DesktopWindow::Create<DesktopWindow>()};
        DesktopWindow& window = *owned.window;
        WindowFrame(c.type).Fixed(c.content).ApplyTo(window);
        const QRect before = window.FrameOnScreen();
        EXPECT_GT(before.width(), c.content.width()) << c.name;
        EXPECT_GT(before.height(), c.content.height()) << c.name;
        window.Show();
        EXPECT_EQ(window.FrameOnScreen().size(), before.size()) << c.name;
        EXPECT_EQ(window.frameGeometry().size(), before.size()) << c.name;
    }
}

// A sheet stands over the middle of its window, pulled within the screen's
// available area where its window stands near an edge; one larger than the
// area keeps its title bar on it.
TEST(WindowPlace, ASheetStaysOnTheScreenWithItsFrame)
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        const char* name;
        QSize parent;
        // Where the parent's frame stands: its corner at the screen's top left, or at the bottom right.
        bool atBottomRight;
        QSize sheet;
        bool centredAcross;
        bool centredDown;
    };
    const Case cases[] = {
        {"below, over a window at the bottom", {600, 200}, true, {400, 300}, true, false},
        {"left of, over a small window at the top left", {200, 300}, false, {400, 200}, false, true},
        {"over the middle of a window with room", {600, 400}, false, {300, 200}, true, true},
        {"larger than the screen", {300, 200}, false, available.size() + QSize(100, 100), false, false},
    };
    for (const Case& c : cases) {
        Closing parent{ShownWindow(c.parent, available.topLeft())};
        if (c.atBottomRight) {
            const QSize frame = parent.window->frameGeometry().size();
            parent.window->move(available.bottomRight() + QPoint(1, 1) - QPoint(frame.width(), frame.height()));
        }
        const QRect parentFrame = parent.window->frameGeometry();
        ASSERT_TRUE(available.contains(parentFrame))
            << c.name << ": " << Text(parentFrame) << " on " << Text(available);
        const QRect sheet = SheetFrameOver(parent.window, c.sheet);
        const QSize decoration = sheet.size() - c.sheet;
        EXPECT_GT(decoration.height(), 0) << c.name;
        if (c.sheet.width() + decoration.width() > available.width()) {
            EXPECT_EQ(sheet.topLeft(), available.topLeft()) << c.name << ": " << Text(sheet);
            continue;
        }
        EXPECT_TRUE(available.contains(sheet)) << c.name << ": " << Text(sheet);
        // Centred by its size without the decoration, as it always was.
        if (c.centredAcross) {
            EXPECT_LE(std::abs(sheet.center().x() - parentFrame.center().x()), decoration.width() / 2 + 1)
                << c.name << ": " << Text(sheet);
        }
        if (c.centredDown) {
            EXPECT_LE(std::abs(sheet.center().y() - parentFrame.center().y()), decoration.height() / 2 + 1)
                << c.name << ": " << Text(sheet);
        }
    }
}

} // namespace
