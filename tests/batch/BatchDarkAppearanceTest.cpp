// The value-list window and its range dialog in the dark appearance: their
// descriptions follow the palette instead of staying black on dark grey.
#include "BatchWindowSupport.h"

#include "batch/BarcodeVantrelRangeWindow.h"
#include "support/DarkAppearance.h"

using namespace BatchTests;

namespace {

TEST_F(BatchWindowTest, TheWindowsTextsAreLegibleInEitherAppearance)
{
    const auto check = [this] {
        for (const bool addOn : {false, true}) {
            SCOPED_TRACE(addOn);
            BarcodeVantrelWindow* window = Open(QStringLiteral("EAN-13"), addOn);
            EXPECT_EQ(DarkAppearance::IllegibleTexts(window).join(QStringLiteral("; ")).toStdString(), "");
            QPointer<BarcodeVantrelRangeWindow> range =
                Platform::DesktopWindow::Create<BarcodeVantrelRangeWindow>(addOn);
            range->Show();
            EXPECT_EQ(DarkAppearance::IllegibleTexts(range).join(QStringLiteral("; ")).toStdString(), "");
            range->Close();
        }
    };
    check();
    DarkAppearance::Scope dark;
    check();
}

} // namespace
