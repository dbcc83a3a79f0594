/*
 * Checks the colour swatch control: how it stores and hands out its colour, when it raises
 * ColorChanged and repaints, what a click does, and which pixels it draws. A small sheet hosts one
 * swatch and records events and paints; a wrapper shows the sheet, waits for it to settle and
 * resets the paint count, so a test measures only what it caused itself. Clicks go down either
 * road of the picker, its own window or a scripted system dialog, depending on the overridden
 * modifier keys. The drawing tests grab the widget and compare single pixels under a light and a
 * dark palette, for the swatch and for the picker window's preview.
 */
#include "editor/color/ZephralColorPicker.h"
#include "editor/color/ZephralColorPickerWindow.h"

#include "engine/ZephralColor.h"
#include "platform/forms/ColorDialogs.h"
#include "platform/forms/DesktopButton.h"
#include "platform/forms/DesktopCanvas.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/DesktopSlider.h"
#include "platform/forms/DesktopTextField.h"
#include "platform/forms/DesktopWindow.h"
#include "platform/forms/Keyboard.h"

#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <type_traits>

using namespace Platform;
using Model = ZephralColor::ColorModels;

namespace {

std::shared_ptr<ZephralColor> Rgb(int r, int g, int b, int alpha = 255)
{
    auto color = std::make_shared<ZephralColor>(Model::RGB);
    color->SetRed(static_cast<std::uint8_t>(r));
    color->SetGreen(static_cast<std::uint8_t>(g));
    color->SetBlue(static_cast<std::uint8_t>(b));
    color->SetAlpha(static_cast<std::uint8_t>(alpha));
    return color;
}

// Dark or light appearance for the duration of a test.
class AppearanceScope {
public:
    // The current palette is saved before the new one is set. Only the window background and its
    // text are replaced, so the other roles keep the application's colours. Create this before the
    // widgets under test: they are then destroyed first and the palette is put back last.
    explicit AppearanceScope(bool dark) : mSaved(QApplication::palette())
    {
        QPalette palette = mSaved;
        palette.setColor(QPalette::Window, dark ? QColor(0x28, 0x28, 0x28) : QColor(0xEC, 0xEC, 0xEC));
        palette.setColor(QPalette::WindowText, dark ? QColor(0xEE, 0xEE, 0xEE) : QColor(0, 0, 0));
        QApplication::setPalette(palette);
    }
    ~AppearanceScope() { QApplication::setPalette(mSaved); }

private:
    QPalette mSaved;
};

// A sheet holding one swatch 84 by 28, counting its paints and its ColorChanged events.
class Sheet : public DesktopWindow {
public:
    // Null until CreateControls has run.
    ZephralColorPicker* swatch = nullptr;
    int paints = 0;
    // Addresses only, for comparing with the object that was assigned. The text is taken during
    // the event, so the tests never need to read through these pointers later.
    std::vector<const ZephralColor*> received;
    std::vector<QString> receivedSettings;

protected:
    void CreateControls() override
    {
        swatch = new ZephralColorPicker(ContentArea());
        swatch->SetName(QStringLiteral("BarColor"));
        swatch->SetBounds(20, 20, 84, 28);
        swatch->SetAllowFocus(false);
        AddControl(swatch);
        connect(swatch, &ZephralColorPicker::ColorChanged, this, [this](const ZephralColor& color) {
            received.push_back(&color);
            receivedSettings.push_back(color.Settings());
        });
        swatch->installEventFilter(&mCounter);
        mCounter.paints = &paints;
    }

private:
    // Counts paint events delivered to the swatch, not requests for them; Qt merges several update
    // calls into one paint. It returns false so that the event goes on and the swatch is really
    // drawn.
    struct Counter : QObject {
        int* paints = nullptr;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint && paints) {
                ++*paints;
            }
            return false;
        }
    } mCounter;
};

struct ShownSheet {
    // A QPointer turns null if the sheet is deleted elsewhere, and the delete in the destructor
    // then does nothing.
    QPointer<Sheet> sheet;
    ShownSheet() : sheet(DesktopWindow::Create<Sheet>())
    {
        sheet->SetContentSize(200, 80);
        sheet->Show();
        // A window that is not exposed yet gets no paints. Waiting for it and then settling keeps
        // the first drawing out of the counts.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(sheet.data()));
        Settle();
    }
    ~ShownSheet() { delete sheet.data(); }
    // Delivers the paints asked for so far and forgets them.
    void Settle()
    {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        sheet->paints = 0;
    }
    // Unlike Settle it leaves the count alone, so the result is the number of paints since the
    // last Settle, including those still pending when it is called.
    int PaintsNow()
    {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        return sheet->paints;
    }
};

