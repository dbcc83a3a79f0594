/*
 * Checks the wide-to-narrow ratio menu on a sheet that holds only the menu and a preview, once for
 * each of three encoder classes. OpenOn gives an encoder a ratio, wraps it in a layer and shows
 * the sheet, whose hooks hand opening, keeping, applying and restoring to its bindings. The
 * preview notes the encoder's ratio at each draw. The tests can therefore compare the row shown,
 * the ratio drawn with and the ratio left in the encoder. The last test reads the row texts alone,
 * without a window.
 */
#include "SheetTestSupport.h"

#include "editor/sheets/RatioMenu.h"
#include "editor/sheets/SheetControls.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "symbologies/twowidth/ZephralCodabar.h"
#include "symbologies/twowidth/ZephralCode39.h"
#include "symbologies/twowidth/ZephralInterleaved2of5.h"

using namespace SheetTests;

namespace {

// The ratio each preview drew with.
template <class Encoder>
class RatioPreview : public ZephralPreview::ZephralPreviewSettings {
public:
    using ZephralPreview::ZephralPreview::SetPreview;
    // Notes the ratio before passing the call on, so the record holds what the encoder had as the
    // draw began. A null layer or an encoder of another class is noted as 0, which keeps the count
    // of draws complete.
    void SetPreview(const std::shared_ptr<ArtisticLayer>& layer, double scale, const QString& error) override
    {
        const auto encoder = std::dynamic_pointer_cast<Encoder>(layer ? layer->GetBase() : nullptr);
        renders.push_back(encoder ? encoder->WNRatio() : 0);
        ZephralPreviewSettings::SetPreview(layer, scale, error);
    }
    std::vector<double> renders;
};

// A sheet with the ratio menu alone, bound to an encoder of class Encoder.
template <class Encoder>
class RatioSheet : public SymbologySettingsWindow {
public:
    using SymbologySettingsWindow::SymbologySettingsWindow;

    RatioMenu* ratio = nullptr;
    RatioPreview<Encoder>* spy = nullptr;
    SheetBindings::Bindings<Encoder> bindings{this};

    // What the menu showed when the sheet's opening began.
    std::int64_t rowsBeforeOpening = -2;
    // The start value -2 is neither a row count nor a selection index, as -1 already stands for no
    // selection, so an opening that never ran cannot look like an empty menu.
    std::int64_t selectedBeforeOpening = -2;

protected:
    void CreateControls() override
    {
        SheetControls::ApplySheetFrame(this, QStringLiteral("Ratio"), 400, 300);
        ratio = new RatioMenu(this);
        spy = new RatioPreview<Encoder>;
        SheetControls::PlacePreview(spy, 200, 0, 200, 300, 0);
        AddControl(spy);
        bindings.Bind(ratio);
    }
    void SheetOpening() override
    {
        // Both must be read before Open, which selects the row for the encoder's ratio: with 2.5
        // the selection goes from 20 to 10.
        rowsBeforeOpening = ratio->Menu()->RowCount();
        selectedBeforeOpening = ratio->Menu()->SelectedRowIndex();
        bindings.Open();
    }
    void KeepValues() override { bindings.Keep(); }
    void ApplyControls() override { bindings.Apply(); }
    void RestoreValues() override { bindings.Restore(); }
};

template <class Encoder>
class RatioMenuTest : public SheetTest {
protected:
    // The layer shares the encoder handed out through kept, so a test can still read its ratio
    // after the sheet has closed.
    RatioSheet<Encoder>* OpenOn(double ratio, std::shared_ptr<Encoder>* kept = nullptr)
    {
        auto encoder = std::make_shared<Encoder>();
        // A value each draws: an empty one is drawn by none.
        encoder->SetValue(QStringLiteral("1234"));
        // The settings text is the only way a ratio between the rows gets in.
        encoder->SetWNRatio(ratio);
        if (kept) *kept = encoder;
        auto* sheet = Platform::DesktopWindow::Create<RatioSheet<Encoder>>(std::make_shared<ArtisticLayer>(encoder));
        windows.emplace_back(sheet);
        sheet->Show();
        return sheet;
    }
};

using Encoders = ::testing::Types<ZephralCode39, ZephralCodabar, ZephralInterleaved2of5>;
TYPED_TEST_SUITE(RatioMenuTest, Encoders);

} // namespace

