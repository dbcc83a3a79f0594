// The Advanced sheets of the UPC-A, UPC-A NDC and BIPAD editors: their sizes
// with and without an add-on, the range message, what they show of the
// encoder, the enable rules, one preview per change, Cancel and OK.
#include "UPCAFamilySupport.h"

#include "controls/DesktopIconLabel.h"
#include "editor/EditorTestSupport.h"
#include "editors/eanupc/BarcodeBIPADAdvancedWin.h"
#include "editors/eanupc/BarcodeBIPADWin.h"
#include "editors/eanupc/BarcodeUPCAAdvancedWin.h"
#include "editors/eanupc/BarcodeUPCANDCAdvancedWin.h"
#include "editors/eanupc/BarcodeUPCANDCWin.h"
#include "editors/eanupc/BarcodeUPCAWin.h"
#include "platform/forms/DesktopButton.h"
#include "platform/forms/DesktopCheckBox.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/DesktopPopupMenu.h"

using namespace UPCAFamilyTests;

namespace {

// A sheet whose preview records its renders.
template <class Sheet>
class Counted : public Sheet {
public:
    using Sheet::Sheet;
    EditorTests::RecordingSheetPreview* preview = nullptr;

protected:
    // The sheet gets its preview through this virtual call. A call from a base class constructor
    // would not reach the override, so the preview has to be made after construction;
    // PreviewRenders relies on finding the recording type under the name "Preview".
    ZephralPreview::ZephralPreview* NewPreview() override
    {
        preview = new EditorTests::RecordingSheetPreview;
        return preview;
    }
};

struct Kind {
    const char* name;
    // Hides the concrete sheet type, so one loop can run the three sheets through their common
    // base.
    std::function<UPCAFamilySheet*(std::shared_ptr<ArtisticLayer>)> make;
    const char* title;
    // The closed values apply when an add-on is present and the notice is gone. Within a kind,
    // each pair differs by the same amount, the room the notice takes: 50 for UPC-A (578 - 528,
    // 300 - 250), 64 for NDC, 47 for BIPAD. A change to one pair means changing the others of that
    // kind.
    std::int64_t width, height, closedHeight;
    // The buttons sit 12 below the preview, which is 226 high: for UPC-A 300 + 226 + 12 = 538, and
    // closed 250 + 226 + 12 = 488. The window ends 40 below the top of the buttons.
    std::int64_t previewTop, closedPreviewTop, buttonsTop, closedButtonsTop;
    // The first control under the notice, with and without it; none for BIPAD.
    const char* below;
    std::int64_t belowTop, closedBelowTop;
    QString notice;
};

template <class Sheet>
std::function<UPCAFamilySheet*(std::shared_ptr<ArtisticLayer>)> Maker()
{
    // The layer is taken by value and moved on, so the caller keeps its own reference to the same
    // layer and can compare the settings after the sheet has closed.
    return [](std::shared_ptr<ArtisticLayer> layer) {
        return Platform::DesktopWindow::Create<Counted<Sheet>>(std::move(layer));
    };
}

const QString kUPCNotice = QStringLiteral(
    "The distance and light margin indicator options currently have no effect because the barcode does not include "
    "a 2 or 5 digit add-on value. A light margin indicator is not included without a 2 or 5 digit add-on because "
    "the last human readable digit acts as a light margin indicator.");

const std::vector<Kind>& Kinds()
{
    // Built at the first call, which comes from a running test, so kUPCNotice is already
    // initialised when it is copied. The order is part of the contract: tests take UPC-A as index
    // 0, NDC as 1 and BIPAD as 2.
    static const std::vector<Kind> kinds = {
        {"UPC-A", Maker<BarcodeUPCAAdvancedWin>(), "Advanced UPC-A Options", 696, 578, 528, 300, 250, 538, 488,
         "HumanReadableTextHeader", 170, 120, kUPCNotice},
        {"NDC", Maker<BarcodeUPCANDCAdvancedWin>(), "Advanced UPC-A National Drug Code Options", 560, 562, 498, 284,
         220, 522, 458, "HumanReadableTextHeader", 184, 120, kUPCNotice},
        {"BIPAD", Maker<BarcodeBIPADAdvancedWin>(), "Advanced BIPAD Options", 560, 437, 390, 159, 112, 397, 350,
         nullptr, 0, 0,
         QStringLiteral("The distance and light margin indicator options currently have no effect because the "
                        "barcode does not include an issue value.")},
    };
    return kinds;
}

class UPCAFamilySheetsTest : public UPCAFamilyTest {
protected:
    // The three kinds get the same plain UPC-A encoder; just the sheet class differs. The set
    // callback runs last, so it can override the defaults, and before the sheet exists, so the
    // sheet opens on its values.
    UPCAFamilySheet* OpenSheet(const Kind& kind, const QString& addOn, double spacing = 9,
                               std::function<void(ZephralUPCA&)> set = {})
    {
        encoder = std::make_shared<ZephralUPCA>();
        encoder->SetValue(QStringLiteral("03600029145"));
        encoder->SetAddOn(addOn);
        encoder->SetAddOnSpacing(spacing);
        if (set) set(*encoder);
        layer = std::make_shared<ArtisticLayer>(encoder);
        UPCAFamilySheet* sheet = kind.make(layer);
        windows.emplace_back(sheet);
        sheet->Show();
        return sheet;
    }
    static std::size_t PreviewRenders(UPCAFamilySheet* sheet)
    {
        // The typed lookup needs a sheet built by Maker, as an ordinary sheet has no recording
        // preview to find.
        return sheet->Control<EditorTests::RecordingSheetPreview>(QStringLiteral("Preview"))->renders.size();
    }
    static std::int64_t TopOf(UPCAFamilySheet* sheet, const char* name)
    {
        return Platform::AsControl(sheet->ControlObject(QString::fromLatin1(name)))->Top();
    }
    static void Press(UPCAFamilySheet* sheet, const char* button)
    {
        // Emits the signal directly instead of clicking, so a button's enabled state plays no
        // part.
        emit sheet->Control<Platform::DesktopButton>(QString::fromLatin1(button))->Pressed();
    }

