#pragma once
// A panel of pages without tabs of its own: one page shows at a time, and code
// chooses which. Each control stands on one page, in the panel's coordinates,
// and keeps its own visible flag whichever page shows. The controls of every
// page open, in the order they were added, before the panel itself.

#include "platform/forms/DesktopControlGroup.h"

#include <cstdint>
#include <vector>

namespace Platform {

class DesktopPagePanel : public DesktopControlGroup {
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
    // Controls() are those of every page, in the order they were added.
    void AddControl(DesktopControl* control, std::int64_t page);
    // The page a control stands on; -1 for one not on the panel.
    std::int64_t PageOf(const DesktopControl* control) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::vector<QWidget*> mPages;
    std::int64_t mSelected = 0;
};

} // namespace Platform
