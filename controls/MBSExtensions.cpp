#include "controls/MBSExtensions.h"

#include "platform/forms/DesktopWindow.h"

#include <QAction>
#include <QHash>
#include <QPainter>
#include <QPixmap>

namespace MBSExtensions {

namespace {

bool& SymbolsAvailable()
{
    static bool available = true;
    return available;
}

// Theme names for the symbols the application asks for.
QString ThemeName(const QString& symbol)
{
    static const QHash<QString, QString> names{
        {QStringLiteral("chevron.left"), QStringLiteral("go-previous")},
        {QStringLiteral("chevron.right"), QStringLiteral("go-next")},
        {QStringLiteral("gear"), QStringLiteral("preferences-system")},
        {QStringLiteral("doc"), QStringLiteral("document-new")},
        {QStringLiteral("folder"), QStringLiteral("folder")},
        {QStringLiteral("printer"), QStringLiteral("document-print")},
        {QStringLiteral("trash"), QStringLiteral("user-trash")},
        {QStringLiteral("magnifyingglass"), QStringLiteral("edit-find")},
        {QStringLiteral("questionmark.circle"), QStringLiteral("help-contents")},
        {QStringLiteral("xmark"), QStringLiteral("window-close")},
    };
    return names.value(symbol);
}

// Our own chevron, for a theme without one.
QIcon Chevron(bool left)
{
    QIcon icon;
    for (const int side : {16, 32}) {
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(QPen(QColor(0x40, 0x40, 0x40), side / 8.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const double s = side / 16.0;
        const double tip = left ? 5.5 * s : 10.5 * s;
        const double back = left ? 10.5 * s : 5.5 * s;
        p.drawPolyline(QPolygonF({QPointF(back, 3 * s), QPointF(tip, 8 * s), QPointF(back, 13 * s)}));
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

// AppKit's named images have no counterpart: the button is left as it is.
void AddBackArrow(Platform::DesktopButton&, bool) {}

// The title bar belongs to the window manager: nothing to change.
void MakeFullSizeContentView(Platform::DesktopWindow&) {}

// The style draws controls at one size: nothing to change.
void setControlSize(Platform::DesktopControl&, NSControlSize) {}

bool SystemSymbolsAvailable()
{
    return SymbolsAvailable();
}

void SetSystemSymbolsAvailable(bool available)
{
    SymbolsAvailable() = available;
}

QIcon SystemSymbolImage(const QString& name, const QString&)
{
    if (!SymbolsAvailable() || name.isEmpty()) {
        return {};
    }
    const QString themeName = ThemeName(name);
    if (!themeName.isEmpty() && QIcon::hasThemeIcon(themeName)) {
        return QIcon::fromTheme(themeName);
    }
    QString dashed = name;
    dashed.replace(QLatin1Char('.'), QLatin1Char('-'));
    if (QIcon::hasThemeIcon(dashed)) {
        return QIcon::fromTheme(dashed);
    }
    if (name == QLatin1String("chevron.left") || name == QLatin1String("chevron.right")) {
        return Chevron(name == QLatin1String("chevron.left"));
    }
    return {};
}

bool SetSystemSymbol(QAction* item, const QString& name, const QString& description)
{
    const QIcon icon = SystemSymbolImage(name, description);
    if (icon.isNull() || !item) {
        return false;
    }
    item->setIcon(icon);
    item->setIconText(description);
    return true;
}

bool SetSystemSymbol(QAction* item, const QStringList& names, const QString& description)
{
    for (const QString& name : names) {
        if (SetSystemSymbol(item, name, description)) {
            return true;
        }
    }
    return false;
}

// --- NSAlertButton ------------------------------------------------------------

std::int64_t NSAlertButton::Height() const
{
    return mStyle == 4 ? DesktopButton::Height() - 3 : DesktopButton::Height();
}

void NSAlertButton::SetHeight(std::int64_t v)
{
    DesktopButton::SetHeight(mStyle == 4 ? v + 3 : v);
}

std::int64_t NSAlertButton::Top() const
{
    return mStyle == 4 ? DesktopButton::Top() : DesktopButton::Top() + 5;
}

void NSAlertButton::SetTop(std::int64_t v)
{
    DesktopButton::SetTop(mStyle == 4 ? v : v - 5);
}

void NSAlertButton::MakeLarge()
{
    if (Height() < 28) {
        SetHeight(28);
    }
    setControlSize(*this, NSControlSize::Large);
}

void NSAlertButton::RaiseOpening()
{
    MakeLarge();
    emit Opening();
}

// --- LabelMediumWeight ----------------------------------------------------------

bool LabelMediumWeight::IsSystemFontName(const QString& name)
{
    static const QStringList names{QStringLiteral("System"), QStringLiteral("SmallSystem")};
    return names.contains(name);
}

void LabelMediumWeight::RaiseOpening()
{
    if (IsSystemFontName(FontName())) {
        // The system face's medium weight replaces bold.
        QFont font = this->font();
        font.setBold(false);
        font.setWeight(QFont::Medium);
        setFont(font);
    }
    emit Opening();
}

} // namespace MBSExtensions
