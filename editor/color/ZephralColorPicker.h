#pragma once
// The colour swatch that settings sheets place for an engine colour: a black
// outline, a white ring and the colour inside. Pressing it opens the colour
// picker on its colour; a confirmed colour is kept, raises ColorChanged and
// redraws the swatch. Tab reaches it and Space opens the picker as well.
//
// The swatch alone holds its colour: Value gives a copy, assigning stores a
// copy. ColorChanged hands its handlers a const reference, to the stored colour
// after an assignment and to a copy after a confirmed press, so no handler
// changes the swatch's colour behind its back.

#include "engine/ZephralColor.h"
#include "platform/forms/DesktopCanvas.h"

#include <memory>

class ZephralColorPicker : public Platform::DesktopCanvas {
    Q_OBJECT
public:
    // Opaque black in the RGB model.
    explicit ZephralColorPicker(QWidget* parent = nullptr);

    std::shared_ptr<ZephralColor> Value() const { return mColor->Clone(); }
    // Stores a copy, raises ColorChanged and asks for a redraw, also for a
    // colour equal to the one shown; no colour changes nothing.
    void SetValue(const std::shared_ptr<const ZephralColor>& color);

    // A colour shown as written and refused: the well empty, crossed in red,
    // tip as its tooltip, until a colour is given or confirmed.
    void ShowRefused(const QString& tip);
    bool ShowsRefused() const { return mRefused; }

signals:
    void ColorChanged(const ZephralColor& color);

protected:
    void Paint(Platform::Graphics& g, const QRect& area) override;
    // Opens the picker; never takes the press.
    bool MouseDown(double x, double y) override;
    // Tab reaches the well; Space opens the picker as a press does.
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void EndRefused();
    // Opens the picker on the well's colour; a confirmed colour is kept and raised.
    void Choose();

    std::shared_ptr<ZephralColor> mColor;
    bool mRefused = false;
    // The focus came by the keyboard: the well shows it.
    bool mKeyboardFocus = false;
    QString mTipShown;
};
