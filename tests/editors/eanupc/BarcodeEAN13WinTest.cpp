/*
 * Checks the main EAN-13 editor window: how the panel, the encoder, the preview and the stored
 * preferences follow one another. Typed text reaches the encoder after 50 ms and the preview 100
 * ms later, while resolution, factor and bar height are written to the encoder at once; a manual
 * clock makes those delays exact. Closing applies pending text and stores the settings, which the
 * next editor opens with unless it is given settings of its own. The remaining tests cover
 * loading, reset, a load that fails and the colours of the text fields.
 */
#include "EAN13EditorSupport.h"

#include "app/App.h"
#include "catalogue/forms/OpenEditor.h"
#include "platform/forms/DesktopLabel.h"
#include "support/Oracles.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QTest>

using namespace EAN13Tests;
using Platform::ManualTimerClock;

namespace {

QColor TextColorOf(const Platform::DesktopTextField* field)
{
    // Compares the light variant of the field's colour, so the result does not depend on a dark
    // system theme.
    return field->TextColor().Light();
}

const QColor kBlack(Qt::black);
// The colour of a size the encoder refuses; black marks one it accepts.
const QColor kDarkRed(0xAA, 0x00, 0x00);

TEST_F(EAN13EditorTest, FirstOpenWithAnEmptyStoreShowsTheFreshEncoder)
{
    ManualTimerClock clock;
    TestEAN13Win* editor = Open();
    EXPECT_EQ(editor->Title(), "EAN-13");
    EXPECT_EQ(editor->Width(), 900);
    EXPECT_EQ(editor->Height(), 500);
    // The fresh encoder has 200 dpi, which has no row of its own, so the menu falls to Custom and
    // the field is enabled with the number.
    EXPECT_EQ(editor->ResolutionMenu()->SelectedRowText(), "Custom");
    EXPECT_EQ(editor->ResolutionField()->Text(), "200");
    EXPECT_TRUE(editor->ResolutionField()->Enabled());
    EXPECT_EQ(editor->FactorMenu()->RowCount(), 26);
    EXPECT_EQ(editor->FactorMenu()->SelectedRowText(), "100%");
    // 100% of 0.33 mm. The field shows the result but stays disabled until Custom is chosen.
    EXPECT_EQ(editor->FactorField()->Text(), ".3300");
    EXPECT_FALSE(editor->FactorField()->Enabled());
    EXPECT_EQ(editor->BarHeightMenu()->SelectedRowText(), "Auto");
    EXPECT_EQ(editor->ValueField()->Hint(), "EAN-13 Value");
    EXPECT_EQ(editor->AddOnField()->Hint(), "Add-On");
    // An empty field is filled up to twelve zeros, whose check digit is 0 as well.
    EXPECT_EQ(editor->Encoder()->Value(), "0000000000000");
    EXPECT_EQ(editor->Encoder()->AddOn(), "");
    EXPECT_EQ(editor->Encoder()->DPI(), 200);
    EXPECT_DOUBLE_EQ(editor->Encoder()->XDimension(), 0.33);
    EXPECT_EQ(editor->Encoder()->BarHeight(), 0.0);
    ASSERT_EQ(editor->preview->renders.size(), 1u) << "the first preview is drawn at once";
    // A second passes to show that opening leaves no delayed preview behind that would draw the
    // same thing again.
    clock.Advance(1000);
    EXPECT_EQ(editor->preview->renders.size(), 1u);
    // The captions of the label array: members 0, 1 and 3.
    const std::pair<int, const char*> captions[] = {{0, "Content"}, {1, "Output Device Resolution"}, {3, "Bar Height"}};
    for (const auto& [index, text] : captions) {
        auto* label = editor->Control<Platform::DesktopLabel>("LabelTxt", index);
        ASSERT_NE(label, nullptr) << index;
        EXPECT_EQ(label->Text(), text);
    }
    // The label array has a gap at 2, so a loop over its indexes must expect null. The factor's
    // caption is reached through FactorTxt.
    EXPECT_EQ(editor->Control<Platform::DesktopLabel>("LabelTxt", 2), nullptr);
}

TEST_F(EAN13EditorTest, TypingReachesTheEncoderOnce50msAfterTheLastKeyAndThePreview100msLater)
{
    ManualTimerClock clock;
    TestEAN13Win* editor = Open();
    // Opening already applies a value and draws a preview, so the counts are taken here and
    // compared as differences.
    const int appliedAtOpening = editor->counters->valueApplied;
    const std::size_t rendersAtOpening = editor->preview->renders.size();
    // Real key events, three of them, which must end in a single application: each key restarts
    // the 50 ms.
    QTest::keyClicks(editor->ValueField(), "400");
    EXPECT_EQ(editor->ValueField()->Text(), "400");
    // One millisecond before the delay ends nothing may have changed; the next step of 1 ms
    // reaches it.
    clock.Advance(49);
    EXPECT_EQ(editor->counters->valueApplied, appliedAtOpening);
    EXPECT_EQ(editor->Encoder()->Value(), "0000000000000");
    clock.Advance(1);
    EXPECT_EQ(editor->counters->valueApplied, appliedAtOpening + 1);
    // 400 is filled with zeros to 400000000000. The weighted sum is 4, so the check digit is 6.
    EXPECT_EQ(editor->Encoder()->Value(), "4000000000006");
    // 99 ms and then 1 ms again bracket the preview's own delay, which starts when the value is
    // applied and not at the last key.
    clock.Advance(99);
    EXPECT_EQ(editor->preview->renders.size(), rendersAtOpening);
    clock.Advance(1);
    EXPECT_EQ(editor->preview->renders.size(), rendersAtOpening + 1);
    // Neither delay may repeat: both counts have to stay where they are.
    clock.Advance(1000);
    EXPECT_EQ(editor->counters->valueApplied, appliedAtOpening + 1);
    EXPECT_EQ(editor->preview->renders.size(), rendersAtOpening + 1);
}

TEST_F(EAN13EditorTest, ValueAndAddOnRules)
{
    // 123 becomes 123000000000 with the sum 1 + 6 + 3 = 10 and check digit 0. 590123412345 gives
    // 83 and check digit 7. Of an add-on, one digit counts as none, three or four are cut to the
    // first two, and five are kept.
    struct Case {
        const char* value;
        const char* addOn;
        const char* expectedValue;
        const char* expectedAddOn;
    };
    // Check digits by the GS1 rule: weights 3, 1 from the right.
    for (const Case& c : {Case{"", "", "0000000000000", ""}, Case{"123", "1", "1230000000000", ""},
                          // Typed whole with another check digit than its own: no value, the preview says why.
                          Case{"4006381333939", "12", "", "12"}, Case{"400638133393", "123", "4006381333931", "12"},
                          Case{"5901234123457", "1234", "5901234123457", "12"},
                          Case{"590123412345", "12345", "5901234123457", "12345"}}) {
        ManualTimerClock clock;
        TestEAN13Win* editor = Open();
        // Both fields are set in each case, empty ones too, because closing the editor before
        // stored its values and this one opens with them.
        editor->ValueField()->SetText(c.value);
        editor->AddOnField()->SetText(c.addOn);
        clock.Advance(50);
        EXPECT_EQ(editor->Encoder()->Value(), c.expectedValue) << c.value;
        EXPECT_EQ(editor->Encoder()->AddOn(), c.expectedAddOn) << c.addOn;
        // The name is made from what the encoder holds, not from what was typed: 4006381333939
        // with add-on 12 suggests just 12.
        EXPECT_EQ(editor->GetSuggestedFileName(), QString(c.expectedValue) + c.expectedAddOn);
        editor->close();
    }
}

TEST_F(EAN13EditorTest, CustomSizesTheEncoderRefusesTurnDarkRed)
{
    ManualTimerClock clock;
    TestEAN13Win* editor = Open();
    editor->FactorMenu()->SetSelectedRowIndex(1); // 85%
    EXPECT_EQ(editor->FactorField()->Text(), ".2805");
    // 85% of 0.33 mm is 0.2805 mm. The encoder gets the full product, not the text of the field.
    EXPECT_DOUBLE_EQ(editor->Encoder()->XDimension(), 0.85 * 0.33);
    // Custom keeps the size of the row before it, .2805, and selects the text so that typing
    // replaces it. The caption changes to the permitted range, which is 80% to 200% of 0.33 mm.
    editor->FactorMenu()->SetSelectedRowIndex(editor->FactorMenu()->LastRowIndex());
    EXPECT_EQ(editor->FactorTxt()->Text(), "Narrowest Bar Width (0.264 - 0.66)");
    EXPECT_TRUE(editor->FactorField()->Enabled());
    EXPECT_EQ(editor->FactorField()->SelectedText(), ".2805");
    struct XCase {
        const char* text;
        double encoder;
        QColor colour;
    };
    // Both limits are accepted. A refused size sends the encoder to 0.33, not to the last good
    // size: 0.2 comes right after an accepted 0.264 and still gives 0.33. Empty text is refused
    // here as well.
    for (const XCase& c : {XCase{"0.7", 0.33, kDarkRed}, XCase{"0.66", 0.66, kBlack}, XCase{"0.264", 0.264, kBlack},
                           XCase{"0.2", 0.33, kDarkRed}, XCase{"", 0.33, kDarkRed}}) {
        editor->FactorField()->SetText(c.text);
        EXPECT_DOUBLE_EQ(editor->Encoder()->XDimension(), c.encoder) << c.text;
        EXPECT_EQ(TextColorOf(editor->FactorField()), c.colour) << c.text;
    }
    // Rows rise by 5%, from 85% at row 1 to 110% at row 6, so row 4 is 100%. The bar height cases
    // below count on its 0.33 mm.
    editor->FactorMenu()->SetSelectedRowIndex(4);
    EXPECT_EQ(editor->FactorTxt()->Text(), "Factor");
    EXPECT_EQ(TextColorOf(editor->FactorField()), kBlack);

    // Bar height: at least 19.999999 X, following the X-dimension written first.
    editor->BarHeightMenu()->SetSelectedRowIndex(1);
    struct HCase {
        const char* text;
        double encoder;
        QColor colour;
    };
    // 20 x 0.33 mm is 6.6 mm, so 6.6 is accepted and 6.599 is not; a refused height leaves the
    // encoder at 0, automatic. Empty text means automatic too and stays black, unlike an empty bar
    // width.
    for (const HCase& c :
         {HCase{"6.599", 0, kDarkRed}, HCase{"6.6", 6.6, kBlack}, HCase{"25.5", 25.5, kBlack}, HCase{"", 0, kBlack}}) {
        editor->BarHeightField()->SetText(c.text);
        EXPECT_DOUBLE_EQ(editor->Encoder()->BarHeight(), c.encoder) << c.text;
        EXPECT_EQ(TextColorOf(editor->BarHeightField()), c.colour) << c.text;
    }
    editor->BarHeightField()->SetText("6.6");
    editor->FactorMenu()->SetSelectedRowIndex(editor->FactorMenu()->LastRowIndex());
    // Changing the bar width checks the height again although its field was not touched: 20 x 0.5
    // mm is 10 mm, more than the 6.6 in the field.
    editor->FactorField()->SetText("0.5");
    EXPECT_EQ(editor->Encoder()->BarHeight(), 0.0) << "6.6 mm is under 20 X of 0.5 mm";
    EXPECT_EQ(TextColorOf(editor->BarHeightField()), kDarkRed);
    // Auto takes the red away and disables the field but keeps its text, so going back to Custom
    // can start from it.
    editor->BarHeightMenu()->SetSelectedRowIndex(0);
    EXPECT_EQ(TextColorOf(editor->BarHeightField()), kBlack);
    EXPECT_EQ(editor->BarHeightField()->Text(), "6.6");
    EXPECT_FALSE(editor->BarHeightField()->Enabled());
}

TEST_F(EAN13EditorTest, CustomResolutionWithAnEmptyFieldStillPreviews)
{
    ManualTimerClock clock;
    TestEAN13Win* editor = Open();
    editor->ResolutionField()->SetText("");
    // Read without moving the clock: the resolution reaches the encoder at once, and empty text
    // counts as 0.
    EXPECT_EQ(editor->Encoder()->DPI(), 0);
    const std::size_t before = editor->preview->renders.size();
    // 100 ms are enough here, since the 50 ms wait applies to typed values and not to sizes.
    clock.Advance(100);
    ASSERT_EQ(editor->preview->renders.size(), before + 1);
    // An EAN-13 symbol is 95 modules wide, which at 0.33 mm is 31.35 mm. The preview's width must
    // come from the bar width and must not collapse with a resolution of 0.
    EXPECT_GT(editor->preview->renders.back().widthMm, 30.0);
    EXPECT_FALSE(editor->preview->grab().isNull());
    editor->ResolutionField()->SetText("450");
    EXPECT_EQ(editor->Encoder()->DPI(), 450);
    editor->ResolutionMenu()->SetSelectedRowIndex(2);
    EXPECT_EQ(editor->Encoder()->DPI(), 1200);
    EXPECT_FALSE(editor->ResolutionField()->Enabled());
}

TEST_F(EAN13EditorTest, LoadingShowsWhatTheEncoderKept)
{
    // A size that matches a row selects it: 0.363 / 0.33 is 1.1, hence 110%, while 0.35 / 0.33 is
    // about 1.06 and falls to Custom. Where a key stands twice the later line wins, as with 0.3
    // followed by 0.363. Accepted sizes are reformatted; refused ones keep their text with the
    // unit, so 0.8 mm stays "0.8 mm".
    struct Case {
        const char* lines;
        const char* resolutionRow;
        const char* resolutionField;
        const char* factorRow;
        const char* factorField;
        const char* heightRow;
        const char* heightField;
        const char* value;
        const char* addOn;
    };
    for (const Case& c : {
             Case{"% Output DPI: 600\n", "600 dpi", "", "100%", ".3300", "Auto", "", "", ""},
             Case{"% Output DPI: 450\n", "Custom", "450", "100%", ".3300", "Auto", "", "", ""},
             Case{"% X-Dimension: 0.363 mm\n", "Custom", "200", "110%", ".3630", "Auto", "", "", ""},
             Case{"% X-Dimension: 0.35 mm\n", "Custom", "200", "Custom", ".3500", "Auto", "", "", ""},
             // Sizes the tool refuses are shown as written.
             Case{"% X-Dimension: 0.8 mm\n", "Custom", "200", "Custom", "0.8 mm", "Auto", "", "", ""},
             Case{"% X-Dimension: 0.3 mm\n% X-Dimension: 0.363 mm\n", "Custom", "200", "110%", ".3630", "Auto", "", "",
                  ""},
             Case{"% Bar Height: 25.5 mm\n", "Custom", "200", "100%", ".3300", "Custom", "25.500", "", ""},
             Case{"% Bar Height: 5 mm\n", "Custom", "200", "100%", ".3300", "Custom", "5 mm", "", ""},
             // An add-on of 3 digits is refused as written, the value beside it shown as written.
             Case{"% Value: 590123412345\n% Add-On: 123\n", "Custom", "200", "100%", ".3300", "Auto", "",
                  "590123412345", "123"},
             Case{"% Value: 5901234123457\n% Add-On: 12345\n", "Custom", "200", "100%", ".3300", "Auto", "",
                  "5901234123457", "12345"},
         }) {
        ManualTimerClock clock;
        TestEAN13Win* editor = Open(Settings(QByteArray("% Symbology: EAN-13\n") + c.lines), false);
        // Loading holds back updates while it fills the controls. The flag has to be down
        // afterwards, or later edits would not be taken up.
        EXPECT_FALSE(editor->DoNotUpdateSettings());
        EXPECT_EQ(editor->ResolutionMenu()->SelectedRowText(), c.resolutionRow) << c.lines;
        // The field's text is compared for Custom alone; for a listed resolution the table's empty
        // string is a placeholder and not an expectation.
        if (QString(c.resolutionRow) == "Custom") {
            EXPECT_EQ(editor->ResolutionField()->Text(), c.resolutionField);
        }
        EXPECT_EQ(editor->FactorMenu()->SelectedRowText(), c.factorRow) << c.lines;
        EXPECT_EQ(editor->FactorField()->Text(), c.factorField) << c.lines;
        EXPECT_EQ(editor->BarHeightMenu()->SelectedRowText(), c.heightRow) << c.lines;
        EXPECT_EQ(editor->BarHeightField()->Text(), c.heightField) << c.lines;
        EXPECT_EQ(editor->ValueField()->Text(), c.value) << c.lines;
        EXPECT_EQ(editor->AddOnField()->Text(), c.addOn) << c.lines;
        editor->close();
    }
    // DPI 0 leaves the layout's row.
    ManualTimerClock clock;
    TestEAN13Win* editor = Open(Settings("% Symbology: EAN-13\n% Output DPI: 0\n"), false);
    EXPECT_EQ(editor->ResolutionMenu()->SelectedRowText(), "300 dpi");
    // The encoder follows the row shown, so it gets 300, neither the 0 of the document nor the 200
    // of a fresh encoder.
    EXPECT_EQ(editor->Encoder()->DPI(), 300);
}

TEST_F(EAN13EditorTest, ClosingStoresTheSettingsAndTheNextEditorOpensWithThem)
{
    ManualTimerClock clock;
    TestEAN13Win* first = Open();
    first->ResolutionMenu()->SetSelectedRowIndex(1);
    first->FactorMenu()->SetSelectedRowIndex(6);
    first->ValueField()->SetText("4006381333931");
    first->AddOnField()->SetText("12");
    EXPECT_FALSE(Preferences::EAN13_Settings()->HasKey("Value")) << "edits store nothing";
    // No time has passed on the clock, so both texts are still waiting for their 50 ms and would
    // be lost if closing did not apply them.
    first->close(); // the pending value is applied first
    const auto stored = Preferences::EAN13_Settings();
    EXPECT_EQ(stored->Value("Value"), "4006381333931");
    EXPECT_EQ(stored->Value("Output DPI"), "600");
    // Written to the store's file at once, not a second later.
    const auto reread = BarcodeSettings::FromBase64(
        Defaults::NSUserDefaults(std::make_shared<Platform::UserDefaultsStore>(
                                     std::make_shared<Platform::UserDefaultsFile>(prefsDir.filePath("prefs.json"))))
            .StringValue("EAN-13 Settings")
            .toLatin1());
    EXPECT_EQ(reread->Value("Add-On"), "12");

    TestEAN13Win* second = Open();
    EXPECT_EQ(second->ValueField()->Text(), "4006381333931");
    EXPECT_EQ(second->AddOnField()->Text(), "12");
    EXPECT_EQ(second->ResolutionMenu()->SelectedRowText(), "600 dpi");
    EXPECT_EQ(second->FactorMenu()->SelectedRowText(), "110%");

    // Given settings win over the stored defaults.
    TestEAN13Win* third = Open(Settings("% Symbology: EAN-13\n% Value: 5901234123457\n"), true);
    EXPECT_EQ(third->ValueField()->Text(), "5901234123457");
    EXPECT_EQ(third->AddOnField()->Text(), "");
}

TEST_F(EAN13EditorTest, ResetAppliesTheWholePanelOnceOnAFreshLayer)
{
    // Every setting here differs from its reset value, so a control that Reset forgot would show.
    ManualTimerClock clock;
    TestEAN13Win* editor = Open(Settings("% Symbology: EAN-13\n% Value: 5901234123457\n% Add-On: 12\n"
                                         "% Bar Height: 25.5 mm\n% Add-On Spacing: 9 X\n% Output DPI: 1200\n"),
                                false);
    // Holding the old layer keeps it alive, so the new one cannot be allocated at the same address
    // and be mistaken for it.
    const std::shared_ptr<ArtisticLayer> before = editor->GetFinishing();
    const int applied = editor->counters->valueApplied;
    // The handler returns false although the reset has been carried out, as the checks below show.
    EXPECT_FALSE(editor->RunMenuHandler("EditResetSettings"));
    EXPECT_NE(editor->GetFinishing(), before);
    EXPECT_EQ(editor->GetFinishing()->GetBase(), editor->Barcode());
    // Reset moves several controls; if each of them applied the panel on its own, the count would
    // rise by more than one.
    EXPECT_EQ(editor->counters->valueApplied, applied + 1) << "one application at the end";
    EXPECT_EQ(editor->ResolutionMenu()->SelectedRowText(), "600 dpi");
    EXPECT_EQ(editor->FactorMenu()->SelectedRowText(), "100%");
    EXPECT_EQ(editor->BarHeightMenu()->SelectedRowText(), "Auto");
    EXPECT_EQ(editor->Encoder()->Value(), "0000000000000");
    EXPECT_EQ(editor->Encoder()->AddOn(), "");
    // 600 dpi is the reset resolution, different from the 200 of a first opening.
    EXPECT_EQ(editor->Encoder()->DPI(), 600);
    // The add-on spacing belongs to the advanced sheet. Its return from 9 to 7 shows that the
    // encoder's own settings were reset along with the panel.
    EXPECT_EQ(editor->Encoder()->AddOnSpacing(), 7.0);
    EXPECT_EQ(editor->Encoder()->BarHeight(), 0.0);
    const std::size_t renders = editor->preview->renders.size();
    clock.Advance(200);
    ASSERT_GT(editor->preview->renders.size(), renders);
    // A preview still tied to the old layer would go on drawing the settings from before the
    // reset.
    EXPECT_EQ(editor->preview->PreviewFinishing(), editor->GetFinishing()) << "the preview draws the new layer";
    EXPECT_FALSE(Preferences::EAN13_Settings()->HasKey("Value")) << "Reset stores nothing";
}

TEST_F(EAN13EditorTest, AFailedLoadLeavesTheWindowUsable)
{
    // An encoder whose loading always throws, to bring about a failure in the middle of opening a
    // document.
    class Refusing : public ZephralEAN13 {
    public:
        void SetSymbSettings(const std::shared_ptr<BarcodeSettings>&) override
        {
            throw Platform::InvalidArgumentException(QStringLiteral("refused"));
        }
    };
    ManualTimerClock clock;
    TestEAN13Win* editor =
        Open(Settings("% Symbology: EAN-13\n% Value: 5901234123457\n"), false,
             [](EditorPanel::Description& d) { d.newEncoder = [] { return std::make_shared<Refusing>(); }; });
    // The flag must be lowered on the failing path too; left up, the typing below would not reach
    // the encoder.
    EXPECT_FALSE(editor->DoNotUpdateSettings());
    editor->ValueField()->SetText("400");
    clock.Advance(50);
    EXPECT_EQ(editor->Encoder()->Value(), "4000000000006");
}

} // namespace

