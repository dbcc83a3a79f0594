/*
 * Opens real windows and checks icon labels, a colour button, a back/forward button, a progress
 * window and the moving of controls within a window. Controls are normally configured, added to a
 * window and then shown, because layout, segments and the active look are settled only once they
 * are open. Results come from geometry, signals, and pixels grabbed from the widgets. Application
 * palette and symbol switch are process-wide, so a test that changes one sets it back at its end.
 */
#include "controls/DesktopBackForwardButton.h"
#include "controls/DesktopColorButton.h"
#include "controls/DesktopIconLabel.h"
#include "controls/MBSExtensions.h"
#include "controls/ProgressWindow.h"
#include "controls/WindowExtensions.h"
#include "platform/Errors.h"
#include "platform/forms/DesktopContainer.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/DesktopWindow.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QTest>
#include <gtest/gtest.h>

using namespace Controls;
using namespace Platform;

namespace {

// Positions are relative to the control's parent, so a child's rectangle does not include the
// offset of the control that holds it.
QRect Geometry(const DesktopControl& c)
{
    return {int(c.Left()), int(c.Top()), int(c.Width()), int(c.Height())};
}

// The icon is a square as high as the header, and the title starts 4 further right and takes the
// rest: at 200 x 28 that is 28 + 4 = 32, leaving 168. At height 0 the icon keeps a side of 1, so
// the title starts at 5 and is 195 wide.
TEST(DesktopIconLabel, LayoutFollowsTheHeight)
{
    struct Case {
        QSize size;
        QRect icon;
        QRect title;
    };
    const Case cases[] = {
        {{200, 28}, {0, 0, 28, 28}, {32, 0, 168, 28}},
        {{300, 40}, {0, 0, 40, 40}, {44, 0, 256, 40}},
        {{200, 0}, {0, 0, 1, 1}, {5, 0, 195, 0}},
    };
    for (const Case& c : cases) {
        auto* window = DesktopWindow::Create<DesktopWindow>();
        auto* header = new DesktopIconLabel::DesktopIconLabel;
        header->SetBounds(10, 10, c.size.width(), c.size.height());
        header->SetText(QStringLiteral("Light Margins"));
        window->AddControl(header);
        window->Show();
        EXPECT_EQ(Geometry(*header->IconCanvas()), c.icon);
        EXPECT_EQ(Geometry(*header->SectionLabel()), c.title);
        // Label and checkbox have the same place because only one of them is visible at a time.
        EXPECT_EQ(Geometry(*header->SectionCheckbox()), c.title);
        window->Close();
    }
}

// Label and checkbox are two faces of one text and one value. Whichever is hidden is kept up to
// date, so switching between them loses nothing.
TEST(DesktopIconLabel, FormsShareTextAndValue)
{
    auto* window = DesktopWindow::Create<DesktopWindow>();
    auto* header = new DesktopIconLabel::DesktopIconLabel;
    window->AddControl(header);
    window->Show();
    int changes = 0;
    QObject::connect(header, &DesktopIconLabel::DesktopIconLabel::ValueChanged, [&] { ++changes; });
    header->SetText(QStringLiteral("Border"));
    header->SetValue(true);
    // The checkbox already has the text while it is still hidden.
    EXPECT_EQ(header->SectionCheckbox()->Caption(), "Border");
    EXPECT_TRUE(header->SectionLabel()->isVisible());
    EXPECT_FALSE(header->SectionCheckbox()->isVisible());
    header->SetHasCheckbox(true);
    EXPECT_FALSE(header->SectionLabel()->isVisible());
    EXPECT_TRUE(header->SectionCheckbox()->isVisible());
    EXPECT_TRUE(header->SectionLabel()->Bold());
    EXPECT_FALSE(header->SectionCheckbox()->Bold());
    // The click lands on the box and turns the value from true to false.
    QTest::mouseClick(header->SectionCheckbox(), Qt::LeftButton, {}, QPoint(6, 10));
    EXPECT_FALSE(header->Value());
    // One change from SetValue and one from the click; switching the form must not count as a
    // change.
    EXPECT_EQ(changes, 2);
    header->SetHasCheckbox(false);
    EXPECT_EQ(header->Text(), "Border");
    EXPECT_FALSE(header->Value());
    window->Close();
}

// The icon fills the 28 x 28 canvas as far as its proportions allow. 56 x 28 is halved to 28 x 14,
// and the 14 rows left over are split into 7 above and 7 below; 14 x 14 is enlarged to the full
// square.
TEST(DesktopIconLabel, IconIsScaledToFitAndCentred)
{
    struct Case {
        QSize icon;
        QRect drawn;
    };
    const Case cases[] = {{{56, 28}, {0, 7, 28, 14}}, {{14, 14}, {0, 0, 28, 28}}};
    for (const Case& c : cases) {
        auto* window = DesktopWindow::Create<DesktopWindow>();
        auto* header = new DesktopIconLabel::DesktopIconLabel;
        auto icon = std::make_shared<Picture>(c.icon.width(), c.icon.height());
        icon->Image().fill(Qt::red);
        header->SetIcon(icon);
        window->AddControl(header);
        window->Show();
        const QImage shot = header->IconCanvas()->grab().toImage();
        // For the wide icon, these points lie above, inside and below the red band; for the square
        // one, all three lie inside.
        for (const QPoint p : {QPoint(14, 3), QPoint(14, 14), QPoint(1, 26)}) {
            // The last row and column are left out of the expected area, since scaling may blend
            // colours at that edge; none of the points falls there.
            EXPECT_EQ(shot.pixelColor(p) == QColor(Qt::red), c.drawn.adjusted(0, 0, -1, -1).contains(p))
                << c.icon.width() << " at " << p.x() << "," << p.y();
        }
        window->Close();
    }
}

// The button is pressed only while the pointer is over it, and only the state at release decides
// whether Pressed is raised. Dragging to x 300 leaves the 200 wide button, coming back to 20
// presses it again, and the release then counts once. If the owner claims the press, the button
// never looks pressed and the owner gets the release instead.
TEST(DesktopColorButton, PressTrackingAndOwnerClicks)
{
    struct Case {
        std::vector<QPoint> drags;
        QPoint release;
        bool ownerTakes;
        int pressed;
    };
    const Case cases[] = {
        {{}, {10, 10}, false, 1},
        {{{300, 10}}, {300, 10}, false, 0},
        {{{300, 10}, {20, 10}}, {20, 10}, false, 1},
        {{}, {10, 10}, true, 0},
    };
    for (const Case& c : cases) {
        auto* window = DesktopWindow::Create<DesktopWindow>();
        auto* button = new DesktopColorButton;
        button->SetBounds(10, 10, 200, 42);
        window->AddControl(button);
        window->Show();
        int pressed = 0;
        int ownerUps = 0;
        QObject::connect(button, &DesktopColorButton::Pressed, [&] { ++pressed; });
        button->MouseDownHandler = [&](double, double) { return c.ownerTakes; };
        button->MouseUpHandler = [&](double, double) { ++ownerUps; };
        QTest::mousePress(button, Qt::LeftButton, {}, QPoint(10, 10));
        EXPECT_EQ(button->IsPressed(), !c.ownerTakes);
        for (const QPoint& p : c.drags) {
            // As in a real drag, the move names no button of its own but reports the left one as
            // held.
            QMouseEvent move(QEvent::MouseMove, p, button->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, {});
            QApplication::sendEvent(button, &move);
            EXPECT_EQ(button->IsPressed(), button->rect().contains(p));
        }
        QTest::mouseRelease(button, Qt::LeftButton, {}, c.release);
        EXPECT_FALSE(button->IsPressed());
        EXPECT_EQ(pressed, c.pressed);
        EXPECT_EQ(ownerUps, c.ownerTakes ? 1 : 0);
        window->Close();
    }
}

// A value that counts as equal is not stored again, so the first caption's spelling survives one
// that differs only in case.
TEST(DesktopColorButton, SettersKeepEqualValuesAndPressRaises)
{
    DesktopColorButton button;
    button.SetCaption(QStringLiteral("Make This Barcode"));
    button.SetCaption(QStringLiteral("MAKE THIS BARCODE"));
    EXPECT_EQ(button.Caption(), "Make This Barcode");
    const ColorGroup blue(QColor(10, 95, 254));
    button.SetFillColor(blue);
    // The two groups differ only in their second colour, which is not the one in force, so the
    // call changes nothing and the stored group stays.
    button.SetFillColor(ColorGroup(QColor(10, 95, 254), QColor(1, 2, 3)));
    EXPECT_EQ(button.FillColor(), blue) << "the same colour now keeps the stored group";
    // An empty group is refused with an exception instead of being taken as no colour.
    EXPECT_THROW(button.SetFillColor(ColorGroup()), NilObjectException);
    int pressed = 0;
    QObject::connect(&button, &DesktopColorButton::Pressed, [&] { ++pressed; });
    // Raises the signal from code, without a mouse press or a window.
    button.Press();
    EXPECT_EQ(pressed, 1);
    QTest::mouseClick(&button, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(pressed, 1) << "a contextual click";
    EXPECT_FALSE(button.IsPressed());
}

// A pressed button gets a thin overlay over its fill, black in light mode and white in dark mode.
// For green in light mode that is 95 * 230 / 255, about 86; in dark mode 95 + 160 * 25 / 255,
// about 111. An inactive window drops both fill and overlay for the window's colour.
TEST(DesktopColorButton, DrawsFillOverlayAndInactiveLook)
{
    struct Case {
        bool dark;
        bool active;
        bool pressed;
        std::int64_t radius;
        QColor middle; // a pixel of fill away from the caption
        bool cornerFilled;
    };
    const QColor window(200, 200, 200);
    const QColor darkWindow(30, 30, 30);
    const Case cases[] = {
        {false, true, false, 6, QColor(10, 95, 254), false},
        {false, true, true, 6, QColor(9, 86, 229), false},  // black at 25/255 darkens
        {true, true, true, 6, QColor(34, 112, 254), false}, // white at 25/255 lightens
        {false, false, true, 6, window, false},             // inactive: window colour, no overlay
        {true, false, false, 6, darkWindow, false},
        {false, true, false, 0, QColor(10, 95, 254), true},
    };
    const QPalette saved = QApplication::palette();
    for (const Case& c : cases) {
        QPalette palette = saved;
        palette.setColor(QPalette::Window, c.dark ? darkWindow : window);
        // Set before the window is made, so the button has the right appearance from its first
        // drawing.
        QApplication::setPalette(palette);
        auto* host = DesktopWindow::Create<DesktopWindow>();
        auto* button = new DesktopColorButton;
        button->SetBounds(10, 10, 200, 42);
        button->SetCornerRadius(c.radius);
        button->SetCaption(QStringLiteral("Make This Barcode"));
        button->SetFillColor(ColorGroup(QColor(10, 95, 254)));
        button->SetTextColor(ColorGroup(QColor(Qt::white)));
        host->AddControl(button);
        host->Show();
        if (c.active) {
            QApplication::setActiveWindow(host);
        } else {
            QApplication::setActiveWindow(nullptr);
        }
        // The expected colours depend on this, so a platform that doesn't switch the active window
        // stops the test here and not with a confusing colour mismatch.
        ASSERT_EQ(button->isActiveWindow(), c.active);
        if (c.pressed) {
            // The button is held down while the picture is taken; the release follows only after
            // the checks.
            QTest::mousePress(button, Qt::LeftButton, {}, QPoint(100, 20));
        }
        const QImage shot = button->grab().toImage();
        // Column 3 is left of the caption, and row 21 is half way down the 42 rows, clear of
        // corners with a radius of 6.
        const QColor middle = shot.pixelColor(3, 21);
        EXPECT_NEAR(middle.red(), c.middle.red(), 2) << c.dark << c.active << c.pressed;
        EXPECT_NEAR(middle.green(), c.middle.green(), 2);
        EXPECT_NEAR(middle.blue(), c.middle.blue(), 2);
        // An inactive button is filled with the window's own colour, so its corner would look the
        // same whether rounded or not.
        if (c.active) {
            EXPECT_EQ(shot.pixelColor(0, 0) == middle, c.cornerFilled) << "rounded corners";
        }
        if (c.pressed) {
            QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(100, 20));
        }
        host->Close();
    }
    QApplication::setPalette(saved);
}

// The caption's size is in the unit of the button's place, in either font
// unit: "Make This Barcode" at 18 is drawn 18 pixels high in its 200 by 42
// button and leaves room at both ends.
TEST(DesktopColorButton, CaptionIsDrawnAtItsSizeInTheUnitOfThePlace)
{
    const QString caption = QStringLiteral("Make This Barcode");
    for (const auto unit : {DesktopColorButton::FontUnits::Point, DesktopColorButton::FontUnits::Pixel}) {
        SCOPED_TRACE(unit == DesktopColorButton::FontUnits::Point ? "points" : "pixels");
        auto* host = DesktopWindow::Create<DesktopWindow>();
        auto* button = new DesktopColorButton;
        button->SetBounds(10, 10, 200, 42);
        button->SetCaption(caption);
        button->SetFontName(QStringLiteral("System"));
        button->SetFontSize(18);
        button->SetFontUnit(unit);
        button->SetFillColor(ColorGroup(QColor(10, 95, 254)));
        button->SetTextColor(ColorGroup(QColor(Qt::white)));
        host->AddControl(button);
        host->Show();
        QApplication::setActiveWindow(host);
        // Needed for the ink search below: an inactive button is filled with the window's colour,
        // which could pass the threshold for ink.
        ASSERT_TRUE(button->isActiveWindow());
        // QFontInfo reports the font really in use, not just the requested one, so a point size
        // turned into more pixels would show up here.
        EXPECT_EQ(QFontInfo(button->CaptionFont()).pixelSize(), 18);

        // The white caption's ink on the blue fill.
        const QImage shot = button->grab().toImage();
        // Starts empty and grows to the smallest rectangle around the pixels found.
        QRect ink;
        for (int y = 1; y < shot.height() - 1; ++y) {
            for (int x = 1; x < shot.width() - 1; ++x) {
                // The fill has a red of 10 and the text 255, so 40 lies just above the fill and
                // also catches most of the soft edge pixels of the letters.
                if (shot.pixelColor(x, y).red() > 40) {
                    ink |= QRect(x, y, 1, 1);
                }
            }
        }
        QFont expected = QApplication::font();
        expected.setPixelSize(18);
        const QRectF glyphs = QFontMetricsF(expected).tightBoundingRect(caption);
        // The ink is compared with the tight bounds of the glyphs, not with the advance width and
        // line height, which include empty space.
        EXPECT_NEAR(ink.width(), glyphs.width(), 2);
        EXPECT_NEAR(ink.height(), glyphs.height(), 2);
        EXPECT_GE(ink.left(), 8) << "room at the left end";
        EXPECT_LE(ink.right(), shot.width() - 1 - 8) << "room at the right end";
        host->Close();
    }
}

// Segment 0 is back and segment 1 is forward. They carry icons while symbols are on, and "<" and
// ">" when they are off.
TEST(DesktopBackForwardButton, SegmentsEnabledStatesAndPresses)
{
    for (const bool symbols : {true, false}) {
        // Has to come before the button is opened, since that is when icons or captions are
        // expected to be in place.
        MBSExtensions::SetSystemSymbolsAvailable(symbols);
        auto* window = DesktopWindow::Create<DesktopWindow>();
        auto* button = new DesktopBackForwardButton;
        button->SetBounds(10, 10, 49, 24);
        // This segment is gone once the window is open: the count is 2, not 3.
        button->AddSegment(QStringLiteral("design"));
        // Enabling before opening has to carry over to the segment, while the forward call further
        // down takes effect on an open button.
        button->SetBackEnabled(true);
        window->AddControl(button);
        window->Show();
        ASSERT_EQ(button->SegmentCount(), 2);
        EXPECT_TRUE(button->SegmentEnabledAt(0));
        EXPECT_FALSE(button->SegmentEnabledAt(1));
        EXPECT_EQ(button->SegmentCaptionAt(0), symbols ? "" : "<");
        EXPECT_EQ(button->SegmentCaptionAt(1), symbols ? "" : ">");
        EXPECT_EQ(button->SegmentIconAt(1).isNull(), !symbols);
        button->SetForwardEnabled(true);
        EXPECT_TRUE(button->SegmentEnabledAt(1));
        QStringList presses;
        QObject::connect(button, &DesktopBackForwardButton::PressedBack, [&] { presses << "back"; });
        QObject::connect(button, &DesktopBackForwardButton::PressedForward, [&] { presses << "forward"; });
        emit button->Pressed(1);
        emit button->Pressed(0);
        // An index beyond the two segments raises neither signal.
        emit button->Pressed(2);
        EXPECT_EQ(presses, (QStringList{"forward", "back"}));
        window->Close();
    }
    // The loop ends with symbols off, so they are turned on again for later tests.
    MBSExtensions::SetSystemSymbolsAvailable(true);
}

// The cancel button and Escape have the same effect: the window closes, reads as cancelled and
// reports 0 for value and maximum. Without words the title falls back to "Progress" and there is
// no words label.
TEST(ProgressWindow, CancelOrEscapeClosesItAndItReadsCancelled)
{
    for (const bool escape : {false, true}) {
        auto* window = DesktopWindow::Create<ProgressWindow::ProgressWindow>(10, true, QString());
        window->Show();
        EXPECT_EQ(window->Title(), "Progress");
        EXPECT_EQ(window->Words(), nullptr);
        EXPECT_EQ(window->Width(), 320);
        EXPECT_EQ(window->Height(), 92);
        window->SetValue(3);
        EXPECT_EQ(window->Value(), 3);
        EXPECT_FALSE(window->Canceled());
        if (escape) {
            QTest::keyClick(window, Qt::Key_Escape);
        } else {
            window->CancelButton()->Press();
        }
        EXPECT_TRUE(window->IsClosed());
        EXPECT_TRUE(window->Canceled());
        EXPECT_EQ(window->Value(), 0);
        EXPECT_EQ(window->MaximumValue(), 0);
        // Code that goes on reporting progress after a cancel may still call the setters; they are
        // ignored and the value stays 0.
        window->SetValue(4);
        window->SetMaximumValue(9);
        EXPECT_EQ(window->Value(), 0);
        window->Close();
        delete window; // still there: not deleted on close
    }
}

// A maximum of 0 or less makes the bar indeterminate, while 1 is already a real range. Without a
// cancel button, Escape must not close the window either.
TEST(ProgressWindow, NotCancelableAndIndeterminate)
{
    struct Case {
        std::int64_t maximum;
        bool indeterminate;
    };
    for (const Case c : {Case{0, true}, Case{-3, true}, Case{1, false}}) {
        auto* window = DesktopWindow::Create<ProgressWindow::ProgressWindow>(c.maximum, false,
                                                                             QStringLiteral("Generating barcodes…"));
        window->Show();
        EXPECT_EQ(window->Title(), "Generating barcodes…");
        EXPECT_EQ(window->CancelButton(), nullptr);
        // Its words below the bar, inside it.
        ASSERT_TRUE(window->Words());
        EXPECT_EQ(window->Words()->Text(), "Generating barcodes…");
        EXPECT_TRUE(window->rect().contains(window->Words()->geometry()));
        EXPECT_EQ(window->Height(), 92);
        EXPECT_EQ(window->MinimumHeight(), 92);
        EXPECT_EQ(window->Bar()->Indeterminate(), c.indeterminate);
        // Qt shows a busy bar when minimum and maximum are both 0, so a maximum of -3 has to
        // arrive at the bar as 0.
        EXPECT_EQ(window->Bar()->maximum() == 0, c.indeterminate);
        QTest::keyClick(window, Qt::Key_Escape);
        EXPECT_FALSE(window->IsClosed());
        EXPECT_FALSE(window->Canceled());
        window->Close();
        // Cancelled follows from the window being closed, here from code, and not only from a
        // cancel by the user.
        EXPECT_TRUE(window->Canceled());
        delete window;
    }
}

// Controls lying fully in the area shift by (10, -40) and keep their size whatever their locks.
// The others follow their locks as the window goes from 400 x 300 to 410 x 260: left and right
// locked at width 100 gives 110. The control at (280, 200) ends exactly on the area's bottom edge
// and still counts as inside; locked right and bottom, it must move once, not once for the shift
// and again for the resize.
TEST(WindowExtensions, RepositionMovesControlsInsideTheAreaAndResizesTheWindow)
{
    struct Locks {
        bool left, top, right, bottom;
    };
    struct Case {
        QRect place;
        Locks locks;
        QRect after;
    };
    // Window 400 x 300; area from y 100 to the bottom; dy -40, dx 10.
    const Case cases[] = {
        {{20, 100, 100, 20}, {true, true, false, false}, {30, 60, 100, 20}},
        {{20, 120, 100, 20}, {true, true, true, true}, {30, 80, 100, 20}},
        {{280, 200, 100, 100}, {false, false, true, true}, {290, 160, 100, 100}},
        {{20, 99, 100, 20}, {true, true, false, false}, {20, 99, 100, 20}}, // one point outside
        {{20, 20, 100, 20}, {true, true, true, false}, {20, 20, 110, 20}},  // outside: its locks
    };
    for (const bool fixed : {false, true}) {
        auto* window = DesktopWindow::Create<DesktopWindow>();
        window->SetContentSize(400, 300);
        // With equal limits the window has a fixed size and must stay fixed at the new one.
        // Otherwise the minimum shifts along, 200 to 210 and 150 to 110, while the maximum is
        // raised only where it is too small: 405 becomes 410, and 1000 stays.
        window->SetMinimumSize(fixed ? 400 : 200, fixed ? 300 : 150);
        window->SetMaximumSize(fixed ? 400 : 405, fixed ? 300 : 1000);
        std::vector<DesktopLabel*> labels;
        for (const Case& c : cases) {
            auto* label = new DesktopLabel;
            label->SetBounds(c.place.x(), c.place.y(), c.place.width(), c.place.height());
            label->SetLocks(c.locks.left, c.locks.top, c.locks.right, c.locks.bottom);
            window->AddControl(label);
            labels.push_back(label);
        }
        auto* container = new DesktopContainer;
        container->SetBounds(150, 150, 60, 40);
        auto* inner = new DesktopLabel;
        // Relative to the container, so it must read the same after the move; a shift of its own
        // would move the inner label twice.
        inner->SetBounds(5, 5, 20, 10);
        container->AddControl(inner);
        window->AddControl(container);
        window->Show();
        WindowExtensions::RepositionControls(window, QRect(0, 100, 400, 200), 10, -40);
        for (std::size_t i = 0; i < labels.size(); ++i) {
            // Labels were added in the order of the cases, so one index serves both.
            EXPECT_EQ(Geometry(*labels[i]), cases[i].after) << i;
        }
        EXPECT_EQ(Geometry(*container), QRect(160, 110, 60, 40)) << "a container moves as a whole";
        EXPECT_EQ(Geometry(*inner), QRect(5, 5, 20, 10));
        EXPECT_EQ(window->Width(), 410);
        EXPECT_EQ(window->Height(), 260);
        EXPECT_EQ(window->MinimumWidth(), fixed ? 410 : 210);
        EXPECT_EQ(window->MinimumHeight(), fixed ? 260 : 110);
        EXPECT_EQ(window->MaximumWidth(), fixed ? 410 : 410) << "raised to the new width";
        EXPECT_EQ(window->MaximumHeight(), fixed ? 260 : 1000);
        window->Close();
    }
    // A missing window is an error even when there is nothing to move.
    EXPECT_THROW(WindowExtensions::RepositionControls(nullptr, QRect(), 0, 0), NilObjectException);
}

} // namespace
