// Documents the render tool refuses for two entries at once, taken from
// different places of every editor of the editor table (the value, the
// resolution menu, a key of the layer a sheet shows, a key of the encoder no
// panel control shows, a text object's entry), each written with a text the tool refuses for its
// key, in both orders. The editor opens refused; while the tool refuses
// what is left, every writer (Save As EPS and PNG, Copy, a batch row
// standing for the value) refuses in the tool's words for it, and each
// refusal is ended where it is shown (the value retyped, another resolution
// row, Drop Refused Entry) until the tool draws the document: the EPS then
// carries settings the render tool draws. Closing the document refused
// stores no entry made of a refused text: each refused key holds what a new
// editor holds, and a fresh editor after a restart opens unrefused and draws.
// TESSALY_REFUSALS_TABLE=1 prints each case's outcome for every writer.
#include "editors/support/EditorHarness.h"

#include "catalogue/DocumentVerdict.h"
#include "editor/EditorBatch.h"
#include "editor/EditorToolbar.h"
#include "editor/SheetKeys.h"
#include "editor/sheets/BarcodeColorWin.h"
#include "editor/sheets/BarcodeFinishingWin.h"
#include "editor/sheets/BarcodeTextWin.h"
#include "editors/RegisterEditors.h"
#include "engine/ArtisticLayer.h"
#include "engine/BarcodeBase.h"
#include "engine/BarcodeSettings.h"
#include "engine/SettingsText.h"
#include "gs1/GS1ElementString.h"
#include "gs1/forms/GS1ElementStringListControl.h"
#include "output/BarcodeOutput.h"
#include "output/forms/Printing.h"
#include "platform/DesktopApplications.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "settings/Preferences.h"
#include "support/ApplicationFonts.h"
#include "support/TableTurn.h"
#include "support/TestSupport.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QSet>

#include <cstdlib>
#include <iostream>
#include <map>
#include <optional>
#include <set>

namespace {

using EditorHarness::Harness;

// Texts a reader refuses for one key or another: no Yes or No, no colour, no
// number, a number beyond every range, a length in a unit no setting takes,
// a resolution of letters, characters no symbology of digits carries.
const QStringList kRefusedTexts = {QStringLiteral("Maybe"),      QStringLiteral("Pink"),
                                   QStringLiteral("x"),          QStringLiteral("-7"),
                                   QStringLiteral("2 pt"),       QStringLiteral("3OO"),
                                   QStringLiteral("1000000000"), QStringLiteral("ABC"),
                                   QStringLiteral("123"),        QStringLiteral("ABC\u00e9\u20ac")};

// One refused entry and where the editor shows it.
struct Place {
    enum class Kind { Value, AddOn, Menu, Layer, Unshown, TextObject, PanelMenu, Sheet, Derived, Element };
    Kind kind;
    QString key;
    QString text;
    // The rest of its repeated block, written after it (a text object's text).
    std::vector<std::pair<QString, QString>> block = {};
    // The control that ends it with the valid neighbour's entry: a panel
    // menu's row, a field's text, an element-string list's elements.
    QString control = {};
    QString row = {};
    EditorPanel::ElementList elements = {};
};

const char* KindName(Place::Kind kind)
{
    switch (kind) {
    case Place::Kind::Value: return "value";
    case Place::Kind::AddOn: return "add-on";
    case Place::Kind::Menu: return "resolution menu";
    case Place::Kind::Layer: return "layer key";
    case Place::Kind::Unshown: return "key of no panel control";
    case Place::Kind::TextObject: return "text object";
    case Place::Kind::PanelMenu: return "panel menu";
    case Place::Kind::Sheet: return "sheet control";
    case Place::Kind::Derived: return "key the panel derives";
    case Place::Kind::Element: return "element string";
    }
    return "";
}

// The value's keys: every key a control declaring "Value" declares.
QStringList ValueKeys(const EditorPanel::Description& d)
{
    QStringList keys{QStringLiteral("Value")};
    const auto take = [&](const QStringList& declared) {
        if (!declared.contains(QStringLiteral("Value"), Qt::CaseInsensitive)) return;
        for (const QString& key : declared) {
            if (!keys.contains(key, Qt::CaseInsensitive)) keys << key;
        }
    };
    for (const EditorPanel::Control& control : d.controls) take(control.keys);
    for (const EditorPanel::Description::OwnControl& own : d.ownValueArea) take(own.keys);
    return keys;
}

// The controls that declare the add-on.
QStringList AddOnControls(const EditorPanel::Description& d)
{
    QStringList names;
    for (const EditorPanel::Control& control : d.controls) {
        if (control.keys.contains(QStringLiteral("Add-On"), Qt::CaseInsensitive)) names << control.name;
    }
    for (const EditorPanel::Description::OwnControl& own : d.ownValueArea) {
        if (own.keys.contains(QStringLiteral("Add-On"), Qt::CaseInsensitive)) names << own.control;
    }
    return names;
}

// The settings with the entries: each in the place of its key's entry where
// the settings hold one, else appended in order.
std::shared_ptr<BarcodeSettings> With(const BarcodeSettings& neighbour, const std::vector<Place>& places)
{
    auto settings = std::make_shared<BarcodeSettings>(neighbour);
    for (const Place& place : places) {
        if (!place.block.empty()) {
            settings->Add(place.key, place.text);
            for (const auto& [key, text] : place.block) settings->Add(key, text);
        } else if (neighbour.HasKey(place.key)) {
            settings->SetValue(place.key, place.text);
        } else {
            settings->Add(place.key, place.text);
        }
    }
    return settings;
}

// The first text the tool refuses for the key, naming it, with the other
// refused entries written too: none where no text is refused so.
std::optional<QString> RefusedText(const BarcodeSettings& neighbour, const QString& key, QStringList texts)
{
    for (const QString& text : texts) {
        const auto judged = DocumentVerdict::Judged(With(neighbour, {{Place::Kind::Unshown, key, text}}));
        if (judged && SettingsText::SameKey(judged->key, key)) return text;
    }
    return std::nullopt;
}

QStringList ValuesOf(const BarcodeSettings& settings, const QString& key)
{
    QStringList values;
    for (std::int64_t i = 0; i < settings.Count(); ++i) {
        if (SettingsText::SameKey(settings.Key(i), key)) values << settings.Value(i);
    }
    return values;
}

// A panel menu as the editor shows it: its keys, and the row it shows for
// the valid neighbour.
struct MenuShown {
    QString menu;
    QStringList keys;
    QString row;
};

// What the editor shows of its document beyond its description's value
// controls: its panel menus, and the keys its sheets' controls declare (its
// own sheet's first).
struct Shown {
    std::vector<MenuShown> menus;
    QStringList sheetKeys;
    // The field showing the element string's data field, and its text; or
    // the elements of the element-string list.
    QString elementField;
    QString elementText;
    std::optional<EditorPanel::ElementList> elements;
};

// Whether the place's refusal is ended by typing the value.
bool Retyped(const Place& place)
{
    return place.kind == Place::Kind::Value || place.kind == Place::Kind::Derived;
}

class EveryRefusedEntryTest : public Harness {
protected:
    // The editor's panel menus with the rows they show, and the keys of its
    // sheets' controls: those of the sheets its toolbar holds (its own sheet),
    // then those of the common sheets.
    static Shown ShownOf(StandardEditorWindow& editor)
    {
        Shown shown;
        for (const EditorPanel::EditorDocument::PanelMenu& declared : editor.PanelMenus()) {
            auto* menu = editor.findChild<Platform::DesktopPopupMenu*>(declared.menu);
            if (!menu || declared.keys.isEmpty() || !declared.field.isEmpty()) continue;
            shown.menus.push_back({declared.menu, declared.keys, menu->SelectedRowText()});
        }
        // The element string's data field: a field's first key, else the list's.
        const QString data = QStringLiteral("Element Data Field");
        for (const EditorPanel::Control& control : editor.PanelDescription().controls) {
            if (control.keys.isEmpty() || !SettingsText::SameKey(control.keys.front(), data)) continue;
            auto* field = editor.findChild<Platform::DesktopTextField*>(control.name);
            if (field && !field->Text().isEmpty() && shown.elementText.isEmpty()) {
                shown.elementField = control.name;
                shown.elementText = field->Text();
            }
        }
        if (auto* list = editor.findChild<GS1ElementStringListControl*>(); list && shown.elementText.isEmpty())
            shown.elements = list->Elements();
        std::vector<SheetKeys::Declared> declared;
        if (editor.Toolbar()) {
            for (const EditorToolbar::Sheet* sheet : editor.Toolbar()->Sheets()) {
                for (SheetKeys::Declared& control : EditorToolbar::DeclaredOn(*sheet, editor.GetFinishing()))
                    declared.push_back(std::move(control));
            }
        }
        for (const auto& table :
             {BarcodeTextWin::Declarations(), BarcodeColorWin::Declarations(), BarcodeFinishingWin::Declarations()}) {
            declared.insert(declared.end(), table.begin(), table.end());
        }
        for (const SheetKeys::Declared& control : declared) {
            for (const QString& key : control.keys) {
                if (!shown.sheetKeys.contains(key, Qt::CaseInsensitive)) shown.sheetKeys << key;
            }
        }
        return shown;
    }

