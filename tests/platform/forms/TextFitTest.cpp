// Texts in fixed places stay whole when the desktop's font is larger than the
// one the window was laid out for: the control keeps its place and shows the
// text smaller, and a text with room to spare keeps the desktop's size.

#include "platform/forms/DesktopButton.h"
#include "platform/forms/DesktopCheckBox.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/DesktopWindow.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QStyle>
#include <QStyleOptionButton>
#include <climits>
#include <functional>
#include <gtest/gtest.h>

using namespace Platform;

namespace {

const QString kPrompt = QStringLiteral("Choose the barcode type you wish to create:");
const QString kNote = QStringLiteral("For help choosing the right type of barcode, refer to the main "
                                     "Symbology Guide window for assistance.");

// The application font made larger for the life of the object.
class LargerApplicationFont {
public:
    // Takes the current font as the one to put back before replacing it. The factor scales the
    // point size, which is -1 for a font sized in pixels, so the application font has to have a
    // point size.
    explicit LargerApplicationFont(double factor) : mSaved(QApplication::font())
    {
        QFont larger = mSaved;
        larger.setPointSizeF(mSaved.pointSizeF() * factor);
        QApplication::setFont(larger);
    }
    ~LargerApplicationFont() { QApplication::setFont(mSaved); }

private:
    QFont mSaved;
};

// Room a text needs at a font, as the widgets lay it out.
int LineWidth(const QFont& font, const QString& text)
{
    return QFontMetrics(font).horizontalAdvance(text);
}

int WrappedHeight(const QFont& font, const QString& text, int width)
{
    // Half of INT_MAX stands for no limit on height, with room left for sums on the rectangle, so
    // that only the width decides where lines break.
    return QFontMetrics(font).boundingRect(QRect(0, 0, width, INT_MAX / 2), Qt::TextWordWrap, text).height();
}

// What a check box takes up before its caption starts. Both figures come from the style, so the
// measure follows whichever style is running.
int CheckIndicator(const QWidget* box)
{
    QStyleOptionButton option;
    option.initFrom(box);
    return box->style()->pixelMetric(QStyle::PM_IndicatorWidth, &option, box) +
           box->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option, box);
}

// The first function sizes the place from the design font with a few pixels to spare; the second
// measures the same text in that place at another font. The test asks the second about the larger
// font first, expecting it not to fit, and then about the font the control chose.
struct Control {
    const char* what;
    // Makes the control for a window laid out at the font given.
    std::function<DesktopControl*(const QFont& design)> make;
    // Whether the text shows whole at that font in the control's place.
    std::function<bool(const QWidget*, const QFont&)> whole;
};

const Control kControls[] = {
    {"bold label",
     [](const QFont& design) {
         auto* label = new DesktopLabel;
         label->SetBold(true);
         // Bold text is usually wider than the design font says, so the place is measured in bold.
         QFont bold = design;
         bold.setBold(true);
         label->SetText(kPrompt);
         label->SetBounds(20, 20, LineWidth(bold, kPrompt) + 2, QFontMetrics(bold).height() + 4);
         return label;
     },
     [](const QWidget* w, const QFont& f) {
         return LineWidth(f, kPrompt) <= w->width() && QFontMetrics(f).height() <= w->height();
     }},
    {"label with an ampersand",
     [](const QFont& design) {
         auto* label = new DesktopLabel;
         // Two ampersands in the text draw as one, so the place is measured with one.
         label->SetText(QStringLiteral("Books && Periodicals"));
         label->SetBounds(20, 50, LineWidth(design, QStringLiteral("Books & Periodicals")) + 2,
                          QFontMetrics(design).height() + 4);
         return label;
     },
     [](const QWidget* w, const QFont& f) {
         return LineWidth(f, QStringLiteral("Books & Periodicals")) <= w->width();
     }},
    {"multiline label",
     [](const QFont& design) {
         auto* label = new DesktopLabel;
         label->SetMultiline(true);
         label->SetText(kNote);
         // Two thirds of the single-line width forces a wrap: a line of 900 pixels gets 600 and
         // needs at least two rows.
         const int width = LineWidth(design, kNote) * 2 / 3;
         label->SetBounds(20, 80, width, WrappedHeight(design, kNote, width) + 2);
         return label;
     },
     [](const QWidget* w, const QFont& f) { return WrappedHeight(f, kNote, w->width()) <= w->height(); }},
    {"check box",
     [](const QFont& design) {
         auto* box = new DesktopCheckBox;
         box->SetCaption(QStringLiteral("Include Light Margins"));
         box->SetBounds(20, 160, CheckIndicator(box) + LineWidth(design, QStringLiteral("Include Light Margins")) + 2,
                        QFontMetrics(design).height() + 4);
         return box;
     },
     [](const QWidget* w, const QFont& f) {
         return CheckIndicator(w) + LineWidth(f, QStringLiteral("Include Light Margins")) <= w->width();
     }},
    {"button",
     [](const QFont& design) {
         auto* button = new DesktopButton;
         button->SetCaption(QStringLiteral("Make Barcode"));
         button->SetBounds(20, 190, LineWidth(design, QStringLiteral("Make Barcode")) + 16,
                           QFontMetrics(design).height() + 6);
         return button;
     },
     [](const QWidget* w, const QFont& f) {
         QStyleOptionButton option;
         option.initFrom(w);
         // The style's area for the label leaves out the frame, so a caption as wide as the whole
         // button does not count as fitting.
         const QRect room = w->style()->subElementRect(QStyle::SE_PushButtonContents, &option, w);
         return LineWidth(f, QStringLiteral("Make Barcode")) <= room.width();
     }},
};

