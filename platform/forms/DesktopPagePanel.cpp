#include "platform/forms/DesktopPagePanel.h"

#include "platform/Errors.h"

namespace Platform {

DesktopPagePanel::DesktopPagePanel(QWidget* parent) : QWidget(parent), DesktopControl(this)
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
        page->setVisible(PanelCount() == mSelected);
        mPages.push_back(page);
    }
    while (PanelCount() > count) {
        delete mPages.back();
        mPages.pop_back();
    }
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
    QWidget* widget = AdoptControl(control, mPages[static_cast<std::size_t>(page)]);
    mControls.push_back({widget, page});
    widget->setVisible(control->Visible());
    if (IsOpen()) {
        control->Open();
    }
}

std::vector<DesktopControl*> DesktopPagePanel::Controls() const
{
    std::vector<DesktopControl*> controls;
    for (const Entry& entry : mControls) {
        if (DesktopControl* control = entry.widget ? AsControl(entry.widget) : nullptr) {
            controls.push_back(control);
        }
    }
    return controls;
}

std::int64_t DesktopPagePanel::PageOf(const DesktopControl* control) const
{
    for (const Entry& entry : mControls) {
        if (entry.widget && control && entry.widget == control->Widget()) {
            return entry.page;
        }
    }
    return -1;
}

QObject* DesktopPagePanel::ControlObject(const QString& name, std::int64_t index) const
{
    for (DesktopControl* control : Controls()) {
        if (control->Name().compare(name, Qt::CaseInsensitive) == 0 && control->Index() == index) {
            return control->Widget();
        }
    }
    return nullptr;
}

void DesktopPagePanel::RaiseOpening()
{
    for (std::size_t i = 0; i < mControls.size(); ++i) {
        if (DesktopControl* control = mControls[i].widget ? AsControl(mControls[i].widget) : nullptr) {
            control->Open();
        }
    }
    emit Opening();
}

void DesktopPagePanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    for (QWidget* page : mPages) {
        page->setGeometry(rect());
        ApplyChildLocks(page);
    }
}

} // namespace Platform
