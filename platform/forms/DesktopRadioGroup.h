#pragma once
// A group of radio buttons of which at most one is selected. SelectionChanged
// is raised once for each change, by code as by the user.

#include "platform/forms/DesktopControl.h"

#include <QWidget>
#include <vector>

class QButtonGroup;
class QBoxLayout;
class QRadioButton;

namespace Platform {

class DesktopRadioGroup : public QWidget, public DesktopControl {
    Q_OBJECT
public:
    enum class Orientations : std::int64_t { Vertical = 0, Horizontal = 1 };

    explicit DesktopRadioGroup(QWidget* parent = nullptr);

    void AddItem(const QString& caption);
    // Items from text lines, as a form's initial value gives them.
    void AddItems(const QStringList& captions);
    std::int64_t Count() const { return static_cast<std::int64_t>(mButtons.size()); }
    QString CaptionAt(std::int64_t index) const;
    // One item shown disabled, or enabled again; OutOfBoundsException outside the items.
    bool ItemEnabled(std::int64_t index) const;
    void SetItemEnabled(std::int64_t index, bool enabled);
    Orientations Orientation() const { return mOrientation; }
    void SetOrientation(Orientations orientation);

    // -1 for none.
    std::int64_t SelectedIndex() const;
    void SetSelectedIndex(std::int64_t index);

signals:
    void Opening();
    void SelectionChanged(std::int64_t index);

protected:
    void RaiseOpening() override { emit Opening(); }

private:
    QButtonGroup* mGroup;
    QBoxLayout* mLayout;
    std::vector<QRadioButton*> mButtons;
    Orientations mOrientation = Orientations::Vertical;
};

} // namespace Platform
