// The Interleaved 2 of 5 and ITF-14 Advanced sheets: opened from their
// editors' toolbars on the editors' layers, their opening state from each
// encoder state (a ratio between the rows shown as the last row), one preview
// on opening and one per change, Reset then Cancel leaving the settings byte
// for byte, OK writing, and nothing read, drawn or written on an encoder of
// another class.
#include "editors/support/EditorHarness.h"

#include "controls/DesktopIconLabel.h"
#include "editor/sheets/RatioMenu.h"
#include "editors/twowidth/BarcodeITF14AdvancedWin.h"
#include "editors/twowidth/BarcodeITF14Win.h"
#include "editors/twowidth/BarcodeInterleaved2of5AdvancedWin.h"
#include "editors/twowidth/BarcodeInterleaved2of5Win.h"
#include "engine/ArtisticLayer.h"
#include "engine/BarcodeSettings.h"
#include "platform/Numbers.h"
#include "platform/forms/DesktopButton.h"
#include "platform/forms/DesktopCheckBox.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "platform/forms/DesktopTextField.h"

#include <QTest>

namespace {

class InterleavedSheetsTest : public EditorHarness::Harness {
protected:
    template <class Sheet>
    Sheet* OpenSheet(std::shared_ptr<ArtisticLayer> layer)
    {
        renders = std::make_unique<EditorHarness::PlacedPreviewRenders>();
        auto* sheet = Platform::DesktopWindow::Create<Sheet>(std::move(layer));
        windows.emplace_back(sheet);
        sheet->Show();
        return sheet;
    }
    static void Press(Platform::DesktopWindow* sheet, const char* button)
    {
        sheet->Control<Platform::DesktopButton>(button)->Press();
    }
    static std::string RowText(RatioMenu* ratio) { return ratio->Menu()->SelectedRowText().toStdString(); }
    static void SelectRow(RatioMenu* ratio, const char* text)
    {
        for (std::int64_t row = 0; row < ratio->Menu()->RowCount(); ++row) {
            if (ratio->Menu()->RowTextAt(row) == QLatin1String(text)) ratio->Menu()->SetSelectedRowIndex(row);
        }
    }
    static void ExpectTabOrder(Platform::DesktopWindow* sheet, const std::vector<const char*>& names)
    {
        std::int64_t last = -1;
        for (const char* name : names) {
            auto* control = sheet->Control<Platform::DesktopControl>(QString::fromLatin1(name));
            ASSERT_NE(control, nullptr) << name;
            EXPECT_GT(control->TabIndex(), last) << name;
            last = control->TabIndex();
        }
    }
    std::unique_ptr<EditorHarness::PlacedPreviewRenders> renders;
};

TEST_F(InterleavedSheetsTest, TheInterleaved2of5SheetTriesItsControlsAndOnlyOKKeepsThem)
{
    StandardEditorWindow* editor = Open(EditorPanel::RecordOf<BarcodeInterleaved2of5Win>());
    editor->ValueField()->SetText(QStringLiteral("123456"));
    clock.Advance(50);
    const QByteArray before = editor->GetFinishing()->Settings()->ToString();
    const auto code = std::dynamic_pointer_cast<ZephralInterleaved2of5>(editor->Barcode());
    const int editorRenders = Renders(editor);

    bool opened = false;
    WithSheet<BarcodeInterleaved2of5AdvancedWin>(editor, [&](BarcodeInterleaved2of5AdvancedWin& sheet) {
        opened = true;
        EXPECT_EQ(sheet.Finishing(), editor->GetFinishing());
        EXPECT_EQ(sheet.Title(), "Advanced Interleaved 2 of 5 Options");
        EXPECT_EQ(sheet.Width(), 761);
        EXPECT_EQ(sheet.Height(), 312);
        EXPECT_EQ(sheet.MaximumWidth(), 761);
        EXPECT_EQ(sheet.QuietZonesBox()->Caption(), "Include Light Margins");
        EXPECT_EQ(sheet.LightMarginIndicatorBox()->Caption(), "Light Margin Indicators");
        EXPECT_EQ(sheet.StaticText6()->Text(), "The Light Margin Indicators option only has an effect when the "
                                               "Include Light Margins option is on.");
        EXPECT_EQ(sheet.Control<DesktopIconLabel::DesktopIconLabel>("LightMarginsHeader")->Text(), "Light Margins");
        EXPECT_EQ(sheet.Control<DesktopIconLabel::DesktopIconLabel>("BarWidthsHeader")->Text(), "Bar Widths");
        EXPECT_EQ(sheet.Ratio()->Menu()->RowCount(), 21);
        EXPECT_TRUE(sheet.QuietZonesBox()->Value());
        EXPECT_FALSE(sheet.LightMarginIndicatorBox()->Value());
        EXPECT_EQ(RowText(sheet.Ratio()), "3.00");
        EXPECT_EQ(SheetRenders(), 1) << "the opening's preview";
        QTest::keyClick(sheet.QuietZonesBox(), Qt::Key_Space);
        SelectRow(sheet.Ratio(), "2.25");
        EXPECT_EQ(SheetRenders(), 3) << "one preview per change";
        EXPECT_TRUE(code->QuietZones()) << "a preview puts the encoder's values back";
        EXPECT_DOUBLE_EQ(code->WNRatio(), 3.0);
        QTest::keyClick(sheet.QuietZonesBox(), Qt::Key_Escape);
        EXPECT_TRUE(sheet.IsClosed());
    });
    ASSERT_TRUE(opened);
    EXPECT_EQ(editor->GetFinishing()->Settings()->ToString(), before) << "Cancel leaves every setting";
    clock.Advance(100);
    EXPECT_EQ(Renders(editor), editorRenders + 1) << "the editor previews once the sheet has closed";

    WithSheet<BarcodeInterleaved2of5AdvancedWin>(editor, [&](BarcodeInterleaved2of5AdvancedWin& sheet) {
        sheet.LightMarginIndicatorBox()->SetValue(true);
        SelectRow(sheet.Ratio(), "2.25");
        Press(&sheet, "OKBtn");
    });
    EXPECT_TRUE(code->LightMarginIndicators());
    EXPECT_DOUBLE_EQ(code->WNRatio(), 2.25);
    EXPECT_EQ(editor->GetFinishing()->Settings()->Value("W/N Ratio").toStdString().rfind("2.25", 0), 0u);
}

TEST_F(InterleavedSheetsTest, TheInterleaved2of5SheetOpensResetsAndEndsOnEachState)
{
    enum class End { Cancel, OK };
    struct Case {
        bool quiet, indicators;
        double ratio;
        const char* row;
        bool reset;
        End end;
    };
    for (const Case& c : {
             Case{true, false, 3.0, "3.00", false, End::OK},
             Case{false, true, 2.0, "2.00", false, End::OK},
             Case{true, true, 2.55, "2.55", false, End::Cancel},
             Case{true, false, 2.52, "3.00", false, End::Cancel},
             Case{true, false, 2.52, "3.00", false, End::OK},
             Case{false, true, 2.5, "2.50", true, End::Cancel},
             Case{false, true, 2.5, "2.50", true, End::OK},
         }) {
        SCOPED_TRACE(testing::Message() << c.quiet << c.indicators << " " << c.ratio << (c.reset ? " reset" : "")
                                        << (c.end == End::OK ? " OK" : " Cancel"));
        auto encoder = std::make_shared<ZephralInterleaved2of5>();
        encoder->SetValue(QStringLiteral("123456"));
        encoder->SetQuietZones(c.quiet);
        encoder->SetLightMarginIndicators(c.indicators);
        encoder->SetWNRatio(c.ratio);
        const QByteArray before = encoder->SymbSettings()->ToString();
        auto* sheet = OpenSheet<BarcodeInterleaved2of5AdvancedWin>(std::make_shared<ArtisticLayer>(encoder));
        EXPECT_EQ(sheet->QuietZonesBox()->Value(), c.quiet);
        EXPECT_EQ(sheet->LightMarginIndicatorBox()->Value(), c.indicators);
        EXPECT_EQ(RowText(sheet->Ratio()), c.row);
        EXPECT_EQ(renders->renders, 1) << "one preview at opening, none while loading";
        if (c.reset) {
            Press(sheet, "ResetBtn");
            EXPECT_TRUE(sheet->QuietZonesBox()->Value());
            EXPECT_FALSE(sheet->LightMarginIndicatorBox()->Value());
            EXPECT_EQ(RowText(sheet->Ratio()), "3.00");
            EXPECT_EQ(renders->renders, 2) << "Reset previews once";
        }
        Press(sheet, c.end == End::OK ? "OKBtn" : "CancelBtn");
        EXPECT_TRUE(sheet->IsClosed());
        if (c.end == End::Cancel) {
            EXPECT_EQ(encoder->SymbSettings()->ToString(), before) << "Cancel changes nothing";
        } else {
            EXPECT_EQ(encoder->QuietZones(), c.reset || c.quiet);
            EXPECT_EQ(encoder->LightMarginIndicators(), !c.reset && c.indicators);
            EXPECT_DOUBLE_EQ(encoder->WNRatio(), c.reset ? 3.0 : Platform::Val(QString::fromLatin1(c.row)));
        }
    }
}

TEST_F(InterleavedSheetsTest, TheITF14SheetShowsTheRatiosFrom225AndOnlyOKKeepsOne)
{
    StandardEditorWindow* editor = Open(EditorPanel::RecordOf<BarcodeITF14Win>());
    const QByteArray before = editor->GetFinishing()->Settings()->ToString();
    const auto code = std::dynamic_pointer_cast<ZephralITF14>(editor->Barcode());
    WithSheet<BarcodeITF14AdvancedWin>(editor, [&](BarcodeITF14AdvancedWin& sheet) {
        EXPECT_EQ(sheet.Title(), "Advanced ITF-14 Options");
        EXPECT_EQ(sheet.Width(), 713);
        EXPECT_EQ(sheet.Height(), 296);
        EXPECT_EQ(sheet.MinimumHeight(), 296);
        EXPECT_EQ(sheet.Control<DesktopIconLabel::DesktopIconLabel>("LightMarginsHeader")->Text(), "Bar Widths");
        EXPECT_EQ(sheet.Ratio()->Caption()->Text(), "Wide/Narrow Bar Ratio");
        EXPECT_EQ(sheet.Ratio()->Menu()->RowCount(), 16);
        EXPECT_EQ(sheet.Ratio()->Menu()->RowTextAt(0), "2.25");
        EXPECT_EQ(sheet.Ratio()->Menu()->RowTextAt(15), "3.00");
        EXPECT_EQ(RowText(sheet.Ratio()), "2.50");
        EXPECT_EQ(SheetRenders(), 1);
        SelectRow(sheet.Ratio(), "2.90");
        EXPECT_EQ(SheetRenders(), 2);
        EXPECT_DOUBLE_EQ(code->WNRatio(), 2.5) << "a preview puts the ratio back";
        Press(&sheet, "ResetBtn");
        EXPECT_EQ(RowText(sheet.Ratio()), "2.50");
        Press(&sheet, "ResetBtn");
        EXPECT_EQ(SheetRenders(), 4) << "Reset draws once, also on the row it selects already";
        Press(&sheet, "CancelBtn");
    });
    EXPECT_EQ(editor->GetFinishing()->Settings()->ToString(), before) << "Reset then Cancel changes nothing";

    WithSheet<BarcodeITF14AdvancedWin>(editor, [&](BarcodeITF14AdvancedWin& sheet) {
        SelectRow(sheet.Ratio(), "2.90");
        QTest::keyClick(sheet.Ratio()->Menu(), Qt::Key_Return);
        EXPECT_TRUE(sheet.IsClosed());
    });
    EXPECT_DOUBLE_EQ(code->WNRatio(), 2.9);

    struct Case {
        double ratio;
        const char* row;
        bool ok;
        double kept;
    };
    for (const Case& c : {Case{2.5, "2.50", true, 2.5}, Case{3.0, "3.00", true, 3.0}, Case{2.25, "2.25", true, 2.25},
                          Case{2.27, "3.00", false, 2.27}, Case{2.27, "3.00", true, 3.0}}) {
        SCOPED_TRACE(testing::Message() << c.ratio << (c.ok ? " OK" : " Cancel"));
        auto encoder = std::make_shared<ZephralITF14>();
        encoder->SetWNRatio(c.ratio);
        auto* sheet = OpenSheet<BarcodeITF14AdvancedWin>(std::make_shared<ArtisticLayer>(encoder));
        EXPECT_EQ(RowText(sheet->Ratio()), c.row);
        EXPECT_EQ(renders->renders, 1);
        Press(sheet, c.ok ? "OKBtn" : "CancelBtn");
        EXPECT_DOUBLE_EQ(encoder->WNRatio(), c.kept);
    }
}

TEST_F(InterleavedSheetsTest, OnAnEncoderOfAnotherClassTheSheetsDrawAndWriteNothing)
{
    auto itf14 = std::make_shared<ZephralITF14>();
    auto i2of5 = std::make_shared<ZephralInterleaved2of5>();
    i2of5->SetQuietZones(false);
    const QByteArray itf14Settings = itf14->SymbSettings()->ToString();
    const QByteArray i2of5Settings = i2of5->SymbSettings()->ToString();

    auto* first = OpenSheet<BarcodeInterleaved2of5AdvancedWin>(std::make_shared<ArtisticLayer>(itf14));
    EXPECT_FALSE(first->QuietZonesBox()->Value());
    EXPECT_EQ(RowText(first->Ratio()), "3.00");
    first->QuietZonesBox()->SetValue(true);
    Press(first, "OKBtn");
    EXPECT_EQ(renders->renders, 0);

    auto* second = OpenSheet<BarcodeITF14AdvancedWin>(std::make_shared<ArtisticLayer>(i2of5));
    EXPECT_EQ(RowText(second->Ratio()), "2.50");
    SelectRow(second->Ratio(), "2.25");
    Press(second, "OKBtn");
    EXPECT_EQ(renders->renders, 0);

    auto* third = OpenSheet<BarcodeITF14AdvancedWin>(nullptr);
    Press(third, "OKBtn");
    EXPECT_EQ(renders->renders, 0);
    EXPECT_EQ(itf14->SymbSettings()->ToString(), itf14Settings);
    EXPECT_EQ(i2of5->SymbSettings()->ToString(), i2of5Settings);
}

TEST_F(InterleavedSheetsTest, TheKeyboardGoesDownEachSheet)
{
    auto* i2of5 = OpenSheet<BarcodeInterleaved2of5AdvancedWin>(
        std::make_shared<ArtisticLayer>(std::make_shared<ZephralInterleaved2of5>()));
    ExpectTabOrder(i2of5, {"Preview", "LightMarginsHeader", "QuietZonesBox", "LightMarginIndicatorBox", "StaticText6",
                           "BarWidthsHeader", "StaticText2", "WNRatioMenu", "ResetBtn", "CancelBtn", "OKBtn"});
    auto* itf14 = OpenSheet<BarcodeITF14AdvancedWin>(std::make_shared<ArtisticLayer>(std::make_shared<ZephralITF14>()));
    ExpectTabOrder(itf14,
                   {"Preview", "LightMarginsHeader", "StaticText2", "WNRatioMenu", "ResetBtn", "CancelBtn", "OKBtn"});
}

} // namespace
