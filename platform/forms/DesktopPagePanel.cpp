/*
 * Keeps one child widget per page, each covering the whole panel, and switches pages by visibility
 * alone. The constructor makes page 0 and the count never drops below one, so mSelected has a page
 * to name. A control's page is not recorded but read back from its widget's parent.
 */
#include "platform/forms/DesktopPagePanel.h"

#include "platform/Errors.h"

#include <algorithm>

namespace Platform {

DesktopPagePanel::DesktopPagePanel(QWidget* parent) : DesktopControlGroup(parent)
{
    SetPanelCount(1);
}

void DesktopPagePanel::SetPanelCount(std::int64_t count)
{
    if (count < 1) {
        throw InvalidArgumentException(QStringLiteral("A page panel has at least one page."));
    }
    while (PanelCount() < count) {
        auto* page = new QWidget(this);
        page->setGeometry(rect());
        // The new page's index is the count before push_back, so the first page, index 0, shows
        // and later ones start hidden.
        page->setVisible(PanelCount() == mSelected);
        mPages.push_back(page);
    }
    while (PanelCount() > count) {
        delete mPages.back();
        mPages.pop_back();
    }
    // Shrinking from 5 pages to 3 with page 4 selected moves the selection to page 2.
    if (mSelected >= count) {
        SetSelectedPanelIndex(count - 1);
    }
}

void DesktopPagePanel::SetSelectedPanelIndex(std::int64_t index)
{
    if (index < 0 || index >= PanelCount()) {
        throw OutOfBoundsException();
    }
    mSelected = index;
    // Show the new page before hiding the others, so focus has somewhere to go.
    mPages[static_cast<std::size_t>(index)]->setVisible(true);
    for (std::int64_t i = 0; i < PanelCount(); ++i) {
        if (i != index) {
            mPages[static_cast<std::size_t>(i)]->setVisible(false);
        }
    }
}

void DesktopPagePanel::AddControl(DesktopControl* control, std::int64_t page)
{
    if (!control) {
        throw NilObjectException(QStringLiteral("No control to add."));
    }
    if (page < 0 || page >= PanelCount()) {
        throw OutOfBoundsException();
    }
    Hold(control, mPages[static_cast<std::size_t>(page)]);
}

std::int64_t DesktopPagePanel::PageOf(const DesktopControl* control) const
{
    // A held control stands on the page it was adopted into.
    const std::vector<DesktopControl*> held = Controls();
    if (!control || std::find(held.begin(), held.end(), control) == held.end()) {
        return -1;
    }
    const auto page = std::find(mPages.begin(), mPages.end(), control->Widget()->parentWidget());
    return page == mPages.end() ? -1 : static_cast<std::int64_t>(page - mPages.begin());
}

void DesktopPagePanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Hidden pages are resized too, so one shown later already fits; ApplyChildLocks runs once its
    // page has the new size.
    for (QWidget* page : mPages) {
        page->setGeometry(rect());
        ApplyChildLocks(page);
    }
}

} // namespace Platform
