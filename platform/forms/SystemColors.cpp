/*
 * Supplies colours that follow the application palette and keeps secondary text readable on its
 * backgrounds. Names are looked up in a fixed table of palette roles. The legibility part measures
 * contrast and, where a colour falls short, moves it stepwise towards the text colour.
 * KeepPlaceholdersLegible installs an event filter on the application that repeats this correction
 * after each palette change, until StopKeepingPlaceholdersLegible deletes it.
 */
#include "platform/forms/SystemColors.h"

#include "platform/ColorValue.h"
#include "platform/Errors.h"
#include "platform/FlagScope.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPalette>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Platform::SystemColors {

namespace {

struct NamedRole {
    const char* Name;
    QPalette::ColorRole Role;
};

// Several names may share a role, as the two Mid entries do. The first match wins, and the
// comparison is case-sensitive.
constexpr NamedRole kNamedRoles[] = {
    {"textColor", QPalette::WindowText},
    {"labelColor", QPalette::WindowText},
    {"secondaryLabelColor", QPalette::PlaceholderText},
    {"linkColor", QPalette::Link},
    {"separatorColor", QPalette::Mid},
    {"windowBackgroundColor", QPalette::Window},
    {"textBackgroundColor", QPalette::Base},
    {"controlAccentColor", QPalette::Highlight},
    {"controlBackgroundColor", QPalette::Base},
    {"gridColor", QPalette::Mid},
    {"shadowColor", QPalette::Shadow},
};

} // namespace

ColorGroup Named(const QString& name)
{
    for (const NamedRole& entry : kNamedRoles) {
        if (name == QLatin1String(entry.Name)) {
            return ColorGroup::FromPaletteRole(entry.Role);
        }
    }
    throw KeyNotFoundException(QStringLiteral("No system colour named ") + name);
}

// Falls back both when the lookup throws a RuntimeException and when the colour found is invalid.
// The fallback runs outside the try, so its own exceptions reach the caller.
ColorGroup NamedOr(const QString& name, const std::function<ColorGroup()>& fallback)
{
    try {
        ColorGroup group = Named(name);
        if (group.Value().isValid()) {
            return group;
        }
    } catch (const RuntimeException&) {
    }
    return fallback();
}

ColorGroup FillColor()
{
    return ColorGroup::FromPaletteRole(QPalette::Window);
}

ColorGroup DisabledTextColor()
{
    return ColorGroup(QGuiApplication::palette().color(QPalette::Disabled, QPalette::WindowText));
}

ColorGroup RejectedTextColor()
{
    return ColorGroup(QColor(kRejectedTextLight), QColor(kRejectedTextDark));
}

QColor TextColor()
{
    return QGuiApplication::palette().color(QPalette::WindowText);
}

QColor FrameColor()
{
    return Appearance::IsDarkMode() ? QColor(53, 53, 53) : QColor(199, 199, 199);
}

// Mixes by the colour's alpha and returns an opaque colour; the background's own alpha is ignored.
// Black at alpha 0.2 on white gives 255 * 0.8 = 204 per channel.
QColor DrawnOn(const QColor& colour, const QColor& background)
{
    const double a = colour.alphaF();
    const auto mix = [a](int top, int below) { return int(std::lround(top * a + below * (1 - a))); };
    return QColor(mix(colour.red(), background.red()), mix(colour.green(), background.green()),
                  mix(colour.blue(), background.blue()));
}

namespace {

// The contrast of an opaque colour on the background it stands out from least.
double LeastContrast(const QColor& colour, const std::vector<QColor>& backgrounds)
{
    // Stays infinite for an empty list, which TowardsContrast rules out before it calls this.
    double least = std::numeric_limits<double>::infinity();
    for (const QColor& background : backgrounds) {
        least = std::min(least, ContrastRatio(FromQColor(colour), FromQColor(background)));
    }
    return least;
}

// Blends a translucent colour with each background in turn, so each contrast is that of the colour
// as seen there.
bool ReadsOn(const QColor& colour, const std::vector<QColor>& backgrounds)
{
    return std::all_of(backgrounds.begin(), backgrounds.end(), [&colour](const QColor& background) {
        return ContrastRatio(FromQColor(DrawnOn(colour, background)), FromQColor(background)) >= kLegibleContrast;
    });
}

} // namespace

