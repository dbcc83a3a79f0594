// The bar width adjustment an editor saves is always one that the Finishing
// sheet's menu offers at the resolution and X-dimension saved with it: when
// either changes, the adjustment keeps its width in millimetres where the
// menu has it, else takes the menu's nearest row. Each EPS saved is drawn by
// Ghostscript and read by zxing-cpp, and drawn again by the render tool.
// The expected adjustments are the test's own arithmetic.
#include "editors/support/EditorHarness.h"

#include "catalogue/RenderToolRun.h"
#include "editor/EditorToolbar.h"
#include "editor/sheets/BarcodeFinishingWin.h"
#include "editor/sheets/RegisterSheets.h"
#include "editors/eanupc/BarcodeEAN13Win.h"
#include "engine/BarcodeBase.h"
#include "engine/BarcodeSettings.h"
#include "platform/forms/DesktopButton.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "support/Oracles.h"
#include "support/ReferenceValues.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>

namespace {

// The toolbar's Finishing item opens the sheet as the application registers it.
class BarWidthAdjustmentTest : public EditorHarness::Harness {
protected:
    void SetUp() override
    {
        EditorHarness::Harness::SetUp();
        EditorSheets::RegisterSettingsSheets();
    }
    void TearDown() override
    {
        EditorToolbar::InstallSheets({});
        EditorHarness::Harness::TearDown();
    }
};

// The menu's rows either side of "No Adjustment" for a module of x mm at dpi:
// one dot less than the module covers.
std::int64_t MenuSteps(double x, std::int64_t dpi)
{
    const auto dots = static_cast<std::int64_t>(std::ceil(double(dpi) * x / 25.4 - 1e-9));
    return std::max<std::int64_t>(dots - 1, 0);
}

// The dark runs along row y of the picture.
int DarkRuns(const QImage& picture, int y)
{
    int runs = 0;
    bool dark = false;
    for (int x = 0; x < picture.width(); ++x) {
        const bool now = qGray(picture.pixel(x, y)) < 128;
        if (now && !dark) ++runs;
        dark = now;
    }
    return runs;
}

// dots at fromDPI as the same width at dpi, rounded, then the nearest row.
std::int64_t Expected(std::int64_t dots, std::int64_t fromDPI, double x, std::int64_t dpi)
{
    const auto same = static_cast<std::int64_t>(std::lround(double(dots) * double(dpi) / double(fromDPI)));
    const std::int64_t most = MenuSteps(x, dpi);
    return std::clamp(same, -most, most);
}

TEST_F(BarWidthAdjustmentTest, AChangedResolutionOrSizeKeepsAnAdjustmentTheMenuOffersAndTheSavedFileDraws)
{
    TESSALY_SKIP_WITHOUT_PROGRAM("gs");
    const QString value = TestSupport::WithCheck("590123412345");
    struct Case {
        const char* name;
        std::int64_t dpi;       // where the adjustment is chosen
        std::int64_t dots;      // chosen there
        bool bySheet;           // chosen in the sheet's last row, else read from a document
        const char* resolution; // then chosen in the editor
        const char* factor;     // then chosen in the editor; null keeps 100%
        const char* back;       // then chosen again; null for none
        double x;               // the X-dimension saved
        std::int64_t savedDPI;
        std::int64_t saved; // computed below when -99
        bool reads = false; // narrow enough an adjustment for zxing-cpp to read the symbol
    };
    const Case cases[] = {
        {"the sheet's last row at 1200 dpi, then 300", 1200, 15, true, "300 dpi", nullptr, nullptr, 0.33, 300, -99},
        {"a document's 12 at 1200 dpi, then 300", 1200, 12, false, "300 dpi", nullptr, nullptr, 0.33, 300, -99},
        {"a document's 15 at 1200 dpi, then 600", 1200, 15, false, "600 dpi", nullptr, nullptr, 0.33, 600, -99},
        {"a document's -4 at 600 dpi, then 300", 600, -4, false, "300 dpi", nullptr, nullptr, 0.33, 300, -99},
        {"a document's 7 at 600 dpi, then 80%", 600, 7, false, "600 dpi", "80%", nullptr, 0.264, 600, -99},
        // Through 300 dpi and back: the choice is kept, not its nearest row at 300.
        {"a document's 12 at 1200 dpi, to 300 and back", 1200, 12, false, "300 dpi", nullptr, "1200 dpi", 0.33, 1200,
         12},
        // The valid neighbours: rows the menu has at the resolution, kept as
        // they are, and a small adjustment keeping its width; these read.
        {"a document's 3 at 300 dpi, kept", 300, 3, false, "300 dpi", nullptr, nullptr, 0.33, 300, 3},
        {"a document's 1 at 300 dpi, kept", 300, 1, false, "300 dpi", nullptr, nullptr, 0.33, 300, 1, true},
        {"a document's -2 at 1200 dpi, then 600", 1200, -2, false, "600 dpi", nullptr, nullptr, 0.33, 600, -1, true},
        {"none at 1200 dpi, then 300", 1200, 0, false, "300 dpi", nullptr, nullptr, 0.33, 300, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray lines = "% Value: " + value.toLatin1() + "\n% Output DPI: " + QByteArray::number(c.dpi) +
                                 "\n% Width Adjustment: " + QByteArray::number(c.bySheet ? 0 : c.dots) + "\n";
        StandardEditorWindow* editor = Open(EditorPanel::RecordOf<BarcodeEAN13Win>(), Settings(lines));
        ASSERT_NE(editor, nullptr);
        ASSERT_EQ(editor->Barcode()->DPI(), c.dpi);
        if (c.bySheet) {
            bool shown = false;
            ActOnceShown<BarcodeFinishingWin>([&](BarcodeFinishingWin& sheet) {
                shown = true;
                Platform::DesktopPopupMenu* menu = sheet.BarWidthAdjustmentMenu();
                menu->SetSelectedRowIndex(menu->LastRowIndex());
                EXPECT_EQ(menu->SelectedRowText(), QString::number(c.dots) + " dots");
                emit sheet.OKBtn()->Pressed();
            });
            ASSERT_TRUE(editor->Toolbar()->Press("FinishingButton"));
            ASSERT_TRUE(shown);
        }
        ASSERT_EQ(editor->Barcode()->WidthAdjustment(), c.dots);

        editor->ResolutionMenu()->SelectRowWithText(QString::fromLatin1(c.resolution));
        if (c.factor) editor->FactorMenu()->SelectRowWithText(QString::fromLatin1(c.factor));
        if (c.back) editor->ResolutionMenu()->SelectRowWithText(QString::fromLatin1(c.back));
        clock.Advance(1000);
        const std::int64_t saved = c.saved == -99 ? Expected(c.dots, c.dpi, c.x, c.savedDPI) : c.saved;

        const QString eps = Save(editor, QStringLiteral("FileSaveAsEPS"), QStringLiteral("adjusted.eps"));
        ASSERT_FALSE(eps.isEmpty());
        const auto settings = Settings(SettingsBlock(eps));
        ASSERT_NE(settings, nullptr);
        EXPECT_EQ(settings->Value(QStringLiteral("Output DPI")), QString::number(c.savedDPI));
        EXPECT_EQ(settings->Value(QStringLiteral("Width Adjustment")).toInt(), saved);
        EXPECT_LE(std::abs(saved), MenuSteps(c.x, c.savedDPI));

        // Ghostscript draws the symbol's 30 bars apart, at 1200 dpi, where a
        // space left of at least 0.85 dot at the saved resolution is some
        // dots wide; the menu's last row leaves less, but never none.
        const QImage drawn = TestSupport::GhostscriptPicture(eps, 1200);
        ASSERT_FALSE(drawn.isNull());
        const double spaceLeft = c.x * double(c.savedDPI) / 25.4 - double(saved);
        ASSERT_GT(spaceLeft, 0);
        if (spaceLeft >= 0.85) {
            EXPECT_EQ(DarkRuns(drawn, drawn.height() * 3 / 10), 30) << spaceLeft;
        } else {
            EXPECT_GT(DarkRuns(drawn, drawn.height() * 3 / 10), 1) << spaceLeft;
        }
        if (c.reads) {
            EXPECT_EQ(TestSupport::DecodeOne(TestSupport::OnWhite(drawn, 80)).text.toStdString(), value.toStdString());
            const QString png = Save(editor, QStringLiteral("FileSaveAsPNG"), QStringLiteral("adjusted.png"));
            ASSERT_FALSE(png.isEmpty());
            EXPECT_EQ(DecodePNG(png).text.toStdString(), value.toStdString());
            QFile::remove(png);
        }

        QTemporaryDir out;
        const QString again = out.filePath(QStringLiteral("again.png"));
        const RenderToolRun::ToolRun tool = RenderToolRun::Start(
            RenderToolRun::Tool(), {QStringLiteral("--settings"), eps, QStringLiteral("--out"), again});
        EXPECT_EQ(tool.exitCode, 0) << tool.error.toStdString();
        EXPECT_TRUE(QFileInfo::exists(again));
        QFile::remove(eps);
        editor->close();
    }
}

} // namespace
