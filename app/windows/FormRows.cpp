/*
 * Turns rows of plain data into controls. Each Add function hands its row to one template, which
 * creates the control, names it, adds it to the window and sets bounds, locks and tab index; the
 * function then sets what is particular to its kind. The names given here are the keys by which
 * Required finds the controls later, so a row and its accessor must use the same string.
 */
#include "app/windows/FormRows.h"

#include "platform/forms/DesktopButton.h"
#include "platform/forms/DesktopCanvas.h"
#include "platform/forms/DesktopSeparator.h"
#include "platform/forms/DesktopWindow.h"
#include "platform/forms/WindowFrame.h"

#include <QPaintEvent>
#include <QPainter>

using Platform::DesktopButton;
using Platform::DesktopCanvas;
using Platform::DesktopLabel;
using Platform::DesktopSeparator;

namespace StartupWindows {

namespace {

// A new control of class C, named, placed and in the tab order as the row
// says, with the locks given.
template <class C, class Row>
C* AddPlaced(Platform::DesktopWindow& window, const Row& row, bool lockLeft, bool lockTop, bool lockRight,
             bool lockBottom)
{
    auto* control = new C;
    // Names are read as Latin-1, unlike titles and label texts, so keep them to plain ASCII.
    control->SetName(QString::fromLatin1(row.Name));
    window.AddControl(control);
    control->SetBounds(row.Left, row.Top, row.Width, row.Height);
    control->SetLocks(lockLeft, lockTop, lockRight, lockBottom);
    control->SetTabIndex(row.TabIndex);
    return control;
}

// A canvas of class C, locked left and top, that takes no focus, with the
// picture (if any) as its backdrop.
template <class C>
C* AddTransparentCanvas(Platform::DesktopWindow& window, const CanvasRow& row, const QImage& backdrop)
{
    C* canvas = AddPlaced<C>(window, row, true, true, false, false);
    if (!backdrop.isNull()) {
        canvas->SetBackdrop(backdrop);
    }
    canvas->SetAllowFocus(false);
    return canvas;
}

} // namespace

void ApplyFrame(Platform::DesktopWindow& window, const FrameRow& row)
{
    window.SetBackgroundColor(Platform::ColorGroup());
    // The row carries two sizes: the minimum goes to the limits, the other becomes the content
    // size. The welcome window gives 64 by 64 and 800 by 600.
    Platform::WindowFrame(row.Type, QString::fromUtf8(row.Title))
        .Buttons(Platform::WindowFrame::Close | (row.HasMinimizeButton ? Platform::WindowFrame::Minimize : 0))
        .Limits(QSize(row.MinimumWidth, row.MinimumHeight), Platform::kAnyMaximumSize)
        .Content(QSize(row.Width, row.Height))
        .OnMainScreen()
        .ApplyTo(window);
}

DesktopLabel* AddLabel(Platform::DesktopWindow& window, const LabelRow& row, const Platform::ColorGroup& textColor)
{
    // The right lock is the one lock a label row can choose.
    auto* label = AddPlaced<DesktopLabel>(window, row, true, true, row.LockRight, false);
    label->SetTextColor(textColor);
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
    return AddPlaced<DesktopSeparator>(window, row, true, true, true, false);
}

DesktopButton* AddButton(Platform::DesktopWindow& window, const ButtonRow& row)
{
    // Default and cancel roles are left to the caller, which sets them on the returned button.
    auto* button = AddPlaced<DesktopButton>(window, row, row.LockLeft, row.LockTop, row.LockRight, row.LockBottom);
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
    // The base class's paintEvent is not called, so this override draws no backdrop;
    // AddPaintedCanvas passes a null picture, so none is lost.
    QPainter painter(this);
    painter.setClipRegion(event->region());
    // Calling an empty std::function throws, so a canvas without a callback paints nothing.
    if (PaintWith) {
        PaintWith(painter, QSizeF(size()));
    }
}

PaintedCanvas* AddPaintedCanvas(Platform::DesktopWindow& window, const CanvasRow& row)
{
    return AddTransparentCanvas<PaintedCanvas>(window, row, QImage());
}

} // namespace StartupWindows
