#include "platform/Errors.h"
#include "platform/forms/DesktopCanvas.h"
#include "platform/forms/DesktopOval.h"
#include "platform/forms/SystemColors.h"

#include <QApplication>
#include <QImage>
#include <gtest/gtest.h>

namespace {

using Platform::ColorGroup;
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
        const ColorGroup group = SystemColors::Named(QString::fromLatin1(c.name));
        QPalette palette = original;
        palette.setColor(c.role, QColor(12, 34, 56));
        QApplication::setPalette(palette);
        EXPECT_EQ(group.Value(), QColor(12, 34, 56)) << "resolved when read, not when made";
        QApplication::setPalette(original);
    }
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

    QImage picture(8, 8, QImage::Format_ARGB32);
    picture.fill(QColor(0, 120, 0));
    Platform::DesktopCanvas canvas;
    canvas.resize(20, 20);
    canvas.SetBackdrop(picture);
    const QImage drawn = canvas.grab().toImage();
    EXPECT_EQ(drawn.pixelColor(7, 7), QColor(0, 120, 0)) << "at its own size, at the top left";
    EXPECT_NE(drawn.pixelColor(9, 9), QColor(0, 120, 0));
}

} // namespace
