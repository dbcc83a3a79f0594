// The light-margins sheets of the Code 128, GS1-128, SSCC-18 and Code 93 editors: opened from
// each editor's toolbar on its layer, their fixed form, Return and Escape,
// one preview per change and none while loading, Cancel leaving the settings
// byte for byte, Reset then OK, and a layer without the sheet's encoder.
#include "editors/support/EditorHarness.h"

#include "controls/DesktopIconLabel.h"
#include "editor/preview/ZephralPreview.h"
#include "editors/code128/BarcodeCode128AdvancedWin.h"
#include "editors/code128/BarcodeCode128Win.h"
#include "editors/code128/BarcodeCode93AdvancedWin.h"
#include "editors/code128/BarcodeCode93Win.h"
#include "editors/code128/BarcodeGS1128AdvancedWin.h"
#include "editors/code128/BarcodeGS1128Win.h"
#include "editors/code128/BarcodeSSCC18AdvancedWin.h"
#include "editors/code128/BarcodeSSCC18Win.h"
#include "engine/ArtisticLayer.h"
#include "engine/BarcodeSettings.h"
#include "platform/forms/DesktopButton.h"
#include "platform/forms/DesktopCheckBox.h"
#include "platform/forms/DesktopLabel.h"
#include "symbologies/code128/ZephralCode128.h"
#include "symbologies/code128/ZephralCode93.h"
#include "symbologies/code128/ZephralGS1128.h"

#include <QTest>
#include <functional>

