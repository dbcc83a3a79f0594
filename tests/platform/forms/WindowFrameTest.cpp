/*
 * Builds a WindowFrame by chained calls, applies it to a newly created DesktopWindow and reads the
 * outcome back from the window. The chain only gathers settings; ApplyTo is what hands them over,
 * so it stands last and the checks come after it. The tests cover a fixed window, a resizeable
 * one, a frame that names little more than a type, and one that asks for every button.
 */
#include "platform/forms/DesktopWindow.h"
#include "platform/forms/WindowFrame.h"
#include "platform/forms/WindowTestSupport.h"

#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

using namespace Platform;
using Types = DesktopWindow::Types;

TEST(WindowFrame, AFixedSheetHasNoButtonsAndKeepsItsSize)
{
    Closing owned{DesktopWindow::Create<DesktopWindow>()};
    DesktopWindow& window = *owned.window;
    WindowFrame(Types::Sheet, QStringLiteral("Numeric Range")).Fixed(QSize(352, 232)).ApplyTo(window);
    // Shown and exposed first, so the content size read below is the one the window has on the
    // screen. The other tests here read their values without showing the window.
    window.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.Type(), Types::Sheet);
    EXPECT_EQ(window.Title().toStdString(), "Numeric Range");
    EXPECT_FALSE(window.HasCloseButton());
    EXPECT_FALSE(window.HasMinimizeButton());
    EXPECT_FALSE(window.HasMaximizeButton());
    EXPECT_FALSE(window.Resizeable());
    // The flag is what Qt is given, checked apart from the window's own answer above.
    EXPECT_FALSE(window.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(window.ContentArea()->size(), QSize(352, 232));
    EXPECT_EQ(window.ContentArea()->minimumSize(), QSize(352, 232)) << "fixed";
    EXPECT_EQ(window.ContentArea()->maximumSize(), QSize(352, 232)) << "fixed";
}

TEST(WindowFrame, AResizeableWindowTakesItsLimitsAndPlace)
{
    Closing owned{DesktopWindow::Create<DesktopWindow>()};
    DesktopWindow& window = *owned.window;
    WindowFrame(Types::MovableModal, QStringLiteral("Barcode Vantrel"))
        .Resizeable()
        .Limits(QSize(522, 586), kAnyMaximumSize)
        .Content(QSize(600, 700))
        .OnMainScreen()
        .ApplyTo(window);
    EXPECT_TRUE(window.Resizeable());
    EXPECT_EQ(window.DefaultLocation(), DesktopWindow::Locations::MainScreen);
    // The content size lies above the minimum of 522 x 586, so the limits leave 600 x 700 as it
    // is.
    EXPECT_EQ(window.Width(), 600);
    EXPECT_EQ(window.Height(), 700);
    EXPECT_EQ(window.ContentArea()->minimumSize(), QSize(522, 586));
    // No maximum is asked for, and kAnyMaximumSize arrives as 32000 each way.
    EXPECT_EQ(window.ContentArea()->maximumSize(), QSize(32000, 32000));
}

TEST(WindowFrame, WhatItLeavesOutKeepsTheWindowsOwnValue)
{
    Closing owned{DesktopWindow::Create<DesktopWindow>()};
    DesktopWindow& window = *owned.window;
    window.SetTitle(QStringLiteral("Kept"));
    window.SetMinimumSize(100, 50);
    window.SetContentSize(300, 200);
    // Switched on beforehand, so that the false expected below can only come from ApplyTo.
    window.SetHasCloseButton(true);
    WindowFrame(Types::Sheet).ApplyTo(window);
    EXPECT_EQ(window.Title().toStdString(), "Kept");
    EXPECT_EQ(window.MinimumWidth(), 100);
    EXPECT_EQ(window.MinimumHeight(), 50);
    EXPECT_EQ(window.Width(), 300);
    EXPECT_FALSE(window.HasCloseButton()) << "the buttons are off unless the frame says otherwise";
}

TEST(WindowFrame, AResizeableToolDocumentHasEveryButton)
{
    Closing owned{DesktopWindow::Create<DesktopWindow>()};
    DesktopWindow& window = *owned.window;
    WindowFrame(Types::Document, QStringLiteral("EAN Country Prefixes"))
        .ToolWindow({QStringLiteral("FileClose"), QStringLiteral("FileQuit")})
        .Buttons(WindowFrame::Close | WindowFrame::Minimize | WindowFrame::Maximize)
        .Resizeable()
        .ApplyTo(window);
    EXPECT_TRUE(window.IsToolWindow());
    EXPECT_TRUE(window.HasCloseButton());
    EXPECT_TRUE(window.HasMinimizeButton());
    EXPECT_TRUE(window.HasMaximizeButton());
    // The flags are in place as soon as ApplyTo returns, before the window is shown.
    const Qt::WindowFlags flags = window.windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowMaximizeButtonHint);
}