    // The faces the application registers at start-up, as the render tool has
    // them, whatever an earlier test of the program left.
    static void SetUpTestSuite() { TestSupport::ReloadApplicationFonts(); }

    // The places of the editor with a refused text each, found from its
    // tables; with the editor as shown, those of its other controls too (a
    // panel menu, a sheet control, a key the panel derives, an element string).
    std::vector<Place> Places(const EditorPanel::EditorRecord& record, const BarcodeSettings& neighbour,
                              const Shown* shown = nullptr)
    {
        const EditorPanel::Description& d = record.description;
        std::vector<Place> places;
        const QStringList panel = d.PanelKeys();
        // The value: of no check digit of its own (its last digit changed), or a text it does not carry.
        if (neighbour.HasKey(QStringLiteral("Value"))) {
            QString value = DocumentVerdict::LastValue(neighbour, QStringLiteral("Value"));
            QStringList texts = kRefusedTexts;
            if (!value.isEmpty() && value.back().isDigit()) {
                value.back() = QChar(u'0' + (value.back().digitValue() + 1) % 10);
                texts.prepend(value);
            }
            if (const auto text = RefusedText(neighbour, QStringLiteral("Value"), texts))
                places.push_back({Place::Kind::Value, QStringLiteral("Value"), *text});
        }
        // The add-on: of a length no add-on has.
        if (!AddOnControls(d).isEmpty()) {
            if (const auto text = RefusedText(neighbour, QStringLiteral("Add-On"), {"123", "12x"}))
                places.push_back({Place::Kind::AddOn, QStringLiteral("Add-On"), *text});
        }
        if (d.resolution.present) {
            for (const QString& key : d.resolution.keys) {
                if (const auto text = RefusedText(neighbour, key, QStringList{"3OO"} + kRefusedTexts)) {
                    places.push_back({Place::Kind::Menu, key, *text});
                    break;
                }
            }
        }
        // A layer's key: a length first, in a unit no length takes.
        std::vector<ArtisticLayer::Key> layerKeys = ArtisticLayer::Keys();
        std::stable_partition(layerKeys.begin(), layerKeys.end(), [](const ArtisticLayer::Key& key) {
            return key.form == ArtisticLayer::Key::Forms::Length;
        });
        for (const ArtisticLayer::Key& key : layerKeys) {
            if (panel.contains(key.key, Qt::CaseInsensitive) || ValuesOf(neighbour, key.key).size() > 1) continue;
            if (const auto text = RefusedText(neighbour, key.key, QStringList{"2 pt"} + kRefusedTexts)) {
                places.push_back({Place::Kind::Layer, key.key, *text});
                break;
            }
        }
        // A text object's entry: of a side no text object has, the object's text after it.
        const QString side = QStringLiteral("Text Object Side");
        if (!neighbour.HasKey(side)) {
            const Place object{Place::Kind::TextObject,
                               side,
                               QStringLiteral("9"),
                               {{QStringLiteral("Text Object Text"), QStringLiteral("Refused side")}}};
            const auto judged = DocumentVerdict::Judged(With(neighbour, {object}));
            if (judged && SettingsText::SameKey(judged->key, side)) places.push_back(object);
        }
        const auto own = d.newEncoder()->SymbSettings();
        const QString selector = own ? DocumentVerdict::SelectorKey(*own) : QString();
        // A key of one entry the editor writes as it stands, not a layer's.
        const auto single = [&](const QString& key) {
            return !SettingsText::SameKey(key, selector) && !EditorBatch::RowReplaces(key) &&
                   ValuesOf(neighbour, key).size() <= 1 &&
                   std::none_of(layerKeys.begin(), layerKeys.end(),
                                [&](const ArtisticLayer::Key& k) { return SettingsText::SameKey(k.key, key); });
        };
        if (shown) {
            // A panel menu other than the resolution's: a row no menu has.
            for (const MenuShown& menu : shown->menus) {
                const QString key = menu.keys.front();
                if (d.resolution.keys.contains(key, Qt::CaseInsensitive) || !single(key)) continue;
                if (const auto text = RefusedText(neighbour, key, QStringList{"Q"} + kRefusedTexts)) {
                    places.push_back({Place::Kind::PanelMenu, key, *text, {}, menu.menu, menu.row});
                    break;
                }
            }
            // A key a sheet's control shows and the panel does not.
            for (const QString& key : shown->sheetKeys) {
                if (panel.contains(key, Qt::CaseInsensitive) || !single(key)) continue;
                if (const auto text = RefusedText(neighbour, key, kRefusedTexts)) {
                    places.push_back({Place::Kind::Sheet, key, *text});
                    break;
                }
            }
            // A key the value's controls write beside it, derived from it: of
            // another value's digits, or a text it does not carry.
            for (const QString& key : ValueKeys(d)) {
                if (SettingsText::SameKey(key, QStringLiteral("Value")) || ValuesOf(neighbour, key).size() > 1 ||
                    SettingsText::SameKey(key, QStringLiteral("Add-On")))
                    continue;
                QString derived = DocumentVerdict::LastValue(neighbour, neighbour.HasKey(key) ? key : "Value");
                QStringList texts = kRefusedTexts;
                if (!derived.isEmpty() && derived.back().isDigit()) {
                    derived.back() = QChar(u'0' + (derived.back().digitValue() + 1) % 10);
                    texts.prepend(derived);
                }
                if (const auto text = RefusedText(neighbour, key, texts)) {
                    places.push_back({Place::Kind::Derived, key, *text});
                    break;
                }
            }
            // An element string's data field: a text its identifier does not take.
            const QString data = QStringLiteral("Element Data Field");
            if (ValuesOf(neighbour, data).size() == 1 && (!shown->elementText.isEmpty() || shown->elements)) {
                if (const auto text = RefusedText(neighbour, data, kRefusedTexts)) {
                    places.push_back({Place::Kind::Element,
                                      data,
                                      *text,
                                      {},
                                      shown->elementField,
                                      shown->elementText,
                                      shown->elements.value_or(EditorPanel::ElementList{})});
                }
            }
        }
        for (const QString& key : d.newEncoder()->ReadKeys()) {
            if (panel.contains(key, Qt::CaseInsensitive) || SettingsText::SameKey(key, selector) ||
                EditorBatch::RowReplaces(key) || ValuesOf(neighbour, key).size() > 1) {
                continue;
            }
            // With the sheets' keys known, a key no control shows at all.
            if (shown && (shown->sheetKeys.contains(key, Qt::CaseInsensitive) || !single(key))) continue;
            if (const auto text = RefusedText(neighbour, key, kRefusedTexts)) {
                places.push_back({Place::Kind::Unshown, key, *text});
                break;
            }
        }
        return places;
    }

