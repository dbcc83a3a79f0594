// Every editor's picture is the render tool's picture of the EPS the editor
// writes: its Save As PNG and its Copy Picture against tessaly-render's PNG of
// the saved EPS, for each editor of the table under the sheets' common
// changes (a face of the system, text off, a border, margins typed in points
// on the Finishing sheet) at resolutions from 72 to 1,200 dpi. The cases run
// in one process one after another, so each is drawn after the others drew
// their sizes and faces (Qt's font state is shared by all of them).
#include "editors/support/EditorHarness.h"

#include "catalogue/DocumentVerdict.h"
#include "controls/DesktopIconLabel.h"
#include "editor/EditorBatch.h"
#include "editor/EditorToolbar.h"
#include "editor/SheetKeys.h"
#include "editor/SymbologySettingsWindow.h"
#include "editor/sheets/BarcodeFinishingWin.h"
#include "editors/RegisterEditors.h"
#include "engine/ArtisticLayer.h"
#include "engine/BarcodeBase.h"
#include "engine/BarcodeSettings.h"
#include "engine/NimbiFont.h"
#include "engine/OCRFonts.h"
#include "engine/SettingsText.h"
#include "engine/ZephralFont.h"
#include "gs1/GS1ElementString.h"
#include "gs1/forms/ApplicationIdentifierValueWindow.h"
#include "gs1/forms/GS1ElementStringListControl.h"
#include "gs1/forms/ReorderingListBox.h"
#include "platform/ResourceLocator.h"
#include "platform/forms/DesktopButton.h"
#include "platform/forms/DesktopCheckBox.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "platform/forms/DesktopSlider.h"
#include "platform/forms/DesktopTextArea.h"
#include "platform/forms/DesktopTextField.h"
#include "support/ApplicationFonts.h"
#include "support/TableTurn.h"
#include "support/TestSupport.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QTest>

#include <cstdlib>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <tuple>

namespace {

struct Change {
    const char* name;
    QByteArray lines;         // entries the document is opened with
    const char* marginPoints; // typed as the top margin on the Finishing sheet; null: none
};

const Change kChanges[] = {
    {"as opened", "", nullptr},
    {"text in a face of the system",
     "% Text Font: DejaVu Sans (PostScript: DejaVuSans)\n% Text Font Automatic Option: 0\n", nullptr},
    {"text off", "% Human Readable: No\n", nullptr},
    {"a border", "% Border: Yes\n% Border Weight: 0.70555556 mm\n", nullptr},
    {"a top margin of 1.5 pt", "", "1.5"},
};

const std::int64_t kResolutions[] = {72, 200, 300, 600, 1200};

class EditorPictureTest : public EditorHarness::SheetsHarness {
protected:
    void SetUp() override
    {
        SheetsHarness::SetUp();
        // The faces the application registers at start-up, which the render tool has too.
        TestSupport::ReloadApplicationFonts();
        // Pictures at 1,200 dpi beyond the reader's 128 MB are read whole.
        mAllocationLimit = QImageReader::allocationLimit();
        QImageReader::setAllocationLimit(0);
    }
    void TearDown() override
    {
        QImageReader::setAllocationLimit(mAllocationLimit);
        SheetsHarness::TearDown();
    }
    int mAllocationLimit = 0;

