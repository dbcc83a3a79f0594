#pragma once
// The dark appearance for widget tests: a palette like the one the desktop's
// dark theme gives, set on the application for the life of a scope, and the
// texts of a window that do not reach the legibility contrast in it.

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QRadioButton>
#include <QStringList>
#include <QTextEdit>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>
#include <vector>

namespace DarkAppearance {

// The relative luminance of a colour and the contrast ratio of two colours,
// as the web content accessibility guidelines define them.
inline double Luminance(const QColor& color)
{
    const auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) + 0.0722 * channel(color.blueF());
}

inline double ContrastRatio(const QColor& a, const QColor& b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The least contrast of legible text.
constexpr double kLegible = 4.5;

// The dark theme's colours: light text on dark grey windows and darker fields.
inline QPalette DarkPalette()
{
    QPalette dark = QApplication::palette();
    const QColor window(53, 53, 53), base(45, 45, 45), text(238, 238, 236), placeholder(146, 149, 149);
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        dark.setColor(group, QPalette::Window, window);
        dark.setColor(group, QPalette::Button, window);
        dark.setColor(group, QPalette::Base, base);
        dark.setColor(group, QPalette::AlternateBase, window);
        dark.setColor(group, QPalette::WindowText, text);
        dark.setColor(group, QPalette::Text, text);
        dark.setColor(group, QPalette::ButtonText, text);
        dark.setColor(group, QPalette::PlaceholderText, placeholder);
    }
    dark.setColor(QPalette::Disabled, QPalette::Window, window);
    dark.setColor(QPalette::Disabled, QPalette::Base, window);
    dark.setColor(QPalette::Disabled, QPalette::WindowText, placeholder);
    dark.setColor(QPalette::Disabled, QPalette::Text, placeholder);
    return dark;
}

// A palette as a desktop theme gives it: each role's colour in the active and
// inactive groups and in the disabled one.
struct ThemeColour {
    QPalette::ColorRole role;
    QRgb normal;
    QRgb disabled;
};

inline QPalette ThemePalette(std::initializer_list<ThemeColour> colours)
{
    QPalette palette = QApplication::palette();
    for (const ThemeColour& colour : colours) {
        palette.setColor(QPalette::Active, colour.role, QColor::fromRgba(colour.normal));
        palette.setColor(QPalette::Inactive, colour.role, QColor::fromRgba(colour.normal));
        palette.setColor(QPalette::Disabled, colour.role, QColor::fromRgba(colour.disabled));
    }
    return palette;
}

// The palettes Qt 6.4 gives an application on Debian 12 under the desktops'
// themes (read from a running application): its own light default; GTK's
// Adwaita dark; and its KDE theme reading Breeze Dark from kdeglobals, which
// takes the scheme's colours but leaves the placeholder that of the light
// default, black half transparent.
inline QPalette LightThemePalette()
{
    using P = QPalette;
    return ThemePalette({
        {P::WindowText, 0xff000000, 0xffbebebe},    {P::Button, 0xffefefef, 0xffefefef},
        {P::Light, 0xffffffff, 0xffffffff},         {P::Midlight, 0xffcacaca, 0xffcacaca},
        {P::Dark, 0xff9f9f9f, 0xffbebebe},          {P::Mid, 0xffb8b8b8, 0xffb8b8b8},
        {P::Text, 0xff000000, 0xffbebebe},          {P::BrightText, 0xffffffff, 0xffffffff},
        {P::ButtonText, 0xff000000, 0xffbebebe},    {P::Base, 0xffffffff, 0xffefefef},
        {P::Window, 0xffefefef, 0xffefefef},        {P::Shadow, 0xff767676, 0xffb1b1b1},
        {P::Highlight, 0xff308cc6, 0xff919191},     {P::HighlightedText, 0xffffffff, 0xffffffff},
        {P::Link, 0xff0000ff, 0xff0000ff},          {P::LinkVisited, 0xffff00ff, 0xffff00ff},
        {P::AlternateBase, 0xfff7f7f7, 0xfff7f7f7}, {P::ToolTipBase, 0xffffffdc, 0xffffffdc},
        {P::ToolTipText, 0xff000000, 0xff000000},   {P::PlaceholderText, 0x80000000, 0x80000000},
    });
}

inline QPalette GtkDarkPalette()
{
    using P = QPalette;
    return ThemePalette({
        {P::WindowText, 0xfff0f0f0, 0xff828282},    {P::Button, 0xff323232, 0xff323232},
        {P::Light, 0xff4b4b4b, 0xff4b4b4b},         {P::Midlight, 0xff2a2a2a, 0xff2a2a2a},
        {P::Dark, 0xff212121, 0xffbebebe},          {P::Mid, 0xff262626, 0xff262626},
        {P::Text, 0xfff0f0f0, 0xff828282},          {P::BrightText, 0xff4b4b4b, 0xff4b4b4b},
        {P::ButtonText, 0xfff0f0f0, 0xff828282},    {P::Base, 0xff242424, 0xff323232},
        {P::Window, 0xff323232, 0xff323232},        {P::Shadow, 0xff191919, 0xff252525},
        {P::Highlight, 0xff308cc6, 0xff919191},     {P::HighlightedText, 0xfff0f0f0, 0xfff0f0f0},
        {P::Link, 0xff308cc6, 0xff308cc6},          {P::LinkVisited, 0xffff00ff, 0xffff00ff},
        {P::AlternateBase, 0xff2b2b2b, 0xff2b2b2b}, {P::ToolTipBase, 0xffffffdc, 0xffffffdc},
        {P::ToolTipText, 0xff000000, 0xff000000},   {P::PlaceholderText, 0x80f0f0f0, 0x80f0f0f0},
    });
}

