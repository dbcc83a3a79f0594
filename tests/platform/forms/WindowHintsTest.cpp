// What a window asks of the window manager: its buttons, in the flags it
// hands Qt and, on an X server, in the Motif hints, the size hints and the
// window type Qt writes from them; and a modal window that is minimised all
// the same comes back.

#include "platform/forms/DesktopWindow.h"
#include "platform/forms/WindowFrame.h"
#include "platform/forms/WindowTestSupport.h"

#include <QGuiApplication>
#include <QPointer>
#include <QTest>
#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace Platform;
using Types = DesktopWindow::Types;

namespace {

// The Motif window manager hints: which fields are given, then the functions
// and the decorations offered.
constexpr std::uint32_t kMwmHintsFunctions = 1U << 0;
constexpr std::uint32_t kMwmHintsDecorations = 1U << 1;
constexpr std::uint32_t kMwmFuncAll = 1U << 0;
constexpr std::uint32_t kMwmFuncMinimize = 1U << 3;
constexpr std::uint32_t kMwmFuncMaximize = 1U << 4;
constexpr std::uint32_t kMwmFuncClose = 1U << 5;
constexpr std::uint32_t kMwmDecorAll = 1U << 0;
constexpr std::uint32_t kMwmDecorTitle = 1U << 3;
constexpr std::uint32_t kMwmDecorMinimize = 1U << 5;
constexpr std::uint32_t kMwmDecorMaximize = 1U << 6;
// The ICCCM size hints: the flags of a minimum and a maximum size given, and
// where the two sizes stand among the 32-bit fields.
constexpr std::uint32_t kSizeHintsMin = 1U << 4;
constexpr std::uint32_t kSizeHintsMax = 1U << 5;
constexpr std::size_t kSizeHintsMinWidth = 5;
constexpr std::size_t kSizeHintsMaxWidth = 7;

// One property of an X window, as 32-bit values; empty when it is not set.
class XProperties {
public:
    XProperties()
    {
        if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
            mConnection = x11->connection();
        }
    }
    bool Available() const { return mConnection != nullptr; }
    xcb_atom_t Atom(const char* name) const
    {
        const xcb_intern_atom_cookie_t cookie =
            xcb_intern_atom(mConnection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(mConnection, cookie, nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(reply);
        return atom;
    }
    std::vector<std::uint32_t> Values(xcb_window_t window, xcb_atom_t property) const
    {
        const xcb_get_property_cookie_t cookie =
            xcb_get_property(mConnection, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 64);
        xcb_get_property_reply_t* reply = xcb_get_property_reply(mConnection, cookie, nullptr);
        std::vector<std::uint32_t> values;
        if (reply && reply->format == 32) {
            const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
            values.assign(data, data + xcb_get_property_value_length(reply) / 4);
        }
        free(reply);
        return values;
    }

private:
    xcb_connection_t* mConnection = nullptr;
};

} // namespace

TEST(WindowHints, AModalWindowOffersNoMinimisingOrMaximisingAndAFixedOneNoResizing)
{
    struct Case {
        const char* name;
        Types type;
        bool resizeable;
        int buttons;
        bool minimise;
        bool maximise;
        bool close;
    };
    const int all = WindowFrame::Close | WindowFrame::Minimize | WindowFrame::Maximize;
    const Case cases[] = {
        {"fixed sheet", Types::Sheet, false, 0, false, false, false},
        {"fixed sheet with close", Types::Sheet, false, WindowFrame::Close, false, false, true},
        // The buttons a modal window is given are not drawn: it is not minimised or maximised.
        {"resizeable sheet asking for all", Types::Sheet, true, all, false, false, true},
        {"fixed modal dialog", Types::ModalDialog, false, WindowFrame::Close, false, false, true},
        {"fixed movable modal", Types::MovableModal, false, 0, false, false, false},
        {"resizeable document", Types::Document, true, all, true, true, true},
        {"fixed document", Types::Document, false, all, true, false, true},
    };
    const XProperties x;
    for (const Case& c : cases) {
        Closing owned{DesktopWindow::Create<DesktopWindow>()};
        DesktopWindow& window = *owned.window;
        WindowFrame frame(c.type, QString::fromLatin1(c.name));
        frame.Buttons(c.buttons);
        if (c.resizeable) {
            frame.Resizeable().Limits(QSize(200, 100), kAnyMaximumSize).Content(QSize(300, 200));
        } else {
            frame.Fixed(QSize(300, 200));
        }
        frame.ApplyTo(window);
        window.Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window)) << c.name;

