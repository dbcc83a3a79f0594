// The standard panel built from descriptions it was not written for: a 2-D
// layout (a multi-line content area anchored to the bottom, a resolution menu
// without "Custom", module sizes "1" to "9"), a linear one whose code-set
// menu applies before the value it filters and comes last in the tab order,
// a digits-only value field that keeps the digits of a paste, a bar height
// counted in X, every kind of Reset step, and an encoder error that the
// preview shows and every output refuses.
#include "editor/EditorTestSupport.h"
#include "editor/EditorToolbar.h"
#include "editor/SymbologySettingsWindow.h"
#include "editor/menus/MainMenuBar.h"
#include "editor/panel/StandardEditorWindow.h"
#include "engine/ArtisticLayer.h"
#include "engine/BarcodeSettings.h"
#include "platform/Timer.h"
#include "platform/forms/DesktopCheckBox.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "platform/forms/DesktopTextArea.h"
#include "platform/forms/DesktopTextField.h"
#include "platform/forms/Dialogs.h"
#include "settings/Preferences.h"
#include "support/TestSupport.h"
#include "symbologies/code128/ZephralCode128.h"
#include "symbologies/databar/ZephralDataBarOmnidirectional.h"
#include "symbologies/twod/ZephralPDF417.h"
#include "symbologies/twod/ZephralQRCode.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace EditorPanel;
using Platform::DesktopPopupMenu;
using Platform::ManualTimerClock;

