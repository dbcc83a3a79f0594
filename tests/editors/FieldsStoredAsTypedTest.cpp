// Every editor's value fields whose text the encoder may hold in another
// form (padded, cut, completed, moved by a menu choice), found from the
// editors' own descriptions: each field typed with the characters its own
// rules take, one to five of them and its limit and one less (the longest
// its rules keep too), under each row of each panel menu, a new editor's
// document and, where it holds two elements or more, the same with its
// elements in the other order; then each row chosen, then closed, Reset
// and, opened again from what closing stored, Dropped. Every case drawn is
// judged or named as skipped with its reason. Where the encoder's form
// differs from the text while the editor refuses, the editor that closing's
// defaults open shows the field's text as it stood (or nothing); where it
// drew, the render tool draws what closing stored; a value of the editor's
// own typed beside elements in the other order leaves each element its
// identifier's data; no box is raised by the reopening, the Reset or the
// Drop. Beside it: documents whose entries a field was
// given to show though it takes none of their characters open, take each
// menu row and open again from their Save As without a box, and keep their
// entries through Save As; every coupon kind's refused value is named
// whatever its elements; and a document whose every element is refused, or
// which holds none, stores on closing the same elements whatever is refused
// beside them, which the tool judges alike and which open as a new editor opens.
#include "editors/support/EditorHarness.h"
#include "editors/support/ElementLists.h"

#include "catalogue/DocumentVerdict.h"
#include "catalogue/Generators.h"
#include "editors/RegisterEditors.h"
#include "engine/BarcodeBase.h"
#include "engine/BarcodeSettings.h"
#include "engine/SettingsText.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "platform/forms/DesktopTextField.h"
#include "settings/Preferences.h"
#include "support/TableTurn.h"

#include <QFile>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <map>
#include <optional>

