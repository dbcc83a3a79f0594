#include "editor/color/ZephralColorPicker.h"

#include "editor/color/ColorWell.h"
#include "editor/color/ZephralColorPickerWindow.h"

#include <QMetaMethod>

ZephralColorPicker::ZephralColorPicker(QWidget* parent)
    : DesktopCanvas(parent), mColor(std::make_shared<ZephralColor>(ZephralColor::ColorModels::RGB))
{
}

void ZephralColorPicker::SetValue(const std::shared_ptr<const ZephralColor>& color)
{
    if (!color) {
        return;
    }
    mColor = color->Clone();
    // A handler may assign again: keep this colour alive while it is handed out.
    const std::shared_ptr<const ZephralColor> stored = mColor;
    emit ColorChanged(*stored);
    Refresh(false);
}

void ZephralColorPicker::Paint(Platform::Graphics& g, const QRect&)
{
    ZephralColorWell::Draw(g, mColor->ColorValue(), Platform::MakeColorValue(0, 0, 0));
}

bool ZephralColorPicker::MouseDown(double, double)
{
    // Prompt puts a new colour into mColor, or changes it in place on the
    // system dialog's road; it never leaves it empty.
    if (ZephralColorPickerWindow::Prompt(mColor, nullptr)) {
        if (isSignalConnected(QMetaMethod::fromSignal(&ZephralColorPicker::ColorChanged))) {
            const std::shared_ptr<const ZephralColor> copy = mColor->Clone();
            emit ColorChanged(*copy);
        }
        Refresh(false);
    }
    return false;
}
