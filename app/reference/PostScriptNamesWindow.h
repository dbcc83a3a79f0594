#pragma once
// The "PostScript Font Names" reference window: the families of the engine's
// font catalogue on the left, the styles of the selected family on the right,
// and the selected face's PostScript name, selectable, at the foot. There is
// one window per process; closing it hides it, unless the application is
// quitting or no other window is shown, when it closes for good.

#include "platform/forms/DesktopWindow.h"

#include <QColor>

namespace Platform {
class DesktopLabel;
class DesktopListBox;
} // namespace Platform

class PostScriptNamesWindow : public Platform::DesktopWindow {
    Q_OBJECT
public:
    // The one window, made (built, not yet shown) on first use.
    static PostScriptNamesWindow* Instance();

    // Refills the typeface list from the catalogue, keeping the selected family.
    void Reload();

    Platform::DesktopListBox* TypefaceList() const;
    Platform::DesktopLabel* TypefaceLabel() const;
    Platform::DesktopLabel* StyleLabel() const;
    Platform::DesktopListBox* StyleList() const;
    Platform::DesktopLabel* PostScriptLabel() const;

    // Sets the lists' and heading labels' lefts and widths from the width.
    void Resize();

    // The heading band's fill and its separator's colour, for the appearance in force.
    static QColor controlBackgroundColor();
    static QColor gridColor();

protected:
    void CreateControls() override;
    bool CancelClosing(bool appQuitting) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PostScriptNamesWindow() = default;
    friend class Platform::DesktopWindow;
    template <class T>
    T* Find(const char* name) const;
    void ReloadTypefaces();
    void ReloadStyle();
    void UpdatePostScriptName();
    void TypefaceListSelectionChanged();
    void PaintBand();
};
