#pragma once
// The dark appearance for widget tests: a palette like the one the desktop's
// dark theme gives, set on the application for the life of a scope, and the
// texts of a window that do not reach the legibility contrast in it.

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QRadioButton>
#include <QStringList>
#include <QTextEdit>
#include <QWidget>

#include <cmath>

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