    // Both members belong to the sheet opened last. Each OpenSheet replaces them, so a test must
    // finish its checks on one sheet before it opens the next.
    std::shared_ptr<ZephralUPCA> encoder;
    std::shared_ptr<ArtisticLayer> layer;
};

TEST_F(UPCAFamilySheetsTest, TheNoticeShowsWithoutAnAddOnAndGivesWayToOne)
{
    for (const Kind& kind : Kinds()) {
        for (const char* addOn : {"", "12", "12345"}) {
            SCOPED_TRACE(std::string(kind.name) + " add-on " + addOn);
            UPCAFamilySheet* sheet = OpenSheet(kind, QString::fromLatin1(addOn));
            const bool notice = *addOn == 0;
            EXPECT_EQ(sheet->Title(), kind.title);
            EXPECT_EQ(sheet->Width(), kind.width);
            const std::int64_t height = notice ? kind.height : kind.closedHeight;
            EXPECT_EQ(sheet->Height(), height);
            // Minimum and maximum equal the height, so the user can't resize the sheet vertically.
            // When the notice goes, the three have to change together.
            EXPECT_EQ(sheet->MinimumHeight(), height);
            EXPECT_EQ(sheet->MaximumHeight(), height);
            EXPECT_EQ(sheet->AddOnWarningLabel()->Visible(), notice);
            EXPECT_EQ(sheet->AddOnWarningLabel()->Text(), kind.notice);
            EXPECT_EQ(TopOf(sheet, "Preview"), notice ? kind.previewTop : kind.closedPreviewTop);
            EXPECT_EQ(sheet->Control<Platform::DesktopControl>(QStringLiteral("Preview"))->Height(), 226);
            for (const char* button : {"ResetBtn", "CancelBtn", "OKBtn"}) {
                EXPECT_EQ(TopOf(sheet, button), notice ? kind.buttonsTop : kind.closedButtonsTop) << button;
            }
            if (kind.below) {
                EXPECT_EQ(TopOf(sheet, kind.below), notice ? kind.belowTop : kind.closedBelowTop);
            }
            EXPECT_EQ(TopOf(sheet, "AddOnSpacingMenu"), 79) << "nothing above the notice moves";
            // Still one render when the notice is hidden and the controls move up: laying out the
            // sheet must not count as a change.
            EXPECT_EQ(PreviewRenders(sheet), 1u) << "one preview when it opens";
            sheet->close();
        }
    }
}

TEST_F(UPCAFamilySheetsTest, OKAdjustsACustomDistanceIntoNineToTwelveWithTheRangeMessage)
{
    struct Case {
        const char* text;
        double stored;
        bool message;
    };
    for (const Kind& kind : Kinds()) {
        // Both ends belong to the range: 9 and 12 pass silently, while 8.999 and 12.001 move to
        // the nearer end. An empty field counts as too low and becomes 9. The stored values are
        // exact in binary, so they can be compared without a tolerance.
        for (const Case& c : {Case{"8.999", 9, true}, Case{"", 9, true}, Case{"12", 12, false},
                              Case{"12.001", 12, true}, Case{"9", 9, false}, Case{"10.125", 10.125, false}}) {
            SCOPED_TRACE(std::string(kind.name) + " custom " + c.text);
            // Starts at 10.5, which none of the cases expects, so a distance that OK failed to
            // write could not pass for the right one.
            UPCAFamilySheet* sheet = OpenSheet(kind, QStringLiteral("12"), 10.5);
            // Seven distances in half steps, from 9.0X at index 0 to 12.0X at index 6, then
            // Custom. Index 3 is therefore 9 + 3 x 0.5 = 10.5.
            EXPECT_EQ(sheet->AddOnSpacingMenu()->RowCount(), 8);
            sheet->AddOnSpacingMenu()->SetSelectedRowIndex(sheet->AddOnSpacingMenu()->LastRowIndex());
            sheet->AddOnSpacingField()->SetText(QString::fromLatin1(c.text));
            // The recorded messages pile up over the cases, so each case compares with the count
            // taken just before OK.
            const std::size_t messages = dialogs->Messages().size();
            Press(sheet, "OKBtn");
            EXPECT_TRUE(sheet->IsClosed());
            EXPECT_EQ(encoder->AddOnSpacing(), c.stored);
            ASSERT_EQ(dialogs->Messages().size(), messages + (c.message ? 1 : 0));
            if (c.message) {
                EXPECT_EQ(dialogs->Messages().back().Message,
                          "The value entered for add-on spacing is outside the acceptable range.\n\n"
                          "It has been automatically adjusted to within the range.");
            }
        }
    }
    // A distance row chosen over an out-of-range field: no message, the row's distance.
    UPCAFamilySheet* sheet = OpenSheet(Kinds()[0], QStringLiteral("12"));
    sheet->AddOnSpacingMenu()->SetSelectedRowIndex(sheet->AddOnSpacingMenu()->LastRowIndex());
    sheet->AddOnSpacingField()->SetText(QStringLiteral("15"));
    // Leaves the 15 in the field but moves the menu off Custom. The range check has to follow the
    // menu, not the text left behind.
    sheet->AddOnSpacingMenu()->SetSelectedRowIndex(3);
    const std::size_t messages = dialogs->Messages().size();
    Press(sheet, "OKBtn");
    EXPECT_EQ(dialogs->Messages().size(), messages);
    EXPECT_EQ(encoder->AddOnSpacing(), 10.5);
}

TEST_F(UPCAFamilySheetsTest, TheUPCASheetShowsTheEncoderWithTheIndicatorsEnableRules)
{
    struct Case {
        double spacing;
        bool lightMargin, underBars, shown, strippable, literal;
        const char* row;
        const char* field;
        // Enabled: light margin indicator, Strippable, UPC Literal.
        bool lightMarginOn, strippableOn, literalOn;
    };
    // The three enable flags depend on "shown" alone: with the indicator shown, the light margin
    // box is off and the other two are on, and without it the reverse. A disabled box keeps its
    // check, as the light margin box does at 12 and Strippable at 11.999. A distance that matches
    // no row, such as 9.25, selects Custom and shows three decimals.
    for (const Case& c : {
             // A fresh encoder: "UPC Literal" checked but off, as "Show Indicator" is unchecked.
             Case{9, false, false, false, false, true, "9.0X", "", true, false, false},
             Case{10.5, true, true, false, false, true, "10.5X", "", true, false, false},
             Case{12, true, false, true, false, true, "12.0X", "", false, true, true},
             Case{9.25, false, false, true, true, false, "Custom", "9.250", false, true, true},
             Case{11.999, false, true, false, true, false, "Custom", "11.999", true, false, false},
         }) {
        SCOPED_TRACE(c.spacing);
        UPCAFamilySheet* sheet = OpenSheet(Kinds()[0], QStringLiteral("12345"), c.spacing, [&](ZephralUPCA& upc) {
            upc.LightMarginIndicator = c.lightMargin;
            upc.TextUnderGuardBars = c.underBars;
            upc.StrippableIndicator = c.shown;
            upc.Strippable = c.strippable;
            upc.StrippableIndicatorLiteral = c.literal;
        });
        EXPECT_EQ(sheet->AddOnSpacingMenu()->SelectedRowText(), c.row);
        EXPECT_EQ(sheet->AddOnSpacingField()->Text(), c.field);
        EXPECT_EQ(sheet->AddOnSpacingField()->Enabled(), QLatin1String(c.row) == QLatin1String("Custom"));
        EXPECT_EQ(sheet->LightMarginIndicatorBox()->Value(), c.lightMargin);
        EXPECT_EQ(sheet->TextUnderGuardBarsBox()->Value(), c.underBars);
        EXPECT_EQ(sheet->StrippableIndicatorBox()->Value(), c.shown);
        EXPECT_EQ(sheet->StrippableBox()->Value(), c.strippable);
        EXPECT_EQ(sheet->StrippableIndicatorLiteralBox()->Value(), c.literal);
        EXPECT_EQ(sheet->LightMarginIndicatorBox()->Enabled(), c.lightMarginOn);
        EXPECT_EQ(sheet->StrippableBox()->Enabled(), c.strippableOn);
        EXPECT_EQ(sheet->StrippableIndicatorLiteralBox()->Enabled(), c.literalOn);
        EXPECT_TRUE(sheet->StrippableIndicatorBox()->Enabled());
        sheet->close();
    }
    // The NDC sheet has no indicator section, the BIPAD sheet not the text under the bars either.
    UPCAFamilySheet* ndc = OpenSheet(Kinds()[1], QString());
    // The accessors return null for a box the sheet does not have, so code shared by the three
    // sheets has to test for it, as the loop over the boxes in the next test does.
    EXPECT_NE(ndc->TextUnderGuardBarsBox(), nullptr);
    EXPECT_EQ(ndc->StrippableIndicatorBox(), nullptr);
    EXPECT_EQ(ndc->ControlObject(QStringLiteral("StrippableHeader")), nullptr);
    EXPECT_NE(ndc->ControlObject(QStringLiteral("AddOnHeader")), nullptr);
    UPCAFamilySheet* bipad = OpenSheet(Kinds()[2], QString());
    EXPECT_EQ(bipad->TextUnderGuardBarsBox(), nullptr);
    EXPECT_EQ(bipad->ControlObject(QStringLiteral("HumanReadableTextHeader")), nullptr);
}

TEST_F(UPCAFamilySheetsTest, EachChangePreviewsOnceAndCancelLeavesTheSettingsByteIdentical)
{
    for (const Kind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        // These two options are set away from a fresh encoder's values, so a preview or a Cancel
        // that wrote fresh options back would change the compared bytes, even on the sheets
        // without boxes for them.
        UPCAFamilySheet* sheet = OpenSheet(kind, QStringLiteral("12"), 10, [](ZephralUPCA& upc) {
            upc.TextUnderGuardBars = true;
            upc.StrippableIndicatorLiteral = false;
        });
        const QByteArray before = layer->Settings()->ToString();
        std::size_t renders = PreviewRenders(sheet);
        // Raises the expected count by exactly one per call, so a change that renders twice fails
        // just like one that does not render. Call it once after each single change.
        const auto changed = [&](const QString& what) {
            EXPECT_EQ(PreviewRenders(sheet), ++renders) << what.toStdString();
        };
        sheet->AddOnSpacingMenu()->SetSelectedRowIndex(sheet->AddOnSpacingMenu()->LastRowIndex());
        changed(QStringLiteral("Custom"));
        sheet->AddOnSpacingField()->SetText(QStringLiteral("11.25"));
        changed(QStringLiteral("the custom distance"));
        sheet->LightMarginIndicatorBox()->SetValue(true);
        changed(QStringLiteral("light margin indicator"));
        // The indicator box comes before Strippable and UPC Literal, so it is already checked, and
        // those two enabled, when their turn comes.
        for (Platform::DesktopCheckBox* box : {sheet->TextUnderGuardBarsBox(), sheet->StrippableIndicatorBox(),
                                               sheet->StrippableBox(), sheet->StrippableIndicatorLiteralBox()}) {
            if (!box) continue;
            box->SetValue(!box->Value());
            changed(box->Name());
        }
        EXPECT_EQ(layer->Settings()->ToString(), before) << "every preview puts the encoder back";
        Press(sheet, "ResetBtn");
        // Reset sets several controls at once, yet must end in one render and not one for each
        // control it touches.
        changed(QStringLiteral("Reset"));
        EXPECT_EQ(sheet->AddOnSpacingMenu()->SelectedRowText(), "9.0X");
        EXPECT_FALSE(sheet->AddOnSpacingField()->Enabled());
        EXPECT_EQ(sheet->AddOnSpacingField()->Text(), "11.25") << "Reset keeps the field's text";
        EXPECT_FALSE(sheet->LightMarginIndicatorBox()->Value());
        Press(sheet, "CancelBtn");
        EXPECT_TRUE(sheet->IsClosed());
        // Reset changes just the sheet. With Cancel after it, the layer still holds the bytes from
        // before the sheet opened.
        EXPECT_EQ(layer->Settings()->ToString(), before);
    }
}

TEST_F(UPCAFamilySheetsTest, ResetThenOKGivesAFreshEncodersOptions)
{
    // The five options start away from a fresh encoder's values, so each check below fails if
    // Reset or OK passes over its option.
    UPCAFamilySheet* sheet = OpenSheet(Kinds()[0], QStringLiteral("12"), 11.5, [](ZephralUPCA& upc) {
        upc.LightMarginIndicator = true;
        upc.TextUnderGuardBars = true;
        upc.StrippableIndicator = true;
        upc.Strippable = true;
        upc.StrippableIndicatorLiteral = false;
    });
    Press(sheet, "ResetBtn");
    Press(sheet, "OKBtn");
    EXPECT_EQ(encoder->AddOnSpacing(), 9.0);
    EXPECT_FALSE(encoder->LightMarginIndicator);
    EXPECT_FALSE(encoder->TextUnderGuardBars);
    EXPECT_FALSE(encoder->StrippableIndicator);
    EXPECT_FALSE(encoder->Strippable);
    EXPECT_TRUE(encoder->StrippableIndicatorLiteral);
}

TEST_F(UPCAFamilySheetsTest, EachEditorsAdvancedButtonOpensItsSheetOnItsLayer)
{
    struct Case {
        EditorPanel::EditorRecord record;
        const char* title;
    };
    for (const Case& c : {Case{EditorPanel::RecordOf<BarcodeUPCAWin>(), "Advanced UPC-A Options"},
                          Case{EditorPanel::RecordOf<BarcodeUPCANDCWin>(), "Advanced UPC-A National Drug Code Options"},
                          Case{EditorPanel::RecordOf<BarcodeBIPADWin>(), "Advanced BIPAD Options"}}) {
        SCOPED_TRACE(c.title);
        StandardEditorWindow* editor = Open(c.record);
        const int renders = Renders(editor);
        // Filled inside the callback, so it stays empty, and the title check fails, if no sheet
        // was shown.
        QString title;
        WithSheet<UPCAFamilySheet>(editor, [&](UPCAFamilySheet& shown) {
            title = shown.Title();
            // Compares the layer itself and not its contents: a sheet working on a copy would
            // leave the editor's encoder unchanged after OK.
            EXPECT_EQ(shown.Finishing(), editor->GetFinishing());
            // Row 6 is 12.0X. The editor has no add-on or issue yet, so the distance has no
            // visible effect, but OK must store it all the same.
            shown.AddOnSpacingMenu()->SetSelectedRowIndex(6);
            shown.OKBtnPressed();
        });
        EXPECT_EQ(title, c.title);
        EXPECT_EQ(Upc(editor)->AddOnSpacing(), 12.0);
        clock.Advance(100);
        EXPECT_EQ(Renders(editor), renders + 1) << "the editor's preview follows the sheet";
        editor->close();
    }
}

} // namespace