    // Ends the refusal of the entry where it is shown: whether the editor took it.
    bool End(StandardEditorWindow& editor, const Place& place, const QString& valueText)
    {
        switch (place.kind) {
        case Place::Kind::Value:
        case Place::Kind::Derived: {
            Platform::DesktopTextField* field = editor.ValueField();
            if (!field) return false;
            field->SetText(QString());
            Type(field, valueText);
            clock.Advance(1000);
            return true;
        }
        case Place::Kind::AddOn: {
            // Its field: two digits.
            Platform::DesktopTextField* field = nullptr;
            for (const QString& name : AddOnControls(editor.PanelDescription())) {
                if (!field) field = editor.findChild<Platform::DesktopTextField*>(name);
            }
            if (!field) return false;
            field->SetText(QString());
            Type(field, QStringLiteral("12"));
            clock.Advance(1000);
            return true;
        }
        case Place::Kind::Menu: {
            const bool chosen = EditorHarness::ChooseAnotherResolution(editor);
            clock.Advance(1000);
            return chosen;
        }
        case Place::Kind::PanelMenu: {
            auto* menu = editor.findChild<Platform::DesktopPopupMenu*>(place.control);
            if (!menu) return false;
            for (std::int64_t r = 0; r < menu->RowCount(); ++r) {
                if (menu->RowIsSeparator(r) || menu->RowTextAt(r) != place.row) continue;
                menu->SetSelectedRowIndex(r);
                clock.Advance(1000);
                return true;
            }
            return false;
        }
        case Place::Kind::Element: {
            if (auto* list = editor.findChild<GS1ElementStringListControl*>(); list && place.control.isEmpty()) {
                list->RemoveAllElements();
                list->AddAllElements(place.elements);
                clock.Advance(1000);
                return true;
            }
            auto* field = editor.findChild<Platform::DesktopTextField*>(place.control);
            if (!field) return false;
            field->SetText(QString());
            Type(field, place.row);
            clock.Advance(1000);
            return true;
        }
        case Place::Kind::Sheet:
        case Place::Kind::Layer:
        case Place::Kind::Unshown:
        case Place::Kind::TextObject: return editor.RunMenuHandler(QStringLiteral("EditDropRefusedEntry"));
        }
        return false;
    }
};

// A writer's outcome over a case: refused while the tool refused, and what it
// wrote once the editor took the refusals' ends.
struct Outcome {
    bool wroteRefused = false; // wrote while the tool refused, or wrote what it refuses
    bool refusedDrawn = false; // refused once the tool draws the document
    bool wordsDiffer = false;  // refused in other words than the tool's
    const char* Text() const
    {
        if (wroteRefused) return "wrote a file the tool refuses";
        if (refusedDrawn) return "refused what the tool draws";
        return wordsDiffer ? "refused in other words, then drew" : "refused, then wrote a file the tool draws";
    }
};

TEST_F(EveryRefusedEntryTest, EveryWriterRefusesInTheToolsWordsUntilTheLastRefusedEntryIsEnded)
{
    const TestSupport::ClipboardKept clipboardKept;
    const bool table = std::getenv("TESSALY_REFUSALS_TABLE") != nullptr;
    int cases = 0;
    for (const EditorPanel::EditorRecord& record : Editors::EditorRecords()) {
        const EditorPanel::Description& d = record.description;
        const std::string name = d.catalogueName.toStdString();
        SCOPED_TRACE(name);
        const BarcodeSettings neighbour = DrawnFreshDocument(record);
        ASSERT_FALSE(DocumentVerdict::Judged(std::make_shared<BarcodeSettings>(neighbour)))
            << "the valid neighbour draws: " << neighbour.ToString().toStdString();
        // The value field's text that draws: the neighbour's, as its editor shows it.
        QString valueText;
        const EditorBatch::Entry row{DocumentVerdict::LastValue(neighbour, QStringLiteral("Value")), {}, {}, 1};
        bool rowWritten = false;
        {
            StandardEditorWindow* shown = Open(record, std::make_shared<BarcodeSettings>(neighbour));
            ASSERT_NE(shown, nullptr);
            clock.Advance(1000);
            EXPECT_TRUE(shown->ErrorMessage().isEmpty()) << shown->ErrorMessage().toStdString();
            if (shown->ValueField()) valueText = shown->ValueField()->Text();
            // Whether a row of the neighbour's value is written beside the document that draws.
            EditorHarness::RecordingWriter* writer = Writer(shown);
            rowWritten = writer && shown->HasVantrelButton() && BatchRow(shown, row) && !writer->written.empty();
            shown->close();
        }
        std::vector<Place> places = Places(record, neighbour);
        if (valueText.isEmpty()) std::erase_if(places, [](const Place& p) { return p.kind == Place::Kind::Value; });
        // Each place beside the next, in both orders.
        for (std::size_t i = 0; places.size() > 1 && i < places.size(); ++i) {
            if (places.size() == 2 && i == 1) break;
            const Place& a = places[i];
            const Place& b = places[(i + 1) % places.size()];
            for (const std::vector<Place>& pair : {std::vector<Place>{a, b}, std::vector<Place>{b, a}}) {
                const std::string label = std::string(KindName(pair[0].kind)) + " " + pair[0].key.toStdString() +
                                          ": \"" + pair[0].text.toStdString() + "\", then " + KindName(pair[1].kind) +
                                          " " + pair[1].key.toStdString() + ": \"" + pair[1].text.toStdString() + "\"";
                SCOPED_TRACE(label);
                const auto document = With(neighbour, pair);
                // The tool names one of them, and the other once that one is gone.
                const auto first = DocumentVerdict::Judged(document);
                ASSERT_TRUE(first && (SettingsText::SameKey(first->key, pair[0].key) ||
                                      SettingsText::SameKey(first->key, pair[1].key)))
                    << "the tool names one of the entries";
                ++cases;
                StandardEditorWindow* editor = Open(record, document);
                ASSERT_NE(editor, nullptr);
                clock.Advance(1000);
                std::map<std::string, Outcome> outcomes;
                std::vector<Place> left = pair;
                for (int step = 0; step <= 2; ++step) {
                    // The document as the tool sees what is left of the refused entries.
                    const auto judged = DocumentVerdict::Judged(With(neighbour, left));
                    const QString words = judged ? EditorPanel::EditorDocument::AsShown(judged->message) : QString();
                    const auto message = [&](std::size_t before) {
                        return dialogs->Messages().size() > before ? dialogs->Messages().back().Message : QString();
                    };
                    const auto judge = [&](const std::string& writer, bool written, bool refusedFile,
                                           const QString& said) {
                        Outcome& outcome = outcomes[writer];
                        if (judged) {
                            EXPECT_FALSE(written) << writer << " wrote while the tool refuses: " << words.toStdString();
                            EXPECT_TRUE(said.startsWith(words)) << writer << " says \"" << said.toStdString()
                                                                << "\", the tool \"" << words.toStdString() << "\"";
                            outcome.wroteRefused |= written;
                            outcome.wordsDiffer |= !written && !said.startsWith(words);
                        } else {
                            EXPECT_TRUE(written)
                                << writer << " writes the document the tool draws: " << said.toStdString();
                            EXPECT_FALSE(refusedFile) << writer << " wrote what the tool refuses";
                            outcome.refusedDrawn |= !written;
                            outcome.wroteRefused |= refusedFile;
                        }
                    };
                    if (judged) {
                        EXPECT_TRUE(editor->ErrorMessage().startsWith(words))
                            << "the editor says \"" << editor->ErrorMessage().toStdString() << "\"";
                    }
                    std::size_t before = dialogs->Messages().size();
                    const QString eps = Save(editor, QStringLiteral("FileSaveAsEPS"), QStringLiteral("case.eps"));
                    bool refusedFile = false;
                    if (!eps.isEmpty()) {
                        const QByteArray block = SettingsBlock(eps);
                        refusedFile = DocumentVerdict::Judged(Settings(block)).has_value();
                        // The render tool itself judges the file the case ends with.
                        if (!judged) {
                            const ToolVerdict tool = Tool(Settings(block)->ToString());
                            EXPECT_EQ(tool.exitCode, 0) << tool.message.toStdString();
                            refusedFile |= tool.exitCode != 0;
                        }
                        QFile::remove(eps);
                    }
                    judge("Save As EPS", !eps.isEmpty(), refusedFile, message(before));
                    before = dialogs->Messages().size();
                    const QString png = Save(editor, QStringLiteral("FileSaveAsPNG"), QStringLiteral("case.png"));
                    judge("Save As PNG", !png.isEmpty(), false, message(before));
                    if (!png.isEmpty()) QFile::remove(png);
                    before = dialogs->Messages().size();
                    editor->RunMenuHandler(QStringLiteral("EditCopyPicture"));
                    judge("Copy", dialogs->Messages().size() == before, false, message(before));
                    // A batch row stands for the value, never for another entry.
                    if (EditorHarness::RecordingWriter* writer = Writer(editor); writer && rowWritten) {
                        const bool rowsStandIn = std::all_of(
                            left.begin(), left.end(), [](const Place& p) { return EditorBatch::RowReplaces(p.key); });
                        const std::size_t written = writer->written.size();
                        before = dialogs->Messages().size();
                        const bool rowDone = BatchRow(editor, row);
                        const bool wrote = writer->written.size() > written;
                        if (!judged || rowsStandIn) {
                            EXPECT_TRUE(rowDone && wrote) << "the row is written";
                            outcomes["batch row"].refusedDrawn |= !wrote;
                        } else {
                            EXPECT_FALSE(wrote) << "a row written while the tool refuses " << words.toStdString();
                            outcomes["batch row"].wroteRefused |= wrote;
                        }
                        if (wrote) {
                            const bool refusedRow = DocumentVerdict::Judged(writer->written.back()).has_value();
                            EXPECT_FALSE(refusedRow) << "the row's file is drawn";
                            outcomes["batch row"].wroteRefused |= refusedRow;
                        }
                    }
                    if (!judged || left.empty()) break;
                    // The entry the tool names is ended where the editor shows it.
                    const auto named = std::find_if(left.begin(), left.end(), [&](const Place& p) {
                        return SettingsText::SameKey(p.key, judged->key);
                    });
                    ASSERT_NE(named, left.end()) << "the tool names " << judged->key.toStdString();
                    EXPECT_TRUE(End(*editor, *named, valueText)) << "ended " << named->key.toStdString();
                    left.erase(named);
                }
                if (table) {
                    for (const auto& [writer, outcome] : outcomes) {
                        std::cout << name << "\t" << label << "\t" << writer << "\t" << outcome.Text() << '\n';
                    }
                }
                editor->close();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            }
        }
    }
    EXPECT_GT(cases, 0);
}

// Every entry an editor writes of its own (the kind of symbol it makes),
// written refused: after Drop Refused Entry the editor writes the entry as a
// new editor does (its value where an encoder reads its absence otherwise)
// and the tool draws it; beside it the new editor's document, which draws.
TEST_F(EveryRefusedEntryTest, DropOfAnEditorsOwnEntryWritesTheEditorsValue)
{
    int cases = 0;
    for (const EditorPanel::EditorRecord& record : Editors::EditorRecords()) {
        const EditorPanel::Description& d = record.description;
        SCOPED_TRACE(d.catalogueName.toStdString());
        const BarcodeSettings neighbour = DrawnFreshDocument(record);
        for (const EditorPanel::Description::EditorEntry& entry : d.editorEntries) {
            SCOPED_TRACE(entry.key.toStdString());
            // One a panel control shows ends there; the symbology's own key
            // is another matter.
            const auto own = d.newEncoder()->SymbSettings();
            const QString selector = own ? DocumentVerdict::SelectorKey(*own) : QString();
            const auto text = RefusedText(neighbour, entry.key, kRefusedTexts);
            if (!text || d.PanelKeys().contains(entry.key, Qt::CaseInsensitive) ||
                SettingsText::SameKey(entry.key, selector))
                continue;
            ++cases;
            EXPECT_EQ(Tool(neighbour.ToString()).exitCode, 0);
            StandardEditorWindow* editor = Open(record, With(neighbour, {{Place::Kind::Unshown, entry.key, *text}}));
            clock.Advance(1000);
            // Refused, unless the panel writes the entry itself.
            if (!editor->ErrorMessage().isEmpty()) {
                ASSERT_TRUE(editor->RunMenuHandler(QStringLiteral("EditDropRefusedEntry")))
                    << editor->ErrorMessage().toStdString();
                clock.Advance(1000);
            }
            EXPECT_TRUE(editor->ErrorMessage().isEmpty()) << editor->ErrorMessage().toStdString();
            const QString eps = Save(editor, QStringLiteral("FileSaveAsEPS"), QStringLiteral("own.eps"));
            ASSERT_FALSE(eps.isEmpty());
            const auto saved = Settings(SettingsBlock(eps));
            // As a new editor writes it.
            EXPECT_EQ(ValuesOf(*saved, entry.key), ValuesOf(neighbour, entry.key));
            const ToolVerdict tool = Tool(saved->ToString());
            EXPECT_EQ(tool.exitCode, 0) << tool.message.toStdString();
            QFile::remove(eps);
            editor->close();
        }
    }
    EXPECT_GT(cases, 0);
}

TEST_F(EveryRefusedEntryTest, ClosingStoresWhatANewEditorHoldsOfEachRefusedEntry)
{
    const bool table = std::getenv("TESSALY_REFUSALS_TABLE") != nullptr;
    int cases = 0;
    for (const EditorPanel::EditorRecord& record : Editors::EditorRecords()) {
        const EditorPanel::Description& d = record.description;
        const std::string name = d.catalogueName.toStdString();
        SCOPED_TRACE(name);
        // Whether an editor opened with nothing stored draws, and its error.
        StandardEditorWindow* first = Open(record);
        ASSERT_NE(first, nullptr);
        clock.Advance(1000);
        const QString firstPng = Save(first, QStringLiteral("FileSaveAsPNG"), QStringLiteral("first.png"));
        const bool firstDraws = !firstPng.isEmpty();
        const QString firstError = first->ErrorMessage();
        QFile::remove(firstPng);
        first->close();
        const BarcodeSettings neighbour = DrawnFreshDocument(record);
        const auto newVerdict = DocumentVerdict::Judged(d.newEncoder()->SymbSettings());
        // What a new editor of the kind holds of a key: its layer's entries.
        const auto made = ArtisticLayer(d.newEncoder()).Settings();
        for (const EditorPanel::Description::EditorEntry& own : d.editorEntries) made->SetValue(own.key, own.value);
        const std::vector<Place> places = Places(record, neighbour);
        // Each refused entry alone, and beside the next in both orders.
        std::vector<std::vector<Place>> documents;
        // A value of letters besides, where the tool refuses it.
        if (const auto letters = RefusedText(neighbour, QStringLiteral("Value"), {"ABC"});
            letters && neighbour.HasKey(QStringLiteral("Value"))) {
            documents.push_back({{Place::Kind::Value, QStringLiteral("Value"), *letters}});
        }
        for (std::size_t i = 0; i < places.size(); ++i) {
            documents.push_back({places[i]});
            if (places.size() > 1 && !(places.size() == 2 && i == 1)) {
                const Place& next = places[(i + 1) % places.size()];
                documents.push_back({places[i], next});
                documents.push_back({next, places[i]});
            }
        }
        for (const std::vector<Place>& entries : documents) {
            for (const bool change : {false, true}) {
                std::string label;
                for (const Place& p : entries) label += p.key.toStdString() + ": \"" + p.text.toStdString() + "\" ";
                label += change ? "after another resolution row" : "unchanged";
                SCOPED_TRACE(label);
                ++cases;
                StandardEditorWindow* editor = Open(record, With(neighbour, entries));
                ASSERT_NE(editor, nullptr);
                clock.Advance(1000);
                EXPECT_FALSE(editor->ErrorMessage().isEmpty()) << "opened refused";
                if (change && editor->ResolutionMenu() && EditorHarness::ChooseAnotherResolution(*editor)) {
                    clock.Advance(1000);
                }
                editor->close();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                const auto stored = Restarted(record);
                ASSERT_TRUE(stored);
                // Refused only as a new encoder's own document is: a value left empty.
                const auto verdict = DocumentVerdict::Judged(stored);
                const bool asNew = verdict && newVerdict && verdict->key == newVerdict->key &&
                                   DocumentVerdict::LastValue(*stored, verdict->key).isEmpty();
                EXPECT_TRUE(!verdict || asNew) << "stored refused: " << verdict->message.toStdString() << "\n"
                                               << stored->ToString().toStdString();
                bool madeOfRefused = false;
                for (const Place& p : entries) {
                    // A resolution chosen again is the user's; every other
                    // refused key as a new editor holds it, a value with
                    // every key its controls declare.
                    if (change && p.kind == Place::Kind::Menu) continue;
                    QStringList keys{p.key};
                    if (p.kind == Place::Kind::Value) keys = ValueKeys(d);
                    for (const QString& key : keys) {
                        const QStringList kept = ValuesOf(*stored, key), fresh = ValuesOf(*made, key);
                        const bool asMade = kept == fresh || kept.isEmpty();
                        EXPECT_TRUE(asMade) << key.toStdString() << " stored as [" << kept.join(", ").toStdString()
                                            << "], a new editor holding [" << fresh.join(", ").toStdString() << "]";
                        madeOfRefused |= !asMade;
                    }
                }
                StandardEditorWindow* fresh = Open(record);
                ASSERT_NE(fresh, nullptr);
                clock.Advance(1000);
                if (!fresh->ErrorMessage().isEmpty()) {
                    EXPECT_EQ(fresh->ErrorMessage().toStdString(), firstError.toStdString()) << "the fresh editor";
                }
                const QString png = Save(fresh, QStringLiteral("FileSaveAsPNG"), QStringLiteral("fresh.png"));
                if (firstDraws) {
                    EXPECT_FALSE(png.isEmpty()) << "the fresh editor draws";
                }
                const bool freshRefused = !fresh->ErrorMessage().isEmpty() && fresh->ErrorMessage() != firstError;
                if (table) {
                    std::cout << name << "\t" << label << "\tstored\t"
                              << (verdict && !asNew ? "refused"
                                  : madeOfRefused   ? "made of a refused text"
                                                    : "as new")
                              << "\tfresh editor\t"
                              << (freshRefused                  ? "refused"
                                  : png.isEmpty() && firstDraws ? "draws nothing"
                                                                : "draws")
                              << '\n';
                }
                QFile::remove(png);
                fresh->close();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            }
        }
    }
    EXPECT_GT(cases, 0);
}

// What a writer did: whether it wrote (a file, the clipboard, a printed
// page, a file handed to an application), the words it said, and the
// settings block of what it wrote where that carries one (an EPS).
struct Wrote {
    bool wrote = false;
    QString said;
    QByteArray block;
};

// A writer's outcome over one step of a case, as the lead's table counts them.
enum class Kind { RefusedInWords, WroteRefused, DrawnOtherwise, Good, RefusedDrawn, OtherWords };

const char* KindText(Kind kind)
{
    switch (kind) {
    case Kind::RefusedInWords: return "refused in words";
    case Kind::WroteRefused: return "wrote a file the tool refuses";
    case Kind::DrawnOtherwise: return "wrote a file drawn otherwise than the editor";
    case Kind::Good: return "wrote a good file";
    case Kind::RefusedDrawn: return "refused what the tool draws";
    case Kind::OtherWords: return "refused in other words";
    }
    return "";
}

class EveryWriterTest : public EveryRefusedEntryTest {
protected:
    QString Said(std::size_t before) const
    {
        return dialogs->Messages().size() > before ? dialogs->Messages().back().Message : QString();
    }

