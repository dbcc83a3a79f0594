// The EAN-8 Advanced sheet: opened from the editor's toolbar on the editor's
// layer, its check box tried in its own preview only, Cancel leaving the
// settings byte for byte, OK storing "Light Margin Indicators"; opened on
// encoders of each state, of another class and on no layer.
#include "editors/support/EditorHarness.h"

#include "controls/DesktopIconLabel.h"
#include "editor/EditorToolbar.h"
#include "editor/preview/ZephralPreview.h"
#include "editors/eanupc/BarcodeEAN8AdvancedWin.h"
#include "editors/eanupc/BarcodeEAN8Win.h"
#include "engine/ArtisticLayer.h"
#include "engine/BarcodeSettings.h"
#include "platform/forms/DesktopButton.h"
#include "platform/forms/DesktopCheckBox.h"
#include "settings/Preferences.h"
#include "symbologies/eanupc/ZephralEAN8.h"
#include "symbologies/eanupc/ZephralUPCE.h"

#include <QTest>

namespace {

// Two render counts are in use. Sheets opened through the harness's WithSheet are counted by
// SheetRenders, while sheets made by OpenSheet are counted by the renders member, which starts
// afresh with each sheet.
class EAN8AdvancedTest : public EditorHarness::Harness {
protected:
    // The cast gives null when the editor holds another encoder class, and callers dereference the
    // result at once, so the editor must be one opened on BarcodeEAN8Win.
    static std::shared_ptr<ZephralEAN8> EAN8(const StandardEditorWindow* editor)
    {
        return std::dynamic_pointer_cast<ZephralEAN8>(editor->Barcode());
    }
    // The sheet on a layer as the editor makes it, shown; its renders counted from its opening.
    BarcodeEAN8AdvancedWin* OpenSheet(std::shared_ptr<ArtisticLayer> layer)
    {
        // The counter has to exist before the sheet is created and shown, or the opening's preview
        // would be missed. A new one per sheet also keeps the counts of earlier loop rounds out of
        // the next.
        renders = std::make_unique<EditorHarness::PlacedPreviewRenders>();
        auto* sheet = Platform::DesktopWindow::Create<BarcodeEAN8AdvancedWin>(std::move(layer));
        windows.emplace_back(sheet);
        sheet->Show();
        return sheet;
    }
    static void Press(BarcodeEAN8AdvancedWin* sheet, const char* button)
    {
        sheet->Control<Platform::DesktopButton>(button)->Press();
    }
    std::unique_ptr<EditorHarness::PlacedPreviewRenders> renders;
};

// One editor lives through two sheets, the first cancelled and the second accepted. The order
// matters: the second sheet starts unticked because the first left the encoder alone, so a single
// Space there means ticked.
TEST_F(EAN8AdvancedTest, TickAndCancelPreviewsTwiceAndOKStoresTheIndicators)
{
    StandardEditorWindow* editor = Open(EditorPanel::RecordOf<BarcodeEAN8Win>());
    EXPECT_EQ(editor->Toolbar()->ClassName(), "EditorToolbarMacAdvancedVantrel");
    const QByteArray before = editor->GetFinishing()->Settings()->ToString();
    const int editorRenders = Renders(editor);

    // The expectations in the lambda run only if the sheet really opens. Without this flag a sheet
    // that never appeared would let them all be skipped in silence.
    bool opened = false;
    WithSheet<BarcodeEAN8AdvancedWin>(editor, [&](BarcodeEAN8AdvancedWin& sheet) {
        opened = true;
        EXPECT_EQ(sheet.Finishing(), editor->GetFinishing());
        EXPECT_EQ(sheet.Title(), "Advanced EAN-8 Options");
        EXPECT_EQ(sheet.Width(), 520);
        EXPECT_EQ(sheet.Height(), 370);
        Platform::DesktopCheckBox* box = sheet.LightMarginIndicatorBox();
        EXPECT_EQ(box->Caption(), "Light Margin Indicators");
        EXPECT_FALSE(box->Value());
        EXPECT_EQ(SheetRenders(), 1) << "the opening's preview";
        QTest::keyClick(box, Qt::Key_Space);
        EXPECT_TRUE(box->Value());
        // One render for the opening and one for the tick. The tick is drawn with the new value,
        // yet the encoder reads false again straight afterwards, so the preview has to restore it
        // before returning.
        EXPECT_EQ(SheetRenders(), 2);
        EXPECT_FALSE(EAN8(editor)->LightMarginIndicators) << "a preview puts the encoder's value back";
        QTest::keyClick(box, Qt::Key_Escape);
        EXPECT_TRUE(sheet.IsClosed());
    });
    ASSERT_TRUE(opened);
    // Still two after Escape: closing the sheet adds no render of its own.
    EXPECT_EQ(SheetRenders(), 2);
    EXPECT_EQ(editor->GetFinishing()->Settings()->ToString(), before) << "Cancel leaves every setting";
    // The editor's preview waits on the test's clock, so it appears only once the clock is moved.
    // It comes even after Cancel, when no setting has changed.
    clock.Advance(100);
    EXPECT_EQ(Renders(editor), editorRenders + 1) << "the editor previews once the sheet has closed";

    WithSheet<BarcodeEAN8AdvancedWin>(editor, [&](BarcodeEAN8AdvancedWin& sheet) {
        QTest::keyClick(sheet.LightMarginIndicatorBox(), Qt::Key_Space);
        QTest::keyClick(sheet.LightMarginIndicatorBox(), Qt::Key_Return);
        EXPECT_TRUE(sheet.IsClosed());
    });
    EXPECT_TRUE(EAN8(editor)->LightMarginIndicators);
    // The preferences are read, and the next editor opened, only after this close, so both see
    // what the finished editor left behind.
    editor->close();
    // The encoder's key, with its "s".
    EXPECT_EQ(Preferences::EAN8_Settings()->Value("Light Margin Indicators"), "Yes");
    // The lookup above proves the key and its value; this proves the line as it is printed in the
    // settings text.
    EXPECT_TRUE(Preferences::EAN8_Settings()->ToString().contains("% Light Margin Indicators: Yes"));

    StandardEditorWindow* next = Open(EditorPanel::RecordOf<BarcodeEAN8Win>());
    EXPECT_TRUE(EAN8(next)->LightMarginIndicators) << "the next editor starts from the stored defaults";
    WithSheet<BarcodeEAN8AdvancedWin>(next, [](BarcodeEAN8AdvancedWin& sheet) {
        EXPECT_TRUE(sheet.LightMarginIndicatorBox()->Value());
        sheet.Cancel();
    });
}

// Each round builds its own encoder and sheet, so the outcome depends on the row alone. Cancel
// keeps the stored value; OK keeps it unless Reset was pressed first.
TEST_F(EAN8AdvancedTest, OpeningResetCancelAndOKOnEachState)
{
    enum class End { Cancel, OK };
    struct Case {
        bool stored; // the encoder's indicators when the sheet opens
        bool reset;  // Reset pressed before the end
        End end;
        bool kept; // the encoder's indicators afterwards
    };
    // Take the row true, true, OK, false: the box opens ticked, Reset unticks it while the encoder
    // still holds true, and OK then writes false. With Cancel in place of OK the encoder stays
    // true.
    for (const Case& c :
         {Case{false, false, End::OK, false}, Case{true, false, End::OK, true}, Case{true, false, End::Cancel, true},
          Case{true, true, End::Cancel, true}, Case{true, true, End::OK, false}, Case{false, true, End::OK, false}}) {
        SCOPED_TRACE(testing::Message() << c.stored << c.reset << (c.end == End::OK ? " OK" : " Cancel"));
        auto encoder = std::make_shared<ZephralEAN8>();
        encoder->SetValue("5512345");
        encoder->LightMarginIndicators = c.stored;
        // The test keeps its own shared pointer to the encoder, so the value can still be read
        // after the sheet has closed.
        BarcodeEAN8AdvancedWin* sheet = OpenSheet(std::make_shared<ArtisticLayer>(encoder));
        EXPECT_EQ(sheet->LightMarginIndicatorBox()->Value(), c.stored);
        EXPECT_EQ(renders->renders, 1) << "one preview at opening, none while loading";
        if (c.reset) {
            Press(sheet, "ResetBtn");
            EXPECT_FALSE(sheet->LightMarginIndicatorBox()->Value());
            // The count goes from one to two even in the row where the box was already unticked,
            // so the preview follows the press of Reset and not a change of the box.
            EXPECT_EQ(renders->renders, 2) << "Reset previews once";
            EXPECT_EQ(encoder->LightMarginIndicators, c.stored) << "Reset leaves the encoder";
        }
        Press(sheet, c.end == End::OK ? "OKBtn" : "CancelBtn");
        EXPECT_TRUE(sheet->IsClosed());
        EXPECT_EQ(encoder->LightMarginIndicators, c.kept);
        EXPECT_EQ(renders->renders, c.reset ? 2 : 1) << "closing draws nothing";
    }
}

// The same steps run on a null layer and on a layer with a UPC-E encoder. The box and the buttons
// must keep working while nothing is drawn and nothing is stored.
TEST_F(EAN8AdvancedTest, WithoutAnEAN8EncoderTheSheetDrawsAndWritesNothing)
{
    auto upce = std::make_shared<ZephralUPCE>();
    const QByteArray upceSettings = upce->SymbSettings()->ToString();
    for (const std::shared_ptr<ArtisticLayer>& layer :
         {std::shared_ptr<ArtisticLayer>(), std::make_shared<ArtisticLayer>(upce)}) {
        BarcodeEAN8AdvancedWin* sheet = OpenSheet(layer);
        EXPECT_FALSE(sheet->LightMarginIndicatorBox()->Value());
        sheet->LightMarginIndicatorBox()->SetValue(true);
        Press(sheet, "ResetBtn");
        EXPECT_FALSE(sheet->LightMarginIndicatorBox()->Value());
        // Ticked again after Reset, so that OK has a true value in hand when the UPC-E settings
        // are compared with their copy from before the loop.
        sheet->LightMarginIndicatorBox()->SetValue(true);
        Press(sheet, "OKBtn");
        EXPECT_TRUE(sheet->IsClosed());
        // Not even the opening is drawn here, where a sheet on an EAN-8 encoder counts one.
        EXPECT_EQ(renders->renders, 0);
    }
    EXPECT_EQ(upce->SymbSettings()->ToString(), upceSettings);
}

TEST_F(EAN8AdvancedTest, TheSheetsFormHeaderPreviewBandAndKeyboardOrder)
{
    auto encoder = std::make_shared<ZephralEAN8>();
    BarcodeEAN8AdvancedWin* sheet = OpenSheet(std::make_shared<ArtisticLayer>(encoder));
    EXPECT_EQ(sheet->MinimumWidth(), 520);
    EXPECT_EQ(sheet->MaximumHeight(), 370);
    auto* header = sheet->Control<DesktopIconLabel::DesktopIconLabel>("LightMarginsHeader");
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->Text(), "Light Margins");
    EXPECT_FALSE(header->HasCheckbox());
    auto* preview = sheet->Control<ZephralPreview::ZephralPreview>("Preview");
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->ShowDimensions());
    EXPECT_TRUE(preview->ShowScale());
    EXPECT_FALSE(preview->ShowControls());
    // Across the sheet's width, between the header and the buttons: lines above and below it only.
    EXPECT_TRUE(preview->BorderTop());
    EXPECT_TRUE(preview->BorderBottom());
    EXPECT_FALSE(preview->BorderLeft());
    EXPECT_FALSE(preview->BorderRight());

    const auto widget = [&](const char* name) {
        return Platform::AsControl(sheet->ControlObject(QString::fromLatin1(name)))->Widget();
    };
    // Follows Qt's focus chain, which is a ring, past widgets that are hidden or do not take Tab.
    // It ends at its starting widget if no other qualifies. Visibility counts, so the sheet must
    // already be shown, as OpenSheet does.
    const auto nextStop = [](QWidget* from) {
        QWidget* next = from->nextInFocusChain();
        while (next != from && (!(next->focusPolicy() & Qt::TabFocus) || !next->isVisible())) {
            next = next->nextInFocusChain();
        }
        return next;
    };
    const char* order[] = {"LightMarginIndicatorBox", "ResetBtn", "CancelBtn", "OKBtn"};
    // Starts at one because each step compares a stop with the one before it: four names give
    // three pairs. A further Tab stop between two of them would fail the pair.
    for (std::size_t i = 1; i < std::size(order); ++i) {
        EXPECT_EQ(nextStop(widget(order[i - 1])), widget(order[i])) << order[i - 1] << " -> " << order[i];
    }
    sheet->close();
}

} // namespace
