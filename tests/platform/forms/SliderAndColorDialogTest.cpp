/*
 * Drives sliders, the lookup of controls by name and the colour dialogs as a user or a form would,
 * and checks what each reports back. The slider tests attach a SliderEvents recorder once the
 * slider is set up, so its list holds the changes under test and none of the setup. Tests that
 * need a window keep it in a QPointer and delete it at their end. The dialog tests first install a
 * dialogs object through an override and then call SelectedFromDialog, with a scripted answer or
 * against the real Qt dialog.
 */
#include "platform/Errors.h"
#include "platform/forms/ColorDialogs.h"
#include "platform/forms/ControlLookup.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/DesktopSlider.h"
#include "platform/forms/DesktopWindow.h"

#include <QApplication>
#include <QColorDialog>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <vector>

using namespace Platform;

namespace {

// Every value a slider reported through ValueChanged.
struct SliderEvents {
    std::vector<std::int64_t> seen;
    explicit SliderEvents(DesktopSlider& slider)
    {
        // The handler reads the value back from the slider, so the list shows what a listener
        // finds when it is told. The lambda holds this object's address and the connection lasts
        // as long as the slider, so the recorder has to stay where it was built while values
        // change.
        QObject::connect(&slider, &DesktopSlider::ValueChanged, [this, &slider] { seen.push_back(slider.Value()); });
    }
};

struct WriteCase {
    const char* name;
    std::int64_t maximum;
    std::int64_t value;
    std::int64_t newMaximum;
    std::int64_t expectedValue;
    std::vector<std::int64_t> expectedEvents;
};

// Each row starts from a fresh slider at 0. In the row with -5 the write stops at 0, the value
// already held, so nothing is reported. In the fifth row the write of 200 is reported, then the
// maximum of 100 pulls the value down and 100 is reported as well.
const WriteCase kWriteCases[] = {
    {"a new value is reported once", 100, 40, 100, 40, {40}},
    {"the value it already has is not reported", 100, 0, 100, 0, {}},
    {"a value above the range stops at the maximum", 100, 150, 100, 100, {100}},
    {"a value below the range stops at the minimum", 100, -5, 100, 0, {}},
    {"a lower maximum moves the value into the range", 255, 200, 100, 100, {200, 100}},
    {"a higher maximum keeps the value", 100, 60, 255, 60, {60}},
};

TEST(DesktopSlider, WritesByCodeAreReportedOnceAndKeptInRange)
{
    for (const WriteCase& c : kWriteCases) {
        DesktopSlider slider;
        EXPECT_EQ(slider.MinimumValue(), 0) << c.name;
        EXPECT_EQ(slider.MaximumValue(), 100) << c.name;
        slider.SetMaximumValue(c.maximum);
        SliderEvents events(slider);
        slider.SetValue(c.value);
        slider.SetMaximumValue(c.newMaximum);
        EXPECT_EQ(slider.Value(), c.expectedValue) << c.name;
        EXPECT_EQ(events.seen, c.expectedEvents) << c.name;
    }
}

TEST(DesktopSlider, KeysStepByTheLineStepAndTheTrackByThePageStep)
{
    DesktopWindow* window = DesktopWindow::Create<DesktopWindow>();
    QPointer<DesktopWindow> guard(window);
    auto* slider = new DesktopSlider(window->ContentArea());
    slider->SetBounds(20, 20, 150, 20);
    // A page of 20 cannot be mistaken for the line step of 1: from 49, PageUp has to land on 69.
    slider->SetPageStep(20);
    window->AddControl(slider);
    window->Show();
    slider->SetValue(50);
    SliderEvents events(*slider);

    slider->setFocus();
    QTest::keyClick(slider, Qt::Key_Right);
    EXPECT_EQ(slider->Value(), 51);
    QTest::keyClick(slider, Qt::Key_Left);
    QTest::keyClick(slider, Qt::Key_Left);
    EXPECT_EQ(slider->Value(), 49);
    QTest::keyClick(slider, Qt::Key_PageUp);
    EXPECT_EQ(slider->Value(), 69);

    // A click in the track beyond the thumb moves one page towards it.
    QStyleOptionSlider option;
    // initFrom fills in only what widgets have in common, such as size, palette and state.
    // Orientation, range and position have to be added by hand, or the style would place the thumb
    // for a different slider.
    option.initFrom(slider);
    option.orientation = Qt::Horizontal;
    option.minimum = static_cast<int>(slider->MinimumValue());
    option.maximum = static_cast<int>(slider->MaximumValue());
    option.sliderPosition = option.sliderValue = static_cast<int>(slider->Value());
    const QRect thumb = slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider);
    QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(slider->width() - 2, thumb.center().y()));
    EXPECT_EQ(slider->Value(), 89);
    EXPECT_EQ(events.seen, (std::vector<std::int64_t>{51, 50, 49, 69, 89}));
    delete guard.data();
}