    // The editor's pictures beside the render tool's picture of its EPS.
    struct Picture {
        bool drawn = false; // both written, the EPS drawn by the tool
        QString toolMessage;
        QSize saved, copied, tool;
        std::int64_t savedPixels = -1, copiedPixels = -1; // that differ; -1 for another size
        QByteArray block;                                 // the EPS's settings
        bool Equal() const { return drawn && savedPixels == 0 && copiedPixels == 0; }
        std::string Text() const
        {
            if (!drawn) return "not drawn: " + toolMessage.toStdString();
            const auto one = [&](const char* what, QSize size, std::int64_t pixels) {
                if (pixels == 0) return std::string();
                if (pixels < 0) {
                    return std::string(what) + " " + std::to_string(size.width()) + "x" +
                           std::to_string(size.height()) + " beside the tool's " + std::to_string(tool.width()) + "x" +
                           std::to_string(tool.height()) + "; ";
                }
                return std::string(what) + " " + std::to_string(pixels) + " pixels differ of " +
                       std::to_string(tool.width()) + "x" + std::to_string(tool.height()) + "; ";
            };
            const std::string differing =
                one("Save As PNG", saved, savedPixels) + one("Copy Picture", copied, copiedPixels);
            return differing.empty() ? "equal" : differing;
        }
    };
    // The editor's Save As PNG and Copy Picture, and the render tool's
    // picture of the editor's Save As EPS.
    Picture Compare(StandardEditorWindow& editor)
    {
        Picture picture;
        const QString png = Save(&editor, QStringLiteral("FileSaveAsPNG"), QStringLiteral("editor.png"));
        const QString eps = Save(&editor, QStringLiteral("FileSaveAsEPS"), QStringLiteral("editor.eps"));
        const QImage saved(png);
        QByteArray written;
        if (QFile file(eps); !eps.isEmpty() && file.open(QIODevice::ReadOnly)) written = file.readAll();
        if (!written.isEmpty()) picture.block = SettingsBlock(eps);
        QFile::remove(png);
        QFile::remove(eps);
        if (png.isEmpty() || written.isEmpty()) {
            picture.toolMessage = QStringLiteral("nothing saved: ") + editor.ErrorMessage();
            return picture;
        }
        const ToolVerdict tool = Tool(written);
        picture.toolMessage = tool.message;
        if (tool.exitCode != 0) return picture;
        if (saved.isNull() || tool.picture.isNull()) {
            picture.toolMessage = QStringLiteral("a picture written that does not read");
            return picture;
        }
        picture.drawn = true;
        picture.tool = tool.picture.size();
        picture.saved = saved.size();
        picture.savedPixels = TestSupport::Differing(saved, tool.picture);
        if (editor.RunMenuHandler(QStringLiteral("EditCopyPicture"))) {
            const QImage copied = QGuiApplication::clipboard()->image();
            picture.copied = copied.size();
            picture.copiedPixels = TestSupport::Differing(copied, tool.picture);
        }
        return picture;
    }
};

TEST_F(EditorPictureTest, EveryEditorsPictureIsTheToolsPictureOfItsEPSAtEveryResolution)
{
    const TestSupport::ClipboardKept clipboardKept;
    ASSERT_TRUE(ZephralFont::FontWithPostScriptName(QStringLiteral("DejaVuSans"))) << "the system face is installed";
    SCOPED_TRACE(TestSupport::TableTurnTrace());
    TestSupport::TableSample sample(std::size(kResolutions));
    for (const EditorPanel::EditorRecord& record : Editors::EditorRecords()) {
        const BarcodeSettings fresh = DrawnFreshDocument(record);
        for (const Change& change : kChanges) {
            // Each editor takes each change at one resolution, the table
            // turn's sample, the next change and the next editor at the
            // next, and a typed margin at 1,200 dpi too, where its written
            // decimals reach a pixel's edge.
            std::vector<std::int64_t> resolutions;
            for (const std::int64_t dpi : kResolutions) {
                if (sample.Next() || (change.marginPoints && dpi == 1200)) resolutions.push_back(dpi);
            }
            for (const std::int64_t dpi : resolutions) {
                SCOPED_TRACE(record.description.windowClass.toStdString() + ", " + change.name + ", " +
                             std::to_string(dpi) + " dpi");
                auto settings = std::make_shared<BarcodeSettings>(fresh);
                settings->SetValue(QStringLiteral("Output DPI"), QString::number(dpi));
                const auto changed = Settings(change.lines);
                for (std::int64_t i = 0; i < changed->Count(); ++i) {
                    settings->SetValue(changed->Key(i), changed->Value(changed->Key(i)));
                }
                StandardEditorWindow* editor = Open(record, settings);
                ASSERT_NE(editor, nullptr);
                clock.Advance(1000);
                if (change.marginPoints) {
                    bool shown = false;
                    ActOnceShown<BarcodeFinishingWin>([&](BarcodeFinishingWin& sheet) {
                        shown = true;
                        sheet.MarginsHeader()->SetValue(true);
                        sheet.MarginTopField()->SetText(QString::fromLatin1(change.marginPoints));
                        emit sheet.OKBtn()->Pressed();
                    });
                    ASSERT_TRUE(editor->Toolbar()->Press("FinishingButton"));
                    ASSERT_TRUE(shown);
                    clock.Advance(1000);
                }
                ASSERT_EQ(editor->ErrorMessage().toStdString(), "");
                const Picture picture = Compare(*editor);
                ASSERT_TRUE(picture.drawn) << picture.Text();
                EXPECT_EQ(picture.saved, picture.tool);
                EXPECT_EQ(picture.savedPixels, 0) << "pixels of the saved PNG unlike the tool's";
                EXPECT_EQ(picture.copiedPixels, 0) << "pixels of the copied picture unlike the tool's";
                editor->close();
            }
        }
    }
}

// The regular run of the picture table takes one cell in so many.
constexpr std::size_t kPicturePeriod = 68;

// The picture table: every editor of the table under each change of its
// panel's controls and of its sheets' controls (each menu's rows, each check
// box, each slider, each field given another text it takes), and after each
// kind of refused entry is ended where the editor shows it, alone and beside
// a refused value, at resolutions turning through 72 to 1,200 dpi, all in one
// process. A change is a cell where the editor shows no refusal once it is
// made; each cell's Save As PNG and Copy Picture are compared with the render
// tool's picture of the editor's own EPS. The regular run takes one cell of
// every kPicturePeriod, the table turn's sample; TESSALY_PICTURE_TABLE=1
// takes every cell and prints each and the totals.

// One change of the panel: a control of the editor, found at its place
// among the window's controls, which every editor of a record makes alike.
struct PanelChange {
    enum class Kinds { Row, Box, Text } kind;
    std::int64_t position;
    QString name;
    QString row = {}; // a menu's row chosen, by its text
    QString Label() const
    {
        const QString control = name.isEmpty() ? QStringLiteral("control %1").arg(position) : name;
        switch (kind) {
        case Kinds::Row: return control + QStringLiteral(" row \"%1\"").arg(row);
        case Kinds::Box: return control + QStringLiteral(" ticked or cleared");
        case Kinds::Text: return control + QStringLiteral(" another text");
        }
        return control;
    }
};

// The menu's row of that text; -1 for none.
std::int64_t RowOf(const Platform::DesktopPopupMenu& menu, const QString& text)
{
    for (std::int64_t r = 0; r < menu.RowCount(); ++r) {
        if (!menu.RowIsSeparator(r) && menu.RowTextAt(r) == text) return r;
    }
    return -1;
}

// Whether a user changes the control: shown, enabled, not read-only, and no
// part of the resolution the table sets.
bool Changeable(const StandardEditorWindow& editor, Platform::DesktopControl* control)
{
    QWidget* widget = control->Widget();
    if (!widget->isVisibleTo(&editor) || !widget->isEnabled()) return false;
    if (widget == editor.ResolutionMenu() || widget == editor.ResolutionField()) return false;
    if (auto* field = dynamic_cast<Platform::DesktopTextField*>(control)) return !field->ReadOnly();
    if (auto* area = dynamic_cast<Platform::DesktopTextArea*>(control)) return !area->ReadOnly();
    return true;
}

// Every change of the editor's panel controls as they stand.
std::vector<PanelChange> PanelChanges(const StandardEditorWindow& editor)
{
    std::vector<PanelChange> changes;
    for (std::int64_t i = 0; i < editor.ControlCount(); ++i) {
        Platform::DesktopControl* control = Platform::AsControl(editor.ControlAt(i));
        if (!control || !Changeable(editor, control)) continue;
        if (auto* menu = dynamic_cast<Platform::DesktopPopupMenu*>(control)) {
            for (std::int64_t r = 0; r < menu->RowCount(); ++r) {
                if (r == menu->SelectedRowIndex() || menu->RowIsSeparator(r) ||
                    menu->RowTextAt(r).startsWith(QLatin1String("Custom"))) {
                    continue;
                }
                changes.push_back({PanelChange::Kinds::Row, i, control->Name(), menu->RowTextAt(r)});
            }
        } else if (dynamic_cast<Platform::DesktopCheckBox*>(control)) {
            changes.push_back({PanelChange::Kinds::Box, i, control->Name()});
        } else if (dynamic_cast<Platform::DesktopTextField*>(control) ||
                   dynamic_cast<Platform::DesktopTextArea*>(control)) {
            changes.push_back({PanelChange::Kinds::Text, i, control->Name()});
        }
    }
    return changes;
}

// Other texts for a field showing text, likeliest taken first: a character
// changed at its end or its start, two digits two apart changed so that a
// check digit of alternating weights still holds, and texts symbols of many
// kinds take.
QStringList OtherTexts(const QString& text)
{
    const auto next = [](QChar c) -> std::optional<QChar> {
        if (c.isDigit()) return QChar(u'0' + (c.digitValue() + 1) % 10);
        if ((c >= u'A' && c < u'Z') || (c >= u'a' && c < u'z')) return QChar(c.unicode() + 1);
        return std::nullopt;
    };
    QStringList texts;
    for (const qsizetype at : {text.size() - 1, qsizetype(0)}) {
        if (at < 0) continue;
        if (const auto c = next(text[at])) {
            QString other = text;
            other[at] = *c;
            texts << other;
        }
    }
    for (qsizetype i = 0; i + 2 < text.size(); ++i) {
        if (!text[i].isDigit() || !text[i + 2].isDigit()) continue;
        QString other = text;
        other[i] = QChar(u'0' + (text[i].digitValue() + 1) % 10);
        other[i + 2] = QChar(u'0' + (text[i + 2].digitValue() + 9) % 10);
        texts << other;
        break;
    }
    texts << QStringLiteral("12") << QStringLiteral("1") << QStringLiteral("A40156B")
          << QStringLiteral("09501101530003") << QStringLiteral("VGVzc2FseQ==");
    texts.removeAll(text);
    texts.removeDuplicates();
    return texts;
}

// One change on a sheet of the toolbar: a control of it, found by name.
struct SheetChange {
    QString item; // the toolbar item that opens the sheet
    QString name;
    QString row;   // a menu's row chosen, by its text; none: a box ticked or cleared, a slider moved, a field's text
    QString shown; // what the change is
    std::string Label() const
    {
        return (item + QStringLiteral(" sheet: ") + name + QLatin1Char(' ') + shown).toStdString();
    }
};

// A refused entry of the document, and what is written after it (a text
// object's text); before: written ahead of the value, as a derived entry.
struct Refusal {
    const char* kind;
    QString key;
    QString text = {};
    std::vector<std::pair<QString, QString>> block = {};
    bool before = false;
};

// Texts a reader refuses for one key or another.
const QStringList kRefusedTexts = {QStringLiteral("Maybe"),      QStringLiteral("Pink"),
                                   QStringLiteral("x"),          QStringLiteral("-7"),
                                   QStringLiteral("2 pt"),       QStringLiteral("3OO"),
                                   QStringLiteral("1000000000"), QStringLiteral("ABC"),
                                   QStringLiteral("123"),        QStringLiteral("ABC\u00e9\u20ac")};

// The document with the refused entries: each in the place of its key's
// entry where the document holds one (a derived one moved ahead of the
// value), else appended with its block.
std::shared_ptr<BarcodeSettings> With(const BarcodeSettings& document, const std::vector<Refusal>& refusals)
{
    auto settings = std::make_shared<BarcodeSettings>();
    for (std::int64_t i = 0; i < document.Count(); ++i) {
        const QString key = document.Key(i);
        for (const Refusal& r : refusals) {
            if (r.before && SettingsText::SameKey(key, QStringLiteral("Value"))) settings->Add(r.key, r.text);
        }
        // A refused entry in the place of its key's first entry.
        const auto refused = std::find_if(refusals.begin(), refusals.end(), [&](const Refusal& r) {
            return r.block.empty() && SettingsText::SameKey(r.key, key) && !settings->HasKey(key);
        });
        if (refused == refusals.end())
            settings->Add(key, document.Value(i));
        else if (!refused->before)
            settings->Add(key, refused->text);
    }
    for (const Refusal& r : refusals) {
        if (r.block.empty() && document.HasKey(r.key)) continue;
        settings->Add(r.key, r.text);
        for (const auto& [key, text] : r.block) settings->Add(key, text);
    }
    return settings;
}

QString FirstValue(const BarcodeSettings& settings, const QString& key)
{
    for (std::int64_t i = 0; i < settings.Count(); ++i) {
        if (SettingsText::SameKey(settings.Key(i), key)) return settings.Value(i);
    }
    return {};
}

// The keys the value field declares, in the panel's table or the editor's own value area.
QStringList ValueFieldKeys(const EditorPanel::Description& d)
{
    if (const EditorPanel::Control* field = d.Find(QStringLiteral("ValueField"))) return field->keys;
    for (const EditorPanel::Description::OwnControl& own : d.ownValueArea) {
        if (own.control == QLatin1String("ValueField")) return own.keys;
    }
    return {};
}

class EditorPictureTableTest : public EditorPictureTest {
protected:
    // Makes the change in the editor: whether the editor took it (another
    // document, nothing refused).
    bool Make(StandardEditorWindow& editor, const PanelChange& change)
    {
        Platform::DesktopControl* control =
            change.position < editor.ControlCount() ? Platform::AsControl(editor.ControlAt(change.position)) : nullptr;
        if (!control || control->Name() != change.name || !Changeable(editor, control)) return false;
        const QByteArray before = editor.GetFinishing()->SavedSettings()->ToString();
        const auto taken = [&] {
            clock.Advance(1000);
            return editor.ErrorMessage().isEmpty() && editor.GetFinishing()->SavedSettings()->ToString() != before;
        };
        if (auto* menu = dynamic_cast<Platform::DesktopPopupMenu*>(control)) {
            const std::int64_t row = RowOf(*menu, change.row);
            if (row < 0 || row == menu->SelectedRowIndex()) return false;
            menu->SetSelectedRowIndex(row);
            return taken();
        }
        if (auto* box = dynamic_cast<Platform::DesktopCheckBox*>(control)) {
            box->click();
            return taken();
        }
        auto* field = dynamic_cast<Platform::DesktopTextField*>(control);
        auto* area = dynamic_cast<Platform::DesktopTextArea*>(control);
        const QString shown = field ? field->Text() : area ? area->Text() : QString();
        if (!field && !area) return false;
        for (const QString& text : OtherTexts(shown)) {
            if (field) field->SetText(QString());
            if (area) area->SetText(QString());
            Type(control->Widget(), text);
            if (taken()) return true;
        }
        return false;
    }

