/*
 * Drives truncating labels, a warning indicator, an alert button, a medium-weight label and symbol
 * lookup as real widgets, and reads results back from geometry, cursors, tooltips, fonts and
 * rendered pixels. Most tests walk a table of cases and build a fresh widget for each. Clicks that
 * would open a message box are caught by a scripted dialog object, so no modal box holds up the
 * run. The symbol tests share two pieces of process-wide state, the icon theme and an on/off
 * switch for symbols; a test that turns the switch off has turned it on again by its end.
 */
#include "controls/DesktopLabelTruncated.h"
#include "controls/IndicatorPictures.h"
#include "controls/MBSExtensions.h"
#include "controls/WarningIndicator.h"
#include "platform/Errors.h"
#include "platform/forms/DesktopWindow.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/SystemSymbols.h"

#include <QAction>
#include <QApplication>
#include <QFontMetricsF>
#include <QIcon>
#include <QImage>
#include <QMouseEvent>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

using namespace Controls;
using namespace Platform;

namespace {

const QString kEllipsis = QStringLiteral("\u2026");

// Member order matters: scope is initialised from script, so script has to be declared first.
// Destruction runs the other way, which ends the override before this struct lets go of its
// reference. One instance serves one case, so messages recorded for an earlier click can't leak
// into the next expectation.
struct Dialogs {
    std::shared_ptr<ScriptedDialogs> script = std::make_shared<ScriptedDialogs>();
    DialogsOverride scope{script};
    QStringList Shown() const
    {
        QStringList texts;
        // A message with an explanation becomes one string with a blank line between the two; a
        // message alone stays as it is, so the tables can hold one string for each box.
        for (const auto& m : script->Messages()) {
            texts << (m.Explanation.isEmpty() ? m.Message : m.Message + "\n\n" + m.Explanation);
        }
        return texts;
    }
};

// A one-line label just wide enough for the given text.
void FitOneLine(DesktopLabelTruncated& label, const QString& widthOf)
{
    // Measured with the label's own font, so the font must not change between this call and the
    // check.
    const QFontMetricsF metrics(label.font());
    // One and a half line heights hold one line but not two, which keeps wrapping from making room
    // for more words.
    label.SetHeight(static_cast<std::int64_t>(std::ceil(metrics.height() * 1.5)));
    // Rounding up and adding two pixels keeps a text that should just fit from being cut by a
    // fraction of a pixel. The slack has to stay narrower than a letter, or the case with room for
    // "alpha bet" would also fit "alpha beta".
    label.SetWidth(static_cast<std::int64_t>(std::ceil(metrics.horizontalAdvance(widthOf))) + 2);
}

// Words leave from the end until the rest plus an ellipsis fits. With room for "alpha bet…", the
// whole text is too wide, "alpha beta…" is too wide by one letter, and "alpha…" fits; no part of a
// word is ever shown in these cases. When not even the first word fits, the ellipsis stands alone.
TEST(DesktopLabelTruncated, DropsWholeWordsThenEndsWithAnEllipsis)
{
    struct Case {
        QString text;
        QString roomFor;
        QString shown;
    };
    const Case cases[] = {
        {"alpha beta gamma", "alpha beta gamma", "alpha beta gamma"},
        {"alpha beta gamma", "alpha beta" + kEllipsis, "alpha beta" + kEllipsis},
        {"alpha beta gamma", "alpha bet" + kEllipsis, "alpha" + kEllipsis},
        {"alpha  beta", "alpha " + kEllipsis, "alpha " + kEllipsis}, // the empty word keeps its space
        {"unbreakableword", kEllipsis, kEllipsis},
    };
    for (const Case& c : cases) {
        DesktopLabelTruncated label;
        FitOneLine(label, c.roomFor);
        label.SetText(c.text);
        EXPECT_EQ(label.DisplayText(), c.shown) << c.text.toStdString();
        // Cutting touches only what is displayed; the text that was set stays whole, which the
        // click test below relies on.
        EXPECT_EQ(label.Text(), c.text);
        EXPECT_EQ(label.Truncated(), c.shown != c.text);
        // The hand cursor has to go with the cut state, because only a cut label has something
        // more to show on a click.
        EXPECT_EQ(label.cursor().shape(), c.shown != c.text ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
}

// Two rules of the setters: a text that differs only in case counts as the same and is dropped,
// and a new width fits the stored text again without another SetText.
TEST(DesktopLabelTruncated, ACaseChangeIsIgnoredAndAWiderLabelRefits)
{
    DesktopLabelTruncated label;
    FitOneLine(label, "alpha" + kEllipsis);
    label.SetText(QStringLiteral("alpha beta"));
    label.SetText(QStringLiteral("ALPHA BETA"));
    EXPECT_EQ(label.Text(), "alpha beta");
    EXPECT_EQ(label.DisplayText(), "alpha" + kEllipsis);
    label.SetWidth(label.Width() + 200);
    EXPECT_EQ(label.DisplayText(), "alpha beta");
}

// A box appears only if the text is cut, click-to-view is on and the owner's handler does not
// return true. With a title, the title is the message and the full text its explanation; without
// one, the full text is itself the message.
TEST(DesktopLabelTruncated, ClickShowsTheFullTextOnlyWhenCut)
{
    struct Case {
        QString text;
        QString title;
        bool clickToView;
        bool ownerTakes;
        QStringList shown;
    };
    const QString longText = QStringLiteral("one two three four five six seven");
    const Case cases[] = {
        {longText, "", true, false, {longText}},
        {longText, "Warning", true, false, {"Warning\n\n" + longText}},
        {longText, "", false, false, {}},
        {longText, "", true, true, {}},
        {"one", "", true, false, {}},
    };
    for (const Case& c : cases) {
        Dialogs dialogs;
        DesktopLabelTruncated label;
        FitOneLine(label, "one two" + kEllipsis);
        label.SetTitle(c.title);
        label.SetClickToView(c.clickToView);
        label.SetText(c.text);
        // Returning true claims the click for the owner and suppresses the box. The lambda refers
        // to the loop's case, which outlives the label.
        label.MouseDownHandler = [&](std::int64_t, std::int64_t) { return c.ownerTakes; };
        label.show();
        QTest::mouseClick(&label, Qt::LeftButton, {}, QPoint(3, 3));
        EXPECT_EQ(dialogs.Shown(), c.shown) << c.text.toStdString();
    }
}

// The tooltip is the message, and a click shows message and explanation, except in the Pass state,
// where both are silent although the texts are still set. With only an explanation, the box uses
// it as the message and the tooltip stays empty.
TEST(WarningIndicator, StatesTooltipAndClick)
{
    struct Case {
        // A plain integer, so that a state outside the named constants can be tried: 7 behaves
        // like a state that has something to report.
        std::int64_t state;
        QString message;
        QString explanation;
        QString tooltip;
        QStringList shown;
    };
    const Case cases[] = {
        {WarningIndicator::Fail, "", "", "", {}},
        {WarningIndicator::Fail,
         "Low Contrast Warning",
         "Use darker bars.",
         "Low Contrast Warning",
         {"Low Contrast Warning\n\nUse darker bars."}},
        {WarningIndicator::Warning, "", "Use darker bars.", "", {"Use darker bars."}},
        {WarningIndicator::Warning,
         "Automatic Size Recommended",
         "",
         "Automatic Size Recommended",
         {"Automatic Size Recommended"}},
        {WarningIndicator::Pass, "Low Contrast Warning", "Use darker bars.", "", {}},
        {7, "Odd", "", "Odd", {"Odd"}},
    };
    for (const Case& c : cases) {
        Dialogs dialogs;
        auto* window = DesktopWindow::Create<DesktopWindow>();
        auto* indicator = new WarningIndicator;
        indicator->SetMessage(c.message);
        indicator->SetExplanation(c.explanation);
        indicator->SetVisualState(c.state);
        window->AddControl(indicator);
        window->Show();
        EXPECT_EQ(indicator->Tooltip(), c.tooltip);
        // The move event is sent straight to the widget and handled before sendEvent returns, so
        // the cursor can be read on the next line without waiting for the event loop or the real
        // pointer.
        QMouseEvent move(QEvent::MouseMove, QPointF(4, 4), indicator->mapToGlobal(QPointF(4, 4)), Qt::NoButton,
                         Qt::NoButton, {});
        QApplication::sendEvent(indicator, &move);
        // The hand is expected exactly where the click that follows shows a box.
        EXPECT_EQ(indicator->cursor().shape(), c.shown.isEmpty() ? Qt::ArrowCursor : Qt::PointingHandCursor);
        QTest::mouseClick(indicator, Qt::LeftButton, {}, QPoint(4, 4));
        EXPECT_EQ(dialogs.Shown(), c.shown);
        EXPECT_TRUE(indicator->isVisible()) << "only its owner hides it";
        window->Close();
    }
}

// The width is 19 until the indicator opens in a window; from then on its size is that of the Pass
// picture.
TEST(WarningIndicator, SizeFromThePassPictureMessageCaseAndOwnerClick)
{
    Dialogs dialogs;
    auto* window = DesktopWindow::Create<DesktopWindow>();
    auto* indicator = new WarningIndicator;
    EXPECT_EQ(indicator->Width(), 19);
    window->AddControl(indicator);
    window->Show();
    const auto pass = IndicatorPictures::Symbology_SettingsContrast_Indicator_Pass();
    EXPECT_EQ(indicator->Width(), pass->Width());
    EXPECT_EQ(indicator->Height(), pass->Height());
    // Compares pointers: repeated calls have to hand out the same shared picture, not an equal
    // copy.
    EXPECT_EQ(pass, IndicatorPictures::Symbology_SettingsContrast_Indicator_Pass()) << "kept";

    indicator->SetMessage(QStringLiteral("Low Contrast Warning"));
    indicator->SetMessage(QStringLiteral("LOW CONTRAST WARNING"));
    EXPECT_EQ(indicator->Message(), "Low Contrast Warning");
    indicator->SetVisualState(WarningIndicator::Warning);
    // SetPass(false) leads to Fail even from Warning, so it is not a no-op for a state that
    // already differs from Pass.
    indicator->SetPass(false);
    EXPECT_EQ(indicator->VisualState(), WarningIndicator::Fail);
    indicator->SetPass(true);
    // Pass hides the tooltip but keeps the message, which is why going back to Warning brings the
    // text back without setting it again.
    EXPECT_EQ(indicator->Tooltip(), "");
    indicator->SetVisualState(WarningIndicator::Warning);
    EXPECT_EQ(indicator->Tooltip(), "Low Contrast Warning") << "restored at once";

    // The state is Warning with a message, so this click would show a box if the handler did not
    // claim it.
    indicator->MouseDownHandler = [](double, double) { return true; };
    QTest::mouseClick(indicator, Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_TRUE(dialogs.Shown().isEmpty());
    window->Close();
}

// Opening raises a height that is too small and leaves a larger one alone: style 0 turns 20 into
// 28 but keeps 32, style 4 turns 20 into 31 but keeps 40. For style 0, Top also differs from the
// base class's value by 5: placed at 10 it reads 15, and setting 50 stores 45.
TEST(MBSExtensions, AlertButtonHeightsAndTops)
{
    struct Case {
        std::int64_t style;
        std::int64_t placedHeight;
        std::int64_t realHeight; // after opening
        std::int64_t readTopOffset;
    };
    const Case cases[] = {
        {0, 20, 28, 5},
        {0, 32, 32, 5},
        {4, 20, 31, 0},
        {4, 40, 40, 0},
    };
    for (const Case& c : cases) {
        auto* window = DesktopWindow::Create<DesktopWindow>();
        auto* button = new MBSExtensions::NSAlertButton;
        button->SetMacButtonStyle(c.style);
        // The qualified call picks the base class's version, so 10 is the raw position without the
        // offset.
        button->DesktopButton::SetBounds(10, 10, 120, c.placedHeight);
        window->AddControl(button);
        window->Show();
        EXPECT_EQ(button->DesktopButton::Height(), c.realHeight) << c.style << " " << c.placedHeight;
        EXPECT_EQ(button->Top(), 10 + c.readTopOffset);
        button->SetTop(50);
        EXPECT_EQ(button->DesktopButton::Top(), 50 - c.readTopOffset);
        window->Close();
    }
}

// Bold is asked for in each case, and the font alone decides the outcome. In the two system fonts
// the label ends up at Medium weight and Bold reads false; a named font stays truly bold.
TEST(MBSExtensions, MediumWeightLabelReplacesBoldInTheSystemFontOnly)
{
    struct Case {
        QString font;
        bool bold;
        int weight;
    };
    const Case cases[] = {
        {"System", false, QFont::Medium},
        {"SmallSystem", false, QFont::Medium},
        {"DejaVu Serif", true, QFont::Bold},
    };
    for (const Case& c : cases) {
        auto* window = DesktopWindow::Create<DesktopWindow>();
        auto* label = new MBSExtensions::LabelMediumWeight;
        label->SetFontName(c.font);
        label->SetFontSize(16);
        label->SetBold(true);
        window->AddControl(label);
        window->Show();
        EXPECT_EQ(label->Bold(), c.bold) << c.font.toStdString();
        EXPECT_EQ(label->font().weight(), c.weight);
        window->Close();
    }
}

// An icon theme that has nothing, so only our own drawings are left; the theme
// settings of the process come back at the end.
class EmptyIconTheme {
public:
    // The old settings are saved in the initialiser list, before the body overwrites them.
    EmptyIconTheme()
        : mThemeName(QIcon::themeName()), mFallbackThemeName(QIcon::fallbackThemeName()),
          mFallbackPaths(QIcon::fallbackSearchPaths())
    {
        // Fallback paths are searched apart from themes, so an unknown theme name alone could
        // still let an icon file be found.
        QIcon::setFallbackSearchPaths({});
        QIcon::setFallbackThemeName(QStringLiteral("tessaly-no-such-theme"));
        QIcon::setThemeName(QStringLiteral("tessaly-no-such-theme"));
    }
    ~EmptyIconTheme()
    {
        QIcon::setFallbackSearchPaths(mFallbackPaths);
        QIcon::setFallbackThemeName(mFallbackThemeName);
        QIcon::setThemeName(mThemeName);
    }

private:
    QString mThemeName;
    QString mFallbackThemeName;
    QStringList mFallbackPaths;
};

// QImage equality also depends on the pixel format, so both sides are drawn at one size and
// converted to one format before they are compared.
QImage SymbolPicture(const QIcon& icon)
{
    return icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
}

TEST(MBSExtensions, SystemSymbolImagesAreThePlatformsWhileSymbolsAreOn)
{
    const EmptyIconTheme theme;
    // For the names in this list only agreement with the platform is required, whether or not it
    // has a picture; the empty name is treated like the others.
    for (const char* name : {"chevron.left", "chevron.right", "trash", "scissors", "no.such.symbol", ""}) {
        SCOPED_TRACE(name);
        const QIcon platform = Platform::SystemSymbolIcon(name);
        const QIcon image = MBSExtensions::SystemSymbolImage(name, "Picture");
        // Stops the test on a mismatch, while the switch is still on, since comparing a picture
        // with nothing would say little.
        ASSERT_EQ(image.isNull(), platform.isNull());
        if (!image.isNull()) {
            EXPECT_EQ(SymbolPicture(image), SymbolPicture(platform));
        }
        MBSExtensions::SetSystemSymbolsAvailable(false);
        EXPECT_TRUE(MBSExtensions::SystemSymbolImage(name, "Picture").isNull());
        MBSExtensions::SetSystemSymbolsAvailable(true);
    }
    // Agreement would also hold if both sides were empty, so these names must really give a
    // picture.
    EXPECT_FALSE(MBSExtensions::SystemSymbolImage("chevron.left", "Back").isNull()) << "drawn without a theme";
    EXPECT_FALSE(MBSExtensions::SystemSymbolImage("chevron.right", "Forward").isNull());
    EXPECT_FALSE(MBSExtensions::SystemSymbolImage("scissors", "Scissors").isNull());
    EXPECT_TRUE(MBSExtensions::SystemSymbolImage("no.such.symbol", "Nothing").isNull());
}

// Names are tried in order and the first with a picture wins: an unknown name followed by right
// and left gives right. With no picture, or with symbols off, the call returns false and leaves
// the item as it was.
TEST(MBSExtensions, MenuItemSymbolsStopAtTheFirstImageAndSetNothingWhileOff)
{
    const EmptyIconTheme theme;
    const QImage left = SymbolPicture(Platform::SystemSymbolIcon("chevron.left"));
    const QImage right = SymbolPicture(Platform::SystemSymbolIcon("chevron.right"));
    const QImage scissors = SymbolPicture(Platform::SystemSymbolIcon("scissors"));
    // If two of these drawings were equal, the picture check below couldn't tell which name had
    // been chosen.
    ASSERT_NE(left, right);
    ASSERT_NE(scissors, right);
    const struct {
        bool on;
        QStringList names;
        bool set;
        QImage picture;
    } cases[] = {
        {true, {"chevron.left"}, true, left},
        {true, {"no.such.symbol"}, false, {}},
        {true, {"no.such.symbol", "chevron.right", "chevron.left"}, true, right},
        {true, {"no.such.symbol", "scissors", "chevron.right"}, true, scissors},
        {true, {}, false, {}},
        {false, {"chevron.left"}, false, {}},
        {false, {"no.such.symbol", "chevron.right"}, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.on ? "on: " : "off: ") + c.names.join(',').toStdString());
        MBSExtensions::SetSystemSymbolsAvailable(c.on);
        Platform::MenuItem item;
        // A marker text: finding it afterwards proves that a failed call did not touch the
        // tooltip.
        item.Action()->setToolTip("before");
        // One name goes through the single-name overload; longer lists and the empty list go
        // through the list overload, so both are covered by one table.
        const bool set = c.names.size() == 1 ? MBSExtensions::SetSystemSymbol(&item, c.names.front(), "Arrow")
                                             : MBSExtensions::SetSystemSymbol(&item, c.names, "Arrow");
        EXPECT_EQ(set, c.set);
        EXPECT_EQ(item.Icon().isNull(), !c.set);
        EXPECT_EQ(item.Action()->toolTip(), c.set ? "Arrow" : "before");
        if (c.set) {
            EXPECT_EQ(SymbolPicture(item.Icon()), c.picture);
        }
    }
    // A missing item is an error whether or not symbols are used.
    for (const bool available : {false, true}) {
        MBSExtensions::SetSystemSymbolsAvailable(available);
        // The argument types are spelled out to choose the overload, so the null check is proven
        // in both.
        EXPECT_THROW(MBSExtensions::SetSystemSymbol(nullptr, QStringLiteral("chevron.left"), "Back"),
                     Platform::NilObjectException);
        EXPECT_THROW(MBSExtensions::SetSystemSymbol(nullptr, QStringList{"chevron.left"}, "Back"),
                     Platform::NilObjectException);
    }
}

} // namespace