namespace {

// Row i holds (i + 1) x 100 dpi, from 100 to 2400, so there are 24 rows: row 5 is 600 dpi and row
// 11 is 1200 dpi. The row numbers in the layout, its reset steps and the tests rest on this.
QStringList DpiRows()
{
    QStringList rows;
    for (int dpi = 100; dpi <= 2400; dpi += 100) rows << QString::number(dpi) + QStringLiteral(" dpi");
    return rows;
}

// A QR Code panel: the content area grows with the window, the size groups
// stay on the bottom edge.
Description TwoDLayout()
{
    Description d = DescriptionOf<ZephralQRCode>();
    d.catalogueName = QStringLiteral("QR Code");
    d.windowClass = QStringLiteral("PanelTestQRWin");
    d.preferenceKey = QStringLiteral("Panel Test QR Settings");
    d.minimumHeight = 312;
    d.preview = {305, 0, 595, 500};
    d.previewTab = 32;
    d.separator = {20, 373, 265, 4};
    // The same anchors as the two size groups below, so the line keeps its distance to them when
    // the window grows taller.
    d.separatorAnchors = {true, false, false, true};
    // The content area brings its own caption, "Content", so the panel's value caption stays
    // empty.
    d.valueCaption.clear();

    Control content = TextAreaControl(QStringLiteral("ValueField"), {20, 82, 265, 279});
    // Added to the anchors the control starts with: the top stays at 82 and the extra window
    // height goes into the area itself.
    content.anchors.bottom = true;
    content.caption = QStringLiteral("Content");
    content.captionPlace = {20, 64, 265, 16};
    content.captionName = QStringLiteral("ContentLabel");
    // The text is looked up by control name, so the name here must match the one given to
    // TextAreaControl above.
    content.apply = Typed<ZephralQRCode>(
        [](ZephralQRCode& qr, const Values& values) { qr.SetValue(values.Text(QStringLiteral("ValueField"))); });
    // The way back from encoder to area, used when settings or stored preferences are opened.
    content.load = Typed<ZephralQRCode>([](ZephralQRCode& qr) { return QVariant(qr.Value()); });
    d.controls = {content};

    d.resolution.caption = QStringLiteral("Output Device Resolution");
    d.resolution.captionPlace = {20, 389, 150, 16};
    d.resolution.menu = {20, 408, 100, 20};
    d.resolution.anchors = {true, false, false, true};
    d.resolution.rows = DpiRows();
    // Without a "Custom" row there is no field for a free value either: ResolutionField() is null
    // in this layout.
    d.resolution.custom = false;
    // Row 5 is 600 dpi, (5 + 1) x 100. Changing DpiRows() means changing both rows here and the
    // reset step below.
    d.resolution.layoutRow = 5;
    d.resolution.fallbackRow = 5;

    d.factor.kind = FactorGroup::Kinds::ModuleSize;
    d.factor.captionPlace = {20, 441, 265, 16};
    d.factor.menu = {20, 460, 60, 20};
    d.factor.anchors = {true, false, false, true};
    // Millimetres for module size 1. Row n stands for (n + 1) x 0.254 mm, so opening row 2 shows
    // "3" and gives 0.762 mm.
    d.factor.base = 0.254;
    d.factor.openingRow = 2;
    d.barHeight.present = false;

    // A text step without a second argument empties its control. The two rows repeat the opening
    // rows above, so a reset brings back what a new window shows: 600 dpi and module size 3.
    d.reset = {ResetStep::Text(QStringLiteral("ValueField")), ResetStep::Row(QStringLiteral("ResolutionMenu"), 5),
               ResetStep::Row(QStringLiteral("FactorMenu"), 2)};
    // Adds an entry that belongs to no control. It lands behind what the encoder and panel have
    // written, which the storing test checks by reading the last key.
    d.storeExtras = [](BarcodeSettings& settings, const Values&) {
        settings.Add(QStringLiteral("Editor Input Mode"), QStringLiteral("Plain"));
    };
    return d;
}

// Code 128's value row: the code set filters what the value keeps, so it
// applies first; it stands first on screen and last in the tab order.
Description LinearLayout()
{
    Description d = DescriptionOf<ZephralCode128>();
    d.catalogueName = QStringLiteral("Code 128");
    d.windowClass = QStringLiteral("PanelTestCode128Win");
    d.minimumWidth = 723;
    d.minimumHeight = 272;
    d.preview = {290, 0, 610, 500};
    d.previewTab = 30;
    d.separator = {20, 66, 249, 4};
    d.valueCaptionPlace = {112, 14, 100, 16};

    // First in d.controls below. The digit-field test replaces controls[0] and reuses its apply
    // and load, so this place and the name "ValueField" have to stay.
    Control value = FieldControl(QStringLiteral("ValueField"), {112, 32, 157, 22}, QStringLiteral("Code 128 Value"));
    value.maxLength = 60;
    value.apply = Typed<ZephralCode128>(
        [](ZephralCode128& code, const Values& values) { code.SetValue(values.Text(QStringLiteral("ValueField"))); });
    value.load = Typed<ZephralCode128>([](ZephralCode128& code) { return QVariant(code.Value()); });
    // The last list gives the rows their tags, the numbers SetCodeSet takes: Auto is 0, A is 1, B
    // is 2 and C is 3. Here a tag happens to equal its row index.
    Control codeSet = MenuControl(
        QStringLiteral("CodeSetMenu"), {20, 33, 80, 20},
        {QStringLiteral("Auto"), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}, {0, 1, 2, 3});
    codeSet.caption = QStringLiteral("Code Set");
    codeSet.captionPlace = {20, 14, 80, 16};
    codeSet.captionName = QStringLiteral("LabelTxt");
    // The label is found by name and index together, as in Get("LabelTxt", 4).
    codeSet.captionIndex = 4;
    codeSet.captionTabIndex = 31;
    // Above the preview's 30 and the caption's 31, which puts the menu at the end of the tab order
    // although it stands at the left of the value row.
    codeSet.tabIndex = 32;
    // Puts the menu ahead of the value, which keeps the default order. With the value first,
    // SetValue would filter the new text by the code set that was chosen before.
    codeSet.applyOrder = -1;
    codeSet.fallbackRow = 0;
    codeSet.keys = {QStringLiteral("Code Set")};
    // Goes by the tag and not by the row index, so rows could be added or moved without changing
    // what the encoder receives.
    codeSet.apply = Typed<ZephralCode128>([](ZephralCode128& code, const Values& values) {
        code.SetCodeSet(values.Tag(QStringLiteral("CodeSetMenu")).toLongLong());
    });
    // Gives the code set as the same kind of whole number that apply reads from the tag.
    codeSet.load = Typed<ZephralCode128>([](ZephralCode128& code) { return QVariant(qlonglong(code.CodeSet())); });
    Control quiet = CheckBoxControl(QStringLiteral("QuietBox"), {20, 240, 120, 20}, QStringLiteral("Light Margins"));
    quiet.apply = Typed<ZephralCode128>([](ZephralCode128& code, const Values& values) {
        code.SetQuietZones(values.Checked(QStringLiteral("QuietBox")));
    });
    // The list order is not the apply order: codeSet comes second here but applies first through
    // its applyOrder of -1.
    d.controls = {value, codeSet, quiet};

    StandardSizes(d, FactorFamily::Linear, 82, 249);
    return d;
}

// DataBar's height in multiples of X: "Auto", 33X to 99X, "Custom".
Description CountedLayout()
{
    // Starts from the Code 128 panel for its sizes and places, then swaps the encoder.
    // CountedLayout must therefore set everything that is tied to the Code 128 type again.
    Description d = LinearLayout();
    d.newEncoder = [] { return std::make_shared<DataBar::ZephralDataBarOmnidirectional>(); };
    d.catalogueName = QStringLiteral("DataBar Omnidirectional");
    // The inherited controls carry callbacks typed for ZephralCode128, which do not fit the
    // DataBar encoder created above.
    d.controls.clear();
    // Gives 69 rows: "Auto", the 67 counts from 33X to 99X, and "Custom". Row n between the two
    // ends stands for 32 + n, so row 8 is 40X.
    d.barHeight.rule = BarHeightGroup::Rules::CountedInX;
    d.barHeight.keys = {QStringLiteral("Symbol Height")};
    d.barHeight.unitText = QStringLiteral("X");
    // The count that "Auto" stands for. A stored "33X" therefore loads as "Auto", although row 1
    // reads "33X" too.
    d.barHeight.autoCount = 33;
    // The count goes to the encoder as it is, without conversion to a length, and may have a
    // fraction such as 120.5.
    d.barHeight.countedApply = Typed<DataBar::ZephralDataBarOmnidirectional>(
        [](DataBar::ZephralDataBarOmnidirectional& bar, double count) { bar.SetSymbolHeight(count); });
    d.barHeight.countedLoad = Typed<DataBar::ZephralDataBarOmnidirectional>(
        [](DataBar::ZephralDataBarOmnidirectional& bar) { return bar.SymbolHeight(); });
    return d;
}

// A panel that records what its preview is asked to draw and lets the tests reach its controls by
// name.
class PanelEditor : public StandardEditorWindow {
public:
    PanelEditor(Description description, std::shared_ptr<BarcodeSettings> settings = nullptr,
                bool loadFromPrefs = false)
        : StandardEditorWindow(std::move(description), std::move(settings), loadFromPrefs)
    {
    }
    // Null until NewPreview() runs. This initializer runs after the base constructor, so the
    // preview has to be created later than that for the pointer to hold.
    EditorTests::RecordingPreview* preview = nullptr;
    // The name and type must both fit the control. The index stays -1 for a control that has a
    // name alone.
    template <class T>
    T* Get(const char* name, std::int64_t index = -1) const
    {
        return Control<T>(QString::fromLatin1(name), index);
    }

protected:
    // Hands the base class a recording preview and keeps a second pointer to it for the tests. A
    // virtual call from the base constructor would not reach this override.
    ZephralPreview::ZephralPreview* NewPreview() override
    {
        preview = new EditorTests::RecordingPreview;
        return preview;
    }
};

// Member order matters: prefs needs the path from dir, and dialogsInUse needs dialogs. Destruction
// runs the other way round, so the override ends before the dialogs it points to.
class PanelDescriptionTest : public EditorTests::WindowsFixture {
protected:
    // This function hides the fixture's template of the same name, hence the qualified call.
    PanelEditor* Open(Description d, std::shared_ptr<BarcodeSettings> settings = nullptr, bool loadFromPrefs = false)
    {
        return WindowsFixture::Open<PanelEditor>(std::move(d), std::move(settings), loadFromPrefs);
    }
    // Puts the header line in front, so a test writes just its "% Key: value" lines, each ending
    // in a newline.
    static std::shared_ptr<BarcodeSettings> Settings(const QByteArray& lines)
    {
        return BarcodeSettings::FromString("%SETTINGS\n" + lines);
    }

