#include "editor/color/ZephralColorPicker.h"

#include "editor/color/ColorWell.h"
#include "editor/color/ZephralColorPickerWindow.h"
#include "platform/Graphics.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMetaMethod>

ZephralColorPicker::ZephralColorPicker(QWidget* parent)
    : DesktopCanvas(parent), mColor(std::make_shared<ZephralColor>(ZephralColor::ColorModels::RGB))
{
    // Reached by Tab, not taken by a click: a press opens the picker at once.
    setFocusPolicy(Qt::TabFocus);
}

void ZephralColorPicker::SetValue(const std::shared_ptr<const ZephralColor>& color)
{
    if (!color) {
        return;
    }
    EndRefused();
    mColor = color->Clone();
    // A handler may assign again: keep this colour alive while it is handed out.
    const std::shared_ptr<const ZephralColor> stored = mColor;
    emit ColorChanged(*stored);
    Refresh(false);
}

void ZephralColorPicker::ShowRefused(const QString& tip)
{
    if (!mRefused) mTipShown = toolTip();
    mRefused = true;
    setToolTip(tip);
    Refresh(false);
}

void ZephralColorPicker::EndRefused()
{
    if (!mRefused) return;
    mRefused = false;
    setToolTip(mTipShown);
}

void ZephralColorPicker::Paint(Platform::Graphics& g, const QRect&)
{
    // The keyboard's focus: the frame in the palette's highlight.
    const QColor highlight = palette().color(QPalette::Active, QPalette::Highlight);
    const Platform::ColorValue frame = mKeyboardFocus && hasFocus()
                                           ? Platform::MakeColorValue(static_cast<std::uint8_t>(highlight.red()),
                                                                      static_cast<std::uint8_t>(highlight.green()),
                                                                      static_cast<std::uint8_t>(highlight.blue()))
                                           : Platform::MakeColorValue(0, 0, 0);
    if (mRefused) {
        // No colour: the well's white crossed by a red line, corner to corner.
        ZephralColorWell::Draw(g, Platform::MakeColorValue(255, 255, 255), frame);
        g.SetDrawingColor(Platform::MakeColorValue(204, 0, 0));
        g.SetPenSize(2);
        g.DrawLine(3, g.Height() - 5, g.Width() - 5, 3);
        g.SetPenSize(1);
        return;
    }
    if (!isEnabled()) {
        // Disabled: the colour washed halfway to white in a grey frame.
        const Platform::ColorValue c = mColor->ColorValue();
        const auto wash = [](std::uint8_t v) { return static_cast<std::uint8_t>((v + 255 + 1) / 2); };
        ZephralColorWell::Draw(g,
                               Platform::MakeColorValue(wash(Platform::ColorRed(c)), wash(Platform::ColorGreen(c)),
                                                        wash(Platform::ColorBlue(c))),
                               Platform::MakeColorValue(160, 160, 160));
        return;
    }
    ZephralColorWell::Draw(g, mColor->ColorValue(), frame);
}

bool ZephralColorPicker::MouseDown(double, double)
{
    Choose();
    return false;
}

void ZephralColorPicker::Choose()
{
    // Prompt puts a new colour into mColor, or changes it in place on the
    // system dialog's road; it never leaves it empty.
    if (ZephralColorPickerWindow::Prompt(mColor, nullptr)) {
        EndRefused();
        if (isSignalConnected(QMetaMethod::fromSignal(&ZephralColorPicker::ColorChanged))) {
            const std::shared_ptr<const ZephralColor> copy = mColor->Clone();
            emit ColorChanged(*copy);
        }
        Refresh(false);
    }
}

void ZephralColorPicker::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier && isEnabled()) {
        event->accept();
        Choose();
        return;
    }
    DesktopCanvas::keyPressEvent(event);
}

void ZephralColorPicker::focusInEvent(QFocusEvent* event)
{
    const Qt::FocusReason reason = event->reason();
    mKeyboardFocus = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason;
    Refresh(false);
    DesktopCanvas::focusInEvent(event);
}

void ZephralColorPicker::focusOutEvent(QFocusEvent* event)
{
    mKeyboardFocus = false;
    Refresh(false);
    DesktopCanvas::focusOutEvent(event);
}
