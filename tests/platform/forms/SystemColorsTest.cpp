/*
 * Checks colours taken by name from the application's palette, two drawn controls and the
 * legibility of placeholder text. Much of it turns on one piece of shared state, the application
 * palette: tests set it, read colours or grabbed pixels back and rely on guards declared
 * beforehand to end the change. Legibility is tested twice, once in the pixels of a window while
 * the keeping is switched on, and once on palettes alone through WithLegiblePlaceholders, which is
 * handed a palette and returns one.
 */
#include "platform/Errors.h"
#include "platform/forms/DesktopCanvas.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/DesktopOval.h"
#include "platform/forms/DesktopTextField.h"
#include "platform/forms/DesktopWindow.h"
#include "platform/forms/SystemColors.h"

#include "support/DarkAppearance.h"

#include <QApplication>
#include <QImage>
#include <QPointer>
#include <gtest/gtest.h>

namespace {

using Platform::ColorGroup;
using Platform::DesktopLabel;
using Platform::DesktopTextField;
using Platform::DesktopWindow;
namespace SystemColors = Platform::SystemColors;

TEST(SystemColors, NamedColoursFollowThePaletteAndUnknownNamesFail)
{
    struct Case {
        const char* name;
        QPalette::ColorRole role;
    };
    const Case cases[] = {
        {"textColor", QPalette::WindowText}, {"secondaryLabelColor", QPalette::PlaceholderText},
        {"linkColor", QPalette::Link},       {"separatorColor", QPalette::Mid},
        {"shadowColor", QPalette::Shadow},
    };
    const QPalette original = QApplication::palette();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DarkAppearance::PaletteRestore restore;
        // Made before the palette is set: a group made afterwards would pass even if it had copied
        // the colour.
        const ColorGroup group = SystemColors::Named(QString::fromLatin1(c.name));
        QPalette palette = original;
        palette.setColor(c.role, QColor(12, 34, 56));
        QApplication::setPalette(palette);
        EXPECT_EQ(group.Value(), QColor(12, 34, 56)) << "resolved when read, not when made";
    }
    // "TextColor" differs from a known name only in its first letter, so these names are matched
    // by case.
    for (const char* unknown : {"", "TextColor", "systemPurpleColor"}) {
        SCOPED_TRACE(unknown);
        EXPECT_THROW(SystemColors::Named(QString::fromLatin1(unknown)), Platform::KeyNotFoundException);
        EXPECT_EQ(SystemColors::NamedOr(QString::fromLatin1(unknown), [] { return ColorGroup(QColor(0, 0, 255)); }),
                  ColorGroup(QColor(0, 0, 255)));
    }
}

TEST(SystemColors, AnOvalAndABackdropAsDrawn)
{
    Platform::DesktopOval oval;
    oval.resize(20, 20);
    oval.SetFillColor(ColorGroup(QColor(200, 0, 0)));
    oval.SetBorderThickness(0);
    const QImage dot = oval.grab().toImage();
    EXPECT_EQ(dot.pixelColor(10, 10), QColor(200, 0, 0));
    EXPECT_EQ(dot.pixelColor(0, 0).alpha(), 0) << "outside the oval nothing is drawn";

    // The picture covers pixels 0 to 7 each way. Pixel (7, 7) is its last corner, and (9, 9) would
    // turn green if the picture were stretched, tiled or centred in the 20 by 20 canvas.
    QImage picture(8, 8, QImage::Format_ARGB32);
    picture.fill(QColor(0, 120, 0));
    Platform::DesktopCanvas canvas;
    canvas.resize(20, 20);
    canvas.SetBackdrop(picture);
    const QImage drawn = canvas.grab().toImage();
    EXPECT_EQ(drawn.pixelColor(7, 7), QColor(0, 120, 0)) << "at its own size, at the top left";
    EXPECT_NE(drawn.pixelColor(9, 9), QColor(0, 120, 0));
}

// The contrast on the worst of the backgrounds, since a colour shared by several has to read on
// each one. The search starts at 21, the ratio of black on white and the highest there is, so an
// empty list gives 21.
double LeastContrast(const QColor& colour, std::initializer_list<QColor> backgrounds)
{
    double least = 21;
    for (const QColor& background : backgrounds) {
        least = std::min(least, DarkAppearance::ContrastRatio(colour, background));
    }
    return least;
}