static_assert(
    std::is_same_v<decltype(&ZephralColorPicker::ColorChanged), void (ZephralColorPicker::*)(const ZephralColor&)>,
    "handlers get the colour as a const reference");

TEST(ZephralColorPicker, ANewSwatchIsOpaqueBlackAndHandsOutCopies)
{
    ZephralColorPicker swatch;
    // Both copies are held at the same time, so different addresses prove two objects.
    const auto first = swatch.Value();
    const auto second = swatch.Value();
    EXPECT_NE(first, second);
    EXPECT_EQ(first->ColorModel(), Model::RGB);
    EXPECT_EQ(first->Settings(), "#000000");
    EXPECT_EQ(first->Black(), 1.0);
    EXPECT_EQ(first->Alpha(), 255);
    first->SetRed(255);
    EXPECT_EQ(swatch.Value()->Red(), 0) << "changing a copy leaves the swatch";

    // The same rule on the way in: the swatch stores a copy, so the caller may go on changing its
    // own colour.
    auto assigned = Rgb(1, 2, 3);
    swatch.SetValue(assigned);
    assigned->SetRed(200);
    EXPECT_EQ(swatch.Value()->Settings(), "#010203") << "changing the colour assigned leaves the swatch";
}

// One assignment to a new swatch on a shown sheet, which starts out black.
struct AssignCase {
    const char* name;
    std::shared_ptr<ZephralColor> (*color)();
    int expectedEvents;
    int expectedPaints;
    QString expectedValue;
};

// Settings writes two hex digits each for red, green and blue: 10, 20, 30 gives 0A, 14, 1E. The
// second case assigns the black the swatch already has, so an early return for equal colours would
// fail it.
const AssignCase kAssignCases[] = {
    {"a colour is stored, raised once and redrawn", [] { return Rgb(10, 20, 30); }, 1, 1, "#0A141E"},
    {"a colour equal to the one shown still raises", [] { return Rgb(0, 0, 0); }, 1, 1, "#000000"},
    {"no colour changes nothing", [] { return std::shared_ptr<ZephralColor>(); }, 0, 0, "#000000"},
};

TEST(ZephralColorPicker, AssignmentTable)
{
    for (const AssignCase& c : kAssignCases) {
        ShownSheet shown;
        // Held in a local until the end of the round, so that its address cannot be reused by the
        // stored copy and the comparison below stays meaningful.
        const auto color = c.color();
        shown.sheet->swatch->SetValue(color);
        EXPECT_EQ(static_cast<int>(shown.sheet->received.size()), c.expectedEvents) << c.name;
        EXPECT_EQ(shown.PaintsNow(), c.expectedPaints) << c.name;
        EXPECT_EQ(shown.sheet->swatch->Value()->Settings(), c.expectedValue) << c.name;
        if (c.expectedEvents > 0) {
            EXPECT_NE(shown.sheet->received[0], color.get()) << c.name << ": the stored copy, not the argument";
            EXPECT_EQ(shown.sheet->receivedSettings[0], c.expectedValue) << c.name;
        }
    }
}

// Runs action on the colour picker once it is shown modally, then makes sure it closes.
void WhenPickerOpens(std::function<void(ZephralColorPickerWindow&)> action)
{
    // Has to be queued before the click that opens the picker, since that click does not return
    // until the modal window has closed. If no open picker is found the action is simply not run,
    // and the counts of the test show it.
    QTimer::singleShot(0, [action] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* w = qobject_cast<ZephralColorPickerWindow*>(widget); w && w->isVisible() && !w->IsClosed()) {
                action(*w);
                if (!w->IsClosed()) {
                    w->Close();
                }
                return;
            }
        }
    });
}

// One click on the swatch. An empty inWindow marks the system dialog's road, where systemAnswer
// without a value means cancelled.
struct PressCase {
    const char* name;
    Qt::KeyboardModifiers keys;
    std::function<void(ZephralColorPickerWindow&)> inWindow;
    std::optional<ColorValue> systemAnswer;
    int expectedEvents;
    int expectedPaints;
    QString expectedValue;
};

// The swatch starts at 16,32,48, which is #102030. In the first two cases the red slider goes to
// 5: OK gives #052030, Cancel keeps the old colour.
const PressCase kPressCases[] = {
    {"Cancel: nothing raised, nothing redrawn", Qt::NoModifier,
     [](ZephralColorPickerWindow& w) {
         w.Slide(0)->SetValue(5);
         QTest::mouseClick(w.CancelBtn(), Qt::LeftButton);
     },
     std::nullopt, 0, 0, "#102030"},
    {"OK: raised once with a copy, redrawn", Qt::NoModifier,
     [](ZephralColorPickerWindow& w) {
         w.Slide(0)->SetValue(5);
         QTest::mouseClick(w.OKBtn(), Qt::LeftButton);
     },
     std::nullopt, 1, 1, "#052030"},
    {"Alt: the system dialog's colour", Qt::AltModifier, {}, MakeColorValue(200, 0, 100), 1, 1, "#C80064"},
    {"Ctrl: the system dialog's colour", Qt::ControlModifier, {}, MakeColorValue(1, 2, 3), 1, 1, "#010203"},
    {"Alt, cancelled: nothing", Qt::AltModifier, {}, std::nullopt, 0, 0, "#102030"},
};

