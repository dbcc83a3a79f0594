// An editor that derives a text from a typed value (an element string's
// display text, a display value, a value's input, a book number's lines)
// draws what it writes once a refused data text is ended. Each editor of the
// table whose encoder reads such a text, opened on a new editor's document
// and on one for each other row of a panel menu of an element's keys (the
// coupon's formats); each field or element list of its panel that holds a
// value or an element's data; a refused text (its last character an X, or
// one character more, the document written as a writer writes it) beside its
// valid neighbour; ended in each way the editor offers: retyped, Drop Refused
// Entry then retyped (a list's element it deleted added again), another
// refused entry ended first by a panel menu or dropped after, a menu of the
// element's keys changed and back, every sheet's OK. Then its Save As PNG against tessaly-render's picture of its
// Save As EPS, and each written element's display text against its data:
// the coupon's offer codes grouped as "(8100)1 23456" and
// "(8101)1 23456 7890", every other one its plain form once white space is
// removed. The regular run takes one of every kWaysPeriod cases (a refused
// text in a way), the table turn's sample; TESSALY_REFUSALS_TABLE=1 takes
// every way.
#include "editors/support/EditorHarness.h"

#include "editor/EditorToolbar.h"
#include "editor/SymbologySettingsWindow.h"
#include "editors/RegisterEditors.h"
#include "engine/BarcodeBase.h"
#include "engine/BarcodeSettings.h"
#include "engine/SettingsText.h"
#include "gs1/GS1ElementString.h"
#include "gs1/forms/GS1ElementStringListControl.h"
#include "platform/forms/DesktopButton.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "platform/forms/DesktopTextField.h"
#include "support/ApplicationFonts.h"
#include "support/TableTurn.h"
#include "support/TestSupport.h"
#include "symbologies/code128/GS1128CouponBase.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace {

// The keys the editor derives from what is typed: element strings' display
// texts, a value's display text and input, a book number's lines and the
// automatic size of its title line.
const QStringList kDerivedKeys = {QStringLiteral("Element Display Text"), QStringLiteral("Display Value"),
                                  QStringLiteral("Value Input"),          QStringLiteral("ISBN 13"),
                                  QStringLiteral("ISMN Value"),           QStringLiteral("ISSN Text Size")};

// The ways a refused data text is ended.
enum class Way { Typed, DroppedThenTyped, OtherEndedFirst, OtherDroppedLast, MenuChangedBack, SheetsOK };
struct WayRow {
    Way way;
    const char* name;
};

// The regular run takes one case in so many.
constexpr std::size_t kWaysPeriod = 3;

const WayRow kWays[] = {
    {Way::Typed, "retyped"},
    {Way::DroppedThenTyped, "Drop Refused Entry, then retyped"},
    {Way::OtherEndedFirst, "a refused Output DPI ended by the resolution menu, then retyped"},
    {Way::OtherDroppedLast, "retyped, then a refused Trim Marks dropped"},
    {Way::MenuChangedBack, "retyped, then a menu of the element's keys changed and back"},
    {Way::SheetsOK, "retyped, then every sheet's OK"},
};

// A place of the panel that holds a data text: a field (by name) and the key
// it shows, or the element list.
struct Place {
    QString field; // empty: the element list
    QString key;
    int occurrence = -1; // the entry of the key it shows, in order; -1: the last
};

