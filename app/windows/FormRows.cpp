#include "app/windows/FormRows.h"

#include "platform/forms/DesktopButton.h"
#include "platform/forms/DesktopCanvas.h"
#include "platform/forms/DesktopSeparator.h"
#include "platform/forms/DesktopWindow.h"

#include <QPaintEvent>
#include <QPainter>

using Platform::DesktopButton;
using Platform::DesktopCanvas;
using Platform::DesktopLabel;
using Platform::DesktopSeparator;

namespace StartupWindows {

namespace {

// A canvas of class C, locked left and top, that takes no focus, with the
// picture (if any) as its backdrop.
template <class C>
C* AddTransparentCanvas(Platform::DesktopWindow& window, const CanvasRow& row, const QImage& backdrop)
{
    auto* canvas = new C;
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

} // namespace

void ApplyFrame(Platform::DesktopWindow& window, const FrameRow& row)
{
    window.SetBackgroundColor(Platform::ColorGroup());
    window.SetMinimumSize(row.MinimumWidth, row.MinimumHeight);
    window.SetMaximumSize(32000, 32000);
    window.SetType(row.Type);
    window.SetTitle(QString::fromUtf8(row.Title));
    window.SetHasCloseButton(true);
    window.SetHasMaximizeButton(false);
    window.SetHasMinimizeButton(row.HasMinimizeButton);
    window.SetResizeable(false);
    window.SetContentSize(row.Width, row.Height);
    window.SetDefaultLocation(Platform::DesktopWindow::Locations::MainScreen);
}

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

DesktopSeparator* AddSeparator(Platform::DesktopWindow& window, const CanvasRow& row)
{
    auto* separator = new DesktopSeparator;
    separator->SetName(QString::fromLatin1(row.Name));
    window.AddControl(separator);
    separator->SetBounds(row.Left, row.Top, row.Width, row.Height);
    separator->SetLocks(true, true, true, false);
    separator->SetTabIndex(row.TabIndex);
    return separator;
}

DesktopButton* AddButton(Platform::DesktopWindow& window, const ButtonRow& row)
{
    auto* button = new DesktopButton;
    button->SetName(QString::fromLatin1(row.Name));
    window.AddControl(button);
    button->SetBounds(row.Left, row.Top, row.Width, row.Height);
    button->SetLocks(row.LockLeft, row.LockTop, row.LockRight, row.LockBottom);
    button->SetTabIndex(row.TabIndex);
    button->SetCaption(QString::fromLatin1(row.Caption));
    button->SetFontName(QStringLiteral("System"));
    button->SetFontSize(0);
    return button;
}

DesktopCanvas* AddCanvas(Platform::DesktopWindow& window, const CanvasRow& row, const QImage& backdrop)
{
    return AddTransparentCanvas<DesktopCanvas>(window, row, backdrop);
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
    return AddTransparentCanvas<PaintedCanvas>(window, row, QImage());
}

} // namespace StartupWindows