TYPED_TEST(RatioMenuTest, TheMenuHoldsTheTwentyOneRatiosFilledWhenItOpensWithTheLastSelected)
{
    auto* sheet = this->OpenOn(2.5);
    const QStringList rows = {"2.00", "2.05", "2.10", "2.15", "2.20", "2.25", "2.30", "2.35", "2.40", "2.45", "2.50",
                              "2.55", "2.60", "2.65", "2.70", "2.75", "2.80", "2.85", "2.90", "2.95", "3.00"};
    Platform::DesktopPopupMenu* menu = sheet->ratio->Menu();
    EXPECT_EQ(sheet->rowsBeforeOpening, 21);
    EXPECT_EQ(sheet->selectedBeforeOpening, 20);
    // A wrong count ends the test here, before the loop asks the menu for rows it does not have.
    ASSERT_EQ(menu->RowCount(), rows.size());
    for (int row = 0; row < rows.size(); ++row) {
        EXPECT_EQ(menu->RowTextAt(row).toStdString(), rows[row].toStdString());
        // Each row reads back as exactly the hundredths it stands for.
        menu->SetSelectedRowIndex(row);
        // Exact comparison works because the expected value is one division of whole numbers: row
        // 1 gives 205 / 100.0, the same double as 2.05. Adding up steps of 0.05 could drift by a
        // rounding error.
        EXPECT_EQ(sheet->ratio->Ratio(), (200 + 5 * row) / 100.0) << rows[row].toStdString();
    }
    EXPECT_EQ(menu->Name().toStdString(), "WNRatioMenu");
    EXPECT_EQ(sheet->ratio->Caption()->Text().toStdString(), "Wide/Narrow Bar Ratio");
    EXPECT_EQ(sheet->ratio->Caption()->Name().toStdString(), "StaticText2");
}

TYPED_TEST(RatioMenuTest, ARatioIsShownAsTheRowThatReadsExactlyAsItElseAsTheLastRow)
{
    const struct {
        double ratio;
        std::int64_t row;
    } cases[] = {{2.0, 0}, {2.05, 1}, {2.5, 10}, {2.95, 19}, {3.0, 20}, {2.52, 20}, {2.53, 20}, {2.33, 20}};
    // The last three ratios lie between rows and fall to row 20, not to a neighbour: 2.52 does not
    // become 2.50.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ratio);
        std::shared_ptr<TypeParam> encoder;
        auto* sheet = this->OpenOn(c.ratio, &encoder);
        EXPECT_EQ(sheet->ratio->Menu()->SelectedRowIndex(), c.row);
        // Filling the menu and loading it drew nothing; opening drew once, with the row's ratio.
        ASSERT_EQ(sheet->spy->renders.size(), 1u);
        // For 2.52 this is (200 + 5 * 20) / 100.0 = 3.0, so the draw uses the shown row and not
        // the encoder's own ratio.
        EXPECT_EQ(sheet->spy->renders[0], (200 + 5 * c.row) / 100.0);
        EXPECT_EQ(encoder->WNRatio(), c.ratio) << "the preview puts the ratio back";
        sheet->close();
    }
}

TYPED_TEST(RatioMenuTest, CancelKeepsARatioBetweenTheRowsAndOKWritesTheShownRow)
{
    for (const bool ok : {false, true}) {
        std::shared_ptr<TypeParam> encoder;
        auto* sheet = this->OpenOn(2.52, &encoder);
        if (ok) {
            sheet->Accept();
        } else {
            sheet->Cancel();
        }
        EXPECT_EQ(encoder->WNRatio(), ok ? 3.0 : 2.52);
    }
}

TYPED_TEST(RatioMenuTest, EachChoiceDrawsOnceAndOnlyOKWritesIt)
{
    std::shared_ptr<TypeParam> encoder;
    auto* sheet = this->OpenOn(2.5, &encoder);
    sheet->ratio->Menu()->SetSelectedRowIndex(1);
    sheet->ratio->Menu()->SetSelectedRowIndex(16);
    // The opening draws with 2.5, then row 1 gives 205 / 100.0 and row 16 gives 280 / 100.0.
    EXPECT_EQ(sheet->spy->renders, (std::vector<double>{2.5, 2.05, 2.8}));
    EXPECT_EQ(encoder->WNRatio(), 2.5);
    sheet->Accept();
    EXPECT_EQ(encoder->WNRatio(), 2.8);
}

TYPED_TEST(RatioMenuTest, WithNoRowSelectedNothingIsWritten)
{
    std::shared_ptr<TypeParam> encoder;
    auto* sheet = this->OpenOn(2.52, &encoder);
    // This separates no selection from the fallback row: with row 20 selected, OK would turn 2.52
    // into 3.0.
    sheet->ratio->Menu()->SetSelectedRowIndex(-1);
    EXPECT_EQ(sheet->ratio->Ratio(), std::nullopt);
    sheet->Accept();
    EXPECT_EQ(encoder->WNRatio(), 2.52);
}

TEST(RatioMenuRowsTest, ANarrowerRangeStartsAtItsFirstRatio)
{
    const QStringList rows = {"2.25", "2.30", "2.35", "2.40", "2.45", "2.50", "2.55", "2.60",
                              "2.65", "2.70", "2.75", "2.80", "2.85", "2.90", "2.95", "3.00"};
    // The range still ends at 3.00, so a start of 2.25 leaves 16 of the 21 rows.
    EXPECT_EQ(RatioMenu::Rows(2.25).join(' ').toStdString(), rows.join(' ').toStdString());
    EXPECT_EQ(RatioMenu::Rows().size(), 21);
}
