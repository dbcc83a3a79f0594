/*
 * Puts a three-page panel into a window and checks which controls show as the selected page
 * changes, how pages and controls are looked up, and which arguments are refused. PagesWindow
 * builds the controls in CreateControls and records their Opening signals in one list. The test
 * then steps through the pages, tries indices out of range and adds a control after the panel has
 * opened.
 */
#include "platform/Errors.h"
#include "platform/forms/DesktopCheckBox.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/DesktopPagePanel.h"
#include "platform/forms/DesktopWindow.h"

#include <QCoreApplication>
#include <QPointer>
#include <gtest/gtest.h>

#include <memory>

using namespace Platform;

namespace {

class PagesWindow : public DesktopWindow {
public:
    DesktopPagePanel* panel = nullptr;
    DesktopLabel* first = nullptr;
    DesktopCheckBox* second = nullptr;
    DesktopLabel* hidden = nullptr;
    // Names in the order their Opening signals arrive, the panel's own included.
    std::vector<QString> opened;

protected:
    void CreateControls() override
    {
        SetContentSize(300, 200);
        panel = new DesktopPagePanel;
        panel->SetName(QStringLiteral("Panel"));
        AddControl(panel);
        panel->SetBounds(0, 0, 300, 200);
        // The pages must exist before controls are put on them: AddControl throws for a page
        // outside the count.
        panel->SetPanelCount(3);
        first = Add<DesktopLabel>("First", 0, 10);
        second = Add<DesktopCheckBox>("Second", 1, 40);
        hidden = Add<DesktopLabel>("Hidden", 1, 70);
        hidden->SetVisible(false);
        connect(panel, &DesktopPagePanel::Opening, this, [this] { opened.push_back(QStringLiteral("Panel")); });
    }

private:
    template <class T>
    T* Add(const char* name, std::int64_t page, std::int64_t top)
    {
        auto* control = new T;
        control->SetName(QString::fromLatin1(name));
        control->SetBounds(10, top, 100, 20);
        // Connecting after AddControl still catches Opening, because the panel is not open yet; on
        // an open panel the control would open within this call.
        panel->AddControl(control, page);
        // The lambda keeps the bare pointer, so name must outlive the control; the callers pass
        // string literals.
        connect(control, &T::Opening, this, [this, name] { opened.push_back(QString::fromLatin1(name)); });
        return control;
    }
};

TEST(DesktopPagePanel, ShowsOnePageAndKeepsEachControlsOwnVisibility)
{
    QPointer<PagesWindow> window = DesktopWindow::Create<PagesWindow>();
    window->Show();
    // Controls open in the order they were added, on whichever page they lie and even when hidden,
    // and the panel opens after them.
    EXPECT_EQ(window->opened, (std::vector<QString>{"First", "Second", "Hidden", "Panel"}));
    DesktopPagePanel* panel = window->panel;
    struct Case {
        std::int64_t page;
        bool first, second;
    };
    // Page 2 is empty, so neither control shows there. Going back to page 0 proves that leaving a
    // page does not lose a control's visibility.
    for (const Case& c : {Case{0, true, false}, Case{1, false, true}, Case{2, false, false}, Case{0, true, false}}) {
        panel->SetSelectedPanelIndex(c.page);
        EXPECT_EQ(panel->SelectedPanelIndex(), c.page);
        EXPECT_EQ(window->first->isVisible(), c.first) << c.page;
        EXPECT_EQ(window->second->isVisible(), c.second) << c.page;
        EXPECT_FALSE(window->hidden->isVisible()) << c.page;
        // isVisible() tells what is on screen now, Visible() the control's own flag, which a
        // change of page must not touch.
        EXPECT_TRUE(window->first->Visible() && window->second->Visible()) << "own flags stay";
        EXPECT_FALSE(window->hidden->Visible());
    }
    // Places are the panel's coordinates on every page.
    EXPECT_EQ(window->second->mapTo(panel, QPoint(0, 0)), QPoint(10, 40));
    EXPECT_EQ(panel->PageOf(window->first), 0);
    EXPECT_EQ(panel->PageOf(window->hidden), 1);
    EXPECT_EQ(panel->PageOf(panel), -1);
    // The control was named "Second": the lookup ignores case.
    EXPECT_EQ(panel->Control<DesktopCheckBox>(QStringLiteral("second")), window->second);
    EXPECT_EQ(panel->Controls().size(), 3u);

    // With three pages the valid indices are 0 to 2.
    EXPECT_THROW(panel->SetSelectedPanelIndex(3), OutOfBoundsException);
    EXPECT_THROW(panel->SetSelectedPanelIndex(-1), OutOfBoundsException);
    // A refused control stays the caller's.
    const auto refused = std::make_unique<DesktopLabel>();
    EXPECT_THROW(panel->AddControl(refused.get(), 3), OutOfBoundsException);
    EXPECT_EQ(panel->PageOf(refused.get()), -1);
    EXPECT_THROW(panel->SetPanelCount(0), InvalidArgumentException);
    // The refused calls above left the selection where the loop ended, on page 0.
    EXPECT_EQ(panel->SelectedPanelIndex(), 0);

    // A control added to an open panel opens at once.
    auto* late = new DesktopLabel;
    late->SetName(QStringLiteral("Late"));
    panel->AddControl(late, 2);
    // Page 0 is selected and the label lies on page 2, so being open does not depend on the page
    // being shown.
    EXPECT_TRUE(late->IsOpen());
    window->Close();
    // Carries out pending deleteLater() calls, since no event loop runs here to do it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