// The settings with the place's entry set to value, as a writer writes it:
// an element's data with its plain display text after it, where it has one.
std::shared_ptr<BarcodeSettings> WithText(const BarcodeSettings& settings, const Place& place, const QString& value)
{
    const QString& key = place.key;
    // Fields that show parts of one entry (BIPAD's) take the last.
    std::int64_t last = -1, at = -1;
    for (std::int64_t i = 0, seen = 0; i < settings.Count(); ++i) {
        if (!SettingsText::SameKey(settings.Key(i), key)) continue;
        last = i;
        if (seen++ == place.occurrence) at = i;
    }
    if (at >= 0) last = at;
    QString ai;
    auto changed = std::make_shared<BarcodeSettings>();
    for (std::int64_t i = 0; i < settings.Count(); ++i) {
        const QString entry = settings.Key(i);
        if (entry == QLatin1String("Element Application Identifier")) ai = settings.Value(i);
        QString written = i == last ? value : settings.Value(i);
        if (i == last + 1 && key == QLatin1String("Element Data Field") &&
            entry == QLatin1String("Element Display Text")) {
            written = QLatin1Char('(') + ai + QLatin1Char(')') + value;
        }
        changed->Add(entry, written);
    }
    return changed;
}

// Each refused text with each way the sample takes.
std::vector<std::pair<QString, WayRow>> Combinations(const std::vector<QString>& refusedTexts,
                                                     TestSupport::TableSample& sample)
{
    std::vector<std::pair<QString, WayRow>> combinations;
    for (const QString& refused : refusedTexts) {
        for (const WayRow& way : kWays) {
            if (sample.Next()) combinations.emplace_back(refused, way);
        }
    }
    return combinations;
}

// An element's display text as the coupon groups its offer code, else its plain form.
QString ExpectedDisplayText(const QString& ai, const QString& data)
{
    const QString head = QLatin1Char('(') + ai + QLatin1Char(')');
    if (ai == QLatin1String("8100") && data.size() == 6) return head + data.left(1) + QLatin1Char(' ') + data.mid(1);
    if (ai == QLatin1String("8101") && data.size() == 10) {
        return head + data.left(1) + QLatin1Char(' ') + data.mid(1, 5) + QLatin1Char(' ') + data.mid(6);
    }
    return head + data;
}

class DerivedTextPictureTest : public EditorHarness::SheetsHarness {
protected:
    void SetUp() override
    {
        SheetsHarness::SetUp();
        TestSupport::ReloadApplicationFonts();
    }

    // The panel's places that hold a data text: each shown field whose
    // control's first key is a value or an element's data, else the value
    // field; the element list where there is one.
    static std::vector<Place> PlacesOf(const EditorPanel::EditorRecord& record, StandardEditorWindow& editor)
    {
        std::vector<Place> places;
        for (const EditorPanel::Control& control : record.description.controls) {
            if (control.keys.isEmpty()) continue;
            const QString key = control.keys.front();
            if (key != QLatin1String("Value") && key != QLatin1String("Element Data Field")) continue;
            auto* field = editor.findChild<Platform::DesktopTextField*>(control.name);
            const auto shown =
                std::count_if(places.begin(), places.end(), [&](const Place& p) { return p.key == key; });
            if (field && field->isVisible()) places.push_back({control.name, key, static_cast<int>(shown)});
        }
        for (const auto& own : record.description.ownValueArea) {
            if (own.keys.isEmpty() || own.keys.front() != QLatin1String("Value")) continue;
            auto* field = editor.findChild<Platform::DesktopTextField*>(own.control);
            if (field && field->isVisible()) places.push_back({own.control, own.keys.front(), 0});
        }
        if (places.empty() && editor.ValueField()) places.push_back({editor.ValueField()->objectName(), "Value", 0});
        if (editor.findChild<GS1ElementStringListControl*>()) places.push_back({QString(), "Element Data Field"});
        return places;
    }

    // The place's text as the editor shows it.
    static QString TextAt(StandardEditorWindow& editor, const Place& place)
    {
        if (place.field.isEmpty()) {
            const auto* list = editor.findChild<GS1ElementStringListControl*>();
            return list && list->ElementCount() > 0 ? list->ElementAt(list->LastElementIndex())->DataField()
                                                    : QString();
        }
        auto* field = editor.findChild<Platform::DesktopTextField*>(place.field);
        return field ? field->Text() : QString();
    }

