/*
 * Keeps one process-wide switch for symbol images, which the symbol functions consult before they
 * hand the work to Platform, and corrects button geometry and label weight. NSAlertButton
 * translates between the height and top its callers see and those DesktopButton stores, so its
 * getters and setters must stay exact inverses. Both controls adjust themselves in RaiseOpening
 * before they emit Opening, so handlers meet the adjusted look.
 */
#include "controls/MBSExtensions.h"

#include "platform/Errors.h"
#include "platform/forms/DesktopWindow.h"
#include "platform/forms/SystemSymbols.h"

namespace MBSExtensions {

namespace {

bool& SymbolsAvailable()
{
    static bool available = true;
    return available;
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
    return Platform::SystemSymbolIcon(name);
}

bool SetSystemSymbol(Platform::MenuItem* item, const QString& name, const QString& description)
{
    // Checked before the switch, so a null item throws even while symbol images are off.
    if (!item) {
        throw Platform::NilObjectException(QStringLiteral("No menu item for the symbol."));
    }
    return SymbolsAvailable() && Platform::SetSystemSymbol(item, name, description);
}

bool SetSystemSymbol(Platform::MenuItem* item, const QStringList& names, const QString& description)
{
    if (!item) {
        throw Platform::NilObjectException(QStringLiteral("No menu item for the symbol."));
    }
    return SymbolsAvailable() && Platform::SetSystemSymbol(item, names, description);
}

// --- NSAlertButton ------------------------------------------------------------

std::int64_t NSAlertButton::Height() const
{
    return mStyle == 4 ? DesktopButton::Height() - 3 : DesktopButton::Height();
}

// Undoes the correction in Height: with style 4, setting 28 stores 31 and Height gives 28 back.
void NSAlertButton::SetHeight(std::int64_t v)
{
    DesktopButton::SetHeight(mStyle == 4 ? v + 3 : v);
}

std::int64_t NSAlertButton::Top() const
{
    return mStyle == 4 ? DesktopButton::Top() : DesktopButton::Top() + 5;
}

// Undoes the correction in Top: with style 0, setting 20 stores 15 and Top gives 20 back.
void NSAlertButton::SetTop(std::int64_t v)
{
    DesktopButton::SetTop(mStyle == 4 ? v : v - 5);
}

void NSAlertButton::MakeLarge()
{
    // Compares the corrected height, so a style 4 button stored below 31 is raised to 31. A taller
    // button keeps its height.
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
        // setBold(false) resets the weight to normal, so it has to come before setWeight or Medium
        // would be lost.
        font.setBold(false);
        font.setWeight(QFont::Medium);
        setFont(font);
    }
    emit Opening();
}

} // namespace MBSExtensions