    // Every change of the controls on the editor's sheets, as they stand.
    std::vector<SheetChange> SheetChanges(StandardEditorWindow& editor)
    {
        std::vector<SheetChange> changes;
        for (const QString& item : SheetItems(&editor)) {
            ActOnSheet(&editor, item, [&](SymbologySettingsWindow& sheet) {
                for (QWidget* widget : SheetKeys::ControlsOf(sheet)) {
                    if (!widget->isEnabled() || !widget->isVisibleTo(&sheet)) continue;
                    const QString name = widget->objectName();
                    if (auto* menu = qobject_cast<Platform::DesktopPopupMenu*>(widget)) {
                        for (std::int64_t r = 0; r < menu->RowCount(); ++r) {
                            if (r == menu->SelectedRowIndex() || menu->RowIsSeparator(r) ||
                                menu->RowTextAt(r).startsWith(QLatin1String("Custom"))) {
                                continue;
                            }
                            changes.push_back(
                                {item, name, menu->RowTextAt(r), QStringLiteral("row \"%1\"").arg(menu->RowTextAt(r))});
                        }
                    } else if (qobject_cast<Platform::DesktopCheckBox*>(widget)) {
                        changes.push_back({item, name, {}, QStringLiteral("ticked or cleared")});
                    } else if (qobject_cast<Platform::DesktopSlider*>(widget)) {
                        changes.push_back({item, name, {}, QStringLiteral("moved")});
                    } else if (auto* field = qobject_cast<Platform::DesktopTextField*>(widget);
                               field && !field->ReadOnly()) {
                        changes.push_back({item, name, {}, QStringLiteral("another text")});
                    }
                }
                sheet.Cancel();
            });
        }
        return changes;
    }

