// The guide's details and camera pages: not made while the guide opens, made
// once when first needed, in their places, and then as they always were.

#include "GuideWindowTestSupport.h"

#include "camera/BarcodeScannerCameraMenu.h"

using namespace GuideTests;
using States = SymbologyGuideWindow::States;

namespace {

QRect Bounds(const Platform::DesktopControl* c)
{
    return QRect(int(c->Left()), int(c->Top()), int(c->Width()), int(c->Height()));
}

// The next of the controls after `from` in the window's focus chain.
QWidget* NextOf(QWidget* from, const std::vector<QWidget*>& among)
{
    QWidget* next = from->nextInFocusChain();
    while (std::find(among.begin(), among.end(), next) == among.end()) {
        next = next->nextInFocusChain();
    }
    return next;
}

TEST_F(GuideWindowTest, TheDetailsAndCameraPagesAreMadeWhenFirstNeeded)
{
    SymbologyGuideWindow* guide = OpenGuide();
    clock->Advance(0);
    EXPECT_EQ(guide->findChild<Guide::Details*>(), nullptr);
    EXPECT_EQ(guide->findChild<Guide::Camera*>(), nullptr) << "no camera page, so no camera listed or opened";
    EXPECT_EQ(cameras->opens, 0);
    // Minimised and restored, the guide makes no camera page to pause.
    guide->setWindowState(Qt::WindowMinimized);
    guide->setWindowState(Qt::WindowNoState);
    EXPECT_EQ(guide->findChild<Guide::Camera*>(), nullptr);

    // The details page comes beside the sidebar, shown, focused, between the
    // grid and the sidebar in the tab order.
    guide->LoadDetails(Zephral::Symbology::Lookup(QStringLiteral("EAN-8")));
    Guide::Details* details = guide->findChild<Guide::Details*>();
    ASSERT_TRUE(details);
    EXPECT_EQ(guide->Details(), details);
    EXPECT_EQ(Bounds(details), QRect(250, 0, 801, 651));
    EXPECT_TRUE(details->Visible());
    EXPECT_EQ(guide->focusWidget(), details);
    EXPECT_EQ(guide->findChild<Guide::Camera*>(), nullptr);

    // The camera page likewise, hiding the details page; its camera runs as before.
    guide->SelectSectionWithText(QStringLiteral("Barcode Camera"));
    clock->Advance(0);
    Guide::Camera* camera = guide->findChild<Guide::Camera*>();
    ASSERT_TRUE(camera);
    EXPECT_EQ(guide->State(), States::CameraPage);
    EXPECT_EQ(Bounds(camera), QRect(250, 0, 801, 651));
    EXPECT_TRUE(camera->Visible());
    EXPECT_FALSE(details->Visible());
    EXPECT_FALSE(camera->Paused());
    EXPECT_EQ(camera->CameraMenu()->RowCount(), 1);
    EXPECT_TRUE(CameraRuns(camera));
    EXPECT_EQ(cameras->opens, 1);

    const std::vector<QWidget*> order = {guide->Grid(), details, guide->Sections()->SectionList(),
                                         guide->SymbologySearchField(), camera};
    for (std::size_t i = 0; i + 1 < order.size(); ++i) {
        EXPECT_EQ(NextOf(order[i], order), order[i + 1]) << i;
    }

    // Back on the grid both pages stay, hidden; none is made twice.
    guide->SelectSectionWithText(QStringLiteral("All Symbologies"));
    clock->Advance(0);
    EXPECT_FALSE(details->Visible());
    EXPECT_FALSE(camera->Visible());
    EXPECT_FALSE(CameraRuns(camera));
    guide->LoadDetails(Zephral::Symbology::Lookup(QStringLiteral("EAN-8")));
    EXPECT_EQ(guide->findChildren<Guide::Details*>().size(), 1);
    EXPECT_EQ(guide->findChildren<Guide::Camera*>().size(), 1);
}

TEST_F(GuideWindowTest, ACameraPageMadeWhileTheGuideIsMinimisedStartsPaused)
{
    SymbologyGuideWindow* guide = OpenGuide();
    guide->setWindowState(Qt::WindowMinimized);
    Guide::Camera* camera = guide->Scanner();
    EXPECT_TRUE(camera->Paused());
    guide->setWindowState(Qt::WindowNoState);
    EXPECT_FALSE(camera->Paused());
}

} // namespace