namespace {

using namespace ElementLists;
using EditorPanel::Control;

const QString kDrop = QStringLiteral("EditDropRefusedEntry");
const QString kReset = QStringLiteral("EditResetSettings");

// The panel's one-line fields that declare keys: its value row's and its own value area's.
QStringList FieldNames(const EditorPanel::Description& description)
{
    QStringList names;
    for (const Control& control : description.controls) {
        if (control.kind == Control::Kinds::Field && !control.keys.isEmpty()) names << control.name;
    }
    for (const auto& own : description.ownValueArea) {
        if (!own.keys.isEmpty()) names << own.control;
    }
    return names;
}

// The panel's menus and the rows each can take (no separator).
std::vector<std::pair<QString, std::vector<int>>> Menus(const EditorPanel::Description& description)
{
    std::vector<std::pair<QString, std::vector<int>>> menus;
    for (const Control& control : description.controls) {
        if (control.kind != Control::Kinds::Menu) continue;
        std::vector<int> rows;
        for (int row = 0; row < int(control.rows.size()); ++row) {
            if (control.rows[row] != QLatin1String("-")) rows.push_back(row);
        }
        menus.emplace_back(control.name, rows);
    }
    return menus;
}

// The characters a field takes, by its own rules: its mask's digits, its
// description's charset (no space), else digits; ordered from "5" so that no
// text of them is all zeros.
QString CharactersFor(const Control* control, const Platform::DesktopTextField& field)
{
    const QString digits = QStringLiteral("5123456789");
    if (field.ValidationMask().contains(QLatin1Char('#')) || !control || control->charset.isEmpty()) return digits;
    QString taken;
    for (const QChar c : digits + control->charset) {
        if (c != QLatin1Char(' ') && control->charset.contains(c) && !taken.contains(c)) taken += c;
    }
    return taken.isEmpty() ? digits : taken;
}

// How many characters a field holds: its limit, else its mask's length; 0 for any number.
std::int64_t LimitOf(const Platform::DesktopTextField& field)
{
    if (field.MaximumCharactersAllowed() > 0) return field.MaximumCharactersAllowed();
    return field.ValidationMask().size();
}

// The lengths to type into a field of that limit: one to five characters (an
// add-on's one to five digits), and its limit and one less; where it holds
// any number, a few past a value's length.
std::vector<std::int64_t> LengthsFor(std::int64_t limit)
{
    if (limit <= 0) limit = 14;
    std::vector<std::int64_t> lengths;
    for (std::int64_t length :
         {std::int64_t(1), std::int64_t(2), std::int64_t(3), std::int64_t(4), std::int64_t(5), limit - 1, limit}) {
        if (length >= 1 && length <= limit && std::find(lengths.begin(), lengths.end(), length) == lengths.end())
            lengths.push_back(length);
    }
    return lengths;
}

QString TextOf(const QString& characters, std::int64_t length)
{
    QString text;
    for (std::int64_t i = 0; i < length; ++i) text += characters[qsizetype(i % characters.size())];
    return text;
}

class FieldsStoredAsTyped : public EditorHarness::Harness {
protected:
    void Forget(const EditorPanel::EditorRecord& record)
    {
        Preferences::Prefs()->RemoveKey(record.description.preferenceKey);
        Preferences::Save();
        Restarted(record);
    }
    std::size_t Boxes() const { return dialogs->Messages().size(); }
    std::string BoxesSince(std::size_t from) const
    {
        std::string words;
        for (std::size_t i = from; i < dialogs->Messages().size(); ++i)
            words +=
                (dialogs->Messages()[i].Message + QLatin1Char(' ') + dialogs->Messages()[i].Explanation).toStdString() +
                "\n";
        return words;
    }
    // The document a new editor of the record stores with the menu's row
    // chosen, its elements in the other order; null, with the reason, where
    // it holds fewer than two.
    std::shared_ptr<BarcodeSettings> Reversed(const EditorPanel::EditorRecord& record, const QString& menuName,
                                              int from, std::string& reason)
    {
        Forget(record);
        StandardEditorWindow* editor = Open(record);
        if (!editor) {
            reason = "no editor opened";
            return nullptr;
        }
        clock.Advance(1000);
        if (auto* menu = menuName.isEmpty() ? nullptr : editor->Control<Platform::DesktopPopupMenu>(menuName)) {
            menu->SetSelectedRowIndex(from);
            clock.Advance(1000);
        }
        Closed(editor);
        const std::shared_ptr<BarcodeSettings> stored = Restarted(record);
        Forget(record);
        Elements elements = stored ? ElementsOf(*stored) : Elements();
        if (elements.size() < 2) {
            reason = "its elements are fewer than two, in one order only";
            return nullptr;
        }
        std::reverse(elements.begin(), elements.end());
        BarcodeSettings base = *stored;
        SettingsText::RemoveElementStrings(base);
        return With(base, elements);
    }
    // An editor of the document (a new editor's where null), the menu's row
    // from chosen, the field typed with the text, and then the menu's row
    // chosen; null where the field does not take the text there, with the
    // reason. An empty text is not typed.
    StandardEditorWindow* Typed(const EditorPanel::EditorRecord& record,
                                const std::shared_ptr<BarcodeSettings>& document, const QString& name,
                                const QString& text, const QString& menuName, int from, int row, std::string& reason)
    {
        StandardEditorWindow* editor = Open(record, document);
        if (!editor) {
            reason = "no editor opened";
            return nullptr;
        }
        clock.Advance(1000);
        auto* field = editor->Control<Platform::DesktopTextField>(name);
        auto* menu = menuName.isEmpty() ? nullptr : editor->Control<Platform::DesktopPopupMenu>(menuName);
        if (menu) {
            menu->SetSelectedRowIndex(from);
            clock.Advance(1000);
        }
        reason = !field                        ? "no such field"
                 : !field->isVisibleTo(editor) ? "the field is not shown there"
                 : !field->isEnabled()         ? "the field is disabled there"
                 : field->ReadOnly()           ? "the field is read-only there"
                                               : "";
        if (!reason.empty()) {
            Closed(editor);
            return nullptr;
        }
        if (!text.isEmpty()) {
            field->setFocus();
            field->selectAll();
            Type(field, text);
            clock.Advance(1000);
        }
        if (!text.isEmpty() && field->Text() != text) {
            reason = "the field's rules keep " + field->Text().toStdString() + " of it";
            Closed(editor);
            return nullptr;
        }
        if (menu) {
            menu->SetSelectedRowIndex(row);
            clock.Advance(1000);
        }
        return editor;
    }
};

// The typed table runs in kTypedPeriod parts, each a test of its own that
// takes one case in kTypedPeriod, so that every run takes every case while
// the parts run side by side.
constexpr std::size_t kTypedPeriod = 4;

TEST(FieldsStoredAsTypedSample, AnyPeriodOfTurnsTakesEveryCaseOnce)
{
    EXPECT_EQ(TestSupport::SampleFault(kTypedPeriod), "");
}

class FieldsStoredAsTypedPart : public FieldsStoredAsTyped, public testing::WithParamInterface<std::size_t> {};

TEST_P(FieldsStoredAsTypedPart, EveryFieldWhoseEncoderFormDiffersClosesResetsAndDropsAsItsTextStands)
{
    TestSupport::TableSample sample(kTypedPeriod, false, GetParam());
    SCOPED_TRACE("part " + std::to_string(GetParam()) + " of " + std::to_string(kTypedPeriod));
    int fields = 0, cases = 0, differing = 0, drawnForms = 0, failing = 0, skippedCases = 0;
    std::vector<std::string> skipped;
    for (const EditorPanel::EditorRecord& record : Editors::EditorRecords()) {
        const EditorPanel::Description& description = record.description;
        const std::string editorName = description.windowClass.toStdString();
        const QStringList names = FieldNames(description);
        auto menus = Menus(description);
        menus.insert(menus.begin(), {QString(), {0}});
        // A document of elements opened in the other order too: each menu row's, once.
        std::map<std::pair<QString, int>, std::pair<std::shared_ptr<BarcodeSettings>, std::string>> reversed;
        const bool elements = WritesElements(record);
        for (const QString& name : names) {
            ++fields;
            const int differingBefore = differing, drawnBefore = drawnForms;
            const auto control = std::find_if(description.controls.begin(), description.controls.end(),
                                              [&](const Control& c) { return c.name == name; });
            const Control* described = control != description.controls.end() ? &*control : nullptr;
            for (const auto& [menuName, rows] : menus) {
                for (const int from : rows) {
                    if (elements && !reversed.contains({menuName, from})) {
                        std::string reason;
                        auto document = Reversed(record, menuName, from, reason);
                        reversed[{menuName, from}] = {document, reason};
                    }
                    // The field's characters and lengths, as a new editor shows it after the row.
                    QString characters;
                    std::vector<std::int64_t> lengths;
                    {
                        Forget(record);
                        std::string reason;
                        StandardEditorWindow* probe =
                            Typed(record, nullptr, name, QString(), menuName, from, from, reason);
                        if (!probe) {
                            skipped.push_back(editorName + " " + name.toStdString() + " after " +
                                              menuName.toStdString() + " row " + std::to_string(from) + ": " + reason);
                            continue;
                        }
                        auto* field = probe->Control<Platform::DesktopTextField>(name);
                        characters = CharactersFor(described, *field);
                        lengths = LengthsFor(LimitOf(*field));
                        // The longest text the field's rules keep, and one less, are typed too.
                        const QString longest = TextOf(characters, lengths.back());
                        field->setFocus();
                        field->selectAll();
                        Type(field, longest);
                        const std::int64_t kept = field->Text().size();
                        for (const std::int64_t length : {kept, kept - 1}) {
                            if (field->Text() != longest && length > 0 &&
                                std::find(lengths.begin(), lengths.end(), length) == lengths.end())
                                lengths.push_back(length);
                        }
                        Closed(probe);
                    }
                    for (const int row : rows) {
                        for (const bool inOtherOrder : {false, true}) {
                            if (inOtherOrder && !elements) continue;
                            for (const std::int64_t length : lengths) {
                                const QString text = TextOf(characters, length);
                                const std::string named =
                                    editorName + " " + name.toStdString() + " typed " + text.toStdString() +
                                    (menuName.isEmpty()
                                         ? std::string()
                                         : " in " + menuName.toStdString() + " row " + std::to_string(from) +
                                               ", then row " + std::to_string(row)) +
                                    (inOtherOrder ? ", its elements in the other order" : "");
                                if (!sample.Next()) continue;
                                std::shared_ptr<BarcodeSettings> document;
                                if (inOtherOrder) {
                                    const auto& [made, why] = reversed[{menuName, from}];
                                    if (!made) {
                                        skipped.push_back(named + ": " + why);
                                        ++skippedCases;
                                        continue;
                                    }
                                    document = made;
                                }
                                const int partsBefore = ::testing::UnitTest::GetInstance()
                                                            ->current_test_info()
                                                            ->result()
                                                            ->total_part_count();
                                Forget(record);
                                std::string reason;
                                StandardEditorWindow* editor =
                                    Typed(record, document, name, text, menuName, from, row, reason);
                                if (!editor) {
                                    skipped.push_back(named + ": " + reason);
                                    ++skippedCases;
                                    continue;
                                }
                                SCOPED_TRACE(named);
                                ++cases;
                                auto* field = editor->Control<Platform::DesktopTextField>(name);
                                const QString shown = field->Text();
                                const bool drew = editor->ErrorMessage().isEmpty();
                                // What the encoder holds of the field: its load, as a new editor shows it.
                                QString held = shown;
                                if (described && described->load && editor->Barcode()) {
                                    const QVariant loaded = described->load(*editor->Barcode());
                                    if (loaded.isValid()) held = loaded.toString();
                                }
                                if (held == shown) {
                                    // Closing can store the text alone: Reset, no box of the text it empties.
                                    const std::size_t boxes = Boxes();
                                    editor->RunMenuHandler(kReset);
                                    clock.Advance(1000);
                                    EXPECT_EQ(Boxes(), boxes) << BoxesSince(boxes);
                                    Closed(editor);
                                } else {
                                    ++differing;
                                    // Drawn, the symbol is of the encoder's form, which closing stores: the
                                    // field then shows that form (a value padded, completed).
                                    drawnForms += drew;
                                    const std::string panel = EditorHarness::PanelState(*editor).toStdString();
                                    const Elements before = ElementsOf(*editor->GetFinishing()->Settings());
                                    Closed(editor);
                                    const std::shared_ptr<BarcodeSettings> stored = Restarted(record);
                                    ASSERT_TRUE(stored);
                                    // A value of the editor's own typed beside the document's elements, in
                                    // the other order: each element keeps its identifier's data.
                                    if (document && from == row && described &&
                                        described->keys == QStringList{QStringLiteral("Value")}) {
                                        EXPECT_EQ(Named(ElementsOf(*stored)), Named(before))
                                            << "the elements as the editor held them";
                                    }
                                    // Opened again: the field's text as it stood, or nothing, and no box.
                                    std::size_t boxes = Boxes();
                                    StandardEditorWindow* reopened = Open(record);
                                    ASSERT_NE(reopened, nullptr);
                                    clock.Advance(1000);
                                    const QString again = reopened->Control<Platform::DesktopTextField>(name)->Text();
                                    EXPECT_TRUE(drew || again == shown || again.isEmpty())
                                        << "closing stored another form: the field shows " << again.toStdString()
                                        << " for " << shown.toStdString() << "\n"
                                        << stored->ToString().toStdString() << "closed on\n"
                                        << panel;
                                    EXPECT_EQ(Boxes(), boxes) << BoxesSince(boxes);
                                    // The tool draws what closing stored where the editor drew.
                                    if (drew) {
                                        const ToolVerdict tool = Tool(stored->ToString());
                                        EXPECT_EQ(tool.exitCode, 0) << tool.message.toStdString() << "\n"
                                                                    << stored->ToString().toStdString();
                                    }
                                    // Drop Refused Entry while it is offered: no box.
                                    boxes = Boxes();
                                    for (int turn = 0; turn <= stored->Count() && reopened->HasMenuHandler(kDrop);
                                         ++turn) {
                                        try {
                                            reopened->RunMenuHandler(kDrop);
                                        } catch (const std::exception& raised) {
                                            ADD_FAILURE() << "Drop raised past the window: " << raised.what();
                                            break;
                                        }
                                        clock.Advance(1000);
                                    }
                                    EXPECT_EQ(Boxes(), boxes) << BoxesSince(boxes);
                                    Closed(reopened);
                                    // Reset: no box of the text it empties.
                                    Forget(record);
                                    if (StandardEditorWindow* reset =
                                            Typed(record, document, name, text, menuName, from, row, reason)) {
                                        boxes = Boxes();
                                        reset->RunMenuHandler(kReset);
                                        clock.Advance(1000);
                                        EXPECT_EQ(Boxes(), boxes) << BoxesSince(boxes);
                                        Closed(reset);
                                    } else {
                                        ADD_FAILURE() << "typed again for Reset: " << reason;
                                    }
                                }
                                const bool failed = ::testing::UnitTest::GetInstance()
                                                        ->current_test_info()
                                                        ->result()
                                                        ->total_part_count() != partsBefore;
                                if (failed) std::cout << "FAILING " << named << '\n';
                                failing += failed;
                            }
                        }
                    }
                }
            }
            if (differing > differingBefore)
                std::cout << editorName << " " << name.toStdString() << ": " << differing - differingBefore
                          << " cases whose encoder form differs, "
                          << (differing - differingBefore) - (drawnForms - drawnBefore) << " of them refused\n";
        }
        Forget(record);
    }
    for (const std::string& skip : skipped) std::cout << "SKIPPED " << skip << '\n';
    std::cout << fields << " fields, " << cases << " cases typed, " << differing
              << " whose encoder form differs from the text (" << drawnForms << " of them drawn), " << skipped.size()
              << " skipped, " << failing << " failing, of " << sample.Cases() << " cases (" << sample.Taken()
              << " taken)\n";
    // Every case taken judged or named as skipped.
    EXPECT_EQ(std::size_t(cases + skippedCases), sample.Taken());
    EXPECT_GT(differing, 0);
}

INSTANTIATE_TEST_SUITE_P(Parts, FieldsStoredAsTypedPart, testing::Range<std::size_t>(0, kTypedPeriod));

// Every field's entry given a text of no character the field takes, and one
// longer than it holds, beside a document a new editor draws: opened, and
// through every row of every panel menu, no box; where the tool draws it,
// Save As keeps every entry as written.
TEST_F(FieldsStoredAsTyped, NoBoxSpeaksOfADocumentsDataAFieldWasGivenToShow)
{
    int documents = 0, failing = 0;
    const QString letters = QStringLiteral("WWWWWWWWWWWWWWWWWWWW");
    const QString digits = QStringLiteral("512345678901234567890123456789012345678901");
    for (const EditorPanel::EditorRecord& record : Editors::EditorRecords()) {
        const EditorPanel::Description& description = record.description;
        const std::string editorName = description.windowClass.toStdString();
        const BarcodeSettings base = DrawnFreshDocument(record);
        std::vector<std::pair<QString, std::shared_ptr<BarcodeSettings>>> made;
        QStringList keys;
        for (const Control& control : description.controls) {
            if (control.kind == Control::Kinds::Field && !control.keys.isEmpty()) keys << control.keys.front();
        }
        for (const auto& own : description.ownValueArea) {
            if (!own.keys.isEmpty()) keys << own.keys.front();
        }
        keys.removeDuplicates();
        for (const QString& key : keys) {
            for (const QString& text : {letters, digits}) {
                auto document = std::make_shared<BarcodeSettings>();
                bool put = false;
                // The last entry of the key (an element's data: the last element's).
                std::int64_t last = -1;
                for (std::int64_t i = 0; i < base.Count(); ++i) {
                    if (SettingsText::SameKey(base.Key(i), key)) last = i;
                }
                for (std::int64_t i = 0; i < base.Count(); ++i) {
                    document->Add(base.Key(i), i == last ? text : base.Value(i));
                    put = put || i == last;
                }
                if (!put) document->Add(key, text);
                made.emplace_back(key + QStringLiteral(": ") + text, document);
            }
        }
        // A coupon of an offer code and a serial number of letters, as the tool writes it.
        if (base.HasKey(QStringLiteral("Value")) && WritesElements(record)) {
            BarcodeSettings coupon = base;
            SettingsText::RemoveElementStrings(coupon);
            made.emplace_back(QStringLiteral("(8101) and (21) of letters"),
                              With(coupon, {{QStringLiteral("8101"), QStringLiteral("5123456789")},
                                            {QStringLiteral("21"), letters}}));
        }
        for (const auto& [name, document] : made) {
            SCOPED_TRACE(editorName + " " + name.toStdString());
            const int partsBefore =
                ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
            ++documents;
            const std::size_t boxes = Boxes();
            StandardEditorWindow* editor = Open(record, document);
            ASSERT_NE(editor, nullptr);
            clock.Advance(1000);
            EXPECT_EQ(Boxes(), boxes) << "opened: " << BoxesSince(boxes);
            if (Tool(document->ToString()).exitCode == 0) {
                const QString path = Save(editor, QStringLiteral("FileSaveAsEPS"), QStringLiteral("given.eps"));
                EXPECT_FALSE(path.isEmpty()) << "Save As refused a document the tool draws";
                if (!path.isEmpty()) {
                    const std::shared_ptr<BarcodeSettings> saved = Settings(SettingsBlock(path));
                    EXPECT_EQ(Named(ElementsOf(*saved)), Named(ElementsOf(*document)));
                    for (std::int64_t i = 0; i < document->Count(); ++i) {
                        if (SettingsText::IsElementKey(document->Key(i))) continue;
                        EXPECT_EQ(DocumentVerdict::LastValue(*saved, document->Key(i)).toStdString(),
                                  DocumentVerdict::LastValue(*document, document->Key(i)).toStdString())
                            << document->Key(i).toStdString();
                    }
                    // The saved EPS opened as a document: no box either.
                    const std::size_t before = Boxes();
                    StandardEditorWindow* reopened = Reopen(path);
                    EXPECT_NE(reopened, nullptr);
                    if (reopened) clock.Advance(1000);
                    EXPECT_EQ(Boxes(), before) << "the EPS opened: " << BoxesSince(before);
                    if (reopened) Closed(reopened);
                    QFile::remove(path);
                }
            }
            for (const auto& [menuName, rows] : Menus(description)) {
                auto* menu = editor->Control<Platform::DesktopPopupMenu>(menuName);
                for (const int row : rows) {
                    if (!menu || !menu->isEnabled() || row >= menu->RowCount()) continue;
                    const std::size_t before = Boxes();
                    menu->SetSelectedRowIndex(row);
                    clock.Advance(1000);
                    EXPECT_EQ(Boxes(), before)
                        << menuName.toStdString() << " row " << row << ": " << BoxesSince(before);
                }
            }
            Closed(editor);
            Forget(record);
            const bool failed =
                ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count() != partsBefore;
            if (failed) std::cout << "FAILING " << editorName << " " << name.toStdString() << '\n';
            failing += failed;
        }
    }
    std::cout << documents << " documents, " << failing << " failing\n";
}

// Each coupon kind's value refused (a letter for its check digit, too few
// digits) is named, whatever its elements: none, one refused alone, one
// that draws, one of each.
TEST(CouponValueRefusal, EveryCouponKindsRefusedValueIsNamedWhateverItsElements)
{
    // The coupon kinds of the encoders' table: a retail value beside a GS1-128 part.
    QStringList kinds;
    for (std::int64_t kind = 1; !Zephral::StringValue(Zephral::Generators(kind)).isEmpty(); ++kind) {
        const QString name = Zephral::StringValue(Zephral::Generators(kind));
        if (name.endsWith(QLatin1String(" Plus GS1-128"))) kinds << name;
    }
    ASSERT_GE(kinds.size(), 2) << "the UPC-A and EAN-13 coupons";
    int cases = 0, failing = 0;
    for (const QString& kind : kinds) {
        for (const QString& value : {QStringLiteral("400638133393X"), QStringLiteral("40063ABCDE")}) {
            const std::vector<Elements> lists = {{},
                                                 {{QStringLiteral("92"), QStringLiteral("A1b2C3d4")}},
                                                 {{QStringLiteral("8100"), QStringLiteral("512345")}},
                                                 {{QStringLiteral("8100"), QStringLiteral("512345")},
                                                  {QStringLiteral("92"), QStringLiteral("A1b2C3d4")}}};
            for (const Elements& elements : lists) {
                QByteArray lines = "% Symbology: " + kind.toLatin1() + "\n% Value: " + value.toLatin1() + "\n";
                for (const Element& element : elements)
                    lines += "% Element Application Identifier: " + element.identifier.toLatin1() +
                             "\n% Element Data Field: " + element.data.toLatin1() + "\n";
                SCOPED_TRACE(lines.toStdString());
                ++cases;
                const std::vector<DocumentVerdict::Judgement> refusals =
                    DocumentVerdict::Refusals(BarcodeSettings::FromString(lines));
                const bool named = std::any_of(refusals.begin(), refusals.end(), [](const auto& refusal) {
                    return SettingsText::SameKey(refusal.key, QStringLiteral("Value"));
                });
                EXPECT_TRUE(named) << "the value's refusal named";
                failing += !named;
            }
        }
    }
    std::cout << cases << " coupon documents, " << failing << " failing\n";
}

// A document whose every element is refused, or which holds none, beside
// entries refused outside them (a bar height past any or negative, a colour
// of no colour's letters) or beside none: closing stores the same elements whatever is refused beside them,
// which the tool judges alike and which open alike, drawn, as a new editor
// opens.
TEST_F(FieldsStoredAsTyped, EveryElementRefusedStoresTheSameWhateverIsRefusedBesideThem)
{
    int documents = 0, failing = 0;
    for (const EditorPanel::EditorRecord& record : Editors::EditorRecords()) {
        if (!WritesElements(record)) continue;
        const std::string editorName = record.description.windowClass.toStdString();
        Forget(record);
        std::string freshError;
        {
            StandardEditorWindow* fresh = Open(record);
            ASSERT_NE(fresh, nullptr);
            clock.Advance(1000);
            freshError = fresh->ErrorMessage().toStdString();
            Closed(fresh);
            Forget(record);
        }
        BarcodeSettings base = DrawnFreshDocument(record);
        SettingsText::RemoveElementStrings(base);
        const std::vector<Elements> lists = {
            {},
            {{QStringLiteral("10"), QString()}},
            {{QStringLiteral("10"), QString()}, {QStringLiteral("23"), QStringLiteral("1")}},
            {{QStringLiteral("92"), QString::fromUtf8("AB\u20ac")}}};
        const std::vector<std::pair<QString, QString>> outside = {{},
                                                                  {QStringLiteral("Bar Height"), QStringLiteral("1e9")},
                                                                  {QStringLiteral("Bar Height"), QStringLiteral("-1")},
                                                                  {QStringLiteral("Foreground"), QStringLiteral("zz")}};
        for (const Elements& elements : lists) {
            std::optional<std::string> alone;
            std::optional<std::pair<std::string, int>> alonePanel;
            for (const auto& [key, text] : outside) {
                BarcodeSettings beside = base;
                if (!key.isEmpty()) beside.SetValue(key, text);
                const std::shared_ptr<BarcodeSettings> document = With(beside, elements);
                SCOPED_TRACE(editorName + " " + Named(elements) + " beside " + key.toStdString() + ": " +
                             text.toStdString());
                const std::vector<DocumentVerdict::Judgement> refusals = DocumentVerdict::Refusals(document);
                ASSERT_FALSE(refusals.empty());
                // An entry the encoder does not read is none refused.
                if (!key.isEmpty() && std::none_of(refusals.begin(), refusals.end(), [&](const auto& refusal) {
                        return SettingsText::SameKey(refusal.key, key);
                    })) {
                    continue;
                }
                const int partsBefore =
                    ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
                ++documents;
                const std::shared_ptr<BarcodeSettings> stored = StoredByClosing(record, document);
                ASSERT_TRUE(stored);
                const std::string kept = Named(ElementsOf(*stored));
                if (!alone) alone = kept;
                EXPECT_EQ(kept, *alone) << "the elements stored beside nothing else refused\n"
                                        << stored->ToString().toStdString();
                const int drawn = Tool(stored->ToString()).exitCode;
                StandardEditorWindow* opened = Open(record);
                ASSERT_NE(opened, nullptr);
                clock.Advance(1000);
                const std::string panel = EditorHarness::PanelState(*opened).toStdString();
                if (!alonePanel) alonePanel = {panel, drawn};
                EXPECT_EQ(panel, alonePanel->first) << "opened as beside nothing else refused";
                EXPECT_EQ(drawn, alonePanel->second) << "drawn as beside nothing else refused";
                EXPECT_EQ(opened->ErrorMessage().toStdString(), freshError) << "opened as a new editor";
                Closed(opened);
                Forget(record);
                const bool failed =
                    ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count() !=
                    partsBefore;
                if (failed)
                    std::cout << "FAILING " << editorName << " " << Named(elements) << " beside " << key.toStdString()
                              << '\n';
                failing += failed;
            }
        }
    }
    std::cout << documents << " documents, " << failing << " failing\n";
}

} // namespace