TEST(DesktopSlider, LiveScrollingReportsEveryPositionOfADrag)
{
    for (const bool live : {true, false}) {
        DesktopWindow* window = DesktopWindow::Create<DesktopWindow>();
        QPointer<DesktopWindow> guard(window);
        auto* slider = new DesktopSlider(window->ContentArea());
        // At 210 pixels wide, three moves of 40 stay inside the track when started from the thumb
        // at 0, so each one reaches a new value and none is lost at the maximum.
        slider->SetBounds(10, 10, 210, 20);
        slider->SetAllowLiveScrolling(live);
        window->AddControl(slider);
        window->Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        SliderEvents events(*slider);

        QStyleOptionSlider option;
        option.initFrom(slider);
        option.orientation = Qt::Horizontal;
        option.minimum = 0;
        option.maximum = 100;
        const QRect thumb =
            slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider);
        QPoint at = thumb.center();
        QTest::mousePress(slider, Qt::LeftButton, {}, at);
        for (int step = 0; step < 3; ++step) {
            at += QPoint(40, 0);
            // A move has no button of its own, hence NoButton; the held left button goes in the
            // next argument and makes this a drag. sendEvent delivers at once, so each position is
            // handled before the next is sent.
            QMouseEvent move(QEvent::MouseMove, at, slider->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, {});
            QApplication::sendEvent(slider, &move);
        }
        QTest::mouseRelease(slider, Qt::LeftButton, {}, at);
        // Stops here when nothing was reported, as back() on an empty vector is undefined.
        ASSERT_FALSE(events.seen.empty()) << live;
        EXPECT_GT(slider->Value(), 0) << live;
        if (live) {
            EXPECT_EQ(events.seen.size(), 3u) << "one report for each position passed";
        } else {
            EXPECT_EQ(events.seen.size(), 1u) << "one report on release";
        }
        EXPECT_EQ(events.seen.back(), slider->Value()) << live;
        delete guard.data();
    }
}

// A window with a single label and a set of two sliders.
class SetWindow : public DesktopWindow {
protected:
    // Both sliders carry the same name and differ by index, which makes them a set. The test looks
    // controls up straight after Create, without Show, so they have to exist by then.
    void CreateControls() override
    {
        auto* label = new DesktopLabel(ContentArea());
        label->SetName(QStringLiteral("Caption"));
        AddControl(label);
        for (int i = 0; i < 2; ++i) {
            auto* slider = new DesktopSlider(ContentArea());
            slider->SetName(QStringLiteral("Slide"));
            slider->SetIndex(i);
            AddControl(slider);
        }
    }
};