TEST(ZephralColorPicker, PressTable)
{
    for (const PressCase& c : kPressCases) {
        auto scripted = std::make_shared<ScriptedColorDialogs>();
        ColorDialogsOverride dialogs(scripted);
        scripted->Answer(c.systemAnswer);
        ShownSheet shown;
        ZephralColorPicker* swatch = shown.sheet->swatch;
        // Assigning raises an event and asks for a paint as well. Both are flushed and cleared
        // below, before the click, or each case would count one too many.
        swatch->SetValue(Rgb(16, 32, 48));
        // The system dialog's road edits the colour object it is given, so a copy handed out
        // earlier would change with it if the swatch shared its own object.
        const auto earlierCopy = swatch->Value();
        shown.Settle();
        shown.sheet->received.clear();
        shown.sheet->receivedSettings.clear();
        Keyboard::SetModifiersOverride(c.keys);
        // Armed only for the window's road; on the other one no picker opens that would have to be
        // closed.
        if (c.inWindow) {
            WhenPickerOpens(c.inWindow);
        }
        QTest::mouseClick(swatch, Qt::LeftButton, {}, QPoint(40, 14));
        // The whole choice happens inside the click, so the override can be lifted as soon as it
        // returns.
        Keyboard::SetModifiersOverride(std::nullopt);
        EXPECT_EQ(static_cast<int>(shown.sheet->received.size()), c.expectedEvents) << c.name;
        EXPECT_EQ(shown.PaintsNow(), c.expectedPaints) << c.name;
        EXPECT_EQ(swatch->Value()->Settings(), c.expectedValue) << c.name;
        if (c.expectedEvents > 0) {
            EXPECT_EQ(shown.sheet->receivedSettings[0], c.expectedValue) << c.name;
        }
        EXPECT_EQ(earlierCopy->Settings(), "#102030") << c.name << ": only the swatch's own colour changes";
        // Each case takes exactly one road: either the window with no dialog request or the dialog
        // with one.
        EXPECT_EQ(scripted->Requests().size(), c.inWindow ? 0u : 1u) << c.name;
    }
}

QImage Grab(QWidget* widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

struct WellCase {
    const char* name;
    std::shared_ptr<ZephralColor> (*color)();
    QColor expectedFill;
};

const WellCase kWellCases[] = {
    {"opaque red", [] { return Rgb(255, 0, 0); }, QColor(255, 0, 0)},
    {"clear shows white", [] { return Rgb(0, 0, 255, 0); }, QColor(255, 255, 255)},
    // 128 of 255 of blue over white: 255 - 128 * 255 / 255 = 127 in red and green.
    {"half clear blends with white", [] { return Rgb(0, 0, 255, 128); }, QColor(127, 127, 255)},
};

// Expects three nested bands: the frame on the outermost pixels, a white ring one pixel in, and
// the fill from two pixels in. On an 84 by 28 swatch the fill is probed at 2,2, at 81,25 and in
// the middle, so a band one pixel too wide or too narrow is caught at both ends.
void ExpectWell(const QImage& image, QColor frame, QColor fill, const std::string& what)
{
    const int w = image.width();
    const int h = image.height();
    // Allows one step per channel, as blending a half clear colour with white may round either
    // way. Frame and ring are opaque and must match exactly.
    auto near = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) <= 1 && std::abs(a.green() - b.green()) <= 1 &&
               std::abs(a.blue() - b.blue()) <= 1;
    };
    for (const QPoint p : {QPoint(0, 0), QPoint(w - 1, 0), QPoint(0, h - 1), QPoint(w - 1, h - 1), QPoint(w / 2, 0)}) {
        EXPECT_EQ(QColor(image.pixel(p)), frame) << what << " frame at " << p.x() << "," << p.y();
    }
    for (const QPoint p : {QPoint(1, 1), QPoint(w - 2, h - 2), QPoint(w / 2, 1), QPoint(1, h / 2)}) {
        EXPECT_EQ(QColor(image.pixel(p)), QColor(255, 255, 255)) << what << " ring at " << p.x() << "," << p.y();
    }
    for (const QPoint p : {QPoint(2, 2), QPoint(w - 3, h - 3), QPoint(w / 2, h / 2)}) {
        EXPECT_TRUE(near(QColor(image.pixel(p)), fill))
            << what << " fill at " << p.x() << "," << p.y() << " is " << QColor(image.pixel(p)).name().toStdString();
    }
}