    // The text entered at the place as the user does.
    void Enter(StandardEditorWindow& editor, const Place& place, const QString& text)
    {
        if (place.field.isEmpty()) {
            auto* list = editor.findChild<GS1ElementStringListControl*>();
            ASSERT_NE(list, nullptr);
            ASSERT_GT(list->ElementCount(), 0);
            const auto last = list->ElementAt(list->LastElementIndex());
            list->SetElementAt(list->LastElementIndex(),
                               std::make_shared<GS1ElementString>(last->ApplicationIdentifier(), text, QString()));
        } else {
            auto* field = editor.findChild<Platform::DesktopTextField*>(place.field);
            ASSERT_NE(field, nullptr);
            field->setFocus();
            field->selectAll();
            Type(field, text);
        }
        clock.Advance(1000);
    }

    // Each panel menu other than the sizes' that declares one of the
    // place's element keys set to another row and back.
    void MenusChangedBack(StandardEditorWindow& editor, const EditorPanel::EditorRecord& record)
    {
        for (const EditorPanel::Control& control : record.description.controls) {
            if (!std::any_of(control.keys.begin(), control.keys.end(),
                             [](const QString& key) { return key.startsWith(QLatin1String("Element ")); })) {
                continue;
            }
            auto* menu = editor.findChild<Platform::DesktopPopupMenu*>(control.name);
            if (!menu || menu->RowCount() < 2) continue;
            const std::int64_t row = menu->SelectedRowIndex();
            menu->SetSelectedRowIndex(row == 0 ? 1 : 0);
            clock.Advance(1000);
            menu->SetSelectedRowIndex(row);
            clock.Advance(1000);
        }
    }

    // Every sheet of the toolbar opened and closed with OK.
    void SheetsOK(StandardEditorWindow& editor)
    {
        for (const QString& item : SheetItems(&editor)) {
            EXPECT_TRUE(ActOnSheet(&editor, item, [](SymbologySettingsWindow& sheet) {
                sheet.Control<Platform::DesktopButton>(QStringLiteral("OKBtn"))->click();
            })) << item.toStdString();
            clock.Advance(1000);
        }
    }

    // The editor's Save As PNG against the tool's picture of its Save As
    // EPS, and each element's written display text against its data.
    void ExpectDrawnAsWritten(StandardEditorWindow& editor)
    {
        ASSERT_EQ(editor.ErrorMessage().toStdString(), "");
        const QString png = Save(&editor, QStringLiteral("FileSaveAsPNG"), QStringLiteral("ended.png"));
        const QString eps = Save(&editor, QStringLiteral("FileSaveAsEPS"), QStringLiteral("ended.eps"));
        ASSERT_FALSE(png.isEmpty());
        ASSERT_FALSE(eps.isEmpty());
        const QImage saved(png);
        const QByteArray block = SettingsBlock(eps);
        QFile written(eps);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        const ToolVerdict tool = Tool(written.readAll());
        written.close();
        QFile::remove(png);
        QFile::remove(eps);
        ASSERT_EQ(tool.exitCode, 0) << tool.message.toStdString();
        EXPECT_EQ(TestSupport::Differing(saved, tool.picture), 0)
            << "the saved PNG against the tool's picture of the EPS (-1: of another size)\n"
            << block.toStdString();

        // Each element's three entries in order, its display text its data's.
        const auto settings = BarcodeSettings::FromString(block);
        ASSERT_NE(settings, nullptr);
        QString ai, data;
        bool open = false;
        for (std::int64_t i = 0; i < settings->Count(); ++i) {
            const QString key = settings->Key(i), value = settings->Value(i);
            if (key == QLatin1String("Element Application Identifier")) {
                EXPECT_FALSE(open) << "an element without its display text before (" << value.toStdString() << ")";
                ai = value;
                data.clear();
                open = true;
            } else if (key == QLatin1String("Element Data Field")) {
                EXPECT_TRUE(open) << "a data field of no element: " << value.toStdString();
                data = value;
            } else if (key == QLatin1String("Element Display Text")) {
                EXPECT_TRUE(open && !data.isEmpty()) << "a display text of no element: " << value.toStdString();
                if (std::dynamic_pointer_cast<const GS1128CouponBase>(editor.Barcode())) {
                    EXPECT_EQ(value.toStdString(), ExpectedDisplayText(ai, data).toStdString());
                } else {
                    EXPECT_EQ(QString(value).remove(QRegularExpression(QStringLiteral("\\s"))).toStdString(),
                              (QLatin1Char('(') + ai + QLatin1Char(')') + data).toStdString());
                }
                open = false;
            }
        }
        EXPECT_FALSE(open) << "the last element without its display text";
    }
};

