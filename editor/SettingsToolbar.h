#pragma once
// The Settings window's page switcher: two toggle items, General and Updates,
// of which exactly one is pressed at any time. The pressed item is the
// selection; the window shows the page of the item's position.

#include <QToolBar>
#include <cstdint>
#include <functional>

class QAction;

class SettingsToolbarBase : public QToolBar {
    Q_OBJECT
public:
    // Adds GeneralButton ("General", position 0), then UpdatesButton ("Updates", 1), both unpressed.
    explicit SettingsToolbarBase(QWidget* parent = nullptr);

    QAction* GeneralButton() const { return mGeneralButton; }
    QAction* UpdatesButton() const { return mUpdatesButton; }
    std::int64_t Count() const;
    // The item at that position; null outside the toolbar.
    QAction* ButtonAt(std::int64_t position) const;
    // The position of the item; -1 when it is not one of the toolbar's.
    std::int64_t PositionOf(const QAction* item) const;

private:
    QAction* AddToggleButton(const QString& name, const QString& caption, const QString& picture);

    QAction* mGeneralButton = nullptr;
    QAction* mUpdatesButton = nullptr;
};

class SettingsToolbar : public SettingsToolbarBase {
    Q_OBJECT
public:
    explicit SettingsToolbar(QWidget* parent = nullptr);

    // Once: the symbol images, then General pressed, then Opening. Later calls do nothing.
    void Open();
    // Presses the item as a click does.
    void Press(QAction* item);
    // Leaves the item the only pressed button; with none, no button is pressed.
    void EnforceSingleSelection(QAction* item);
    // The system's symbol images on the items where the desktop has them.
    void ApplyStyle();

    // Raised once at opening, after General was selected.
    std::function<void(SettingsToolbar& toolbar)> Opening;
    // Raised on every press, after the selection was made single.
    std::function<void(SettingsToolbar& toolbar, QAction* item)> Pressed;

private:
    void ItemPressed(QAction* item);

    bool mOpened = false;
};