namespace {

// One editor's sheet: how to make it on a layer, an encoder of its class with
// the two flags, and those flags read back.
struct SheetKind {
    // Expected window title of the sheet, and the label that tells the kinds apart in a failing
    // loop.
    const char* title;
    // The form's one allowed width. The preview takes what is right of x = 352, so 761 leaves it
    // 409 and 793 leaves it 441.
    int width;
    // Expected height of the note under the boxes, which is not the same for every sheet.
    int noteHeight;
    // A function rather than a stored record, so the record is asked for when a test opens the
    // editor and not while the table is being built.
    std::function<EditorPanel::EditorRecord()> record;
    // The layer may be null: the test without an encoder passes none. The raw pointer that comes
    // back is put in the harness's windows by OpenSheet.
    std::function<LightMarginsSheet*(std::shared_ptr<ArtisticLayer>)> make;
    std::function<std::shared_ptr<BarcodeBase>(bool margins, bool indicators)> encoder;
    std::function<std::pair<bool, bool>(const BarcodeBase&)> flags;
};

// Sets both flags explicitly, so a case's starting state does not rest on the encoder's defaults.
// Its signature is that of SheetKind::encoder, which lets the table store an instance directly.
template <class Encoder>
std::shared_ptr<BarcodeBase> EncoderWith(bool margins, bool indicators)
{
    auto encoder = std::make_shared<Encoder>();
    encoder->SetQuietZones(margins);
    encoder->SetLightMarginIndicators(indicators);
    return encoder;
}
template <class Encoder>
std::pair<bool, bool> FlagsOf(const BarcodeBase& encoder)
{
    // The cast is to a reference, so an encoder of another class throws std::bad_cast instead of
    // giving flags that mean nothing.
    const auto& typed = dynamic_cast<const Encoder&>(encoder);
    return {typed.QuietZones(), typed.LightMarginIndicators()};
}

// The table is built on the first call and lives until the program ends, so references and
// pointers to its rows stay valid in the tests. The GS1-128 and SSCC-18 rows share one encoder
// class, ZephralGS1128, and differ in their sheet, editor record and width.
const std::vector<SheetKind>& Kinds()
{
    static const std::vector<SheetKind> kinds = {
        {"Advanced Code 128 Options", 761, 60, [] { return EditorPanel::RecordOf<BarcodeCode128Win>(); },
         [](std::shared_ptr<ArtisticLayer> layer) {
             return Platform::DesktopWindow::Create<BarcodeCode128AdvancedWin>(std::move(layer));
         },
         EncoderWith<ZephralCode128>, FlagsOf<ZephralCode128>},
        {"Advanced GS1-128 Options", 793, 32, [] { return EditorPanel::RecordOf<BarcodeGS1128Win>(); },
         [](std::shared_ptr<ArtisticLayer> layer) {
             return Platform::DesktopWindow::Create<BarcodeGS1128AdvancedWin>(std::move(layer));
         },
         EncoderWith<ZephralGS1128>, FlagsOf<ZephralGS1128>},
        {"Advanced SSCC-18 Options", 761, 32, [] { return EditorPanel::RecordOf<BarcodeSSCC18Win>(); },
         [](std::shared_ptr<ArtisticLayer> layer) {
             return Platform::DesktopWindow::Create<BarcodeSSCC18AdvancedWin>(std::move(layer));
         },
         EncoderWith<ZephralGS1128>, FlagsOf<ZephralGS1128>},
        {"Advanced Code 93 Options", 793, 32, [] { return EditorPanel::RecordOf<BarcodeCode93Win>(); },
         [](std::shared_ptr<ArtisticLayer> layer) {
             return Platform::DesktopWindow::Create<BarcodeCode93AdvancedWin>(std::move(layer));
         },
         EncoderWith<ZephralCode93>, FlagsOf<ZephralCode93>},
    };
    return kinds;
}

// Sheets are reached in two ways here: through an editor's toolbar with the harness's WithSheet
// and SheetRenders, or made directly on a layer by OpenSheet, with the previews counted in
// renders.
class LightMarginsSheetsTest : public EditorHarness::Harness {
protected:
    LightMarginsSheet* OpenSheet(const SheetKind& kind, std::shared_ptr<ArtisticLayer> layer)
    {
        // The counter has to exist before the sheet is made and shown, or the opening preview
        // would be missed. A new one for each sheet starts the count from zero again.
        renders = std::make_unique<EditorHarness::PlacedPreviewRenders>();
        LightMarginsSheet* sheet = kind.make(std::move(layer));
        // Listed before it is shown. The tests go on using the raw pointer after OK or Cancel, to
        // ask IsClosed().
        windows.emplace_back(sheet);
        sheet->Show();
        return sheet;
    }
    // Presses the button by its control name. The looked-up control is used directly, so the name
    // has to be that of a DesktopButton on the sheet.
    static void Press(LightMarginsSheet* sheet, const char* button)
    {
        sheet->Control<Platform::DesktopButton>(QString::fromLatin1(button))->Press();
    }
    // Belongs to the sheet opened last: the next OpenSheet replaces it, so a count has to be read
    // before then.
    std::unique_ptr<EditorHarness::PlacedPreviewRenders> renders;
};

TEST_F(LightMarginsSheetsTest, FromTheToolbarCancelLeavesEverySettingAndOKWrites)
{
    for (const SheetKind& kind : Kinds()) {
        SCOPED_TRACE(kind.title);
        StandardEditorWindow* editor = Open(kind.record());
        const QByteArray before = editor->GetFinishing()->Settings()->ToString();
        // The editor has already previewed by itself, so the later check is on the difference from
        // this number.
        const int editorRenders = Renders(editor);
        // The expectations on the sheet stand inside a callback. If the sheet never opened they
        // would be skipped without a failure, so this flag is asserted afterwards.
        bool opened = false;
        WithSheet<LightMarginsSheet>(editor, [&](LightMarginsSheet& sheet) {
            opened = true;
            EXPECT_EQ(sheet.Finishing(), editor->GetFinishing()) << "the editor's own layer";
            EXPECT_EQ(sheet.Title(), kind.title);
            // The starting state of a fresh document, margins on and indicators off. The key
            // presses below toggle from here.
            EXPECT_TRUE(sheet.QuietZonesBox()->Value());
            EXPECT_FALSE(sheet.LightMarginIndicatorBox()->Value());
            EXPECT_EQ(SheetRenders(), 1) << "one preview at opening";
            // Space goes through the box's own key handling, as a user's press would. With the
            // opening preview counted as 1, the two toggles bring the count to 3.
            QTest::keyClick(sheet.QuietZonesBox(), Qt::Key_Space);
            EXPECT_FALSE(sheet.QuietZonesBox()->Value());
            EXPECT_TRUE(sheet.LightMarginIndicatorBox()->Enabled()) << "no rule couples the boxes";
            QTest::keyClick(sheet.LightMarginIndicatorBox(), Qt::Key_Space);
            EXPECT_EQ(SheetRenders(), 3) << "one preview per change";
            // Read while the sheet is still open: the boxes now stand at off and on, yet the
            // encoder still has on and off.
            EXPECT_EQ(kind.flags(*editor->Barcode()), std::make_pair(true, false)) << "each preview puts them back";
            // Sent to the box and not to the Cancel button, so the key has to work from a control
            // inside the sheet.
            QTest::keyClick(sheet.LightMarginIndicatorBox(), Qt::Key_Escape);
            EXPECT_TRUE(sheet.IsClosed());
        });
        ASSERT_TRUE(opened);
        EXPECT_EQ(editor->GetFinishing()->Settings()->ToString(), before) << "Cancel leaves every setting";
        clock.Advance(100);
        EXPECT_EQ(Renders(editor), editorRenders + 1) << "the editor previews once the sheet has closed";

        WithSheet<LightMarginsSheet>(editor, [&](LightMarginsSheet& sheet) {
            // Cancel left margins on and indicators off, so one Space on each box gives off and
            // on, the pair expected after Return. Had this sheet not opened, the flags would still
            // be on and off and that check would fail.
            QTest::keyClick(sheet.QuietZonesBox(), Qt::Key_Space);
            QTest::keyClick(sheet.LightMarginIndicatorBox(), Qt::Key_Space);
            QTest::keyClick(sheet.LightMarginIndicatorBox(), Qt::Key_Return);
            EXPECT_TRUE(sheet.IsClosed());
        });
        EXPECT_EQ(kind.flags(*editor->Barcode()), std::make_pair(false, true)) << "both written as they stand";
        const auto settings = editor->GetFinishing()->Settings();
        EXPECT_EQ(settings->Value("Light Margins"), "No");
        EXPECT_EQ(settings->Value("Light Margin Indicators"), "Yes");
        editor->close();
    }
}

TEST_F(LightMarginsSheetsTest, OpeningResetCancelAndOKOnEachState)
{
    enum class End { Cancel, OK };
    struct Case {
        bool margins, indicators; // the encoder's when the sheet opens
        bool reset;
        End end;
        // The encoder's flags after closing: the opening pair after Cancel or a plain OK, and
        // margins on with indicators off after Reset then OK.
        bool keptMargins, keptIndicators;
    };
    for (const SheetKind& kind : Kinds()) {
        // For example, {false, true, true, OK, true, false} opens with off and on, Reset turns the
        // boxes to on and off, and OK writes that. The last case resets a state that already
        // equals the reset one, which must still preview a second time.
        for (const Case& c :
             {Case{true, false, false, End::OK, true, false}, Case{false, true, false, End::OK, false, true},
              Case{false, true, false, End::Cancel, false, true}, Case{false, true, true, End::Cancel, false, true},
              Case{false, true, true, End::OK, true, false}, Case{true, true, true, End::OK, true, false},
              Case{true, false, true, End::OK, true, false}}) {
            SCOPED_TRACE(testing::Message() << kind.title << " " << c.margins << c.indicators << " reset " << c.reset
                                            << (c.end == End::OK ? " OK" : " Cancel"));
            // Kept by the test so the flags can be read after the sheet has closed. This relies on
            // the layer working on this same object, since the OK cases expect the change to show
            // here.
            const std::shared_ptr<BarcodeBase> encoder = kind.encoder(c.margins, c.indicators);
            const auto layer = std::make_shared<ArtisticLayer>(encoder);
            const QByteArray before = layer->Settings()->ToString();
            LightMarginsSheet* sheet = OpenSheet(kind, layer);
            EXPECT_EQ(sheet->QuietZonesBox()->Value(), c.margins);
            EXPECT_EQ(sheet->LightMarginIndicatorBox()->Value(), c.indicators);
            EXPECT_TRUE(sheet->QuietZonesBox()->Enabled());
            EXPECT_TRUE(sheet->LightMarginIndicatorBox()->Enabled());
            EXPECT_EQ(renders->renders, 1) << "none while loading";
            if (c.reset) {
                Press(sheet, "ResetBtn");
                EXPECT_TRUE(sheet->QuietZonesBox()->Value());
                EXPECT_FALSE(sheet->LightMarginIndicatorBox()->Value());
                EXPECT_EQ(renders->renders, 2) << "Reset previews once, also when nothing changes";
                EXPECT_EQ(kind.flags(*encoder), std::make_pair(c.margins, c.indicators)) << "Reset leaves the encoder";
            }
            Press(sheet, c.end == End::OK ? "OKBtn" : "CancelBtn");
            EXPECT_TRUE(sheet->IsClosed());
            EXPECT_EQ(kind.flags(*encoder), std::make_pair(c.keptMargins, c.keptIndicators));
            if (c.end == End::Cancel) {
                EXPECT_EQ(layer->Settings()->ToString(), before) << "byte for byte";
            }
        }
    }
}

TEST_F(LightMarginsSheetsTest, WithoutItsEncoderTheSheetDrawsAndWritesNothing)
{
    const SheetKind& code128 = Kinds()[0];
    const SheetKind& sscc18 = Kinds()[1];
    struct Case {
        const SheetKind* kind;
        std::shared_ptr<BarcodeBase> encoder; // of the other sheet's class, or none
        bool layer;
    };
    // The foreign encoders have indicators on, so a sheet that took its state from them would show
    // that box ticked, where both are expected off.
    for (const Case& c :
         {Case{&code128, sscc18.encoder(false, true), true}, Case{&sscc18, code128.encoder(false, true), true},
          Case{&code128, nullptr, false}, Case{&sscc18, nullptr, false}}) {
        SCOPED_TRACE(testing::Message() << c.kind->title << (c.layer ? " on the other encoder" : " on no layer"));
        const auto layer = c.layer ? std::make_shared<ArtisticLayer>(c.encoder) : nullptr;
        const QByteArray before = layer ? layer->Settings()->ToString() : QByteArray();
        LightMarginsSheet* sheet = OpenSheet(*c.kind, layer);
        EXPECT_FALSE(sheet->QuietZonesBox()->Value());
        EXPECT_FALSE(sheet->LightMarginIndicatorBox()->Value());
        Press(sheet, "ResetBtn");
        EXPECT_TRUE(sheet->QuietZonesBox()->Value()) << "Reset still sets the boxes";
        // After Reset the boxes stand at on and off; this makes them on and on, unlike the
        // encoder's off and on. Unchanged settings after OK therefore show that nothing was
        // written.
        sheet->LightMarginIndicatorBox()->SetValue(true);
        Press(sheet, "OKBtn");
        EXPECT_TRUE(sheet->IsClosed());
        // Covers the opening, Reset, the changed box and OK together.
        EXPECT_EQ(renders->renders, 0);
        if (layer) {
            EXPECT_EQ(layer->Settings()->ToString(), before);
        }
    }
}

TEST_F(LightMarginsSheetsTest, TheFixedFormItsNoteAndItsKeyboardOrder)
{
    for (const SheetKind& kind : Kinds()) {
        SCOPED_TRACE(kind.title);
        LightMarginsSheet* sheet = OpenSheet(kind, std::make_shared<ArtisticLayer>(kind.encoder(true, false)));
        EXPECT_EQ(sheet->Width(), kind.width);
        EXPECT_EQ(sheet->Height(), 280);
        // Equal minimum and maximum are what keep the form from being resized.
        EXPECT_EQ(sheet->MinimumWidth(), kind.width);
        EXPECT_EQ(sheet->MaximumWidth(), kind.width);
        EXPECT_EQ(sheet->MinimumHeight(), 280);
        EXPECT_EQ(sheet->MaximumHeight(), 280);
        auto* header = sheet->Control<DesktopIconLabel::DesktopIconLabel>("LightMarginsHeader");
        ASSERT_NE(header, nullptr);
        EXPECT_EQ(header->Text(), "Light Margins");
        EXPECT_FALSE(header->HasCheckbox());
        EXPECT_EQ(sheet->QuietZonesBox()->Caption(), "Include Light Margins");
        EXPECT_EQ(sheet->LightMarginIndicatorBox()->Caption(), "Light Margin Indicators");
        EXPECT_EQ(sheet->StaticText6()->Text(), "The Light Margin Indicators option only has an effect when the "
                                                "Include Light Margins option is on.");
        EXPECT_EQ(sheet->StaticText6()->Height(), kind.noteHeight);
        auto* preview = sheet->Control<ZephralPreview::ZephralPreview>("Preview");
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(preview->Left(), 352);
        EXPECT_EQ(preview->Top(), 0);
        EXPECT_EQ(preview->Width(), kind.width - 352);
        EXPECT_EQ(preview->Height(), 280);
        EXPECT_FALSE(preview->ShowControls());
        EXPECT_TRUE(preview->ShowDimensions());
        const std::pair<const char*, int> buttons[] = {{"ResetBtn", 20}, {"CancelBtn", 176}, {"OKBtn", 260}};
        for (const auto& [name, left] : buttons) {
            auto* button = sheet->Control<Platform::DesktopButton>(QString::fromLatin1(name));
            EXPECT_EQ(button->Left(), left) << name;
            EXPECT_EQ(button->Top(), 240) << name;
        }

        // Looks controls up by name, so boxes and buttons can stand in one list as plain widgets.
        const auto widget = [&](const char* name) {
            return Platform::AsControl(sheet->ControlObject(QString::fromLatin1(name)))->Widget();
        };
        // Qt's focus chain is a ring that also holds widgets Tab does not stop at, so those and
        // the invisible ones are passed over. The walk ends at its starting widget if no other
        // qualifies. It needs a shown sheet, because isVisible() is false before that.
        const auto nextStop = [](QWidget* from) {
            QWidget* next = from->nextInFocusChain();
            while (next != from && (!(next->focusPolicy() & Qt::TabFocus) || !next->isVisible())) {
                next = next->nextInFocusChain();
            }
            return next;
        };
        const char* order[] = {"QuietZonesBox", "LightMarginIndicatorBox", "ResetBtn", "CancelBtn", "OKBtn"};
        // Compares neighbours, so five names give four steps; where Tab goes after OKBtn is not
        // checked.
        for (std::size_t i = 1; i < std::size(order); ++i) {
            EXPECT_EQ(nextStop(widget(order[i - 1])), widget(order[i])) << order[i - 1] << " -> " << order[i];
        }
        sheet->close();
    }
}

} // namespace