TEST(TextFit, TextsStayWholeInTheirPlaceWithALargerFont)
{
    // Read before the larger font is set, since it stands for the font the window was laid out
    // for.
    const QFont design = QApplication::font();
    ASSERT_GT(design.pointSizeF(), 0);
    LargerApplicationFont larger(1.4);
    for (const Control& c : kControls) {
        SCOPED_TRACE(c.what);
        auto* window = DesktopWindow::Create<DesktopWindow>();
        window->SetContentSize(600, 240);
        DesktopControl* control = c.make(design);
        window->AddControl(control);
        QWidget* widget = control->Widget();
        const QRect place = widget->geometry();
        QFont desktop = QApplication::font();
        // Given the control's weight, as a bold text measured in regular type could seem to fit.
        desktop.setBold(widget->font().bold());
        // Without this, a place that was roomy enough from the start would pass the test with no
        // fitting at all.
        ASSERT_FALSE(c.whole(widget, desktop)) << "at the desktop's font the text needs more room";
        window->Show();
        EXPECT_TRUE(c.whole(widget, widget->font())) << widget->font().pointSizeF() << " pt";
        EXPECT_EQ(widget->geometry(), place) << "the control keeps its place";
        // Keeps the fit from passing by shrinking the text to nothing: laid out at 10 points, the
        // desktop has 14 and the control may go down to 6.
        EXPECT_GE(widget->font().pointSizeF(), design.pointSizeF() * 0.6);
        delete window;
    }
}

TEST(TextFit, TextWithRoomKeepsTheDesktopFont)
{
    LargerApplicationFont larger(1.4);
    const QFont desktop = QApplication::font();
    auto* window = DesktopWindow::Create<DesktopWindow>();
    window->SetContentSize(600, 100);
    auto* label = new DesktopLabel;
    label->SetBold(true);
    label->SetText(kPrompt);
    window->AddControl(label);
    label->SetBounds(20, 20, 560, 60);
    window->Show();
    EXPECT_EQ(label->font().pointSizeF(), desktop.pointSizeF());
    EXPECT_TRUE(label->Bold());

    // Narrowed, it fits by a smaller size; widened again, it is back at the desktop's.
    label->SetWidth(LineWidth(label->font(), kPrompt) * 3 / 4);
    EXPECT_LT(label->font().pointSizeF(), desktop.pointSizeF());
    // If the prompt takes 400 pixels, the label gets 300 and has to find a size whose line fits in
    // that.
    EXPECT_LE(LineWidth(label->font(), kPrompt), label->width());
    label->SetWidth(560);
    // The size has to be worked out from the desktop's font again, not from the shrunken one, or
    // the label would not grow back.
    EXPECT_EQ(label->font().pointSizeF(), desktop.pointSizeF());
    EXPECT_TRUE(label->Bold());
    delete window;
}

// A size in a form is in the unit of the places: size N is N pixels high at
// any screen resolution, in every kind of control; size 0 keeps the desktop's
// font, which "SmallSystem" makes smaller.
TEST(TextFit, AnExplicitSizeIsInTheUnitOfThePlaces)
{
    const QFont desktop = QApplication::font();
    ASSERT_GT(desktop.pointSizeF(), 0);
    // The points count only where pixels is 0. The 11.6 row expects rounding to 12 whole pixels.
    // SmallSystem has its factor of 0.85 only at size 0: from a 10 point desktop that gives 8.5,
    // while an explicit 13 stays 13.
    const struct {
        const char* name;
        double size;
        int pixels; // 0: the desktop's size
        double points;
    } cases[] = {
        {"System", 18, 18, 0},
        {"System", 36, 36, 0},
        {"SmallSystem", 13, 13, 0},
        {"System", 11.6, 12, 0},
        {"System", 0, 0, desktop.pointSizeF()},
        {"SmallSystem", 0, 0, desktop.pointSizeF() * 0.85},
    };
    const std::function<DesktopControl*()> kinds[] = {
        [] { return new DesktopLabel; },
        [] { return new DesktopButton; },
        [] { return new DesktopCheckBox; },
    };
    // Two screens' worth of resolution: 96 and 144 dots an inch.
    QImage screen96(1, 1, QImage::Format_ARGB32);
    // QImage takes dots per metre: 96 / 0.0254 is about 3780, and 144 / 0.0254 about 5669.
    screen96.setDotsPerMeterY(3780);
    QImage screen144(1, 1, QImage::Format_ARGB32);
    screen144.setDotsPerMeterY(5669);
    for (const auto& c : cases) {
        for (const auto& make : kinds) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.size));
            auto* window = DesktopWindow::Create<DesktopWindow>();
            window->SetContentSize(600, 200);
            DesktopControl* control = make();
            control->SetFontName(QString::fromLatin1(c.name));
            control->SetFontSize(c.size);
            // Roomy enough for text 36 pixels high, so that the fitting does not shrink it and
            // hide the size asked for.
            control->SetBounds(20, 20, 560, 120);
            window->AddControl(control);
            window->Show();
            const QFont shown = control->Widget()->font();
            // "System" and "SmallSystem" stand for the desktop's family and do not show up as
            // families of their own.
            EXPECT_EQ(shown.family(), desktop.family());
            if (c.pixels > 0) {
                EXPECT_EQ(QFontInfo(shown).pixelSize(), c.pixels);
                // A font set in points would come out about 1.5 times as high on the second image.
                EXPECT_EQ(QFontMetricsF(shown, &screen96).height(), QFontMetricsF(shown, &screen144).height())
                    << "the same pixels at another resolution";
            } else {
                EXPECT_DOUBLE_EQ(shown.pointSizeF(), c.points);
            }
            delete window;
        }
    }
}

} // namespace
