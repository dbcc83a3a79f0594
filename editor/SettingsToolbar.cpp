/*
 * Builds two checkable toolbar actions and makes them behave like radio buttons. A click or a call
 * to Press triggers an action, Qt toggles it, and actionTriggered leads to ItemPressed, which puts
 * the selection right before it calls Pressed. Open runs its work once and checks the first item
 * without triggering it, so the initial selection is announced by Opening and not by Pressed.
 */
#include "editor/SettingsToolbar.h"

#include "editor/EditorToolbar.h"
#include "platform/forms/SystemSymbols.h"

#include <QAction>
#include <QPixmap>

SettingsToolbarBase::SettingsToolbarBase(QWidget* parent) : QToolBar(parent)
{
    setObjectName(QStringLiteral("SettingsToolbar"));
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setMovable(false);
    mGeneralButton =
        AddToggleButton(QStringLiteral("GeneralButton"), QStringLiteral("General"), QStringLiteral("gearshape"));
    mUpdatesButton = AddToggleButton(QStringLiteral("UpdatesButton"), QStringLiteral("Updates"),
                                     QStringLiteral("gearshapearrowtriangle2circlepath"));
}

QAction* SettingsToolbarBase::AddToggleButton(const QString& name, const QString& caption, const QString& picture)
{
    auto* button = new QAction(caption, this);
    button->setObjectName(name);
    button->setEnabled(true);
    button->setCheckable(true);
    button->setToolTip(QString());
    const QImage image = EditorToolbar::ProjectPicture(picture);
    // Without a picture the action keeps its caption alone; ApplyStyle may still give it an icon.
    if (!image.isNull()) {
        button->setIcon(QIcon(QPixmap::fromImage(image)));
    }
    // The order of these calls sets the positions that ButtonAt and PositionOf use.
    addAction(button);
    return button;
}

std::int64_t SettingsToolbarBase::Count() const
{
    return static_cast<std::int64_t>(actions().size());
}

QAction* SettingsToolbarBase::ButtonAt(std::int64_t position) const
{
    const auto items = actions();
    return position >= 0 && position < items.size() ? items[static_cast<qsizetype>(position)] : nullptr;
}

std::int64_t SettingsToolbarBase::PositionOf(const QAction* item) const
{
    // The cast only satisfies the element type of actions(); the item is compared, not changed.
    return static_cast<std::int64_t>(actions().indexOf(const_cast<QAction*>(item)));
}

SettingsToolbar::SettingsToolbar(QWidget* parent) : SettingsToolbarBase(parent)
{
    connect(this, &QToolBar::actionTriggered, this, [this](QAction* item) { ItemPressed(item); });
}

void SettingsToolbar::Open()
{
    if (mOpened) {
        return;
    }
    // Set before the callback runs, so an Opening handler that calls Open again returns at once.
    mOpened = true;
    ApplyStyle();
    if (QAction* first = ButtonAt(0); first && first->isCheckable()) {
        // setChecked does not emit triggered, so this does not reach ItemPressed.
        first->setChecked(true);
    }
    if (Opening) {
        Opening(*this);
    }
}

void SettingsToolbar::Press(QAction* item)
{
    if (item && PositionOf(item) >= 0) {
        item->trigger(); // toggles it as a click does, then reaches ItemPressed
    }
}

void SettingsToolbar::ItemPressed(QAction* item)
{
    // A click on the item already pressed makes Qt uncheck it; this checks it again before Pressed
    // is raised, so the handler sees one pressed item.
    EnforceSingleSelection(item);
    if (Pressed) {
        Pressed(*this, item);
    }
}

void SettingsToolbar::EnforceSingleSelection(QAction* item)
{
    for (std::int64_t i = 0; i < Count(); ++i) {
        QAction* button = ButtonAt(i);
        if (button && button->isCheckable() && button != item) {
            button->setChecked(false);
        }
    }
    if (item && item->isCheckable()) {
        item->setChecked(true);
    }
}

void SettingsToolbar::ApplyStyle()
{
    // The desktop's symbol images replace the pictures where it has them; the
    // items are matched by caption.
    for (std::int64_t i = 0; i < Count(); ++i) {
        QAction* item = ButtonAt(i);
        if (!item) {
            continue;
        }
        QStringList symbols;
        if (item->text() == GeneralButton()->text()) {
            symbols = {QStringLiteral("gearshape")};
        } else if (item->text() == UpdatesButton()->text()) {
            symbols = {QStringLiteral("gearshape.arrow.triangle.2.circlepath"),
                       QStringLiteral("arrow.triangle.2.circlepath.circle")};
        }
        // The names stand in order of preference and the first with an icon wins. If none has one,
        // the item keeps the picture from AddToggleButton.
        for (const QString& symbol : symbols) {
            const QIcon icon = Platform::SystemSymbolIcon(symbol);
            if (!icon.isNull()) {
                item->setIcon(icon);
                break;
            }
        }
    }
}