    // Time stands still until a test calls Advance(), so the delay between typing and applying can
    // be checked to the millisecond.
    ManualTimerClock clock;
    QTemporaryDir dir;
    EditorTests::TestPreferences prefs{dir.filePath(QStringLiteral("prefs.json"))};
    std::shared_ptr<Platform::ScriptedDialogs> dialogs = std::make_shared<Platform::ScriptedDialogs>();
    Platform::DialogsOverride dialogsInUse{dialogs};
};

TEST_F(PanelDescriptionTest, ATwoDLayoutBuildsWithBottomAnchorsAndNoCustomRows)
{
    PanelEditor* editor = Open(TwoDLayout());
    auto* area = editor->Get<Platform::DesktopTextArea>("ValueField");
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(editor->Get<Platform::DesktopLabel>("ContentLabel")->Text(), "Content");
    // Follows from custom = false: no "Custom" row, no field.
    EXPECT_EQ(editor->ResolutionField(), nullptr);
    ASSERT_EQ(editor->ResolutionMenu()->RowCount(), 24);
    EXPECT_EQ(editor->ResolutionMenu()->RowTextAt(23), "2400 dpi");
    EXPECT_EQ(editor->ResolutionMenu()->SelectedRowText(), "600 dpi") << "a new encoder's 200 dpi is a row";
    ASSERT_EQ(editor->FactorMenu()->RowCount(), 9);
    EXPECT_EQ(editor->FactorMenu()->RowTextAt(0), "1");
    EXPECT_EQ(editor->FactorMenu()->SelectedRowText(), "3");
    EXPECT_EQ(editor->FactorField(), nullptr);
    EXPECT_EQ(editor->BarHeightMenu(), nullptr);
    // The opening rows reach the encoder without any input: row 2 is size 3, 3 x 0.254 = 0.762 mm,
    // and row 5 is 600 dpi.
    EXPECT_DOUBLE_EQ(editor->Barcode()->XDimension(), 3 * 0.254);
    EXPECT_EQ(editor->Barcode()->DPI(), 600);

    // 100 points taller: the content area grows, the size groups move down.
    const std::int64_t areaHeight = area->Height();
    const std::int64_t menuTop = editor->ResolutionMenu()->Top();
    // The window opens 500 points high, as the preview's place says, so 600 adds the 100 that the
    // area and the menus share out differently.
    editor->SetContentSize(900, 600);
    EXPECT_EQ(area->Top(), 82);
    EXPECT_EQ(area->Height(), areaHeight + 100);
    EXPECT_EQ(editor->ResolutionMenu()->Top(), menuTop + 100);
    // 460 from the layout plus the 100 points; the menu moves and does not stretch.
    EXPECT_EQ(editor->FactorMenu()->Top(), 560);

    // The preview shows the symbol's dimensions and scale.
    EXPECT_TRUE(editor->preview->ShowDimensions());
    EXPECT_TRUE(editor->preview->ShowScale());
    EXPECT_EQ(editor->focusWidget(), area) << "the first field or area has the focus";
}

TEST_F(PanelDescriptionTest, ATwoDLayoutAppliesLoadsResetsAndStores)
{
    PanelEditor* editor = Open(TwoDLayout());
    auto* qr = dynamic_cast<ZephralQRCode*>(editor->Barcode().get());
    ASSERT_NE(qr, nullptr);
    QTest::keyClicks(editor->Get<Platform::DesktopTextArea>("ValueField"), "HELLO");
    // The value is applied 50 ms after the typing. At 49 ms the encoder still has its empty value,
    // and one more millisecond brings "HELLO".
    clock.Advance(49);
    EXPECT_EQ(qr->Value(), "");
    clock.Advance(1);
    EXPECT_EQ(qr->Value(), "HELLO");
    // A menu choice does not wait for the clock: row 4 is size 5, 5 x 0.254 = 1.27 mm, at once.
    editor->FactorMenu()->SetSelectedRowIndex(4);
    EXPECT_DOUBLE_EQ(qr->XDimension(), 5 * 0.254);
    editor->ResolutionMenu()->SetSelectedRowIndex(11);
    EXPECT_EQ(qr->DPI(), 1200);

    struct Case {
        const char* lines;
        const char* resolution;
        const char* factor;
    };
    // The factor is the stored X-dimension divided by 0.254: 0.508 gives 2, 2.286 gives 9, and 0.3
    // gives 1.181, which matches no row.
    for (const Case& c : {Case{"% Output DPI: 1200\n% X-Dimension: 0.508 mm\n", "1200 dpi", "2"},
                          // Sizes no row holds stand in rows of the document's.
                          Case{"% Output DPI: 450\n% X-Dimension: 0.3 mm\n", "450 dpi", "1.181"},
                          Case{"% Output DPI: 100\n% X-Dimension: 2.286 mm\n", "100 dpi", "9"}}) {
        // The QR Code value stands in Base64 in the settings, so "AB" is encoded before it goes
        // into the line.
        PanelEditor* loaded = Open(TwoDLayout(), Settings(QByteArray("% Symbology: QR Code\n% Value: ") +
                                                          QByteArray("AB").toBase64() + "\n" + c.lines));
        EXPECT_EQ(loaded->ResolutionMenu()->SelectedRowText(), c.resolution) << c.lines;
        EXPECT_EQ(loaded->FactorMenu()->SelectedRowText(), c.factor) << c.lines;
        EXPECT_EQ(loaded->Get<Platform::DesktopTextArea>("ValueField")->Text(), "AB");
        loaded->close();
    }

    // False is the expected return here and does not mean that nothing happened: the lines below
    // find the opening values again.
    EXPECT_FALSE(editor->RunMenuHandler(QStringLiteral("EditResetSettings")));
    // The pointer is fetched again, so the checks look at the encoder the editor holds after the
    // reset.
    qr = dynamic_cast<ZephralQRCode*>(editor->Barcode().get());
    EXPECT_EQ(qr->Value(), "");
    EXPECT_EQ(qr->DPI(), 600);
    EXPECT_DOUBLE_EQ(qr->XDimension(), 3 * 0.254);

    editor->Get<Platform::DesktopTextArea>("ValueField")->SetText(QStringLiteral("STORED"));
    // Closing comes straight after SetText with no Advance() between them, so the 50 ms delay is
    // still running when the settings are stored.
    editor->close();
    // The preference holds the whole settings text as one Base64 string, under the description's
    // preferenceKey.
    const auto stored = BarcodeSettings::FromBase64(
        Preferences::Prefs()->StringValue(QStringLiteral("Panel Test QR Settings")).toLatin1());
    ASSERT_TRUE(stored);
    // The encoder keeps its value in Base64.
    EXPECT_EQ(stored->Value(QStringLiteral("Value")), QByteArray("STORED").toBase64())
        << "the pending value is applied before storing";
    // Guards the Count() - 1 below, which would be no valid index for empty settings.
    ASSERT_GT(stored->Count(), 0);
    EXPECT_EQ(stored->Key(stored->Count() - 1), "Editor Input Mode") << "the extra entry comes last";
    // Without settings but with loadFromPrefs, the new window reads what the closed one stored;
    // the shared preferenceKey links the two.
    PanelEditor* next = Open(TwoDLayout(), nullptr, true);
    EXPECT_EQ(next->Get<Platform::DesktopTextArea>("ValueField")->Text(), "STORED");
}

TEST_F(PanelDescriptionTest, ControlsApplyInTheirOrderAndTabInTheirIndexes)
{
    PanelEditor* editor = Open(LinearLayout());
    auto* code = dynamic_cast<ZephralCode128*>(editor->Barcode().get());
    auto* codeSet = editor->Get<DesktopPopupMenu>("CodeSetMenu");
    ASSERT_NE(codeSet, nullptr);
    EXPECT_EQ(editor->Get<Platform::DesktopLabel>("LabelTxt", 4)->Text(), "Code Set");
    EXPECT_EQ(codeSet->SelectedRowText(), "Auto");

    // Code set C keeps digit pairs: applied first, it filters the new value.
    codeSet->SetSelectedRowIndex(3);
    // Under code set C the letter goes and then the 5, which has no partner: "12345A" becomes
    // "1234".
    editor->ValueField()->SetText(QStringLiteral("12345A"));
    clock.Advance(50);
    EXPECT_EQ(code->CodeSet(), 3);
    EXPECT_EQ(code->Value(), "1234");

    // The field takes 60 characters.
    editor->ValueField()->SetText(QString());
    // Typed key by key, so the limit of 60 shows as the last ten keys having no effect.
    QTest::keyClicks(editor->ValueField(), QString(70, QLatin1Char('7')));
    EXPECT_EQ(editor->ValueField()->Text().size(), 60);

    // The check box applies at once.
    editor->Get<Platform::DesktopCheckBox>("QuietBox")->SetValue(true);
    EXPECT_TRUE(code->QuietZones());

    // Tab order: the value, the size groups, then the code-set menu.
    QWidget* widget = editor->ValueField();
    std::vector<QString> chain;
    // Qt's focus chain is a ring, so the walk needs a bound; twelve steps are taken from the value
    // field. Widgets without a name or without Tab focus are passed over.
    for (int i = 0; i < 12 && widget; ++i) {
        widget = widget->nextInFocusChain();
        if (widget && (widget->focusPolicy() & Qt::TabFocus) && widget->objectName() != QString()) {
            chain.push_back(widget->objectName());
        }
    }
    // Gives a control's position in the walk. A name that was not met gives chain.size(), behind
    // those that were.
    const auto at = [&](const char* name) {
        return std::find(chain.begin(), chain.end(), QString::fromLatin1(name)) - chain.begin();
    };
    EXPECT_LT(at("ResolutionMenu"), at("CodeSetMenu"));
    EXPECT_LT(at("BarHeightMenu"), at("CodeSetMenu"));

    // A stored code set outside the rows shows as written, in a row of its
    // own that says the tool refuses it.
    PanelEditor* loaded = Open(LinearLayout(), Settings("% Symbology: Code 128\n% Code Set: 9\n% Value: AB\n"));
    EXPECT_EQ(loaded->Get<DesktopPopupMenu>("CodeSetMenu")->SelectedRowText(), "9 (refused)");
    // Code 128's value is written as plain text here, unlike the Base64 of the QR Code settings.
    EXPECT_EQ(loaded->ValueField()->Text(), "AB");
}

TEST_F(PanelDescriptionTest, ADigitFieldRefusesTypedNonDigitsAndTakesAPasteWholeOrRefusesItWhole)
{
    // Declared ahead of the first clipboard write and alive to the end of the test, which
    // overwrites the clipboard several times.
    const TestSupport::ClipboardKept clipboardKept;
    Description d = LinearLayout();
    Control digits = DigitFieldControl(QStringLiteral("ValueField"), {112, 32, 157, 22}, QStringLiteral("Digits"), 8);
    // The callbacks are copied before controls[0] is overwritten. They still work because the new
    // field has the same name, "ValueField", which apply looks up.
    digits.apply = d.controls[0].apply;
    digits.load = d.controls[0].load;
    d.controls[0] = digits;
    PanelEditor* editor = Open(d);
    auto* code = dynamic_cast<ZephralCode128*>(editor->Barcode().get());
    Platform::DesktopTextField* field = editor->ValueField();

    // Typing is filtered key by key: the letter, the hyphen and the space are dropped and the
    // digits around them stay.
    QTest::keyClicks(field, QStringLiteral("12a-3 4"));
    EXPECT_EQ(field->Text(), "1234");
    clock.Advance(50);
    EXPECT_EQ(code->Value(), "1234");

    // A paste in place of the selection is taken whole; one with another
    // character than a digit, or more than the field has room for, is
    // refused whole, the field as it was.
    struct Case {
        const char* pasted;
        const char* text;
    };
    // The cases build on each other: a refused paste must leave the digits of the case before it.
    // Nine digits exceed the limit of 8 and letters are refused, while the blanks and the line end
    // around 55123457 are dropped.
    for (const Case& c : {Case{"96385074", "96385074"}, Case{"9638 5074", "96385074"}, Case{"123456789", "96385074"},
                          Case{"abc", "96385074"}, Case{" 55123457\n", "55123457"}}) {
        // Each paste replaces the selection. Without it a field that already holds eight digits
        // would have no room.
        field->SelectAll();
        QApplication::clipboard()->setText(QString::fromLatin1(c.pasted));
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        TestSupport::LetGoOfKeys();
        EXPECT_EQ(field->Text(), c.text) << c.pasted;
        clock.Advance(50);
        EXPECT_EQ(code->Value(), c.text) << c.pasted;
    }
}

TEST_F(PanelDescriptionTest, EveryKindOfResetStepAndAnUnknownOneFails)
{
    Description d = LinearLayout();
    // One step of each kind: a text, a menu row by its tag, a check box, a row counted back from
    // the last, and a row by its index.
    d.reset = {ResetStep::Text(QStringLiteral("ValueField"), QStringLiteral("RESET")),
               ResetStep::WithTag(QStringLiteral("CodeSetMenu"), 2), ResetStep::Check(QStringLiteral("QuietBox"), true),
               ResetStep::FromLast(QStringLiteral("ResolutionMenu"), 1),
               ResetStep::Row(QStringLiteral("FactorMenu"), 4)};
    PanelEditor* editor = Open(d);
    editor->RunMenuHandler(QStringLiteral("EditResetSettings"));
    auto* code = dynamic_cast<ZephralCode128*>(editor->Barcode().get());
    // The clock is not advanced, so a reset applies its text at once and not after the typing
    // delay.
    EXPECT_EQ(code->Value(), "RESET");
    EXPECT_EQ(code->CodeSet(), 2);
    EXPECT_TRUE(code->QuietZones());
    EXPECT_EQ(code->DPI(), 1200) << "one before the last row, \"Custom\"";
    // Row 4 of the linear factors is 1.2, which gives 1.2 x 0.254 = 0.3048 mm.
    EXPECT_DOUBLE_EQ(code->XDimension(), 1.2 * 0.254);

    // The two ways a step can miss: a control name the panel does not have, and a row index beyond
    // the menu's end.
    for (const ResetStep& wrong :
         {ResetStep::Text(QStringLiteral("NoSuchControl")), ResetStep::Row(QStringLiteral("FactorMenu"), 99)}) {
        Description bad = LinearLayout();
        bad.reset = {wrong};
        PanelEditor* failing = Open(bad);
        EXPECT_ANY_THROW(failing->EditResetSettingsAction()) << wrong.control.toStdString();
        // The flag must read false even though the reset ended in an exception.
        EXPECT_FALSE(failing->DoNotUpdateSettings()) << "the window stays usable";
    }
}

TEST_F(PanelDescriptionTest, ABarHeightCountedInX)
{
    PanelEditor* editor = Open(CountedLayout());
    auto* bar = dynamic_cast<DataBar::ZephralDataBarOmnidirectional*>(editor->Barcode().get());
    ASSERT_EQ(editor->BarHeightMenu()->RowCount(), 69);
    EXPECT_EQ(editor->BarHeightMenu()->RowTextAt(1), "33X");
    EXPECT_EQ(editor->BarHeightMenu()->RowTextAt(67), "99X");
    EXPECT_EQ(editor->Get<Platform::DesktopLabel>("BarHeightUnitText")->Text(), "X");
    // Row 8 stands for 32 + 8 = 40X.
    editor->BarHeightMenu()->SetSelectedRowIndex(8);
    EXPECT_EQ(bar->SymbolHeight(), 40.0);
    // Row 68 is the last one, "Custom", and choosing it enables the field for a free count.
    editor->BarHeightMenu()->SetSelectedRowIndex(68);
    EXPECT_TRUE(editor->BarHeightField()->Enabled());
    editor->BarHeightField()->SetText(QStringLiteral("120.5"));
    EXPECT_EQ(bar->SymbolHeight(), 120.5);

    // "field" is the text expected in the height field: empty when a menu row fits, the count with
    // three decimals under "Custom", and the stored text itself when it cannot be read as a count.
    struct Case {
        const char* stored;
        const char* row;
        const char* field;
    };
    // As the settings write them; "33 X" is refused, shown as written.
    for (const Case& c : {Case{"33X", "Auto", ""}, Case{"40X", "40X", ""}, Case{"120.5X", "Custom", "120.500"},
                          Case{"33 X", "Custom", "33 X"}}) {
        PanelEditor* loaded =
            Open(CountedLayout(),
                 Settings(QByteArray("% Symbology: DataBar Omnidirectional\n% Symbol Height: ") + c.stored + "\n"));
        EXPECT_EQ(loaded->BarHeightMenu()->SelectedRowText(), c.row) << c.stored;
        EXPECT_EQ(loaded->BarHeightField()->Text(), c.field) << c.stored;
        loaded->close();
    }
}

TEST_F(PanelDescriptionTest, WhileTheEncoderCannotDrawThePreviewSaysWhyAndNoOutputIsMade)
{
    Description d = DescriptionOf<ZephralPDF417>();
    d.catalogueName = QStringLiteral("PDF417");
    d.windowClass = QStringLiteral("PanelTestPDF417Win");
    d.preview = {305, 0, 595, 500};
    d.valueCaptionPlace = {20, 65, 100, 16};
    Control content = TextAreaControl(QStringLiteral("ValueField"), {20, 83, 265, 91});
    content.maxLength = 2710;
    content.apply = Typed<ZephralPDF417>(
        [](ZephralPDF417& pdf, const Values& values) { pdf.SetValue(values.Text(QStringLiteral("ValueField"))); });
    d.controls = {content};
    // The three size groups are left out, so the panel consists of the content area and the
    // preview.
    d.resolution.present = false;
    d.factor.present = false;
    d.barHeight.present = false;
    // An empty string means that the encoder can draw. Other text is what the preview shows and
    // what the output commands report.
    d.errorText = Typed<ZephralPDF417>(
        [](ZephralPDF417& pdf, const Values&) { return pdf.HasError() ? pdf.ErrorText() : QString(); });
    PanelEditor* editor = Open(d);
    // Guards back(), which must not be called on an empty vector.
    ASSERT_FALSE(editor->preview->renders.empty());
    EXPECT_EQ(editor->preview->renders.back().error, "Input is too short.");

    // True although no file is made: the command was handled by showing the message. The two
    // commands account for the two messages counted below.
    EXPECT_TRUE(editor->RunMenuHandler(QStringLiteral("FileSaveAsPNG")));
    EXPECT_TRUE(editor->RunMenuHandler(QStringLiteral("EditCopyPicture")));
    EXPECT_TRUE(dialogs->FileDialogs().empty()) << "no file is asked for";
    ASSERT_EQ(dialogs->Messages().size(), 2u);
    EXPECT_EQ(dialogs->Messages()[0].Message, "Input is too short.");
    EXPECT_TRUE(editor->Toolbar()->MacGetFinishingForDrag() == nullptr) << "nothing is dragged out";

    editor->Get<Platform::DesktopTextArea>("ValueField")->SetText(QStringLiteral("TESSALY"));
    // Longer than the 50 ms value delay, so the text has been applied and the preview drawn again
    // by the time its last render is read.
    clock.Advance(150);
    EXPECT_EQ(editor->preview->renders.back().error, "");
    EXPECT_FALSE(editor->Toolbar()->MacGetFinishingForDrag() == nullptr);
}

// The Advanced press within 50 ms of typing: the sheet sees the typed add-on.
class SeenSheet : public SymbologySettingsWindow {
public:
    // The sheet keeps the pointer without owning it, so the string has to outlive the sheet.
    explicit SeenSheet(std::shared_ptr<ArtisticLayer> layer, QString* seen)
        : SymbologySettingsWindow(std::move(layer)), mSeen(seen)
    {
    }

protected:
    // Reads the value at the moment the sheet opens. The cast to a reference throws if the
    // finishing's base is not a Code 128 encoder.
    void SheetOpening() override
    {
        *mSeen = dynamic_cast<ZephralCode128&>(*Finishing()->GetBase()).Value();
        // Cancelling is left to the event loop, so the sheet finishes opening first and then
        // closes without a user. This is a real Qt timer, which fires without Advance() on the
        // manual clock.
        QTimer::singleShot(0, this, [this] { Cancel(); });
    }

private:
    QString* mSeen;
};

TEST_F(PanelDescriptionTest, TheAdvancedSheetOpensAfterThePendingValue)
{
    QString seen;
    Description d = LinearLayout();
    // The toolbar needs this flag to offer the "AdvancedButton" pressed below.
    d.toolbarFlags = SymbologyEditorWindow::HasAdvancedSheet;
    // The lambda holds a reference to the local string, so the button has to be pressed before
    // this test returns.
    d.sheet = [&seen](std::shared_ptr<ArtisticLayer> layer) {
        return Platform::DesktopWindow::Create<SeenSheet>(std::move(layer), &seen);
    };
    PanelEditor* editor = Open(d);
    QTest::keyClicks(editor->ValueField(), "TYPED");
    // 10 of the 50 ms: the typed text is in the field but has not reached the encoder, as the next
    // check confirms.
    clock.Advance(10);
    ASSERT_TRUE(editor->ValueChangePending());
    EXPECT_TRUE(editor->Toolbar()->Press(QStringLiteral("AdvancedButton")));
    // Without applying the pending value ahead of the sheet, the encoder would still have its old
    // value here.
    EXPECT_EQ(seen, "TYPED");
}

} // namespace