    // Makes the change on its sheet, then OK: whether the editor took it
    // (another document, nothing refused). A field takes the first of its
    // other texts the editor takes.
    bool Make(StandardEditorWindow& editor, const SheetChange& change)
    {
        const QByteArray before = editor.GetFinishing()->SavedSettings()->ToString();
        QStringList texts{QString()};
        for (int attempt = 0; attempt < texts.size(); ++attempt) {
            bool made = false;
            ActOnSheet(&editor, change.item, [&](SymbologySettingsWindow& sheet) {
                try {
                    QWidget* widget = sheet.findChild<QWidget*>(change.name);
                    if (auto* menu = qobject_cast<Platform::DesktopPopupMenu*>(widget)) {
                        // A row the sheet shows at this resolution, and not the one chosen.
                        const std::int64_t row = RowOf(*menu, change.row);
                        made = row >= 0 && row != menu->SelectedRowIndex();
                        if (made) menu->SetSelectedRowIndex(row);
                    } else if (auto* box = qobject_cast<Platform::DesktopCheckBox*>(widget)) {
                        box->click();
                        made = true;
                    } else if (auto* slider = qobject_cast<Platform::DesktopSlider*>(widget)) {
                        QTest::keyClick(slider,
                                        slider->Value() < slider->MaximumValue() ? Qt::Key_Right : Qt::Key_Left);
                        made = true;
                    } else if (auto* field = qobject_cast<Platform::DesktopTextField*>(widget)) {
                        if (attempt == 0) texts << OtherTexts(field->Text());
                        if (attempt > 0) {
                            field->selectAll();
                            Type(field, texts[attempt]);
                            made = true;
                        }
                    }
                    if (made)
                        sheet.Accept();
                    else
                        sheet.Cancel();
                } catch (const std::exception& e) {
                    ADD_FAILURE() << "thrown: " << e.what();
                    sheet.Cancel();
                }
            });
            clock.Advance(1000);
            if (made && editor.ErrorMessage().isEmpty() &&
                editor.GetFinishing()->SavedSettings()->ToString() != before) {
                return true;
            }
            if (made && texts.size() == 1) return false;
        }
        return false;
    }

