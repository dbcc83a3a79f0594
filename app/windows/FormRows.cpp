#include "app/windows/FormRows.h"

#include "platform/forms/DesktopCanvas.h"
#include "platform/forms/DesktopWindow.h"

#include <QPaintEvent>
#include <QPainter>

using Platform::DesktopCanvas;
using Platform::DesktopLabel;

namespace StartupWindows {

DesktopLabel* AddLabel(Platform::DesktopWindow& window, const LabelRow& row, const Platform::ColorGroup& textColor)
{
    auto* label = new DesktopLabel;
    label->SetName(QString::fromLatin1(row.Name));
    window.AddControl(label);
    label->SetTextColor(textColor);
    label->SetBounds(row.Left, row.Top, row.Width, row.Height);
    label->SetLocks(true, true, row.LockRight, false);
    label->SetTabIndex(row.TabIndex);
    label->SetText(QString::fromUtf8(row.Text));
    label->SetFontName(QStringLiteral("System"));
    label->SetFontSize(row.FontSize);
    label->SetBold(row.Bold);
    label->SetItalic(false);
    label->SetUnderline(false);
    label->SetTextAlignment(row.Alignment);
    label->SetMultiline(row.Multiline);
    label->SetSelectable(false);
    return label;
}

DesktopCanvas* AddCanvas(Platform::DesktopWindow& window, const CanvasRow& row, const QImage& backdrop)
{
    auto* canvas = new DesktopCanvas;
    canvas->SetName(QString::fromLatin1(row.Name));
    window.AddControl(canvas);
    if (!backdrop.isNull()) {
        canvas->SetBackdrop(backdrop);
    }
    canvas->SetBounds(row.Left, row.Top, row.Width, row.Height);
    canvas->SetLocks(true, true, false, false);
    canvas->SetTabIndex(row.TabIndex);
    canvas->SetAllowFocus(false);
    return canvas;
}

void PaintedCanvas::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setClipRegion(event->region());
    if (PaintWith) {
        PaintWith(painter, QSizeF(size()));
    }
}

PaintedCanvas* AddPaintedCanvas(Platform::DesktopWindow& window, const CanvasRow& row)
{
    auto* canvas = new PaintedCanvas;
    canvas->SetName(QString::fromLatin1(row.Name));
    window.AddControl(canvas);
    canvas->SetBounds(row.Left, row.Top, row.Width, row.Height);
    canvas->SetLocks(true, true, false, false);
    canvas->SetTabIndex(row.TabIndex);
    canvas->SetAllowFocus(false);
    return canvas;
}

} // namespace StartupWindows
