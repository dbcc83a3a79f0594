#include "editor/fonts/FontSelectorWindow.h"

#include "platform/ColorValue.h"
#include "platform/Errors.h"
#include "platform/Graphics.h"
#include "platform/forms/DesktopListBox.h"
#include "platform/forms/DesktopTextField.h"
#include "platform/forms/SystemColors.h"

#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>

using namespace Platform;

namespace {

// The key as the size field's KeyDown sees it: Return is code 13, Enter 3.
QString KeyText(const QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return: return QString(QChar(13));
    case Qt::Key_Enter: return QString(QChar(3));
    default: return event->text();
    }
}

} // namespace

ColorGroup FontSelectorWindow::controlBackgroundColor()
{
    return SystemColors::NamedOr(QStringLiteral("controlBackgroundColor"), &SystemColors::FillColor);
}

ColorGroup FontSelectorWindow::gridColor()
{
    return SystemColors::NamedOr(QStringLiteral("gridColor"), &SystemColors::DisabledTextColor);
}

bool FontSelectorWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ContentArea() && event->type() == QEvent::Paint) {
        // The band goes under the heading labels, which paint after their parent.
        const QRegion region = static_cast<QPaintEvent*>(event)->region();
        const std::vector<QRect> areas(region.begin(), region.end());
        QPainter painter(ContentArea());
        Event_Paint(painter, areas);
    } else if (event->type() == QEvent::KeyPress && watched == ControlObject(QStringLiteral("SizeField"))) {
        auto* field = static_cast<DesktopTextField*>(watched);
        if (SizeField_KeyDown(field, KeyText(static_cast<QKeyEvent*>(event)))) {
            return true;
        }
    }
    return DesktopWindow::eventFilter(watched, event);
}

void FontSelectorWindow::Event_Paint(QPainter& painter, const std::vector<QRect>&)
{
    // Read afresh at every paint: the band ends at the lists' top, and each
    // rule stands on a list's left edge. Nothing is drawn from there down.
    const std::int64_t width = Width();
    const std::int64_t top = TypefaceList()->Top();
    painter.setClipRect(QRect(0, 0, static_cast<int>(width), static_cast<int>(top)));
    Graphics g(&painter);
    g.SetDrawingColor(FromQColor(controlBackgroundColor().Value()));
    g.FillRectangle(0, 0, static_cast<double>(width), static_cast<double>(top));
    g.SetDrawingColor(FromQColor(gridColor().Value()));
    const std::int64_t rules[] = {StyleList()->Left(), SizeList()->Left()};
    for (const std::int64_t x : rules) {
        if (top > 8) {
            g.FillRectangle(static_cast<double>(x), 4, 1, static_cast<double>(top - 8));
        }
    }
}