        const Qt::WindowFlags flags = window.windowFlags();
        EXPECT_EQ(bool(flags & Qt::WindowMinimizeButtonHint), c.minimise) << c.name;
        EXPECT_EQ(bool(flags & Qt::WindowMaximizeButtonHint), c.maximise) << c.name;
        EXPECT_EQ(bool(flags & Qt::WindowCloseButtonHint), c.close) << c.name;
        // A fixed window is fixed as a whole, its frame with its content.
        EXPECT_EQ(window.minimumSize() == window.maximumSize(), !c.resizeable) << c.name;
        EXPECT_EQ(window.ContentArea()->size(), QSize(300, 200)) << c.name;
        if (!x.Available()) {
            continue;
        }

        const auto id = static_cast<xcb_window_t>(window.winId());
        const std::vector<std::uint32_t> mwm = x.Values(id, x.Atom("_MOTIF_WM_HINTS"));
        ASSERT_GE(mwm.size(), 3U) << c.name;
        const std::uint32_t given = mwm[0];
        const std::uint32_t functions = mwm[1];
        const std::uint32_t decorations = mwm[2];
        // Decorations left out are the window manager's own, which the
        // functions then restrict; functions left out are all of them.
        if (given & kMwmHintsDecorations) {
            EXPECT_FALSE(decorations & kMwmDecorAll) << c.name;
            EXPECT_TRUE(decorations & kMwmDecorTitle) << c.name;
            EXPECT_EQ(bool(decorations & kMwmDecorMinimize), c.minimise) << c.name;
            EXPECT_EQ(bool(decorations & kMwmDecorMaximize), c.maximise) << c.name;
        }
        if (given & kMwmHintsFunctions) {
            EXPECT_FALSE(functions & kMwmFuncAll) << c.name;
            EXPECT_EQ(bool(functions & kMwmFuncMinimize), c.minimise) << c.name;
            EXPECT_EQ(bool(functions & kMwmFuncMaximize), c.maximise) << c.name;
            EXPECT_EQ(bool(functions & kMwmFuncClose), c.close) << c.name;
        } else {
            EXPECT_TRUE(c.minimise && c.maximise && c.close) << c.name << ": every function offered";
        }

        // A minimum and a maximum size alike: nothing to resize or maximise.
        const std::vector<std::uint32_t> size = x.Values(id, XCB_ATOM_WM_NORMAL_HINTS);
        ASSERT_GE(size.size(), kSizeHintsMaxWidth + 2) << c.name;
        const bool fixed = (size[0] & kSizeHintsMin) && (size[0] & kSizeHintsMax) &&
                           size[kSizeHintsMinWidth] == size[kSizeHintsMaxWidth] &&
                           size[kSizeHintsMinWidth + 1] == size[kSizeHintsMaxWidth + 1];
        EXPECT_EQ(fixed, !c.resizeable) << c.name;

        // A modal window is a dialog to the window manager, first of its types.
        const std::vector<std::uint32_t> type = x.Values(id, x.Atom("_NET_WM_WINDOW_TYPE"));
        ASSERT_FALSE(type.empty()) << c.name;
        EXPECT_EQ(type[0] == x.Atom("_NET_WM_WINDOW_TYPE_DIALOG"), c.type != Types::Document) << c.name;
    }
}

TEST(WindowHints, AMinimisedModalWindowComesBackAndADocumentStaysDown)
{
    for (const Types type : {Types::Sheet, Types::ModalDialog, Types::MovableModal, Types::Document}) {
        Closing owned{DesktopWindow::Create<DesktopWindow>()};
        DesktopWindow& window = *owned.window;
        WindowFrame(type, QStringLiteral("Window")).Fixed(QSize(300, 200)).ApplyTo(window);
        window.Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.setWindowState(Qt::WindowMinimized);
        QCoreApplication::processEvents();
        EXPECT_EQ(window.isMinimized(), type == Types::Document) << int(type);
        EXPECT_TRUE(window.isVisible()) << int(type);
    }
}
