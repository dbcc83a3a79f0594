// Element editors over documents whose elements stand in every order: every
// editor whose panel writes element strings, each of the element sets its own
// menus' rows make (its fields typed full) and its new editor's elements beside
// two more, in every order of their elements, alone and beside an element
// refused alone. Opened and closed, its own value refused and closed, Reset
// and closed, and Dropped while a refusal is offered: the tool draws what
// closing stores, which holds each identifier with its own data where the
// tool drew the valid elements (a refused value of its own leaves them as
// they stood), Drop ends the refusal, and a Reset stores a new editor's
// elements and value, judged as a new editor's, its panel naming what a new
// editor's names. Beside
// them the named cases: the coupon's serial number before its offer code, an
// SSCC's Reset beside elements the tool refuses, and an SSCC of no element
// beside a refused bar height.
#include "editors/support/EditorHarness.h"
#include "editors/support/ElementLists.h"

#include "catalogue/DocumentVerdict.h"
#include "editors/RegisterEditors.h"
#include "engine/BarcodeSettings.h"
#include "engine/SettingsText.h"
#include "platform/forms/DesktopTextField.h"
#include "settings/Preferences.h"

#include "platform/forms/DesktopPopupMenu.h"

#include <algorithm>
#include <iostream>
#include <map>
#include <numeric>
#include <optional>