TEST(ZephralColorPicker, TheSwatchAndThePreviewDrawFrameRingAndFillInBothAppearances)
{
    for (const bool dark : {false, true}) {
        AppearanceScope appearance(dark);
        for (const WellCase& c : kWellCases) {
            const std::string what = std::string(c.name) + (dark ? " (dark)" : " (light)");
            ShownSheet shown;
            shown.sheet->swatch->SetValue(c.color());
            const QImage swatch = Grab(shown.sheet->swatch);
            // The probe points count real pixels. On a scaled display the grab would be larger and
            // they would miss their bands, so the size is settled first.
            ASSERT_EQ(swatch.size(), QSize(84, 28));
            ExpectWell(swatch, QColor(0, 0, 0), c.expectedFill, "swatch " + what);

            std::unique_ptr<ZephralColorPickerWindow> picker(new ZephralColorPickerWindow(c.color()));
            picker->Build();
            picker->Show();
            const QImage preview = Grab(picker->Preview());
            ASSERT_EQ(preview.size(), QSize(212, 28));
            // The preview is built from the same colour and drawn with the same bands; only its
            // frame differs, grey and not black. Neither frame may change with the appearance.
            ExpectWell(preview, QColor(148, 148, 148), c.expectedFill, "preview " + what);
        }
    }
}

TEST(ZephralColorPicker, TheRowsStayReadableInTheDarkAppearance)
{
    for (const bool dark : {false, true}) {
        AppearanceScope appearance(dark);
        std::unique_ptr<ZephralColorPickerWindow> picker(new ZephralColorPickerWindow(Rgb(0, 0, 0)));
        picker->Build();
        picker->Show();
        // Colours are read from the widgets themselves, not from the application, so a fixed
        // colour set on one of them would show. The scope's own pairs are far apart: lightness 40
        // against 238 in the dark, 236 against 0 in the light.
        const QColor window = picker->ContentArea()->palette().color(QPalette::Window);
        const QColor text = picker->SliderLabel(0)->palette().color(QPalette::WindowText);
        EXPECT_GT(std::abs(window.lightness() - text.lightness()), 128) << dark;
        // The scope does not touch the Base and Text roles, so the field's own pair is checked
        // apart from the label's.
        const QColor base = picker->SliderField(0)->palette().color(QPalette::Base);
        const QColor digits = picker->SliderField(0)->palette().color(QPalette::Text);
        EXPECT_GT(std::abs(base.lightness() - digits.lightness()), 128) << dark;
    }
}

} // namespace

namespace {

// The swatch's pixels as drawn.
QImage Drawn(ZephralColorPicker& swatch)
{
    return swatch.grab().toImage();
}

} // namespace

// A colour refused as written: the well white, crossed corner to corner in
// red, the reason its tooltip, in the light and the dark appearance; a colour
// given by code ends it, the swatch drawn in that colour and its own tooltip
// back.
TEST(ZephralColorPicker, ARefusedColourIsCrossedUntilAColourIsGiven)
{
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        AppearanceScope appearance(dark);
        ShownSheet shown;
        ZephralColorPicker* swatch = shown.sheet->swatch;
        // Black before and after the refusal: the second assignment has to end it even though the
        // colour is equal to the one stored.
        swatch->SetValue(Rgb(0, 0, 0));
        // Set before the refusal, so the swatch must put this text aside and bring it back later.
        swatch->setToolTip(QStringLiteral("own tip"));
        swatch->ShowRefused(QStringLiteral("Refused as written: red"));
        EXPECT_TRUE(swatch->ShowsRefused());
        EXPECT_EQ(swatch->toolTip(), "Refused as written: red");
        const QImage crossed = Drawn(*swatch);
        // Both diagonals meet in the middle. The limits are loose because smoothed line edges may
        // mix some white into the red.
        const QColor middle = crossed.pixelColor(crossed.width() / 2, crossed.height() / 2);
        EXPECT_GT(middle.red(), 150);
        EXPECT_LT(middle.green(), 60);
        // At column 6 the falling diagonal of an 84 by 28 well has only come down to about row 2
        // or 3, so row 5 lies beside the line and shows the empty well.
        EXPECT_EQ(crossed.pixelColor(6, 5), QColor(Qt::white)) << "the well is empty";
        swatch->SetValue(Rgb(0, 0, 0));
        EXPECT_FALSE(swatch->ShowsRefused());
        EXPECT_EQ(swatch->toolTip(), "own tip");
        const QImage black = Drawn(*swatch);
        // Exact black in the middle shows that the cross is gone as well as the white.
        EXPECT_EQ(black.pixelColor(black.width() / 2, black.height() / 2), QColor(Qt::black));
    }
}
