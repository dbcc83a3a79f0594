#include "app/windows/WhatsNewWindow.h"

#include "app/windows/FormRows.h"
#include "controls/MBSExtensions.h"
#include "editor/menus/MenuItems.h"
#include "platform/Errors.h"
#include "platform/forms/DesktopButton.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/DesktopMenuBar.h"
#include "platform/forms/SystemColors.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPainter>

using Platform::ColorGroup;
using Platform::DesktopButton;
using Platform::DesktopLabel;
using StartupWindows::Required;
namespace SystemColors = Platform::SystemColors;

ColorGroup WhatsNewWindow::labelColor()
{
    return ColorGroup::LightOr(QColor(0, 0, 0), QPalette::WindowText);
}

ColorGroup WhatsNewWindow::secondaryLabelColor(const QColor& background)
{
    const ColorGroup named = SystemColors::NamedOr(
        QStringLiteral("secondaryLabelColor"), [] { return ColorGroup(QColor(128, 128, 128), QColor(160, 160, 160)); });
    if (!Platform::Appearance::IsDarkMode()) {
        return named;
    }
    // The desktop's dark grey, often the text colour half transparent, can
    // stand too close to the background to be read: it is measured as drawn
    // on the background, and moves towards the text colour until it is legible.
    const QPalette palette = QGuiApplication::palette();
    const QColor behind = background.isValid() ? background : palette.color(QPalette::Window);
    return ColorGroup(named.Light(),
                      SystemColors::LegibleSecondary(named.Value(), palette.color(QPalette::WindowText), {behind}));
}

QColor WhatsNewWindow::DrawnBackground() const
{
    if (!Platform::Appearance::IsDarkMode()) {
        return QColor(255, 255, 255);
    }
    // The first of the content area and its parents that fills its background,
    // in its own colour for the role or else the application's: the window
    // hears of a new palette before its widgets take it.
    for (const QWidget* widget = ContentArea(); widget; widget = widget->parentWidget()) {
        if (widget->autoFillBackground() || widget->isWindow()) {
            const QPalette::ColorRole role = widget->backgroundRole();
            const QPalette own = widget->palette();
            return own.isBrushSet(QPalette::Active, role) ? own.color(QPalette::Active, role)
                                                          : QApplication::palette(widget).color(QPalette::Active, role);
        }
    }
    return QGuiApplication::palette().color(QPalette::Window);
}

ColorGroup WhatsNewWindow::separatorColor()
{
    return SystemColors::NamedOr(QStringLiteral("separatorColor"),
                                 [] { return ColorGroup(SystemColors::FrameColor()); });
}

void WhatsNewWindow::PaintBackground(QPainter& painter, const QSizeF& size, double devicePixelRatio)
{
    const double y = size.height() - BandHeight;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (!Platform::Appearance::IsDarkMode()) {
        painter.fillRect(QRectF(0, 0, size.width(), y), QColor(255, 255, 255));
    }
    QPen pen(separatorColor().Value());
    pen.setWidthF(1.0 / (devicePixelRatio > 0 ? devicePixelRatio : 1.0));
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    // The pen hangs below the line, so the line covers the band's first row.
    const double half = pen.widthF() / 2;
    painter.drawLine(QPointF(0, y + half), QPointF(size.width() - 1, y + half));
    painter.restore();
}

WhatsNewWindow::WhatsNewWindow()
{
    ContentArea()->installEventFilter(this);
    connect(this, &DesktopWindow::Opening, this, &WhatsNewWindow::Event_Opening);
    connect(this, &DesktopWindow::MenuBarSelected, this, &WhatsNewWindow::Event_MenuBarSelected);
    AddMenuHandler(QStringLiteral("FileClose"), [this] {
        Close();
        return true;
    });
}

void WhatsNewWindow::ApplyFrame(int height)
{
    StartupWindows::ApplyFrame(*this, {Types::Document, "What\u2019s New in Tessaly", 64, 64, 800, height, true});
}

DesktopButton* WhatsNewWindow::AddContinueButton(int left, int top, std::int64_t tabIndex)
{
    DesktopButton* button = StartupWindows::AddButton(
        *this, {"ContinueButton", "Continue", left, top, 200, 30, true, true, false, false, tabIndex});
    button->SetDefault(true);
    connect(button, &DesktopButton::Opening, this, [button] {
        try {
            MBSExtensions::setControlSize(*button, MBSExtensions::NSControlSize::Large);
        } catch (const Platform::RuntimeException&) {
            // The button keeps its regular size.
        }
    });
    connect(button, &DesktopButton::Pressed, this, [this] { Close(); });
    return button;
}

DesktopLabel* WhatsNewWindow::TitleLabel() const
{
    return Required<DesktopLabel>(*this, QStringLiteral("TitleLabel"));
}

DesktopLabel* WhatsNewWindow::FeatureDescription(int number) const
{
    return Required<DesktopLabel>(*this, QStringLiteral("FeatureDescription%1").arg(number));
}

DesktopButton* WhatsNewWindow::ContinueButton() const
{
    return Required<DesktopButton>(*this, QStringLiteral("ContinueButton"));
}

bool WhatsNewWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ContentArea() && event->type() == QEvent::Paint) {
        QPainter painter(ContentArea());
        PaintBackground(painter, ContentArea()->size(), ContentArea()->devicePixelRatioF());
    }
    return DesktopWindow::eventFilter(watched, event);
}

void WhatsNewWindow::Event_Opening()
{
    try {
        MBSExtensions::MakeFullSizeContentView(*this);
        MoveTopControls();
    } catch (const Platform::RuntimeException&) {
        // The window opens with its controls where the form put them.
    }
    static_cast<Platform::AppearanceChangedHandler*>(this)->AppearanceChanged();
}

void WhatsNewWindow::Event_MenuBarSelected()
{
    // A bar without the item has nothing to disable.
    if (Platform::MenuItem* item = MainMenu::HelpWhatsNew()) {
        item->SetEnabled(false);
    }
}

bool IsWhatsNewWindow(const Platform::DesktopWindow* window)
{
    return qobject_cast<const WhatsNewWindow*>(window) != nullptr;
}
