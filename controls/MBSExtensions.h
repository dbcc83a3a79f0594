#pragma once
// Native looks on controls, windows and menu items. Linux draws its controls
// with the style in force, so the looks that only change the native frame
// (back arrow image, full-size content view, control sizes) change nothing
// here; system symbol images are those of Platform::SystemSymbolIcon.

#include "platform/forms/DesktopButton.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/DesktopMenuBar.h"

#include <QIcon>
#include <QStringList>
#include <cstdint>

namespace Platform {
class DesktopWindow;
class DesktopControl;
} // namespace Platform

namespace MBSExtensions {

enum class NSControlSize : std::int64_t { Regular = 0, Small = 1, Mini = 2, Large = 3 };

void AddBackArrow(Platform::DesktopButton& button, bool imageOnly);
void MakeFullSizeContentView(Platform::DesktopWindow& window);
void setControlSize(Platform::DesktopControl& control, NSControlSize size);

// The system symbol image of that name ("chevron.left", "gear", ...), or a
// null icon when there is none or symbol images are off; the description is
// its accessible name.
QIcon SystemSymbolImage(const QString& name, const QString& description);
// Whether symbol images are used at all (true unless a test turns them off).
bool SystemSymbolsAvailable();
void SetSystemSymbolsAvailable(bool available);

// Platform::SetSystemSymbol while symbol images are on: the image with the
// description as tooltip, true when one was set; a null item is
// Platform::NilObjectException. False, with nothing set, while they are off.
bool SetSystemSymbol(Platform::MenuItem* item, const QString& name, const QString& description);
// Tries the names in order and stops at the first that sets an image.
bool SetSystemSymbol(Platform::MenuItem* item, const QStringList& names, const QString& description);

// A push button at least 28 high in the large control size.
class NSAlertButton : public Platform::DesktopButton {
    Q_OBJECT
public:
    explicit NSAlertButton(QWidget* parent = nullptr) : DesktopButton(parent) {}

    virtual void MakeLarge();

    // The button style the size corrections depend on (0 push).
    std::int64_t MacButtonStyle() const { return mStyle; }
    void SetMacButtonStyle(std::int64_t style) { mStyle = style; }
    std::int64_t Height() const;
    void SetHeight(std::int64_t v);
    std::int64_t Top() const;
    void SetTop(std::int64_t v);

protected:
    void RaiseOpening() override;

private:
    std::int64_t mStyle = 0;
};

// A label that shows the system font in its medium weight instead of bold.
class LabelMediumWeight : public Platform::DesktopLabel {
    Q_OBJECT
public:
    explicit LabelMediumWeight(QWidget* parent = nullptr) : DesktopLabel(parent) {}

    static bool IsSystemFontName(const QString& name);

protected:
    void RaiseOpening() override;
};

} // namespace MBSExtensions