// Tries 101 mixes from the colour to the target and returns the first that reaches the contrast on
// the worst background, so the colour changes as little as the steps allow. A channel going from
// 200 to 0 is at 150 after step 25. If no mix gets there, the one with the most contrast is
// returned. Translucent colours are blended with the first background, so the order of the list
// matters.
QColor TowardsContrast(const QColor& colour, const QColor& towards, const std::vector<QColor>& backgrounds,
                       double contrast)
{
    if (backgrounds.empty()) {
        return colour;
    }
    // Whole channels, so the colour is measured as it will be drawn.
    const QColor from = DrawnOn(colour, backgrounds.front());
    const QColor to = DrawnOn(towards, backgrounds.front());
    QColor best = from;
    double bestContrast = LeastContrast(from, backgrounds);
    constexpr int kSteps = 100;
    for (int step = 0; step <= kSteps; ++step) {
        const auto towards = [step](int a, int b) { return a + int(std::lround((b - a) * double(step) / kSteps)); };
        const QColor moved(towards(from.red(), to.red()), towards(from.green(), to.green()),
                           towards(from.blue(), to.blue()));
        const double reached = LeastContrast(moved, backgrounds);
        if (reached >= contrast) {
            return moved;
        }
        if (reached > bestContrast) {
            best = moved;
            bestContrast = reached;
        }
    }
    return best;
}

QColor LegibleSecondary(const QColor& colour, const QColor& text, const std::vector<QColor>& backgrounds)
{
    return TowardsContrast(colour, text, backgrounds, kLegibleContrast);
}

namespace {

// The palette with the role's colour of each colour group kept where it reads
// on the group's field and window backgrounds, else made legible there from
// the group's text colour.
QPalette WithLegibleRole(const QPalette& palette, QPalette::ColorRole role)
{
    QPalette legible = palette;
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const QColor colour = palette.color(group, role);
        const std::vector<QColor> backgrounds = {palette.color(group, QPalette::Base),
                                                 palette.color(group, QPalette::Window)};
        // A colour that already reads well keeps its value, alpha included; a replacement is
        // opaque.
        if (!ReadsOn(colour, backgrounds)) {
            legible.setColor(group, role, LegibleSecondary(colour, palette.color(group, QPalette::Text), backgrounds));
        }
    }
    return legible;
}

} // namespace

QPalette WithLegiblePlaceholders(const QPalette& palette)
{
    // Hints stand on the fields, secondary labels on the windows.
    return WithLegibleRole(palette, QPalette::PlaceholderText);
}

QPalette WithLegibleLinks(const QPalette& palette)
{
    return WithLegibleRole(palette, QPalette::Link);
}

namespace {

// Puts legible placeholder and link colours in the application palette now
// and after each change of it; the change it makes itself is not looked at again.
class PlaceholderKeeper : public QObject {
public:
    void Apply()
    {
        const QPalette now = QGuiApplication::palette();
        const QPalette legible = WithLegibleLinks(WithLegiblePlaceholders(now));
        // Nothing to correct, so no palette is set and no further change event is caused.
        if (legible == now) {
            return;
        }
        // setPalette sends a palette change event while it runs; the raised flag makes the filter
        // below skip it, which prevents a recursion.
        const FlagScope applying(mApplying);
        QApplication::setPalette(legible);
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        // A filter on the application object sees the events of other objects too, hence the check
        // of the receiver. Returning false lets the event carry on.
        if (object == qApp && event->type() == QEvent::ApplicationPaletteChange && !mApplying) {
            Apply();
        }
        return false;
    }

private:
    bool mApplying = false;
};

QPointer<PlaceholderKeeper>& Keeper()
{
    // The application owns the keeper as its parent. QPointer turns null when the keeper is
    // deleted, so a later call can make a new one.
    static QPointer<PlaceholderKeeper> keeper;
    return keeper;
}

} // namespace

void KeepPlaceholdersLegible()
{
    if (!qApp) {
        return;
    }
    QPointer<PlaceholderKeeper>& keeper = Keeper();
    if (!keeper) {
        keeper = new PlaceholderKeeper;
        keeper->setParent(qApp);
        qApp->installEventFilter(keeper);
    }
    keeper->Apply();
}

void StopKeepingPlaceholdersLegible()
{
    // Deleting a null pointer does nothing, and a deleted QObject drops out as event filter by
    // itself. The palette stays as last set.
    delete Keeper().data();
}

} // namespace Platform::SystemColors