// A field with its hint and a label in the secondary colour, each read from
// the window's pixels with its text and without it, under each desktop's
// palette: kept legible from the start and after every change of palette.
TEST(SystemColors, HintsAndSecondaryLinesReadUnderEachDesktopsPalette)
{
    DarkAppearance::PaletteRestore restore;
    // Ends the keeping even when a failed assertion leaves the test early. Declared after the
    // palette guard, it is destroyed before it, so the keeping is off by the time that guard goes.
    // On a full run the stop is called twice, here and near the end of the test.
    struct StopKeeping {
        ~StopKeeping() { SystemColors::StopKeepingPlaceholdersLegible(); }
    } stopKeeping;
    const auto themes = DarkAppearance::DesktopPalettes();
    QApplication::setPalette(themes[0].second);
    QPointer<DesktopWindow> window = DesktopWindow::Create<DesktopWindow>();
    window->SetContentSize(320, 90);
    auto* field = new DesktopTextField;
    field->SetBounds(20, 20, 280, 22);
    auto* label = new DesktopLabel;
    label->SetBounds(20, 56, 280, 18);
    label->SetTextColor(SystemColors::Named(QStringLiteral("secondaryLabelColor")));
    window->AddControl(field);
    window->AddControl(label);
    window->Show();
    // Grabs the window once without the texts and once with them. The two images differ where text
    // was drawn, so the contrast comes from the pixels themselves, whatever colour the palette
    // names.
    const auto contrasts = [&] {
        const QString hint = QStringLiteral("Interleaved 2 of 5 Value");
        const QString line = QStringLiteral("ITF, Code 2 of 5 Interleaved");
        field->SetHint(QString());
        label->SetText(QString());
        const QImage without = window->grab().toImage();
        field->SetHint(hint);
        label->SetText(line);
        const QImage with = window->grab().toImage();
        const auto place = [&](const QWidget* w) { return QRect(w->mapTo(window, QPoint(0, 0)), w->size()); };
        return std::pair(DarkAppearance::DrawnContrast(without.copy(place(field)), with.copy(place(field))),
                         DarkAppearance::DrawnContrast(without.copy(place(label)), with.copy(place(label))));
    };

    SystemColors::KeepPlaceholdersLegible();
    // The second pass reaches the first palette from the last one, so an adjustment left over from
    // another desktop would show.
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& [name, palette] : themes) {
            SCOPED_TRACE(std::string(name) + (pass ? ", switched to again" : ""));
            QApplication::setPalette(palette);
            // The widgets take the new palette from the events it posts.
            QApplication::processEvents();
            const auto [hint, line] = contrasts();
            EXPECT_GE(hint, DarkAppearance::kLegible);
            EXPECT_GE(line, DarkAppearance::kLegible);
            // Still a secondary colour: not the text colour itself.
            EXPECT_NE(QApplication::palette().color(QPalette::PlaceholderText), palette.color(QPalette::Text));
        }
    }

    // Once no longer kept, the desktop's placeholder stands as it is given.
    SystemColors::StopKeepingPlaceholdersLegible();
    QApplication::setPalette(DarkAppearance::KdeBreezeDarkPalette());
    // The alpha of 128 shows that nothing was adjusted: an adjusted placeholder comes out opaque.
    EXPECT_EQ(QApplication::palette().color(QPalette::PlaceholderText), QColor(0, 0, 0, 128));
    delete window.data();
}

// Each colour group's placeholder is measured on its fields and its windows:
// one that reads there is left as the desktop gives it, one that does not
// is moved towards the group's text colour until it reads, and where even
// the text colour does not (a disabled group) it stands out as far as that.
TEST(SystemColors, APlaceholderIsKeptWhereItReadsAndMadeLegibleWhereItDoesNot)
{
    QPalette legible = DarkAppearance::LightThemePalette();
    legible.setColor(QPalette::PlaceholderText, QColor(0x59, 0x59, 0x59));
    legible.setColor(QPalette::Disabled, QPalette::PlaceholderText, QColor(0x59, 0x59, 0x59));
    // Compares whole palettes, so a change to any role in any group fails.
    EXPECT_EQ(SystemColors::WithLegiblePlaceholders(legible), legible);

    for (const auto& [name, palette] : DarkAppearance::DesktopPalettes()) {
        SCOPED_TRACE(name);
        const QPalette kept = SystemColors::WithLegiblePlaceholders(palette);
        for (const auto group : {QPalette::Active, QPalette::Inactive}) {
            const QColor hint = kept.color(group, QPalette::PlaceholderText);
            EXPECT_EQ(hint.alpha(), 255);
            // Both backgrounds count because the one role colours hints in fields and, as
            // secondaryLabelColor, labels on the window.
            EXPECT_GE(LeastContrast(hint, {kept.color(group, QPalette::Base), kept.color(group, QPalette::Window)}),
                      DarkAppearance::kLegible);
            EXPECT_EQ(kept.color(group, QPalette::Text), palette.color(group, QPalette::Text))
                << "nothing else changes";
        }
        const QColor base = palette.color(QPalette::Disabled, QPalette::Base);
        const QColor window = palette.color(QPalette::Disabled, QPalette::Window);
        const QColor given = palette.color(QPalette::Disabled, QPalette::PlaceholderText);
        // The disabled group is held to the better of two contrasts, that of its text colour and
        // that of the placeholder as given, less a tolerance of 0.01. If the text reached 2.80 and
        // the given colour 2.10, the result would need 2.79. DrawnOn comes first because a
        // translucent colour has no contrast until it is laid on a background.
        EXPECT_GE(LeastContrast(kept.color(QPalette::Disabled, QPalette::PlaceholderText), {base, window}),
                  std::max(LeastContrast(palette.color(QPalette::Disabled, QPalette::Text), {base, window}),
                           LeastContrast(SystemColors::DrawnOn(given, base), {base, window})) -
                      0.01);
    }
}

} // namespace