namespace {

using namespace ElementLists;

const QString kReset = QStringLiteral("EditResetSettings");
const QString kDrop = QStringLiteral("EditDropRefusedEntry");
const QString kValue = QStringLiteral("Value");

const EditorPanel::EditorRecord& RecordNamed(const QString& windowClass)
{
    for (const EditorPanel::EditorRecord& record : Editors::EditorRecords()) {
        if (record.description.windowClass == windowClass) return record;
    }
    throw std::runtime_error("no editor " + windowClass.toStdString());
}

// Each identifier's data, in order of identifier: what a field stores as its own.
std::string ByIdentifier(Elements elements)
{
    std::stable_sort(elements.begin(), elements.end(),
                     [](const Element& a, const Element& b) { return a.identifier < b.identifier; });
    return Named(elements);
}

class ElementsInEveryOrder : public EditorHarness::Harness {
protected:
    void Forget(const EditorPanel::EditorRecord& record)
    {
        Preferences::Prefs()->RemoveKey(record.description.preferenceKey);
        Preferences::Save();
        Restarted(record);
    }
    // The elements closing stores after each row of each panel menu of a new
    // editor is chosen and its element fields are typed full; sets of two
    // elements or more, each once.
    std::vector<Elements> MadeSets(const EditorPanel::EditorRecord& record)
    {
        std::vector<Elements> sets;
        const auto add = [&sets](const Elements& elements) {
            if (elements.size() > 1 && std::find(sets.begin(), sets.end(), elements) == sets.end())
                sets.push_back(elements);
        };
        for (const EditorPanel::Control& menu : record.description.controls) {
            if (menu.kind != EditorPanel::Control::Kinds::Menu) continue;
            for (int row = 0; row < int(menu.rows.size()); ++row) {
                if (menu.rows[std::size_t(row)] == QLatin1String("-")) continue;
                Forget(record);
                StandardEditorWindow* editor = Open(record);
                if (!editor) continue;
                clock.Advance(1000);
                editor->Control<Platform::DesktopPopupMenu>(menu.name)->SetSelectedRowIndex(row);
                clock.Advance(1000);
                for (const EditorPanel::Control& control : record.description.controls) {
                    auto* field = control.keys.contains(kDataField, Qt::CaseInsensitive)
                                      ? editor->Control<Platform::DesktopTextField>(control.name)
                                      : nullptr;
                    if (!field || !field->isVisibleTo(editor) || !field->isEnabled() ||
                        field->MaximumCharactersAllowed() <= 0) {
                        continue;
                    }
                    // Digits up to the field's limit, ending in its length, so that no two fields read alike.
                    QString digits;
                    for (std::int64_t i = 0; i < field->MaximumCharactersAllowed(); ++i)
                        digits += QChar(char16_t(u'1' + (i + field->MaximumCharactersAllowed()) % 9));
                    field->setFocus();
                    field->selectAll();
                    Type(field, digits);
                    clock.Advance(1000);
                }
                Closed(editor);
                if (const std::shared_ptr<BarcodeSettings> stored = Restarted(record)) add(ElementsOf(*stored));
            }
        }
        Forget(record);
        return sets;
    }
};

// Every order of the elements.
std::vector<Elements> Orders(const Elements& elements)
{
    std::vector<std::size_t> order(elements.size());
    std::iota(order.begin(), order.end(), 0);
    std::vector<Elements> orders;
    do {
        Elements ordered;
        for (const std::size_t i : order) ordered.push_back(elements[i]);
        orders.push_back(ordered);
    } while (std::next_permutation(order.begin(), order.end()));
    return orders;
}

// The field of a value of the editor's own beside its element strings (the
// coupon's UPC-A value), empty for none.
QString OwnValueField(const EditorPanel::Description& description)
{
    for (const EditorPanel::Control& control : description.controls) {
        if (control.kind == EditorPanel::Control::Kinds::Field && control.keys == QStringList{kValue})
            return control.name;
    }
    return {};
}

// The text with its last digit another: a value whose check digit is not its own.
QString OtherLastDigit(QString text)
{
    if (text.isEmpty() || !text.back().isDigit()) return {};
    text.back() = QChar(u'0' + (text.back().digitValue() + 1) % 10);
    return text;
}

TEST_F(ElementsInEveryOrder, EveryElementEditorStoresEachIdentifiersOwnDataInEveryOrderThroughClosingResetAndDrop)
{
    const Elements more = {{QStringLiteral("10"), QStringLiteral("ABC123")},
                           {QStringLiteral("21"), QStringLiteral("12345678")}};
    const Element refusedElement = {QStringLiteral("91"), QString()};
    int editors = 0, documents = 0, failing = 0;
    std::vector<std::string> skipped;
    for (const EditorPanel::EditorRecord& record : Editors::EditorRecords()) {
        if (!WritesElements(record)) continue;
        ++editors;
        const std::string editorName = record.description.windowClass.toStdString();
        Forget(record);
        const std::shared_ptr<BarcodeSettings> fresh = StoredByClosing(record, nullptr);
        ASSERT_TRUE(fresh) << editorName;
        std::string freshError;
        {
            StandardEditorWindow* opened = Open(record);
            ASSERT_NE(opened, nullptr);
            clock.Advance(1000);
            freshError = opened->ErrorMessage().toStdString();
            Closed(opened);
        }
        const std::string freshVerdict = Tool(fresh->ToString()).message.toStdString();
        Forget(record);
        BarcodeSettings base = DrawnFreshDocument(record);
        std::vector<Elements> sets = MadeSets(record);
        Elements beside = ElementsOf(base);
        beside.insert(beside.end(), more.begin(), more.end());
        sets.push_back(beside);
        SettingsText::RemoveElementStrings(base);
        const QString ownValue = OwnValueField(record.description);
        std::vector<std::pair<Elements, bool>> documentsOf;
        for (const Elements& set : sets) {
            for (const Elements& elements : Orders(set)) {
                documentsOf.emplace_back(elements, false);
                documentsOf.emplace_back(elements, true);
            }
        }
        for (const auto& [elements, besideRefused] : documentsOf) {
            {
                // Beside an element refused alone, which gives way alone.
                Elements written = elements;
                if (besideRefused) written.push_back(refusedElement);
                const std::shared_ptr<BarcodeSettings> document = With(base, written);
                const std::string named = editorName + " " + Named(written);
                SCOPED_TRACE(named);
                const int partsBefore =
                    ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
                ++documents;
                const bool drawn = Tool(document->ToString()).exitCode == 0;
                const bool drawnAlone = besideRefused ? Tool(With(base, elements)->ToString()).exitCode == 0 : drawn;
                const auto expectStored = [&](const std::string& how) {
                    const std::shared_ptr<BarcodeSettings> stored = Restarted(record);
                    ASSERT_TRUE(stored) << how;
                    const ToolVerdict tool = Tool(stored->ToString());
                    EXPECT_EQ(tool.exitCode, 0) << how << ": " << tool.message.toStdString() << "\n"
                                                << stored->ToString().toStdString();
                    if (drawnAlone) {
                        EXPECT_EQ(ByIdentifier(ElementsOf(*stored)), ByIdentifier(elements))
                            << how << "\n"
                            << stored->ToString().toStdString();
                    }
                };
                // Closed as opened.
                Forget(record);
                StandardEditorWindow* editor = Open(record, document);
                ASSERT_NE(editor, nullptr);
                clock.Advance(1000);
                EXPECT_EQ(editor->ErrorMessage().isEmpty(), drawn) << editor->ErrorMessage().toStdString();
                Closed(editor);
                expectStored("closed as opened");
                // Its own value retyped with another check digit, refused: the elements stay.
                if (!ownValue.isEmpty() && drawn && !besideRefused) {
                    Forget(record);
                    editor = Open(record, document);
                    clock.Advance(1000);
                    auto* field = editor->Control<Platform::DesktopTextField>(ownValue);
                    const QString refused = OtherLastDigit(field->Text());
                    if (refused.isEmpty()) {
                        skipped.push_back(named + ": its value " + field->Text().toStdString() + " ends in no digit");
                    } else {
                        field->setFocus();
                        field->selectAll();
                        Type(field, refused);
                        clock.Advance(1000);
                        EXPECT_FALSE(editor->ErrorMessage().isEmpty()) << refused.toStdString();
                    }
                    Closed(editor);
                    const std::shared_ptr<BarcodeSettings> stored = Restarted(record);
                    ASSERT_TRUE(stored);
                    EXPECT_EQ(ByIdentifier(ElementsOf(*stored)), ByIdentifier(elements))
                        << "its value refused\n"
                        << stored->ToString().toStdString();
                }
                // Reset: a new editor's document, and its verdict.
                Forget(record);
                editor = Open(record, document);
                clock.Advance(1000);
                editor->RunMenuHandler(kReset);
                clock.Advance(1000);
                EXPECT_EQ(editor->ErrorMessage().toStdString(), freshError) << "Reset";
                Closed(editor);
                {
                    const std::shared_ptr<BarcodeSettings> stored = Restarted(record);
                    ASSERT_TRUE(stored);
                    // The value's entries a new editor's; the panel's choices Reset leaves stay.
                    EXPECT_EQ(Named(ElementsOf(*stored)), Named(ElementsOf(*fresh))) << "Reset";
                    EXPECT_EQ(DocumentVerdict::LastValue(*stored, kValue).toStdString(),
                              DocumentVerdict::LastValue(*fresh, kValue).toStdString())
                        << "Reset";
                    EXPECT_EQ(Tool(stored->ToString()).message.toStdString(), freshVerdict) << "Reset";
                }
                // Drop while offered, then closed: what the tool draws.
                if (!drawn) {
                    Forget(record);
                    editor = Open(record, document);
                    clock.Advance(1000);
                    for (int turn = 0; turn <= document->Count() && editor->HasMenuHandler(kDrop); ++turn) {
                        editor->RunMenuHandler(kDrop);
                        clock.Advance(1000);
                    }
                    if (drawnAlone) {
                        EXPECT_EQ(editor->ErrorMessage().toStdString(), "") << "Dropped";
                    }
                    Closed(editor);
                    expectStored("Dropped");
                }
                const bool failed =
                    ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count() !=
                    partsBefore;
                if (failed) std::cout << "FAILING " << named << '\n';
                failing += failed;
            }
        }
        Forget(record);
    }
    for (const std::string& skip : skipped) std::cout << "SKIPPED " << skip << '\n';
    std::cout << editors << " element editors, " << documents << " documents, " << failing << " failing\n";
    EXPECT_GE(editors, 5) << "GS1-128, SSCC-18, the coupon, DataBar Expanded (Stacked)";
}

TEST_F(ElementsInEveryOrder, TheCouponsRefusedValueLeavesEachFieldItsOwnIdentifier)
{
    const EditorPanel::EditorRecord& record = RecordNamed(QStringLiteral("BarcodeGS1128CouponWin"));
    for (const QString& offer : {QStringLiteral("8101"), QStringLiteral("8100")}) {
        const QString data = offer == QLatin1String("8101") ? QStringLiteral("0614141123") : QStringLiteral("061414");
        const Elements elements = {{QStringLiteral("21"), QStringLiteral("12345678")}, {offer, data}};
        Forget(record);
        BarcodeSettings base = DrawnFreshDocument(record);
        SettingsText::RemoveElementStrings(base);
        base.SetValue(QStringLiteral("Value"), QStringLiteral("036000291452"));
        const std::shared_ptr<BarcodeSettings> document = With(base, elements);
        SCOPED_TRACE(document->ToString().toStdString());
        ASSERT_EQ(Tool(document->ToString()).exitCode, 0);
        StandardEditorWindow* editor = Open(record, document);
        ASSERT_NE(editor, nullptr);
        clock.Advance(1000);
        auto* upc = editor->Control<Platform::DesktopTextField>(QStringLiteral("UPCAField"));
        ASSERT_NE(upc, nullptr);
        upc->setFocus();
        upc->selectAll();
        Type(upc, QStringLiteral("036000291453"));
        clock.Advance(1000);
        EXPECT_FALSE(editor->ErrorMessage().isEmpty());
        Closed(editor);
        const std::shared_ptr<BarcodeSettings> stored = Restarted(record);
        ASSERT_TRUE(stored);
        EXPECT_EQ(ByIdentifier(ElementsOf(*stored)), ByIdentifier(elements)) << stored->ToString().toStdString();
        // The next coupon opens with the offer code and the serial number as they were.
        StandardEditorWindow* next = Open(record);
        ASSERT_NE(next, nullptr);
        clock.Advance(1000);
        EXPECT_EQ(next->Control<Platform::DesktopTextField>(QStringLiteral("GS1128Field1"))->Text(), data);
        EXPECT_EQ(next->Control<Platform::DesktopTextField>(QStringLiteral("GS1128Field2"))->Text(),
                  QStringLiteral("12345678"));
        Closed(next);
        Forget(record);
    }
}

TEST_F(ElementsInEveryOrder, SSCCResetGivesANewEditorsDocument)
{
    const EditorPanel::EditorRecord& record = RecordNamed(QStringLiteral("BarcodeSSCC18Win"));
    Forget(record);
    const std::shared_ptr<BarcodeSettings> fresh = StoredByClosing(record, nullptr);
    ASSERT_TRUE(fresh);
    BarcodeSettings base = DrawnFreshDocument(record);
    SettingsText::RemoveElementStrings(base);
    base.SetValue(QStringLiteral("Bar Height"), QStringLiteral("1,5"));
    base.SetValue(QStringLiteral("Margin Left"), QStringLiteral("3 in"));
    const std::shared_ptr<BarcodeSettings> document =
        With(base, {{QStringLiteral("01"), QStringLiteral("09501101530003")},
                    {QStringLiteral("99"), QStringLiteral("A1")},
                    {QStringLiteral("94"), QStringLiteral("B2")},
                    {QStringLiteral("23"), QStringLiteral("1")},
                    {QStringLiteral("98"), QStringLiteral("C3")},
                    {QStringLiteral("23"), QStringLiteral("2")},
                    {QStringLiteral("91"), QStringLiteral("D4")},
                    {QStringLiteral("96"), QStringLiteral("E5")}});
    SCOPED_TRACE(document->ToString().toStdString());
    Forget(record);
    StandardEditorWindow* editor = Open(record, document);
    ASSERT_NE(editor, nullptr);
    clock.Advance(1000);
    EXPECT_FALSE(editor->ErrorMessage().isEmpty());
    editor->RunMenuHandler(kReset);
    clock.Advance(1000);
    EXPECT_EQ(editor->ErrorMessage().toStdString(), "");
    Closed(editor);
    const std::shared_ptr<BarcodeSettings> stored = Restarted(record);
    ASSERT_TRUE(stored);
    EXPECT_EQ(Named(ElementsOf(*stored)), Named(ElementsOf(*fresh))) << stored->ToString().toStdString();
    EXPECT_EQ(Tool(stored->ToString()).exitCode, 0) << stored->ToString().toStdString();
    Forget(record);
}

TEST_F(ElementsInEveryOrder, AnSSCCOfNoElementStoresTheSameWhateverIsRefusedBesideIt)
{
    const EditorPanel::EditorRecord& record = RecordNamed(QStringLiteral("BarcodeSSCC18Win"));
    BarcodeSettings base = DrawnFreshDocument(record);
    SettingsText::RemoveElementStrings(base);
    std::optional<std::string> alone;
    for (const QString& height : {QString(), QStringLiteral("-1")}) {
        BarcodeSettings beside = base;
        if (!height.isEmpty()) beside.SetValue(QStringLiteral("Bar Height"), height);
        SCOPED_TRACE(beside.ToString().toStdString());
        Forget(record);
        const std::shared_ptr<BarcodeSettings> stored =
            StoredByClosing(record, std::make_shared<BarcodeSettings>(beside));
        ASSERT_TRUE(stored);
        const std::string kept = Named(ElementsOf(*stored));
        if (!alone) alone = kept;
        EXPECT_EQ(kept, *alone) << stored->ToString().toStdString();
        const ToolVerdict tool = Tool(stored->ToString());
        EXPECT_EQ(tool.exitCode, 0) << tool.message.toStdString() << "\n" << stored->ToString().toStdString();
    }
    Forget(record);
}

} // namespace