TEST(ControlLookup, FindsByNameAndIndexAndRefusesWhatIsNotThere)
{
    DesktopWindow* window = DesktopWindow::Create<SetWindow>();
    QPointer<DesktopWindow> guard(window);
    // Asks in lower case for a control named "Slide": the lookup ignores case.
    DesktopSlider* second = ControlByNameIndex<DesktopSlider>(*window, QStringLiteral("slide"), 1);
    EXPECT_EQ(second->Index(), 1);
    EXPECT_NE(second, ControlByNameIndex<DesktopSlider>(*window, QStringLiteral("Slide"), 0));
    EXPECT_EQ(ControlByName<DesktopLabel>(*window, QStringLiteral("Caption"))->Name(), "Caption");

    EXPECT_THROW(ControlByNameIndex<DesktopSlider>(*window, QStringLiteral("Slide"), 2), KeyNotFoundException);
    EXPECT_THROW(ControlByName<DesktopSlider>(*window, QStringLiteral("Slide")), KeyNotFoundException)
        << "a set member is not a single control";
    EXPECT_THROW(ControlByName<DesktopLabel>(*window, QStringLiteral("Missing")), KeyNotFoundException);
    // The name exists but belongs to a label, so the failure is a bad cast and not a missing key.
    EXPECT_THROW(ControlByName<DesktopSlider>(*window, QStringLiteral("Caption")), IllegalCastException);
    delete guard.data();
}

struct ScriptedCase {
    const char* name;
    std::optional<ColorValue> answer;
    bool allowTransparency;
    bool expectedResult;
    ColorValue expectedColor;
};

// An alpha of 40 makes a lost or altered transparency show up, even when the dialog is cancelled.
const ColorValue kStart = MakeColorValue(10, 20, 30, 40);

const ScriptedCase kScriptedCases[] = {
    {"cancelled: the colour stays", std::nullopt, false, false, kStart},
    {"chosen without transparency: opaque", MakeColorValue(200, 100, 50, 128), false, true,
     MakeColorValue(200, 100, 50)},
    {"chosen with transparency: as chosen", MakeColorValue(200, 100, 50, 128), true, true,
     MakeColorValue(200, 100, 50, 128)},
};

TEST(ColorDialogs, SelectedFromDialogWritesTheChoiceOnlyWhenAccepted)
{
    for (const ScriptedCase& c : kScriptedCases) {
        auto scripted = std::make_shared<ScriptedColorDialogs>();
        ColorDialogsOverride use(scripted);
        scripted->Answer(c.answer);
        ColorValue color = kStart;
        EXPECT_EQ(SelectedFromDialog(color, QStringLiteral("Pick"), c.allowTransparency), c.expectedResult) << c.name;
        EXPECT_EQ(color, c.expectedColor) << c.name;
        ASSERT_EQ(scripted->Requests().size(), 1u) << c.name;
        EXPECT_EQ(scripted->Requests()[0].Title, "Pick") << c.name;
        // The request carries the start colour with its alpha of 40 even where transparency is not
        // allowed; making it opaque is left to the dialog that shows it.
        EXPECT_EQ(scripted->Requests()[0].Start, kStart) << c.name;
        EXPECT_EQ(scripted->Requests()[0].AllowTransparency, c.allowTransparency) << c.name;
    }
}

TEST(ColorDialogs, TheQtDialogStartsFromTheColourAndOffersNoTransparency)
{
    for (const bool accept : {true, false}) {
        ColorDialogsOverride use(std::make_shared<QtColorDialogs>());
        QString title;
        QColor preset;
        // Starts as true so that the check below fails if the callback never gets to read the
        // option.
        bool alphaShown = true;
        // SelectedFromDialog blocks while the dialog is open, so the answer has to be queued
        // first. The timer fires in the dialog's own event loop, where the dialog is the active
        // modal widget, and accept or reject ends that loop.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            title = dialog->windowTitle();
            preset = dialog->currentColor();
            alphaShown = dialog->testOption(QColorDialog::ShowAlphaChannel);
            dialog->setCurrentColor(QColor(1, 2, 3));
            if (accept) {
                dialog->accept();
            } else {
                dialog->reject();
            }
        });
        ColorValue color = MakeColorValue(200, 100, 50, 128);
        EXPECT_EQ(SelectedFromDialog(color, QStringLiteral("Select color"), false), accept);
        EXPECT_EQ(title, "Select color");
        EXPECT_EQ(preset, QColor(200, 100, 50)) << "preset opaque";
        EXPECT_FALSE(alphaShown);
        // A rejected dialog leaves the alpha of 128 in place, although the dialog itself was given
        // the opaque colour.
        EXPECT_EQ(color, accept ? MakeColorValue(1, 2, 3) : MakeColorValue(200, 100, 50, 128));
    }
}

} // namespace
