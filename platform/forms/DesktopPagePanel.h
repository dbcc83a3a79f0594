#pragma once
// A panel of pages without tabs of its own: one page shows at a time, and code
// chooses which. Each control stands on one page, in the panel's coordinates,
// and keeps its own visible flag whichever page shows. The controls of every
// page open, in the order they were added, before the panel itself.

#include "platform/forms/DesktopControl.h"

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <vector>

namespace Platform {

class DesktopPagePanel : public QWidget, public DesktopControl {
    Q_OBJECT
public:
    explicit DesktopPagePanel(QWidget* parent = nullptr);

    std::int64_t PanelCount() const { return static_cast<std::int64_t>(mPages.size()); }
    // Adds or removes pages at the end; fewer than one is an invalid argument.
    void SetPanelCount(std::int64_t count);
    // The page that shows; outside the pages is OutOfBoundsException.
    std::int64_t SelectedPanelIndex() const { return mSelected; }
    void SetSelectedPanelIndex(std::int64_t index);

    // Places the control on a page; a page outside the panel is OutOfBoundsException.
    void AddControl(DesktopControl* control, std::int64_t page);
    // The controls of every page, in the order they were added.
    std::vector<DesktopControl*> Controls() const;
    // The page a control stands on; -1 for one not on the panel.
    std::int64_t PageOf(const DesktopControl* control) const;

    QObject* ControlObject(const QString& name, std::int64_t index = -1) const;
    template <class T>
    T* Control(const QString& name, std::int64_t index = -1) const
    {
        return dynamic_cast<T*>(ControlObject(name, index));
    }

signals:
    void Opening();

protected:
    void RaiseOpening() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Entry {
        QPointer<QWidget> widget;
        std::int64_t page;
    };
    std::vector<QWidget*> mPages;
    std::vector<Entry> mControls;
    std::int64_t mSelected = 0;
};

} // namespace Platform