TEST_F(EAN13EditorTest, DisabledFieldsKeepTheDisabledTextLook)
{
    ManualTimerClock clock;
    TestEAN13Win* editor = Open();
    // The expected colour is taken from the application's palette, not written as a number,
    // because it depends on the style in use.
    const QColor styleDisabled = QApplication::palette(editor->FactorField()).color(QPalette::Disabled, QPalette::Text);
    // If the style drew both states alike, the comparisons below could not tell them apart.
    ASSERT_NE(styleDisabled, QColor(Qt::black)) << "the style draws disabled text unlike enabled text";
    struct Case {
        Platform::DesktopTextField* field;
        bool enabled;
    };
    // A fresh editor supplies both states: the resolution is on Custom and enabled, the factor on
    // 100% and disabled.
    for (const Case& c : {Case{editor->ResolutionField(), true}, Case{editor->FactorField(), false}}) {
        ASSERT_EQ(c.field->Enabled(), c.enabled);
        // Black belongs in the active group alone. Set for all groups, it would also replace the
        // disabled colour, and a disabled field would look editable.
        EXPECT_EQ(c.field->palette().color(QPalette::Active, QPalette::Text), QColor(Qt::black));
        EXPECT_EQ(c.field->palette().color(QPalette::Disabled, QPalette::Text), styleDisabled);
        // What is drawn: the current group's text colour.
        const QPalette::ColorGroup group = c.field->isEnabled() ? QPalette::Active : QPalette::Disabled;
        EXPECT_EQ(c.field->palette().color(group, QPalette::Text), c.enabled ? QColor(Qt::black) : styleDisabled);
    }
}