    // The block of an EPS held in memory, as the application reads a file of it.
    QByteArray BlockOf(const QByteArray& eps)
    {
        const QString path = dir.filePath(QStringLiteral("dragged.eps"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return {};
        file.write(eps);
        file.close();
        const QByteArray block = SettingsBlock(path);
        QFile::remove(path);
        return block;
    }

    Wrote SaveAs(StandardEditorWindow& editor, const QString& format)
    {
        const std::size_t before = dialogs->Messages().size();
        const QString path = Save(&editor, "FileSaveAs" + format, "case." + format.toLower());
        Wrote wrote{!path.isEmpty(), Said(before), {}};
        if (wrote.wrote && format == QLatin1String("EPS")) wrote.block = SettingsBlock(path);
        if (wrote.wrote) QFile::remove(path);
        return wrote;
    }

    Wrote Copy(StandardEditorWindow& editor, bool vector)
    {
        QGuiApplication::clipboard()->clear();
        const std::size_t before = dialogs->Messages().size();
        editor.RunMenuHandler(vector ? QStringLiteral("EditCopyVectorGraphics") : QStringLiteral("EditCopyPicture"));
        const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
        const bool copied = vector ? mime && mime->data(QStringLiteral("application/pdf")).startsWith("%PDF")
                                   : !QGuiApplication::clipboard()->image().isNull();
        QGuiApplication::clipboard()->clear();
        return {copied, Said(before), {}};
    }

    // Print and the report, to a PDF file printer.
    Wrote Print(StandardEditorWindow& editor, bool report)
    {
        auto print = std::make_shared<BarcodeOutput::ScriptedPrintDialogs>();
        BarcodeOutput::PrintDialogsOverride inUse(print);
        const QString path = dir.filePath(QStringLiteral("printed.pdf"));
        QFile::remove(path);
        print->AnswerPrintToPDF(path);
        const std::size_t before = dialogs->Messages().size();
        editor.RunMenuHandler(report ? QStringLiteral("FilePrintBarcodeReport") : QStringLiteral("FilePrint"));
        Wrote wrote{QFile::exists(path), Said(before), {}};
        QFile::remove(path);
        return wrote;
    }

    // Send To an application that takes an EPS, the file it is handed read and removed.
    Wrote SendTo(StandardEditorWindow& editor)
    {
        QString opened;
        Platform::DesktopApplications::SetDefaultOpener([&](const QString& file) {
            opened = file;
            return true;
        });
        const std::size_t before = dialogs->Messages().size();
        editor.RunMenuHandler(QStringLiteral("FileSendToIllustrator"));
        Platform::DesktopApplications::SetDefaultOpener(nullptr);
        Wrote wrote{!opened.isEmpty() && QFile::exists(opened), Said(before), {}};
        if (wrote.wrote) wrote.block = SettingsBlock(opened);
        if (!opened.isEmpty()) QFile::remove(opened);
        return wrote;
    }

    Wrote Export(StandardEditorWindow& editor)
    {
        const QString path = dir.filePath(QStringLiteral("exported.eps"));
        QFile::remove(path);
        dialogs->AnswerFile(path);
        const std::size_t before = dialogs->Messages().size();
        editor.Toolbar()->ChooseMenuItem(QStringLiteral("ExportButton"), QStringLiteral("EPS"));
        dialogs->DropFileAnswers();
        Wrote wrote{QFile::exists(path), Said(before), {}};
        if (wrote.wrote) wrote.block = SettingsBlock(path);
        QFile::remove(path);
        return wrote;
    }

    // The toolbar's EPS drag: the layer it takes and the EPS it writes of it.
    Wrote Drag(StandardEditorWindow& editor)
    {
        const std::size_t before = dialogs->Messages().size();
        const auto layer = editor.Toolbar()->MacGetFinishingForDrag();
        const QByteArray eps = layer ? BarcodeOutput::GetEPSData(layer) : QByteArray();
        return {!eps.isEmpty(), Said(before), eps.isEmpty() ? QByteArray() : BlockOf(eps)};
    }

    // The batch as Generate runs it: the document judged, every row checked,
    // then each row written.
    Wrote Batch(StandardEditorWindow& editor, const std::vector<EditorBatch::Entry>& rows)
    {
        EditorHarness::RecordingWriter* writer = Writer(&editor);
        if (!writer) return {};
        editor.VantrelStart();
        if (writer->documentCheck) {
            if (const auto refusal = writer->documentCheck()) return {false, *refusal, {}};
        }
        for (const EditorBatch::Entry& row : rows) {
            try {
                if (writer->check) writer->check(row);
            } catch (const Platform::InvalidArgumentException& refused) {
                return {false, refused.Message(), {}};
            }
        }
        const std::size_t written = writer->saved.size();
        const std::size_t before = dialogs->Messages().size();
        for (const EditorBatch::Entry& row : rows) {
            if (!BatchRow(&editor, row)) break;
        }
        Wrote wrote{writer->saved.size() > written, Said(before), {}};
        if (wrote.wrote) wrote.block = writer->saved.back()->ToString().mid(QByteArray("%SETTINGS\n").size());
        return wrote;
    }
};

// The regular run of the table below takes one case in so many.
constexpr std::size_t kWriterPeriod = 9;

// Documents of three entries the tool refuses, from three places of every
// editor where it has them (its value, the add-on, the resolution menu,
// another panel menu, a layer key a sheet shows, another sheet control's
// key, a key the panel derives from the value, an element string, a key no
// control shows, a text object), written in an order of the six: while the
// tool refuses what is left, every writer refuses in the tool's words for
// it; each refusal is ended where it is shown (the value typed, which writes
// what the panel derives from it, a menu's row, a field, the element list,
// Drop Refused Entry), and once the tool draws the document every writer
// writes, an EPS carrying the settings Save As writes (the batch's the same,
// its row for the value), which the render tool draws. The table is every
// triple of consecutive places in every order; the regular run writes one
// case of every kWriterPeriod, the table turn's sample;
// TESSALY_REFUSALS_TABLE=1 writes every case and prints each case's outcome
// for every writer.
TEST_F(EveryWriterTest, EveryWriterAndTheBatchRefuseThreeRefusedEntriesInWordsUntilTheLastIsEnded)
{
    const bool table = std::getenv("TESSALY_REFUSALS_TABLE") != nullptr;
    using Write = std::function<Wrote(StandardEditorWindow&)>;
    std::vector<EditorBatch::Entry> rows;
    const std::vector<std::pair<std::string, Write>> writers = {
        {"Save As EPS", [&](StandardEditorWindow& e) { return SaveAs(e, QStringLiteral("EPS")); }},
        {"Save As PNG", [&](StandardEditorWindow& e) { return SaveAs(e, QStringLiteral("PNG")); }},
        {"Save As PDF", [&](StandardEditorWindow& e) { return SaveAs(e, QStringLiteral("PDF")); }},
        {"Save As TIFF", [&](StandardEditorWindow& e) { return SaveAs(e, QStringLiteral("TIFF")); }},
        {"Save As BMP", [&](StandardEditorWindow& e) { return SaveAs(e, QStringLiteral("BMP")); }},
        {"Copy Picture", [&](StandardEditorWindow& e) { return Copy(e, false); }},
        {"Copy Vector Graphics", [&](StandardEditorWindow& e) { return Copy(e, true); }},
        {"Print", [&](StandardEditorWindow& e) { return Print(e, false); }},
        {"Print Barcode Report", [&](StandardEditorWindow& e) { return Print(e, true); }},
        {"Send To", [&](StandardEditorWindow& e) { return SendTo(e); }},
        {"Export EPS", [&](StandardEditorWindow& e) { return Export(e); }},
        {"EPS drag", [&](StandardEditorWindow& e) { return Drag(e); }},
        {"batch", [&](StandardEditorWindow& e) { return Batch(e, rows); }},
    };
    std::map<std::string, std::map<Kind, int>> counts;
    int cases = 0, stillRefused = 0;
    SCOPED_TRACE(TestSupport::TableTurnTrace());
    TestSupport::TableSample sample(kWriterPeriod, table);
    for (const EditorPanel::EditorRecord& record : Editors::EditorRecords()) {
        const EditorPanel::Description& d = record.description;
        const std::string name = d.catalogueName.toStdString();
        SCOPED_TRACE(name);
        const BarcodeSettings neighbour = DrawnFreshDocument(record);
        ASSERT_FALSE(DocumentVerdict::Judged(std::make_shared<BarcodeSettings>(neighbour)))
            << "the valid neighbour draws: " << neighbour.ToString().toStdString();
        QString valueText;
        bool batches = false;
        QSet<QString> rowKeys;
        Shown controls;
        rows = {{DocumentVerdict::LastValue(neighbour, QStringLiteral("Value")), {}, {}, 1}};
        {
            StandardEditorWindow* shown = Open(record, std::make_shared<BarcodeSettings>(neighbour));
            ASSERT_NE(shown, nullptr);
            clock.Advance(1000);
            if (shown->ValueField()) valueText = shown->ValueField()->Text();
            controls = ShownOf(*shown);
            // The batch is a writer where a row of the neighbour's value is
            // written beside it; the keys it writes otherwise than Save As
            // are the row's (its value's, and those derived from it).
            EditorHarness::RecordingWriter* writer = Writer(shown);
            batches = writer && shown->HasVantrelButton() && BatchRow(shown, rows.front()) && !writer->saved.empty();
            rowKeys.clear();
            if (batches) {
                const auto asSaved = Settings(SaveAs(*shown, QStringLiteral("EPS")).block);
                const auto row = writer->saved.back();
                for (const BarcodeSettings* settings : {asSaved.get(), row.get()}) {
                    for (std::int64_t i = 0; i < settings->Count(); ++i) {
                        const QString key = settings->Key(i);
                        if (ValuesOf(*asSaved, key) != ValuesOf(*row, key)) rowKeys.insert(key.toLower());
                    }
                }
            }
            shown->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        std::vector<Place> places = Places(record, neighbour, &controls);
        // The value and what the panel derives from it are ended by typing the value.
        if (valueText.isEmpty()) std::erase_if(places, [](const Place& p) { return Retyped(p); });
        if (places.size() < 3) continue;
        std::vector<std::vector<Place>> documents;
        for (std::size_t i = 0; i < places.size() && (places.size() > 3 || i == 0); ++i) {
            std::vector<std::size_t> order{i, (i + 1) % places.size(), (i + 2) % places.size()};
            std::sort(order.begin(), order.end());
            do {
                if (sample.Next()) documents.push_back({places[order[0]], places[order[1]], places[order[2]]});
            } while (std::next_permutation(order.begin(), order.end()));
        }
        for (const std::vector<Place>& triple : documents) {
            std::string label;
            for (const Place& p : triple) {
                label += std::string(label.empty() ? "" : ", then ") + KindName(p.kind) + " " + p.key.toStdString() +
                         ": \"" + p.text.toStdString() + "\"";
            }
            SCOPED_TRACE(label);
            const auto document = With(neighbour, triple);
            const auto first = DocumentVerdict::Judged(document);
            ASSERT_TRUE(first.has_value()) << "the tool refuses the document";
            ++cases;
            rows.front().AddOn.clear();
            StandardEditorWindow* editor = Open(record, document);
            ASSERT_NE(editor, nullptr);
            clock.Advance(1000);
            std::map<std::string, std::set<Kind>> outcomes;
            std::vector<Place> left = triple;
            for (int step = 0; step <= 3; ++step) {
                const auto judged = DocumentVerdict::Judged(With(neighbour, left));
                const QString words = judged ? EditorPanel::EditorDocument::AsShown(judged->message) : QString();
                if (judged) {
                    EXPECT_TRUE(editor->ErrorMessage().startsWith(words))
                        << "the editor says \"" << editor->ErrorMessage().toStdString() << "\", the tool \""
                        << words.toStdString() << "\" after " << step << " endings; the editor writes\n"
                        << editor->GetFinishing()->SavedSettings()->ToString().toStdString();
                }
                // The batch's rows stand in for the value and the add-on, never
                // another entry: refused in its words for one of those, which
                // stand inside its own message of the run or of a row.
                const bool rowsStandIn = std::all_of(left.begin(), left.end(),
                                                     [](const Place& p) { return EditorBatch::RowReplaces(p.key); });
                QStringList rowWords;
                for (const Place& p : left) {
                    if (EditorBatch::RowReplaces(p.key)) continue;
                    if (const auto alone = DocumentVerdict::Judged(With(neighbour, {p})))
                        rowWords << EditorPanel::EditorDocument::AsShown(alone->message);
                }
                // What the editor refuses once the tool draws what is left: a
                // refusal its endings left behind, counted apart.
                const QString still = judged ? QString() : editor->ErrorMessage();
                if (!still.isEmpty()) {
                    ++stillRefused;
                    if (table) std::cout << name << "\t" << label << "\tstill refused\t" << still.toStdString() << '\n';
                }
                QByteArray saved;
                for (const auto& [writer, write] : writers) {
                    if (writer == "batch" && !batches) continue;
                    // The row carries the add-on the document holds.
                    if (writer == "batch" && !saved.isEmpty())
                        rows.front().AddOn = DocumentVerdict::LastValue(*Settings(saved), QStringLiteral("Add-On"));
                    const Wrote wrote = write(*editor);
                    const bool batch = writer == "batch";
                    Kind kind = Kind::Good;
                    if (judged && !(batch && rowsStandIn)) {
                        EXPECT_FALSE(wrote.wrote) << writer << " wrote while the tool refuses: " << words.toStdString();
                        const bool inWords = batch
                                                 ? std::any_of(rowWords.begin(), rowWords.end(),
                                                               [&](const QString& w) { return wrote.said.contains(w); })
                                                 : wrote.said.startsWith(words);
                        EXPECT_TRUE(wrote.wrote || inWords) << writer << " says \"" << wrote.said.toStdString()
                                                            << "\", the tool \"" << words.toStdString() << "\"";
                        kind = wrote.wrote ? Kind::WroteRefused : inWords ? Kind::RefusedInWords : Kind::OtherWords;
                    } else if (!still.isEmpty()) {
                        // The editor still refuses what it holds once the
                        // entries were ended: every writer refuses it alike, in its words.
                        const bool inWords = !wrote.said.isEmpty() && still.startsWith(wrote.said.left(40));
                        EXPECT_FALSE(wrote.wrote)
                            << writer << " wrote what the editor refuses: " << still.toStdString();
                        EXPECT_TRUE(wrote.wrote || inWords) << writer << " says \"" << wrote.said.toStdString()
                                                            << "\", the editor \"" << still.toStdString() << "\"";
                        kind = wrote.wrote ? Kind::WroteRefused : inWords ? Kind::RefusedInWords : Kind::OtherWords;
                    } else if (!wrote.wrote) {
                        ADD_FAILURE() << writer << " refused what the tool draws: " << wrote.said.toStdString();
                        kind = Kind::RefusedDrawn;
                    } else if (!wrote.block.isEmpty()) {
                        const auto settings = Settings(wrote.block);
                        if (writer == "Save As EPS") {
                            saved = wrote.block;
                            const ToolVerdict tool = Tool(settings->ToString());
                            EXPECT_EQ(tool.exitCode, 0) << tool.message.toStdString();
                            if (tool.exitCode != 0) kind = Kind::WroteRefused;
                        } else if (DocumentVerdict::Judged(settings)) {
                            ADD_FAILURE() << writer << " wrote what the tool refuses";
                            kind = Kind::WroteRefused;
                        } else if (!saved.isEmpty() && !batch && wrote.block != saved) {
                            ADD_FAILURE() << writer << " wrote\n"
                                          << wrote.block.toStdString() << "where Save As wrote\n"
                                          << saved.toStdString();
                            kind = Kind::DrawnOtherwise;
                        } else if (!saved.isEmpty() && batch && !judged) {
                            // The row's file carries Save As's entries but those its row writes.
                            const auto asSaved = Settings(saved);
                            for (std::int64_t i = 0; i < asSaved->Count(); ++i) {
                                const QString key = asSaved->Key(i);
                                if (EditorBatch::RowReplaces(key) || rowKeys.contains(key.toLower())) continue;
                                const QString row = DocumentVerdict::LastValue(*settings, key);
                                const QString file = DocumentVerdict::LastValue(*asSaved, key);
                                EXPECT_EQ(row.toStdString(), file.toStdString()) << "the row's " << key.toStdString();
                                if (row != file) kind = Kind::DrawnOtherwise;
                            }
                        }
                    }
                    outcomes[writer].insert(kind);
                    ++counts[writer][kind];
                }
                if (!judged || left.empty()) break;
                const auto named = std::find_if(left.begin(), left.end(), [&](const Place& p) {
                    return SettingsText::SameKey(p.key, judged->key);
                });
                ASSERT_NE(named, left.end()) << "the tool names " << judged->key.toStdString();
                EXPECT_TRUE(End(*editor, *named, valueText)) << "ended " << named->key.toStdString();
                // The value typed writes what the panel derives from it too.
                if (Retyped(*named)) {
                    std::erase_if(left, [](const Place& p) { return Retyped(p); });
                } else {
                    left.erase(named);
                }
            }
            if (table) {
                for (const auto& [writer, kinds] : outcomes) {
                    std::cout << name << "\t" << label << "\t" << writer;
                    for (const Kind kind : kinds) std::cout << "\t" << KindText(kind);
                    std::cout << '\n';
                }
            }
            editor->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            // The table counts what closing then stores, as the tool judges it
            // (closing's own rules are the test below).
            if (table) {
                const auto stored = Restarted(record);
                const auto storedVerdict = stored ? DocumentVerdict::Judged(stored) : std::nullopt;
                const Kind closing = !stored ? Kind::RefusedDrawn : storedVerdict ? Kind::WroteRefused : Kind::Good;
                ++counts["closing"][closing];
                std::cout << name << "\t" << label << "\tclosing\t" << KindText(closing) << '\n';
            }
        }
    }
    if (table) {
        for (const auto& [writer, kinds] : counts) {
            for (const auto& [kind, count] : kinds) {
                std::cout << "TOTAL\t" << writer << "\t" << KindText(kind) << "\t" << count << '\n';
            }
        }
        std::cout << "TOTAL\tcases\t" << cases << "\tstill refused after the last ending\t" << stillRefused << '\n';
    }
    EXPECT_GT(cases, 0);
}

// Any kWriterPeriod turns one after another take every case of the table once.
TEST(EveryWriterSample, AnyPeriodOfTurnsTakesEveryCaseOnce)
{
    EXPECT_EQ(TestSupport::SampleFault(kWriterPeriod), "");
}

} // namespace