inline QPalette KdeBreezeDarkPalette()
{
    using P = QPalette;
    return ThemePalette({
        {P::WindowText, 0xfffcfcfc, 0xff525860},    {P::Button, 0xff292c30, 0xff292c30},
        {P::Light, 0xff151618, 0xff151618},         {P::Midlight, 0xff1f2124, 0xff1f2124},
        {P::Dark, 0xff525860, 0xff525860},          {P::Mid, 0xff373b40, 0xff373b40},
        {P::Text, 0xfffcfcfc, 0xff525860},          {P::BrightText, 0xffffffff, 0xffffffff},
        {P::ButtonText, 0xfffcfcfc, 0xff525860},    {P::Base, 0xff141618, 0xff292c30},
        {P::Window, 0xff202326, 0xff292c30},        {P::Shadow, 0xff767676, 0xffb1b1b1},
        {P::Highlight, 0xff3daee9, 0xff373b40},     {P::HighlightedText, 0xfffcfcfc, 0xff1f2124},
        {P::Link, 0xff1d99f3, 0xff1d99f3},          {P::LinkVisited, 0xff9b59b6, 0xff9b59b6},
        {P::AlternateBase, 0xff1d1f22, 0xff1d1f22}, {P::ToolTipBase, 0xff292c30, 0xff292c30},
        {P::ToolTipText, 0xfffcfcfc, 0xfffcfcfc},   {P::PlaceholderText, 0x80000000, 0x80000000},
    });
}

// How far a text stands out as drawn: of the pixels where the picture with
// the text differs from the same picture without it, the one most unlike
// what it covers, by its contrast with that (1 where nothing differs).
inline double DrawnContrast(const QImage& without, const QImage& with)
{
    double most = 1;
    const int w = std::min(without.width(), with.width());
    const int h = std::min(without.height(), with.height());
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const QColor behind = without.pixelColor(x, y);
            const QColor drawn = with.pixelColor(x, y);
            if (drawn != behind) {
                most = std::max(most, ContrastRatio(drawn, behind));
            }
        }
    }
    return most;
}

// The desktops' palettes the legibility tests go through, each by its name.
inline std::vector<std::pair<const char*, QPalette>> DesktopPalettes()
{
    return {
        {"light", LightThemePalette()}, {"GTK dark", GtkDarkPalette()}, {"KDE Breeze Dark", KdeBreezeDarkPalette()}};
}

// Puts back at its end the application palette of its start.
class PaletteRestore {
public:
    PaletteRestore() : mOriginal(QApplication::palette()) {}
    ~PaletteRestore() { QApplication::setPalette(mOriginal); }
    PaletteRestore(const PaletteRestore&) = delete;
    PaletteRestore& operator=(const PaletteRestore&) = delete;

private:
    QPalette mOriginal;
};

// Sets the dark palette on the application and puts the previous one back.
class Scope {
public:
    Scope() : mPrevious(QApplication::palette()) { QApplication::setPalette(DarkPalette()); }
    ~Scope() { QApplication::setPalette(mPrevious); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

private:
    QPalette mPrevious;
};

// What a widget's text stands on: a field's own base, a push button's face,
// otherwise the nearest filled background among it and its parents.
inline QColor BackgroundOf(const QWidget* widget)
{
    if (qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QTextEdit*>(widget)) {
        return widget->palette().color(QPalette::Active, QPalette::Base);
    }
    if (qobject_cast<const QAbstractButton*>(widget) && !qobject_cast<const QCheckBox*>(widget) &&
        !qobject_cast<const QRadioButton*>(widget)) {
        return widget->palette().color(QPalette::Active, QPalette::Button);
    }
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (w->autoFillBackground() || w->isWindow()) {
            return w->palette().color(QPalette::Active, w->backgroundRole());
        }
    }
    return QApplication::palette().color(QPalette::Window);
}

inline QColor TextColorOf(const QWidget* widget)
{
    const bool field = qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QTextEdit*>(widget);
    return widget->palette().color(QPalette::Active, field ? QPalette::Text : widget->foregroundRole());
}

// "name: ratio" for each shown, enabled label, check box, button or field of
// the window whose text is below the legible contrast, with the placeholder
// of an empty field; empty when every text is legible.
inline QStringList IllegibleTexts(const QWidget* window)
{
    QStringList found;
    const auto check = [&found](const QWidget* widget, const QColor& text, const QString& what) {
        const double ratio = ContrastRatio(text, BackgroundOf(widget));
        if (ratio < kLegible) {
            found << QStringLiteral("%1 %2: %3").arg(widget->objectName(), what).arg(ratio, 0, 'f', 2);
        }
    };
    for (const QWidget* widget : window->findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(window) || !widget->isEnabled()) {
            continue;
        }
        const auto* label = qobject_cast<const QLabel*>(widget);
        const auto* edit = qobject_cast<const QLineEdit*>(widget);
        const bool hasText = (label && !label->text().trimmed().isEmpty() && label->pixmap().isNull()) ||
                             qobject_cast<const QAbstractButton*>(widget) || edit ||
                             qobject_cast<const QTextEdit*>(widget);
        if (!hasText) {
            continue;
        }
        check(widget, TextColorOf(widget), QStringLiteral("text"));
        if (edit && edit->text().isEmpty() && !edit->placeholderText().isEmpty()) {
            check(widget, widget->palette().color(QPalette::Active, QPalette::PlaceholderText), QStringLiteral("hint"));
        }
    }
    return found;
}

} // namespace DarkAppearance
