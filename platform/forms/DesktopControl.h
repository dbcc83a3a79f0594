#pragma once
// What every control of a form shares: its name and index in a control set,
// its place in content coordinates with edge locks, font and colour design
// properties, and the Opening event, run once when its window opens.

#include "platform/forms/Appearance.h"

#include <QFont>
#include <QPalette>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <map>

namespace Platform {

class DesktopWindow;

class DesktopControl {
public:
    explicit DesktopControl(QWidget* widget) : mWidget(widget) {}
    virtual ~DesktopControl() = default;
    DesktopControl(const DesktopControl&) = delete;
    DesktopControl& operator=(const DesktopControl&) = delete;

    QWidget* Widget() const { return mWidget; }

    QString Name() const { return mWidget->objectName(); }
    void SetName(const QString& name) { mWidget->setObjectName(name); }
    // Index in a control set; -1 for a single control.
    std::int64_t Index() const { return mIndex; }
    void SetIndex(std::int64_t index) { mIndex = index; }

    // Place in the parent's content coordinates.
    std::int64_t Left() const { return mWidget->x(); }
    std::int64_t Top() const { return mWidget->y(); }
    std::int64_t Width() const { return mWidget->width(); }
    std::int64_t Height() const { return mWidget->height(); }
    void SetLeft(std::int64_t v) { SetBounds(v, Top(), Width(), Height()); }
    void SetTop(std::int64_t v) { SetBounds(Left(), v, Width(), Height()); }
    void SetWidth(std::int64_t v) { SetBounds(Left(), Top(), v, Height()); }
    void SetHeight(std::int64_t v) { SetBounds(Left(), Top(), Width(), v); }
    void SetBounds(std::int64_t left, std::int64_t top, std::int64_t width, std::int64_t height);

    bool LockLeft() const { return mLockLeft; }
    bool LockTop() const { return mLockTop; }
    bool LockRight() const { return mLockRight; }
    bool LockBottom() const { return mLockBottom; }
    void SetLockLeft(bool v) { mLockLeft = v; }
    void SetLockTop(bool v) { mLockTop = v; }
    void SetLockRight(bool v) { mLockRight = v; }
    void SetLockBottom(bool v) { mLockBottom = v; }
    void SetLocks(bool left, bool top, bool right, bool bottom);

    bool Enabled() const { return mWidget->isEnabled(); }
    void SetEnabled(bool v) { mWidget->setEnabled(v); }
    // The control's own visibility, whether or not its window is shown.
    bool Visible() const { return mVisible; }
    void SetVisible(bool v);
    QString Tooltip() const { return mWidget->toolTip(); }
    void SetTooltip(const QString& v) { mWidget->setToolTip(v); }
    std::int64_t TabIndex() const { return mTabIndex; }
    void SetTabIndex(std::int64_t v) { mTabIndex = v; }
    bool AllowFocus() const { return mWidget->focusPolicy() != Qt::NoFocus; }
    void SetAllowFocus(bool v);
    void SetFocus() { mWidget->setFocus(Qt::OtherFocusReason); }

    // Fonts: "System" and "SmallSystem" are the standard control font and its
    // small variant; size 0 is the font's standard size, and any other size is
    // in the unit of the control's place (see ControlFont). A control's text stays
    // whole in its fixed place: when the desktop's font is too wide for it, the
    // control shows the text in a smaller size of the same font (down to
    // 60 percent), never growing over its neighbours.
    QString FontName() const { return mFontName; }
    void SetFontName(const QString& name);
    double FontSize() const { return mFontSize; }
    void SetFontSize(double size);
    bool Bold() const { return mWidget->font().bold(); }
    void SetBold(bool v);
    bool Italic() const { return mWidget->font().italic(); }
    void SetItalic(bool v);
    bool Underline() const { return mWidget->font().underline(); }
    void SetUnderline(bool v);
    // The font as designed, before any fitting made it smaller.
    QFont DesignedFont() const { return mHasDesignFont ? mDesignFont : mWidget->font(); }

    DesktopWindow* Window() const;
    bool IsOpen() const { return mOpen; }

    // Called by the window or container that holds the control.
    void Open();
    void AnchorIn(const QSize& parentSize);
    void ApplyLocks(const QSize& parentSize);
    void RefreshAppearance();
    // Applies the colour design properties again (palette colours are read anew).
    void RefreshColors();
    // Chooses the size the text is shown in; the window and the controls'
    // setters call it when the text, the font or the place change.
    void FitText();

protected:
    // How many pixels the text needs beyond the room it has at that font;
    // 0 or less when it fits. Controls without text always fit.
    virtual int TextOverflow(const QFont& font) const
    {
        Q_UNUSED(font);
        return 0;
    }
    // Raises the control's Opening event; containers open their controls first.
    virtual void RaiseOpening() = 0;
    // Colour design properties, re-applied when the appearance changes.
    void SetColorRole(QPalette::ColorRole role, const ColorGroup& color);
    ColorGroup ColorRole(QPalette::ColorRole role) const;
    virtual void AppearanceRefreshed() {}

private:
    void ApplyFont();
    QFont& DesignFont();
    QWidget* mWidget;
    QFont mDesignFont; // the font as designed, before fitting
    bool mHasDesignFont = false;
    std::int64_t mIndex = -1;
    std::int64_t mTabIndex = 0;
    bool mLockLeft = true, mLockTop = true, mLockRight = false, mLockBottom = false;
    int mRightGap = 0, mBottomGap = 0;
    bool mVisible = true;
    bool mOpen = false;
    QString mFontName = QStringLiteral("System");
    double mFontSize = 0;
    std::map<QPalette::ColorRole, ColorGroup> mColors;
};

// The font a form names: the desktop's font, in the named family unless the
// name is "System" or "SmallSystem". A size above 0 is in the unit of the
// form's places, whose points are pixels here, so size N is N device-independent
// pixels high (whole pixels); size 0 keeps the desktop's size, which
// "SmallSystem" makes smaller.
QFont ControlFont(const QString& name, double size);

// Applies the edge locks of every control directly inside parent.
void ApplyChildLocks(QWidget* parent);

// Makes the control's widget a child of parent at its own geometry and anchors
// it there; no control is NilObjectException. Returns the widget.
QWidget* AdoptControl(DesktopControl* control, QWidget* parent);

// The control a widget is, or null.
inline DesktopControl* AsControl(QObject* object)
{
    return dynamic_cast<DesktopControl*>(object);
}

} // namespace Platform