    // The first text the tool refuses for the key naming it, written into
    // the document; none where no text is refused so.
    static std::optional<Refusal> Refused(const BarcodeSettings& document, Refusal refusal, const QStringList& texts)
    {
        for (const QString& text : texts) {
            refusal.text = text;
            const auto judged = DocumentVerdict::Judged(With(document, {refusal}));
            if (judged && SettingsText::SameKey(judged->key, refusal.key)) return refusal;
        }
        return std::nullopt;
    }

    // The kinds of refused entry the editor's document can hold, found from
    // its tables: the value, a key the value's control derives, the add-on,
    // each size menu's key, a length, a switch and a colour of the layer, a
    // key no panel control shows, a text object's entry, an element string,
    // a key a panel menu shows.
    std::vector<Refusal> Refusals(const EditorPanel::Description& d, const BarcodeSettings& document)
    {
        std::vector<Refusal> refusals;
        const auto take = [&](const std::optional<Refusal>& r) {
            if (r) refusals.push_back(*r);
        };
        const QStringList panel = d.PanelKeys();
        if (document.HasKey(QStringLiteral("Value"))) {
            const QString drawn = DocumentVerdict::LastValue(document, QStringLiteral("Value"));
            QString value = drawn;
            QStringList texts = kRefusedTexts;
            if (!value.isEmpty() && value.back().isDigit()) {
                value.back() = QChar(u'0' + (value.back().digitValue() + 1) % 10);
                texts.prepend(value);
            }
            take(Refused(document, {"value", QStringLiteral("Value")}, texts));
            // A key the value field derives from the value, written ahead of
            // it with a text the value does not give.
            for (const QString& key : ValueFieldKeys(d)) {
                if (SettingsText::SameKey(key, QStringLiteral("Value"))) continue;
                const QString derived = document.HasKey(key) ? document.Value(key) : drawn;
                if (const auto r = Refused(document, {"derived key", key, {}, {}, true},
                                           {QStringLiteral("0") + derived, QStringLiteral("ABC")})) {
                    refusals.push_back(*r);
                    break;
                }
            }
        }
        if (panel.contains(QStringLiteral("Add-On"), Qt::CaseInsensitive))
            take(Refused(document, {"add-on", QStringLiteral("Add-On")}, {"123", "12x"}));
        for (const auto& [kind, group] :
             {std::pair<const char*, const EditorPanel::SizeGroup*>{"resolution", &d.resolution},
              {"x-dimension", &d.factor},
              {"bar height", &d.barHeight}}) {
            if (!group->present || group->keys.isEmpty()) continue;
            take(Refused(document, {kind, group->keys.front()}, QStringList{"3OO"} + kRefusedTexts));
        }
        // The layer's keys no panel control shows: a length, a switch, a colour.
        for (const auto& [kind, form, texts] :
             {std::tuple<const char*, ArtisticLayer::Key::Forms, QStringList>{
                  "layer length", ArtisticLayer::Key::Forms::Length, {QStringLiteral("2 pt"), QStringLiteral("x")}},
              {"layer switch", ArtisticLayer::Key::Forms::YesNo, {QStringLiteral("Maybe")}},
              {"layer colour", ArtisticLayer::Key::Forms::Color, {QStringLiteral("Pink")}}}) {
            for (const ArtisticLayer::Key& key : ArtisticLayer::Keys()) {
                if (key.form != form || panel.contains(key.key, Qt::CaseInsensitive) ||
                    key.key.startsWith(QLatin1String("Text Object"))) {
                    continue;
                }
                if (const auto r = Refused(document, {kind, key.key}, texts)) {
                    refusals.push_back(*r);
                    break;
                }
            }
        }
        const auto own = d.newEncoder()->SymbSettings();
        const QString selector = own ? DocumentVerdict::SelectorKey(*own) : QString();
        for (const QString& key : d.newEncoder()->ReadKeys()) {
            if (panel.contains(key, Qt::CaseInsensitive) || SettingsText::SameKey(key, selector) ||
                EditorBatch::RowReplaces(key)) {
                continue;
            }
            if (const auto r = Refused(document, {"key no control shows", key}, kRefusedTexts)) {
                refusals.push_back(*r);
                break;
            }
        }
        if (!document.HasKey(QStringLiteral("Text Object Side"))) {
            take(Refused(document,
                         {"text object",
                          QStringLiteral("Text Object Side"),
                          {},
                          {{QStringLiteral("Text Object Text"), QStringLiteral("Refused side")}}},
                         {QStringLiteral("9")}));
        }
        if (document.HasKey(QStringLiteral("Element Data Field")))
            take(Refused(document, {"element string", QStringLiteral("Element Data Field")},
                         QStringList{QStringLiteral("00000X")} + kRefusedTexts));
        for (const EditorPanel::Control& control : d.controls) {
            if (control.kind != EditorPanel::Control::Kinds::Menu || control.keys.size() != 1 ||
                !document.HasKey(control.keys.front())) {
                continue;
            }
            if (const auto r = Refused(document, {"panel menu", control.keys.front()}, kRefusedTexts)) {
                refusals.push_back(*r);
                break;
            }
        }
        return refusals;
    }

