/*
 * Keeps radio buttons in a box layout and in a button group whose ids are the buttons' positions
 * in mButtons, so an id from the group serves directly as an item index. A click and a selection
 * by code both pass through the group's toggle signal, which raises SelectionChanged; clearing the
 * selection raises it on its own.
 */
#include "platform/forms/DesktopRadioGroup.h"

#include "platform/Errors.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QRadioButton>
#include <QSignalBlocker>

namespace Platform {

DesktopRadioGroup::DesktopRadioGroup(QWidget* parent)
    : QWidget(parent), DesktopControl(this), mGroup(new QButtonGroup(this)),
      mLayout(new QBoxLayout(QBoxLayout::TopToBottom, this))
{
    mLayout->setContentsMargins(0, 0, 0, 0);
    mGroup->setExclusive(true);
    connect(
        mGroup, &QButtonGroup::idToggled, this,
        [this](int id, bool checked) {
            // Moving the selection from item 0 to item 2 toggles both buttons; reporting just the
            // checked one gives a single SelectionChanged(2).
            if (checked) {
                emit SelectionChanged(id);
            }
        },
        Qt::DirectConnection);
}

void DesktopRadioGroup::AddItem(const QString& caption)
{
    auto* button = new QRadioButton(caption, this);
    mGroup->addButton(button, static_cast<int>(mButtons.size()));
    mLayout->addWidget(button);
    mButtons.push_back(button);
}

void DesktopRadioGroup::AddItems(const QStringList& captions)
{
    for (const QString& caption : captions) {
        AddItem(caption);
    }
}

QString DesktopRadioGroup::CaptionAt(std::int64_t index) const
{
    if (index < 0 || index >= Count()) {
        throw OutOfBoundsException();
    }
    return mButtons[static_cast<std::size_t>(index)]->text();
}

bool DesktopRadioGroup::ItemEnabled(std::int64_t index) const
{
    if (index < 0 || index >= Count()) {
        throw OutOfBoundsException();
    }
    return mButtons[static_cast<std::size_t>(index)]->isEnabled();
}

void DesktopRadioGroup::SetItemEnabled(std::int64_t index, bool enabled)
{
    if (index < 0 || index >= Count()) {
        throw OutOfBoundsException();
    }
    mButtons[static_cast<std::size_t>(index)]->setEnabled(enabled);
}

void DesktopRadioGroup::SetOrientation(Orientations orientation)
{
    mOrientation = orientation;
    mLayout->setDirection(orientation == Orientations::Vertical ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
}

std::int64_t DesktopRadioGroup::SelectedIndex() const
{
    return mGroup->checkedId();
}

void DesktopRadioGroup::SetSelectedIndex(std::int64_t index)
{
    if (index < -1 || index >= Count()) {
        throw OutOfBoundsException();
    }
    // Besides keeping a repeated selection silent, this ensures that some button is checked when
    // -1 gets further, so checkedButton() below is not null.
    if (index == SelectedIndex()) {
        return;
    }
    if (index == -1) {
        // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted for
        // the moment. The toggle handler passes over unchecked buttons, hence the explicit signal,
        // raised once the group is exclusive again.
        mGroup->setExclusive(false);
        {
            const QSignalBlocker blocker(mGroup);
            mGroup->checkedButton()->setChecked(false);
        }
        mGroup->setExclusive(true);
        emit SelectionChanged(-1);
        return;
    }
    mButtons[static_cast<std::size_t>(index)]->setChecked(true);
}

} // namespace Platform
