// The Advanced sheets of the Code 39 and Codabar editors: opened from each
// editor's toolbar on its layer, their fixed forms and keyboard order, the
// opening state of a table of encoder states (a ratio between the menu's rows
// shown as its last row), one preview per change and none while loading,
// Cancel leaving the settings byte for byte, Reset then OK, and a layer
// without the sheet's encoder.
#include "editors/support/EditorHarness.h"

#include "controls/DesktopIconLabel.h"
#include "editor/preview/ZephralPreview.h"
#include "editors/twowidth/BarcodeCodabarAdvancedWin.h"
#include "editors/twowidth/BarcodeCodabarWin.h"
#include "editors/twowidth/BarcodeCode39AdvancedWin.h"
#include "editors/twowidth/BarcodeCode39Win.h"
#include "engine/ArtisticLayer.h"
#include "engine/BarcodeSettings.h"
#include "platform/forms/DesktopButton.h"
#include "platform/forms/DesktopCheckBox.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/DesktopPopupMenu.h"

#include <QFontMetrics>
#include <QKeySequence>
#include <QTest>
#include <functional>

namespace {

// What the sheet edits: light margins, indicators, start and stop characters
// in the text, the check character (Code 39 only) and the ratio.
struct State {
    bool margins = true, indicators = false, startStop = false, check = false;
    double ratio = 3;
    bool operator==(const State&) const = default;
};

void PrintTo(const State& s, std::ostream* out)
{
    *out << "{" << s.margins << s.indicators << s.startStop << s.check << " " << s.ratio << "}";
}

struct SheetKind {
    const char* title;
    int width, height, previewWidth, buttonsTop;
    const char* startStopBox;
    const char* startStopCaption;
    bool hasCheckCharacter;
    State defaults;
    std::function<EditorPanel::EditorRecord()> record;
    std::function<SymbologySettingsWindow*(std::shared_ptr<ArtisticLayer>)> make;
    std::function<std::shared_ptr<BarcodeBase>(const State&)> encoder;
    std::function<State(const BarcodeBase&)> state;
    // The headers, top to bottom: name, title.
    std::vector<std::pair<const char*, const char*>> headers;
    // The keyboard order.
    std::vector<const char*> order;
};

std::shared_ptr<BarcodeBase> Code39With(const State& s)
{
    auto code = std::make_shared<ZephralCode39>();
    code->SetValue(QStringLiteral("TESSALY"));
    code->SetQuietZones(s.margins);
    code->SetLightMarginIndicators(s.indicators);
    code->SetShowStartStopCharacters(s.startStop);
    code->SetSymbolCheckCharacter(s.check);
    code->SetWNRatio(s.ratio);
    return code;
}
State Code39State(const BarcodeBase& encoder)
{
    const auto& code = dynamic_cast<const ZephralCode39&>(encoder);
    return {code.QuietZones(), code.LightMarginIndicators(), code.ShowStartStopCharacters(),
            code.SymbolCheckCharacter(), code.WNRatio()};
}
std::shared_ptr<BarcodeBase> CodabarWith(const State& s)
{
    auto code = std::make_shared<ZephralCodabar>();
    code->SetValue(QStringLiteral("40156"));
    code->SetQuietZones(s.margins);
    code->SetLightMarginIndicators(s.indicators);
    code->SetShowStartStop(s.startStop);
    code->SetWNRatio(s.ratio);
    return code;
}
State CodabarState(const BarcodeBase& encoder)
{
    const auto& code = dynamic_cast<const ZephralCodabar&>(encoder);
    return {code.QuietZones(), code.LightMarginIndicators(), code.ShowStartStop(), false, code.WNRatio()};
}

const std::vector<SheetKind>& Kinds()
{
    static const std::vector<SheetKind> kinds = {
        {"Advanced Code 39 Options",
         793,
         460,
         441,
         420,
         "ShowStartStopCharactersBox",
         "Show Start && Stop Characters",
         true,
         {true, false, false, false, 3.0},
         [] { return EditorPanel::RecordOf<BarcodeCode39Win>(); },
         [](std::shared_ptr<ArtisticLayer> layer) {
             return Platform::DesktopWindow::Create<BarcodeCode39AdvancedWin>(std::move(layer));
         },
         Code39With,
         Code39State,
         {{"LightMarginsHeader", "Light Margins"}, {"BarWidthsHeader", "Bar Widths"}, {"ValueHeader", "Value"}},
         {"QuietZonesBox", "LightMarginIndicatorBox", "WNRatioMenu", "ShowStartStopCharactersBox",
          "SymbolCheckCharacterBox", "ResetBtn", "CancelBtn", "OKBtn"}},
        {"Advanced Codabar Options",
         785,
         384,
         433,
         344,
         "ShowStartStopBox",
         "Show Start/Stop Characters",
         false,
         {true, false, false, false, 2.5},
         [] { return EditorPanel::RecordOf<BarcodeCodabarWin>(); },
         [](std::shared_ptr<ArtisticLayer> layer) {
             return Platform::DesktopWindow::Create<BarcodeCodabarAdvancedWin>(std::move(layer));
         },
         CodabarWith,
         CodabarState,
         {{"HumanReadableTextHeader1", "Light Margins"},
          {"HumanReadableTextHeader", "Human Readable Text"},
          {"BarWidthsHeader", "Bar Widths"}},
         {"QuietZonesBox", "LightMarginIndicatorBox", "ShowStartStopBox", "WNRatioMenu", "ResetBtn", "CancelBtn",
          "OKBtn"}},
    };
    return kinds;
}

class TwoWidthSheetsTest : public EditorHarness::Harness {
protected:
    SymbologySettingsWindow* OpenSheet(const SheetKind& kind, std::shared_ptr<ArtisticLayer> layer)
    {
        renders = std::make_unique<EditorHarness::PlacedPreviewRenders>();
        SymbologySettingsWindow* sheet = kind.make(std::move(layer));
        windows.emplace_back(sheet);
        sheet->Show();
        return sheet;
    }
    static Platform::DesktopCheckBox* Box(SymbologySettingsWindow& sheet, const char* name)
    {
        return sheet.Control<Platform::DesktopCheckBox>(QString::fromLatin1(name));
    }
    static Platform::DesktopPopupMenu* RatioMenu(SymbologySettingsWindow& sheet)
    {
        return sheet.Control<Platform::DesktopPopupMenu>(QStringLiteral("WNRatioMenu"));
    }
    // What the controls show, as a state.
    static State Shown(const SheetKind& kind, SymbologySettingsWindow& sheet)
    {
        Platform::DesktopPopupMenu* menu = RatioMenu(sheet);
        return {Box(sheet, "QuietZonesBox")->Value(), Box(sheet, "LightMarginIndicatorBox")->Value(),
                Box(sheet, kind.startStopBox)->Value(),
                kind.hasCheckCharacter && Box(sheet, "SymbolCheckCharacterBox")->Value(),
                menu->SelectedRowIndex() < 0 ? 0.0 : menu->SelectedRowText().toDouble()};
    }
    static void Press(SymbologySettingsWindow& sheet, const char* button)
    {
        sheet.Control<Platform::DesktopButton>(QString::fromLatin1(button))->Press();
    }
    // Every box the other way and the ratio row 2.05.
    static State ChangeAll(const SheetKind& kind, SymbologySettingsWindow& sheet)
    {
        std::vector<const char*> boxes = {"QuietZonesBox", "LightMarginIndicatorBox", kind.startStopBox};
        if (kind.hasCheckCharacter) boxes.push_back("SymbolCheckCharacterBox");
        for (const char* name : boxes) Box(sheet, name)->SetValue(!Box(sheet, name)->Value());
        RatioMenu(sheet)->SetSelectedRowIndex(1);
        return Shown(kind, sheet);
    }
    std::unique_ptr<EditorHarness::PlacedPreviewRenders> renders;
};

TEST_F(TwoWidthSheetsTest, FromTheToolbarCancelLeavesEverySettingAndOKWritesThem)
{
    for (const SheetKind& kind : Kinds()) {
        for (const bool ok : {false, true}) {
            SCOPED_TRACE(testing::Message() << kind.title << (ok ? " OK" : " Cancel"));
            StandardEditorWindow* editor = Open(kind.record());
            const QByteArray before = editor->GetFinishing()->Settings()->ToString();
            const int editorRenders = Renders(editor);
            State changed;
            bool opened = false;
            WithSheet<SymbologySettingsWindow>(editor, [&](SymbologySettingsWindow& sheet) {
                opened = true;
                EXPECT_EQ(sheet.Finishing(), editor->GetFinishing()) << "the editor's own layer";
                EXPECT_EQ(sheet.Title(), kind.title);
                EXPECT_EQ(Shown(kind, sheet), kind.defaults);
                EXPECT_EQ(SheetRenders(), 1) << "one preview at opening";
                changed = ChangeAll(kind, sheet);
                EXPECT_EQ(SheetRenders(), kind.hasCheckCharacter ? 6 : 5) << "one preview per change";
                EXPECT_EQ(kind.state(*editor->Barcode()), kind.defaults) << "each preview puts them back";
                Press(sheet, ok ? "OKBtn" : "CancelBtn");
                EXPECT_TRUE(sheet.IsClosed());
            });
            ASSERT_TRUE(opened);
            if (ok) {
                EXPECT_EQ(kind.state(*editor->Barcode()), changed);
                EXPECT_DOUBLE_EQ(editor->GetFinishing()->Settings()->Value("W/N Ratio").toDouble(), 2.05);
            } else {
                EXPECT_EQ(editor->GetFinishing()->Settings()->ToString(), before) << "Cancel leaves every setting";
            }
            clock.Advance(99);
            EXPECT_EQ(Renders(editor), editorRenders);
            clock.Advance(1);
            EXPECT_EQ(Renders(editor), editorRenders + 1) << "the editor's own preview after the sheet";
            editor->close();
        }
    }
}

TEST_F(TwoWidthSheetsTest, OpeningShowsTheEncoderWithARatioBetweenTheRowsAsTheLastRow)
{
    struct Case {
        State encoder;
        double shownRatio;
        std::int64_t row;
    };
    for (const SheetKind& kind : Kinds()) {
        for (const Case& c :
             {Case{kind.defaults, kind.defaults.ratio, kind.defaults.ratio == 3 ? 20 : 10},
              Case{{false, true, true, kind.hasCheckCharacter, 2.05}, 2.05, 1},
              Case{{true, true, false, false, 2.5}, 2.5, 10}, Case{{false, false, true, false, 2.52}, 3.0, 20},
              Case{{true, false, false, kind.hasCheckCharacter, 2.53}, 3.0, 20},
              Case{{true, false, false, false, 2.0}, 2.0, 0}}) {
            for (const bool ok : {false, true}) {
                SCOPED_TRACE(testing::Message() << kind.title << " ratio " << c.encoder.ratio << (ok ? " OK" : ""));
                const std::shared_ptr<BarcodeBase> encoder = kind.encoder(c.encoder);
                const auto layer = std::make_shared<ArtisticLayer>(encoder);
                const QByteArray before = layer->Settings()->ToString();
                SymbologySettingsWindow* sheet = OpenSheet(kind, layer);
                State shown = c.encoder;
                shown.ratio = c.shownRatio;
                EXPECT_EQ(Shown(kind, *sheet), shown);
                EXPECT_EQ(RatioMenu(*sheet)->SelectedRowIndex(), c.row);
                EXPECT_EQ(renders->renders, 1) << "none while loading";
                Press(*sheet, ok ? "OKBtn" : "CancelBtn");
                if (ok) {
                    EXPECT_EQ(kind.state(*encoder), shown) << "OK writes what the rows show";
                } else {
                    EXPECT_EQ(layer->Settings()->ToString(), before) << "Cancel keeps a stored 2.52 byte for byte";
                }
            }
        }
    }
}

TEST_F(TwoWidthSheetsTest, ResetShowsANewEncodersDefaultsInOnePreviewAndWritesThemOnlyOnOK)
{
    for (const SheetKind& kind : Kinds()) {
        for (const bool ok : {false, true}) {
            SCOPED_TRACE(testing::Message() << kind.title << (ok ? " OK" : " Cancel"));
            const State held{false, true, true, kind.hasCheckCharacter, 2.2};
            const std::shared_ptr<BarcodeBase> encoder = kind.encoder(held);
            SymbologySettingsWindow* sheet = OpenSheet(kind, std::make_shared<ArtisticLayer>(encoder));
            ChangeAll(kind, *sheet);
            const int before = renders->renders;
            Press(*sheet, "ResetBtn");
            EXPECT_EQ(Shown(kind, *sheet), kind.defaults);
            EXPECT_EQ(renders->renders, before + 1) << "Reset previews once";
            EXPECT_FALSE(sheet->IsClosed());
            EXPECT_EQ(kind.state(*encoder), held) << "Reset leaves the encoder";
            Press(*sheet, ok ? "OKBtn" : "CancelBtn");
            EXPECT_EQ(kind.state(*encoder), ok ? kind.defaults : held);
        }
    }
}

TEST_F(TwoWidthSheetsTest, WithoutItsEncoderTheSheetDrawsAndWritesNothing)
{
    const SheetKind& code39 = Kinds()[0];
    const SheetKind& codabar = Kinds()[1];
    struct Case {
        const SheetKind* kind;
        std::shared_ptr<BarcodeBase> encoder; // of the other sheet's class, or none
    };
    for (const Case& c : {Case{&code39, codabar.encoder({false, true, true, false, 2.2})},
                          Case{&codabar, code39.encoder({false, true, true, true, 2.2})}, Case{&code39, nullptr},
                          Case{&codabar, nullptr}}) {
        SCOPED_TRACE(testing::Message() << c.kind->title << (c.encoder ? " on the other encoder" : " on no layer"));
        const auto layer = c.encoder ? std::make_shared<ArtisticLayer>(c.encoder) : nullptr;
        const QByteArray before = layer ? layer->Settings()->ToString() : QByteArray();
        SymbologySettingsWindow* sheet = OpenSheet(*c.kind, layer);
        EXPECT_EQ(Shown(*c.kind, *sheet), (State{false, false, false, false, 3.0})) << "the form as designed";
        Press(*sheet, "ResetBtn");
        EXPECT_EQ(Shown(*c.kind, *sheet), c.kind->defaults) << "Reset still sets the controls";
        Press(*sheet, "OKBtn");
        EXPECT_TRUE(sheet->IsClosed());
        EXPECT_EQ(renders->renders, 0);
        if (layer) {
            EXPECT_EQ(layer->Settings()->ToString(), before);
        }
    }
}

TEST_F(TwoWidthSheetsTest, TheFixedFormItsCaptionsAndItsKeyboardOrder)
{
    for (const SheetKind& kind : Kinds()) {
        SCOPED_TRACE(kind.title);
        SymbologySettingsWindow* sheet = OpenSheet(kind, std::make_shared<ArtisticLayer>(kind.encoder(kind.defaults)));
        EXPECT_EQ(sheet->Width(), kind.width);
        EXPECT_EQ(sheet->Height(), kind.height);
        EXPECT_EQ(sheet->MinimumWidth(), kind.width);
        EXPECT_EQ(sheet->MaximumWidth(), kind.width);
        EXPECT_EQ(sheet->MinimumHeight(), kind.height);
        EXPECT_EQ(sheet->MaximumHeight(), kind.height);
        int lastTop = 0;
        for (const auto& [name, title] : kind.headers) {
            auto* header = sheet->Control<DesktopIconLabel::DesktopIconLabel>(QString::fromLatin1(name));
            ASSERT_NE(header, nullptr) << name;
            EXPECT_EQ(header->Text(), title);
            EXPECT_FALSE(header->HasCheckbox());
            EXPECT_GT(header->Top(), lastTop - 1) << name;
            lastTop = header->Top();
        }
        EXPECT_EQ(Box(*sheet, "QuietZonesBox")->Caption(), "Include Light Margins");
        EXPECT_EQ(Box(*sheet, "LightMarginIndicatorBox")->Caption(), "Light Margin Indicators");
        // The caption as the box draws it: every "&&" one ampersand, and no mnemonic.
        Platform::DesktopCheckBox* startStop = Box(*sheet, kind.startStopBox);
        EXPECT_EQ(startStop->Caption(), kind.startStopCaption);
        EXPECT_TRUE(QKeySequence::mnemonic(startStop->Caption()).isEmpty());
        const QString drawn = QString::fromLatin1(kind.startStopCaption).replace("&&", "&");
        EXPECT_EQ(drawn.count(QLatin1Char('&')), kind.hasCheckCharacter ? 1 : 0);
        const QFontMetrics metrics(startStop->font());
        EXPECT_EQ(metrics.size(Qt::TextShowMnemonic, startStop->Caption()), metrics.size(0, drawn));
        EXPECT_EQ(sheet->Control<Platform::DesktopLabel>(QStringLiteral("StaticText2"))->Text(),
                  "Wide/Narrow Bar Ratio");
        Platform::DesktopPopupMenu* ratios = RatioMenu(*sheet);
        ASSERT_EQ(ratios->RowCount(), 21);
        for (int row = 0; row < 21; ++row) {
            EXPECT_EQ(ratios->RowTextAt(row), QString::number(2 + row * 0.05, 'f', 2)) << row;
        }
        if (kind.hasCheckCharacter) {
            EXPECT_EQ(Box(*sheet, "SymbolCheckCharacterBox")->Caption(), "Symbol Check Character");
            EXPECT_EQ(sheet->Control<Platform::DesktopLabel>(QStringLiteral("StaticText5"))->Text(),
                      "This optional checksum should only be used for applications which require its use.");
        }
        auto* preview = sheet->Control<ZephralPreview::ZephralPreview>(QStringLiteral("Preview"));
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(preview->Left(), kind.width - kind.previewWidth);
        EXPECT_EQ(preview->Left(), 352);
        EXPECT_EQ(preview->Height(), kind.height);
        const std::pair<const char*, int> buttons[] = {{"ResetBtn", 20}, {"CancelBtn", 176}, {"OKBtn", 260}};
        for (const auto& [name, left] : buttons) {
            auto* button = sheet->Control<Platform::DesktopButton>(QString::fromLatin1(name));
            EXPECT_EQ(button->Left(), left) << name;
            EXPECT_EQ(button->Top(), kind.buttonsTop) << name;
        }
        // Return presses OK and Escape Cancel.
        EXPECT_TRUE(sheet->Control<Platform::DesktopButton>(QStringLiteral("OKBtn"))->isDefault());

        const auto widget = [&](const char* name) {
            return Platform::AsControl(sheet->ControlObject(QString::fromLatin1(name)))->Widget();
        };
        const auto nextStop = [](QWidget* from) {
            QWidget* next = from->nextInFocusChain();
            while (next != from && (!(next->focusPolicy() & Qt::TabFocus) || !next->isVisible())) {
                next = next->nextInFocusChain();
            }
            return next;
        };
        for (std::size_t i = 1; i < kind.order.size(); ++i) {
            EXPECT_EQ(nextStop(widget(kind.order[i - 1])), widget(kind.order[i]))
                << kind.order[i - 1] << " -> " << kind.order[i];
        }
        QTest::keyClick(Box(*sheet, "QuietZonesBox"), Qt::Key_Escape);
        EXPECT_TRUE(sheet->IsClosed()) << "Escape presses Cancel";
    }
}

} // namespace