    // Ends the refusal the tool names where the editor shows it: the value
    // retyped, the add-on's field given two digits, another row of a size
    // menu or of the panel menu showing it, else Drop Refused Entry.
    bool End(StandardEditorWindow& editor, const Refusal& refused, const QString& original, const QString& valueText)
    {
        const QString& key = refused.key;
        const EditorPanel::Description& d = editor.PanelDescription();
        const auto retype = [&](Platform::DesktopTextField* field, const QString& text) {
            if (!field) return false;
            field->SetText(QString());
            Type(field, text);
            return true;
        };
        const auto anotherRow = [](Platform::DesktopPopupMenu* menu) {
            if (!menu) return false;
            for (std::int64_t r = 0; r < menu->RowCount(); ++r) {
                if (r == menu->SelectedRowIndex() || menu->RowIsSeparator(r) ||
                    menu->RowTextAt(r).startsWith(QLatin1String("Custom"))) {
                    continue;
                }
                menu->SetSelectedRowIndex(r);
                return true;
            }
            return false;
        };
        bool ended = false;
        if (SettingsText::SameKey(key, QStringLiteral("Value")) || ValueFieldKeys(d).contains(key, Qt::CaseInsensitive))
            ended = retype(editor.ValueField(), valueText);
        else if (SettingsText::SameKey(key, QStringLiteral("Add-On"))) {
            // Its field: two digits, else five.
            QStringList names;
            for (const EditorPanel::Control& control : d.controls) {
                if (control.keys.contains(key, Qt::CaseInsensitive)) names << control.name;
            }
            for (const EditorPanel::Description::OwnControl& own : d.ownValueArea) {
                if (own.keys.contains(key, Qt::CaseInsensitive)) names << own.control;
            }
            for (const QString& name : names) {
                auto* field = editor.Control<Platform::DesktopTextField>(name);
                for (const QString& digits : {QStringLiteral("12"), QStringLiteral("51234")}) {
                    if (ended && editor.ErrorMessage().isEmpty()) break;
                    ended = retype(field, digits);
                    clock.Advance(1000);
                }
            }
        } else if (SettingsText::SameKey(key, QStringLiteral("Element Data Field"))) {
            // Its element's data given back where it is shown: a field of
            // the element, or the element's row of the list edited.
            for (const EditorPanel::Control& control : d.controls) {
                if (ended || !control.keys.contains(key, Qt::CaseInsensitive)) continue;
                auto* field = editor.Control<Platform::DesktopTextField>(control.name);
                if (field && field->Text() == refused.text) ended = retype(field, original);
            }
            if (auto* list = editor.findChild<GS1ElementStringListControl*>(); list && !ended) {
                const GS1ElementStringListControl::ElementList elements = list->Elements();
                for (std::size_t row = 0; row < elements.size() && !ended; ++row) {
                    if (elements[row]->DataField() != refused.text) continue;
                    list->ValueList()->SetSelectedRowIndex(std::int64_t(row));
                    EditorHarness::WhileValueWindowShown([&](ApplicationIdentifierValueWindow& window) {
                        window.DataField()->SetText(original);
                        window.OKButton()->click();
                    });
                    list->EditButton()->click();
                    ended = true;
                }
            }
        } else if (d.resolution.present && d.resolution.keys.contains(key, Qt::CaseInsensitive))
            ended = EditorHarness::ChooseAnotherResolution(editor);
        else if (d.factor.present && d.factor.keys.contains(key, Qt::CaseInsensitive))
            ended = anotherRow(editor.FactorMenu());
        else if (d.barHeight.present && d.barHeight.keys.contains(key, Qt::CaseInsensitive))
            ended = anotherRow(editor.BarHeightMenu());
        else {
            for (const EditorPanel::Control& control : d.controls) {
                if (!ended && control.kind == EditorPanel::Control::Kinds::Menu &&
                    control.keys.contains(key, Qt::CaseInsensitive))
                    ended = anotherRow(editor.Control<Platform::DesktopPopupMenu>(control.name));
            }
        }
        if (!ended) ended = editor.RunMenuHandler(QStringLiteral("EditDropRefusedEntry"));
        clock.Advance(1000);
        return ended;
    }
};

TEST_F(EditorPictureTableTest, EveryEditorsPictureUnderEachControlAndAfterEachEndedRefusalIsTheToolsPicture)
{
    const TestSupport::ClipboardKept clipboardKept;
    const bool table = std::getenv("TESSALY_PICTURE_TABLE") != nullptr;
    // TESSALY_PICTURE_TABLE=k/n: the k-th of n parts of the editors, for a
    // table run in several processes at once.
    std::size_t part = 0, parts = 1;
    if (table) {
        const QStringList given = QString::fromLatin1(std::getenv("TESSALY_PICTURE_TABLE")).split(u'/');
        if (given.size() == 2 && given[0].toUInt() > 0 && given[0].toUInt() <= given[1].toUInt()) {
            part = given[0].toUInt() - 1;
            parts = given[1].toUInt();
        }
    }
    std::size_t editorIndex = 0;
    std::map<std::string, std::pair<int, int>> totals; // equal, differing, by what the cells changed
    int untaken = 0;
    SCOPED_TRACE(TestSupport::TableTurnTrace());
    TestSupport::TableSample sample(kPicturePeriod, table);
    const auto cell = [&](const std::string& what, const std::string& label, StandardEditorWindow& editor) {
        const Picture picture = Compare(editor);
        const std::string dpi =
            DocumentVerdict::LastValue(*Settings(picture.block), QStringLiteral("Output DPI")).toStdString();
        EXPECT_TRUE(picture.Equal()) << label << " at " << dpi << " dpi: " << picture.Text();
        auto& [equal, differing] = totals[what];
        ++(picture.Equal() ? equal : differing);
        if (table) std::cout << label << '\t' << dpi << '\t' << picture.Text() << '\n';
    };
    for (const EditorPanel::EditorRecord& record : Editors::EditorRecords()) {
        if (editorIndex++ % parts != part) continue;
        const EditorPanel::Description& d = record.description;
        const std::string name = d.catalogueName.toStdString();
        SCOPED_TRACE(name);
        const BarcodeSettings fresh = DrawnFreshDocument(record);
        std::vector<PanelChange> changes;
        std::vector<SheetChange> sheetChanges;
        QString valueText;
        {
            StandardEditorWindow* probe = Open(record, std::make_shared<BarcodeSettings>(fresh));
            ASSERT_NE(probe, nullptr);
            clock.Advance(1000);
            changes = PanelChanges(*probe);
            sheetChanges = SheetChanges(*probe);
            if (table) {
                std::cout << name << "\tchanges: panel " << changes.size() << ", sheets " << sheetChanges.size()
                          << '\n';
            }
            if (probe->ValueField()) valueText = probe->ValueField()->Text();
            probe->close();
        }
        // Each change on a fresh document at each resolution.
        const auto made = [&](const auto& change, const std::string& label, const char* kind) {
            for (const std::int64_t dpi : kResolutions) {
                if (!sample.Next()) continue;
                SCOPED_TRACE(label + ", " + std::to_string(dpi) + " dpi");
                auto settings = std::make_shared<BarcodeSettings>(fresh);
                settings->SetValue(QStringLiteral("Output DPI"), QString::number(dpi));
                StandardEditorWindow* editor = Open(record, settings);
                ASSERT_NE(editor, nullptr);
                clock.Advance(1000);
                if (Make(*editor, change)) {
                    cell(kind, label, *editor);
                } else {
                    ++untaken;
                    if (table)
                        std::cout << label << '\t' << dpi << "\tnot taken: " << editor->ErrorMessage().toStdString()
                                  << '\n';
                }
                editor->close();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            }
        };
        for (const PanelChange& change : changes)
            made(change, name + "\tpanel: " + change.Label().toStdString(), "panel control");
        for (const SheetChange& change : sheetChanges) made(change, name + "\t" + change.Label(), "sheet control");
        // Each kind of refused entry alone, and beside a refused value,
        // ended one by one as the tool names them.
        std::vector<Refusal> refusals = Refusals(d, fresh);
        // A value is ended in its field; an editor without one ends none.
        if (valueText.isEmpty())
            std::erase_if(refusals, [](const Refusal& r) { return r.kind == std::string("value"); });
        std::vector<std::vector<Refusal>> documents;
        const auto value = std::find_if(refusals.begin(), refusals.end(),
                                        [](const Refusal& r) { return r.kind == std::string("value"); });
        for (const Refusal& r : refusals) {
            documents.push_back({r});
            if (value != refusals.end() && &r != &*value && !valueText.isEmpty()) documents.push_back({*value, r});
        }
        for (std::size_t i = 0; i < documents.size(); ++i) {
            std::string label = name + "\tended:";
            for (const Refusal& r : documents[i])
                label += std::string(" ") + r.kind + " " + r.key.toStdString() + ": \"" + r.text.toStdString() + "\"";
            for (const std::int64_t dpi : kResolutions) {
                if (!sample.Next()) continue;
                SCOPED_TRACE(label + ", " + std::to_string(dpi) + " dpi");
                BarcodeSettings base = fresh;
                base.SetValue(QStringLiteral("Output DPI"), QString::number(dpi));
                const auto document = With(base, documents[i]);
                EXPECT_TRUE(DocumentVerdict::Judged(document)) << "the tool refuses the document";
                StandardEditorWindow* editor = Open(record, document);
                ASSERT_NE(editor, nullptr);
                clock.Advance(1000);
                EXPECT_FALSE(editor->ErrorMessage().isEmpty()) << "opened refused";
                // Each ended as the tool names what is left of them.
                std::vector<Refusal> left = documents[i];
                bool ended = true;
                while (ended && !left.empty() && !editor->ErrorMessage().isEmpty()) {
                    const auto judged = DocumentVerdict::Judged(With(base, left));
                    const auto named = std::find_if(left.begin(), left.end(), [&](const Refusal& r) {
                        return judged && SettingsText::SameKey(judged->key, r.key);
                    });
                    ended = named != left.end() && End(*editor, *named, FirstValue(fresh, named->key), valueText);
                    EXPECT_TRUE(ended) << "ended what the tool names: "
                                       << (judged ? judged->message.toStdString() : "");
                    if (ended) left.erase(named);
                }
                EXPECT_EQ(editor->ErrorMessage().toStdString(), "") << "every refusal ended";
                if (!editor->ErrorMessage().isEmpty()) {
                    ++untaken;
                    if (table)
                        std::cout << label << '\t' << dpi << "\tstill refused: " << editor->ErrorMessage().toStdString()
                                  << '\n';
                    editor->close();
                    continue;
                }
                cell(std::string("ended ") + documents[i].back().kind, label, *editor);
                editor->close();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            }
        }
    }
    if (table) {
        int equal = 0, differing = 0;
        for (const auto& [what, counts] : totals) {
            std::cout << "TOTAL\t" << what << "\tequal " << counts.first << "\tdiffering " << counts.second << '\n';
            equal += counts.first;
            differing += counts.second;
        }
        std::cout << "TOTAL\tcells equal " << equal << "\tdiffering " << differing << "\tchanges not taken " << untaken
                  << '\n';
    }
}

// Any period of turns one after another takes every cell of each table once.
TEST(EditorPictureSample, AnyPeriodOfTurnsTakesEveryCellOnce)
{
    EXPECT_EQ(TestSupport::SampleFault(std::size(kResolutions)), "");
    EXPECT_EQ(TestSupport::SampleFault(kPicturePeriod), "");
}

} // namespace
