// The camera page joins the application's activation list when it opens and
// leaves it when it closes; the application's notices reach it.

#include "camera/CameraTestSupport.h"

#include "app/App.h"
#include "camera/SymbologyBarcodeCamera.h"
#include "platform/Timer.h"
#include "platform/forms/DesktopWindow.h"

#include <QCoreApplication>
#include <QPointer>

// Takes one page through opening, idling in the background, return and closing, on a fake camera
// service and a clock moved by hand, so the test needs no camera and no real waiting.
TEST(CameraPageActivation, ThePageHearsTheApplicationWhileItIsOpen)
{
    BarcodeScannerCapture::Shutdown();
    Platform::CameraService::SetCurrent(std::make_shared<CameraTests::FakeCameraService>());
    Platform::ManualTimerClock clock;
    {
        App app;
        QPointer<Platform::DesktopWindow> window = Platform::DesktopWindow::Create<Platform::DesktopWindow>();
        auto* page = new SymbologyBarcodeCamera;
        window->AddControl(page);
        EXPECT_TRUE(app.ActivationHandlers().empty()) << "not before the page opens";
        window->Show();
        const std::vector<ApplicationActivationHandler*> listed{page};
        EXPECT_EQ(app.ActivationHandlers(), listed);

        app.Event_Deactivated();
        // The clock is manual, so the idle delay passes only through this call, which moves it by
        // exactly that delay.
        clock.Advance(SymbologyBarcodeCamera::IdleDelayMs);
        EXPECT_TRUE(page->IdleInBackground());
        app.Event_Activated();
        EXPECT_FALSE(page->IdleInBackground());

        window->close();
        EXPECT_TRUE(app.ActivationHandlers().empty());
        // No event loop runs in this test, so deletions left to deleteLater are carried out here,
        // while the application and the clock still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    BarcodeScannerCapture::Shutdown();
    Platform::CameraService::SetCurrent(nullptr);
}