TEST_F(DerivedTextPictureTest, AnEditorDrawsTheDerivedTextsItWritesAfterARefusedDataTextIsEnded)
{
    SCOPED_TRACE(TestSupport::TableTurnTrace());
    TestSupport::TableSample sample(kWaysPeriod, std::getenv("TESSALY_REFUSALS_TABLE") != nullptr);
    for (const EditorPanel::EditorRecord& record : Editors::EditorRecords()) {
        // The editors whose encoder reads a derived text.
        const auto encoder = record.description.newEncoder ? record.description.newEncoder() : nullptr;
        const QStringList read = encoder ? encoder->ReadKeys() : QStringList();
        if (!std::any_of(kDerivedKeys.begin(), kDerivedKeys.end(),
                         [&](const QString& key) { return read.contains(key, Qt::CaseInsensitive); })) {
            continue;
        }
        const std::string editorName = record.description.catalogueName.toStdString();
        SCOPED_TRACE(editorName);
        // The documents: a new editor's, drawn, and one for each other row of
        // a panel menu that declares an element's keys (the coupon's formats).
        const BarcodeSettings drawn = DrawnFreshDocument(record);
        std::vector<std::pair<QString, BarcodeSettings>> documents = {{QStringLiteral("a new editor's"), drawn}};
        {
            StandardEditorWindow* shown = Open(record, std::make_shared<BarcodeSettings>(drawn));
            ASSERT_NE(shown, nullptr);
            clock.Advance(1000);
            for (const EditorPanel::Control& control : record.description.controls) {
                auto* menu = shown->findChild<Platform::DesktopPopupMenu*>(control.name);
                if (!menu || !std::any_of(control.keys.begin(), control.keys.end(), [](const QString& key) {
                        return key.startsWith(QLatin1String("Element "));
                    })) {
                    continue;
                }
                const std::int64_t selected = menu->SelectedRowIndex();
                for (std::int64_t row = 0; row < menu->RowCount(); ++row) {
                    if (row == selected || menu->RowIsSeparator(row)) continue;
                    menu->SetSelectedRowIndex(row);
                    clock.Advance(1000);
                    ASSERT_EQ(shown->ErrorMessage().toStdString(), "") << menu->RowTextAt(row).toStdString();
                    documents.emplace_back(menu->RowTextAt(row), *shown->GetFinishing()->Settings());
                }
            }
            shown->close();
        }
        for (const auto& [documentName, fresh] : documents) {
            SCOPED_TRACE(documentName.toStdString());
            std::vector<Place> places;
            std::vector<QString> valid;
            {
                StandardEditorWindow* shown = Open(record, std::make_shared<BarcodeSettings>(fresh));
                ASSERT_NE(shown, nullptr);
                clock.Advance(1000);
                places = PlacesOf(record, *shown);
                for (const Place& place : places) valid.push_back(TextAt(*shown, place));
                shown->close();
            }
            // Data Matrix reads element strings only from a GS1 text of its own value area.
            if (places.empty()) continue;
            for (std::size_t p = 0; p < places.size(); ++p) {
                const Place& place = places[p];
                SCOPED_TRACE((place.field.isEmpty() ? QStringLiteral("the element list") : place.field).toStdString());
                ASSERT_FALSE(valid[p].isEmpty());
                // The valid neighbour, retyped as it stands.
                {
                    StandardEditorWindow* editor = Open(record, std::make_shared<BarcodeSettings>(fresh));
                    clock.Advance(1000);
                    Enter(*editor, place, valid[p]);
                    ExpectDrawnAsWritten(*editor);
                    editor->close();
                }
                // The refused texts: its last character an X (or one no symbol
                // carries), and one character more than it has, which a field
                // of its length shows as written.
                std::vector<QString> refusedTexts;
                for (const QString& last : {QStringLiteral("X"), QStringLiteral("\u00e9")}) {
                    const QString refused = valid[p].left(valid[p].size() - 1) + last;
                    if (Tool(WithText(fresh, place, refused)->ToString()).exitCode != 2) continue;
                    refusedTexts.push_back(refused);
                    break;
                }
                ASSERT_FALSE(refusedTexts.empty()) << "the tool takes every text tried";
                const QString longer = valid[p] + valid[p].right(1);
                if (Tool(WithText(fresh, place, longer)->ToString()).exitCode == 2) refusedTexts.push_back(longer);
                for (const auto& [refused, way] : Combinations(refusedTexts, sample)) {
                    SCOPED_TRACE(std::string(way.name) + ", " + place.key.toStdString() + ": " + refused.toStdString());
                    auto document = WithText(fresh, place, refused);
                    if (way.way == Way::OtherEndedFirst)
                        document->SetValue(QStringLiteral("Output DPI"), QStringLiteral("3OO"));
                    if (way.way == Way::OtherDroppedLast)
                        document->Add(QStringLiteral("Trim Marks"), QStringLiteral("Maybe"));
                    StandardEditorWindow* editor = Open(record, document);
                    ASSERT_NE(editor, nullptr);
                    clock.Advance(1000);
                    ASSERT_NE(editor->ErrorMessage().toStdString(), "") << "opened refused";
                    const auto drop = [&] {
                        auto* list =
                            place.field.isEmpty() ? editor->findChild<GS1ElementStringListControl*>() : nullptr;
                        const GS1ElementStringListControl::ElementList before =
                            list ? list->Elements() : GS1ElementStringListControl::ElementList();
                        editor->RunMenuHandler(QStringLiteral("EditDropRefusedEntry"));
                        clock.Advance(1000);
                        // A list's refused element Drop deleted is added again, to be retyped.
                        if (list && std::size_t(list->ElementCount()) < before.size()) {
                            list->AddElementAt(list->ElementCount(), before.back());
                            clock.Advance(1000);
                        }
                    };
                    if (way.way == Way::DroppedThenTyped) drop();
                    if (way.way == Way::OtherEndedFirst) {
                        ASSERT_TRUE(EditorHarness::ChooseAnotherResolution(*editor));
                        clock.Advance(1000);
                    }
                    Enter(*editor, place, valid[p]);
                    if (way.way == Way::OtherDroppedLast) {
                        while (editor->ErrorMessage().contains(QStringLiteral("Trim Marks"))) {
                            ASSERT_TRUE(editor->RunMenuHandler(QStringLiteral("EditDropRefusedEntry")));
                            clock.Advance(1000);
                        }
                    }
                    if (way.way == Way::MenuChangedBack) MenusChangedBack(*editor, record);
                    if (way.way == Way::SheetsOK) SheetsOK(*editor);
                    ExpectDrawnAsWritten(*editor);
                    editor->close();
                }
            }
        }
    }
}

// Any kWaysPeriod turns one after another take every case of the table once.
TEST(DerivedTextSample, AnyPeriodOfTurnsTakesEveryCaseOnce)
{
    EXPECT_EQ(TestSupport::SampleFault(kWaysPeriod), "");
}

} // namespace
