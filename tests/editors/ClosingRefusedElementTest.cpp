// Closing an editor of element strings of which one is refused keeps every
// valid element: over every editor whose panel writes element strings x
// element sets (a refused element at each place beside the valid ones) x
// closing as opened or after Drop Refused Entry. The tool draws what is
// stored, which holds the valid elements in their order, and the next
// editor of the kind opens unrefused and saves its symbol. Drop is offered
// unless a field shows the refused data (which ends it there), answers that
// it ended the refusal only where its words are gone, and answers so no
// more once nothing is refused. A second table takes each kind of refusal
// the AI table gives (a check digit, a character, a date, an unknown AI, an
// element without data, the elements too long together) and an element
// whose entries stand in another order, at each place among one to three
// valid elements, its entries in each order.
#include "editors/support/EditorHarness.h"
#include "editors/support/ElementLists.h"

#include "catalogue/DocumentVerdict.h"
#include "editors/RegisterEditors.h"
#include "editors/code128/BarcodeSSCC18Win.h"
#include "engine/BarcodeSettings.h"
#include "engine/SettingsText.h"
#include "gs1/ApplicationIdentifierMetadata.h"
#include "gs1/GS1ElementString.h"
#include "platform/forms/DesktopTextField.h"
#include "settings/Preferences.h"
#include "support/Oracles.h"
#include "support/TableTurn.h"
#include "symbologies/common/ElementStringSettings.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <iostream>
#include <map>

namespace {

const QString kIdentifier = QStringLiteral("Element Application Identifier");
const QString kDataField = QStringLiteral("Element Data Field");
const QString kDisplayText = QStringLiteral("Element Display Text");

using Zephral::ApplicationIdentifierMetadata;

using Elements = std::vector<std::pair<QString, QString>>;

Elements ElementsOf(const BarcodeSettings& settings)
{
    Elements elements;
    for (const auto& element : SettingsText::ReadElementStrings(settings))
        elements.emplace_back(element->ApplicationIdentifier(), element->DataField());
    return elements;
}

std::string Named(const Elements& elements)
{
    QString named;
    for (const auto& [identifier, data] : elements) named += QStringLiteral("(%1)%2 ").arg(identifier, data);
    return named.trimmed().toStdString();
}

using ElementLists::WritesElements;

class ClosingRefusedElementTest : public EditorHarness::Harness {
protected:
    // The elements a new editor's document holds as it opens.
    Elements NewEditorElements(const EditorPanel::EditorRecord& record)
    {
        StandardEditorWindow* fresh = Open(record);
        clock.Advance(1000);
        const Elements elements = ElementsOf(*fresh->GetFinishing()->Settings());
        Closed(fresh);
        return elements;
    }
};

TEST_F(ClosingRefusedElementTest, ClosingKeepsEveryValidElementAndTheNextEditorOpensUnrefused)
{
    const bool table = std::getenv("TESSALY_CLOSING_TABLE") != nullptr;
    // Valid elements put beside the drawn document's own where the tool still draws them.
    const Elements besides = {{QStringLiteral("10"), QStringLiteral("ABC123")},
                              {QStringLiteral("21"), QStringLiteral("XYZ9")}};
    // A character outside the AI's set; a date of a thirteenth month.
    const Elements refusedElements = {{QStringLiteral("10"), QString::fromUtf8("ABC\u20ac")},
                                      {QStringLiteral("17"), QStringLiteral("991399")}};
    int editors = 0;
    for (const EditorPanel::EditorRecord& record : Editors::EditorRecords()) {
        if (!WritesElements(record)) continue;
        const std::string name = record.description.catalogueName.toStdString();
        SCOPED_TRACE(name);
        ++editors;
        const BarcodeSettings drawn = DrawnFreshDocument(record);
        BarcodeSettings base = drawn;
        SettingsText::RemoveElementStrings(base);
        const auto with = [&](const Elements& elements) {
            auto document = std::make_shared<BarcodeSettings>(base);
            for (const auto& [identifier, data] : elements) {
                document->Add(kIdentifier, identifier);
                document->Add(kDataField, data);
            }
            return document;
        };
        Elements valid = ElementsOf(drawn);
        ASSERT_FALSE(valid.empty()) << drawn.ToString().toStdString();
        for (const auto& element : besides) {
            Elements more = valid;
            more.push_back(element);
            if (!DocumentVerdict::Judged(with(more))) valid = more;
        }
        // Drop or not x (closings, stored drawn, valid kept, next unrefused,
        // Drop ended it, a field showed it and Drop was not offered)
        int counts[2][6] = {};
        for (const auto& refused : refusedElements) {
            for (std::size_t place = 0; place <= valid.size(); ++place) {
                Elements elements = valid;
                elements.insert(elements.begin() + std::ptrdiff_t(place), refused);
                const auto document = with(elements);
                // The tool refuses the document for the refused element's entries.
                const auto refusals = DocumentVerdict::Refusals(document);
                ASSERT_FALSE(refusals.empty()) << Named(elements);
                const DocumentVerdict::Judgement* verdict = &refusals.front();
                const std::vector<std::int64_t> entries = SettingsText::ElementEntriesWith(*document, verdict->index);
                ASSERT_EQ(entries.size(), 2u) << verdict->message.toStdString();
                ASSERT_EQ(document->Value(entries.front()), refused.first) << verdict->message.toStdString();
                for (const bool drop : {false, true}) {
                    SCOPED_TRACE(Named(elements) + (drop ? ", dropped" : ""));
                    StandardEditorWindow* editor = Open(record, document);
                    ASSERT_NE(editor, nullptr);
                    clock.Advance(1000);
                    const QString words = editor->ErrorMessage();
                    EXPECT_FALSE(words.isEmpty()) << "opened refused";
                    // A field of the panel that shows the refused data as
                    // written ends it there: Drop is not offered and ends nothing.
                    const auto fields = editor->findChildren<Platform::DesktopTextField*>();
                    const bool shown = std::any_of(fields.begin(), fields.end(), [&](const auto* field) {
                        return field->isVisible() && field->Text() == refused.second;
                    });
                    if (drop && shown) {
                        EXPECT_FALSE(editor->HasMenuHandler(QStringLiteral("EditDropRefusedEntry")));
                        EXPECT_FALSE(editor->EditDropRefusedEntryAction()) << "Drop ends nothing";
                        EXPECT_EQ(editor->ErrorMessage(), words);
                        ++counts[1][5];
                    } else if (drop) {
                        EXPECT_TRUE(editor->HasMenuHandler(QStringLiteral("EditDropRefusedEntry")))
                            << "Drop is offered";
                        const bool ended = editor->RunMenuHandler(QStringLiteral("EditDropRefusedEntry"));
                        clock.Advance(1000);
                        // Its answer is whether the refusal's words are gone.
                        EXPECT_EQ(ended, editor->ErrorMessage() != words) << editor->ErrorMessage().toStdString();
                        EXPECT_TRUE(ended) << "Drop ends the refused element";
                        counts[1][4] += ended && editor->ErrorMessage().isEmpty();
                        EXPECT_EQ(editor->ErrorMessage().toStdString(), "") << "the valid elements draw";
                        const QString after = editor->ErrorMessage();
                        EXPECT_FALSE(editor->EditDropRefusedEntryAction()) << "nothing is left to end";
                        EXPECT_EQ(editor->ErrorMessage(), after);
                    }
                    Closed(editor);
                    auto& count = counts[drop];
                    ++count[0];

                    const auto stored = Restarted(record);
                    ASSERT_TRUE(stored);
                    const auto storedVerdict = DocumentVerdict::Judged(stored);
                    EXPECT_FALSE(storedVerdict)
                        << "the tool draws what is stored: " << storedVerdict->message.toStdString() << "\n"
                        << stored->ToString().toStdString();
                    count[1] += !storedVerdict;
                    EXPECT_EQ(Named(ElementsOf(*stored)), Named(valid)) << "every valid element, in its order";
                    count[2] += ElementsOf(*stored) == valid;

                    StandardEditorWindow* next = Open(record);
                    ASSERT_NE(next, nullptr);
                    clock.Advance(1000);
                    EXPECT_EQ(next->ErrorMessage().toStdString(), "") << "the next editor opens unrefused";
                    // and writes its symbol, as the tool draws what it holds.
                    const QString png = Save(next, QStringLiteral("FileSaveAsPNG"), QStringLiteral("next.png"));
                    EXPECT_FALSE(png.isEmpty()) << "the next editor saves its symbol";
                    const bool drawn = Tool(next->GetFinishing()->SavedSettings()->ToString()).exitCode == 0;
                    EXPECT_TRUE(drawn) << "the tool draws the next editor's document";
                    count[3] += next->ErrorMessage().isEmpty() && !png.isEmpty() && drawn;
                    if (!png.isEmpty()) QFile::remove(png);
                    Closed(next);
                }
            }
        }
        if (table) {
            std::cout << name << " (" << Named(valid) << ")";
            for (const auto& way : counts)
                std::cout << '\t' << way[0] << ' ' << way[1] << ' ' << way[2] << ' ' << way[3];
            std::cout << ' ' << counts[1][4] << ' ' << counts[1][5] << '\n';
        }
    }
    EXPECT_GT(editors, 0);
}

// An element's entries in an order of its three keys (0 its identifier, 1
// its data field, 2 its display text, as the editors write it).
using Order = std::array<int, 3>;
const std::array<Order, 6> kOrders = {Order{0, 1, 2}, Order{0, 2, 1}, Order{1, 0, 2},
                                      Order{1, 2, 0}, Order{2, 0, 1}, Order{2, 1, 0}};

std::string OrderName(const Order& order)
{
    std::string name;
    for (const int key : order) name += "IDT"[key];
    return name;
}

void AddElement(BarcodeSettings& settings, const std::pair<QString, QString>& element, const Order& order)
{
    const auto& [identifier, data] = element;
    const QString entries[3][2] = {{kIdentifier, identifier},
                                   {kDataField, data},
                                   {kDisplayText, GS1ElementString(identifier, data, {}).DisplayText()}};
    for (const int key : order) settings.Add(entries[key][0], entries[key][1]);
}

// A refused element, or one written in another order, and the valid element
// it stands for (its place among the valid ones, -1 for none).
struct Kind {
    std::string name;
    std::pair<QString, QString> element;
    int standsFor = -1;
};

// The AIs of the table, of two to four digits.
const std::vector<std::shared_ptr<ApplicationIdentifierMetadata>>& TableAIs()
{
    static const std::vector<std::shared_ptr<ApplicationIdentifierMetadata>> ais = [] {
        std::vector<std::shared_ptr<ApplicationIdentifierMetadata>> found;
        for (int digits = 2; digits <= 4; ++digits) {
            int end = 1;
            for (int d = 0; d < digits; ++d) end *= 10;
            for (int n = 0; n < end; ++n) {
                const QString ai = QStringLiteral("%1").arg(n, digits, 10, QLatin1Char('0'));
                if (auto record = ApplicationIdentifierMetadata::Lookup(ai)) found.push_back(record);
            }
        }
        return found;
    }();
    return ais;
}

// The refusals of each kind the AI table gives for the valid elements of an
// editor, and an element of another AI read in some orders of its entries.
std::vector<Kind> KindsFor(const Elements& valid, const std::function<bool(const Elements&)>& draws)
{
    std::vector<Kind> kinds;
    for (std::size_t i = 0; i < valid.size(); ++i) {
        const auto& [ai, data] = valid[i];
        const auto record = ApplicationIdentifierMetadata::Lookup(ai);
        if (!record || !record->Checks().contains(QStringLiteral("csum")) || data.isEmpty() || !data.back().isDigit())
            continue;
        QString wrong = data;
        wrong.back() = QChar(u'0' + (wrong.back().digitValue() + 1) % 10);
        kinds.push_back({"check digit (" + ai.toStdString() + ")", {ai, wrong}, int(i)});
    }
    for (const auto& [ai, data] : valid) {
        const auto record = ApplicationIdentifierMetadata::Lookup(ai);
        if (!record || record->IsNumeric()) continue;
        kinds.push_back({"character (" + ai.toStdString() + ")", {ai, data.left(3) + QChar(0x20ac)}});
        break;
    }
    for (const auto& record : TableAIs()) {
        if (record->AI().size() != 2 || !record->Checks().contains(QStringLiteral("yymmd"))) continue;
        kinds.push_back({"date (" + record->AI().toStdString() + ")", {record->AI(), QStringLiteral("991301")}});
        break;
    }
    for (int n = 0; n < 100; ++n) {
        const QString ai = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
        if (ApplicationIdentifierMetadata::HasMetadata(ai)) continue;
        kinds.push_back({"unknown AI (" + ai.toStdString() + ")", {ai, QStringLiteral("1234")}});
        break;
    }
    kinds.push_back({"no data (" + valid.front().first.toStdString() + ")", {valid.front().first, QString()}});
    // An AI of letters none of the valid ones has, which the tool draws beside them.
    QStringList held;
    for (const auto& element : valid) held << element.first;
    for (const auto& record : TableAIs()) {
        if (record->IsNumeric() || held.contains(record->AI()) || record->MaximumFieldLength() < 4) continue;
        Elements with = valid;
        with.emplace_back(record->AI(), QStringLiteral("AB12"));
        if (!draws(with)) continue;
        kinds.push_back({"order (" + record->AI().toStdString() + ")", {record->AI(), QStringLiteral("AB12")}});
        // The longest of its letters drawn alone, too long beside the others.
        qsizetype fits = 0, fails = record->MaximumFieldLength() + 1;
        while (fails - fits > 1) {
            const qsizetype middle = (fits + fails) / 2;
            (draws({{record->AI(), QString(middle, QLatin1Char('A'))}}) ? fits : fails) = middle;
        }
        if (fits > 0) {
            kinds.push_back(
                {"too long (" + record->AI().toStdString() + ")", {record->AI(), QString(fits, QLatin1Char('A'))}});
        }
        break;
    }
    return kinds;
}

// The regular run of the element table takes one case in kClosingPeriod.
constexpr std::size_t kClosingPeriod = 80;

TEST_F(ClosingRefusedElementTest, EachRefusalKindAtEachPlaceInEachOrderGivesWayAlone)
{
    // Whole with TESSALY_CLOSING_TABLE (which prints the table), else one
    // case in kClosingPeriod, turning with the commit.
    const bool whole = std::getenv("TESSALY_CLOSING_TABLE") != nullptr;
    TestSupport::TableSample sample(kClosingPeriod, whole);
    SCOPED_TRACE(TestSupport::TableTurnTrace());
    const Elements besides = {{QStringLiteral("10"), QStringLiteral("ABC123")},
                              {QStringLiteral("21"), QStringLiteral("XYZ9")}};
    int sampled = 0;
    for (const EditorPanel::EditorRecord& record : Editors::EditorRecords()) {
        if (!WritesElements(record)) continue;
        const std::string name = record.description.catalogueName.toStdString();
        SCOPED_TRACE(name);
        const BarcodeSettings drawn = DrawnFreshDocument(record);
        BarcodeSettings base = drawn;
        SettingsText::RemoveElementStrings(base);
        // Each element in the order given; the valid ones as the editors write them.
        const auto with = [&](const Elements& elements, std::size_t place = 0,
                              std::optional<std::pair<QString, QString>> other = std::nullopt,
                              const Order& order = kOrders[0]) {
            auto document = std::make_shared<BarcodeSettings>(base);
            for (std::size_t i = 0; i <= elements.size(); ++i) {
                if (other && i == place) AddElement(*document, *other, order);
                if (i < elements.size()) AddElement(*document, elements[i], kOrders[0]);
            }
            return document;
        };
        const auto draws = [&](const Elements& elements) { return !DocumentVerdict::Judged(with(elements)); };
        Elements pool = ElementsOf(drawn);
        ASSERT_FALSE(pool.empty()) << drawn.ToString().toStdString();
        for (const auto& element : besides) {
            Elements more = pool;
            more.push_back(element);
            if (draws(more)) pool = more;
        }
        // What a new editor holds: a refused element gives way to its element
        // of the AI, its encoder's, else an SSCC its empty value writes.
        const auto made = record.description.newEncoder ? record.description.newEncoder() : nullptr;
        const auto own = made ? made->SymbSettings() : nullptr;
        const Elements ownFresh = own ? ElementsOf(*own) : Elements();
        Elements fresh = ownFresh;
        for (const auto& element : NewEditorElements(record)) {
            // An SSCC, which the symbol must begin with, its encoder holding none.
            if (element.first == QStringLiteral("00") &&
                std::none_of(fresh.begin(), fresh.end(), [&](const auto& e) { return e.first == element.first; }))
                fresh.push_back(element);
        }
        // (kind) -> closings, valid kept, valid lost, refused stored, Drop true while refused
        std::map<std::string, std::array<int, 5>> table;
        for (const Kind& kind : KindsFor(pool, draws)) {
            Elements others = pool;
            if (kind.standsFor >= 0) others.erase(others.begin() + kind.standsFor);
            for (std::size_t count = 1; count <= std::min<std::size_t>(3, others.size()); ++count) {
                const Elements valid(others.begin(), others.begin() + std::ptrdiff_t(count));
                for (std::size_t place = 0; place <= valid.size(); ++place) {
                    for (const Order& order : kOrders) {
                        for (const bool drop : {false, true}) {
                            if (!sample.Next()) continue;
                            const auto document = with(valid, place, kind.element, order);
                            const std::string named = kind.name + " at " + std::to_string(place) + " of " +
                                                      std::to_string(count) + ", " + OrderName(order) +
                                                      (drop ? ", dropped" : "");
                            SCOPED_TRACE(named);
                            // What closing keeps: the valid elements, and the element
                            // where the tool reads it and draws it; a refused one gives
                            // way to a new editor's element of its AI that reads otherwise,
                            // where no valid element of its AI stands for it.
                            const Elements read = ElementsOf(*document);
                            const bool kept = kind.name.rfind("order", 0) == 0 &&
                                              std::find(read.begin(), read.end(), kind.element) != read.end();
                            Elements expected = valid;
                            if (kept) {
                                expected.insert(expected.begin() + std::ptrdiff_t(place), kind.element);
                            } else if (std::none_of(valid.begin(), valid.end(),
                                                    [&](const auto& e) { return e.first == kind.element.first; })) {
                                const auto instead = std::find_if(fresh.begin(), fresh.end(), [&](const auto& e) {
                                    return e.first == kind.element.first && e != kind.element;
                                });
                                if (instead != fresh.end())
                                    expected.insert(expected.begin() + std::ptrdiff_t(place), *instead);
                            }
                            if (!draws(expected)) continue;
                            const auto refusals = DocumentVerdict::Refusals(document);
                            if (kept) {
                                EXPECT_TRUE(refusals.empty()) << refusals.front().message.toStdString();
                            } else if (refusals.empty()) {
                                continue; // drawn as written: no refusal of the kind here
                            } else {
                                // The tool's refusal names the element.
                                const DocumentVerdict::Judgement& first = refusals.front();
                                std::vector<std::int64_t> entries = first.entries;
                                if (!first.ofList) entries = SettingsText::ElementEntriesWith(*document, first.index);
                                const auto identifier = std::find_if(entries.begin(), entries.end(), [&](auto e) {
                                    return SettingsText::SameKey(document->Key(e), kIdentifier);
                                });
                                std::int64_t at = -1;
                                if (identifier != entries.end()) {
                                    at = 0;
                                    for (std::int64_t i = 0; i < *identifier; ++i)
                                        at += SettingsText::SameKey(document->Key(i), kIdentifier);
                                }
                                EXPECT_EQ(at, std::int64_t(place)) << first.message.toStdString();
                            }
                            ++sampled;
                            auto& row = table[kind.name + "\tat " + std::to_string(place) + " of " +
                                              std::to_string(count) + (drop ? "\tDrop" : "\tclosed")];
                            ++row[0];
                            StandardEditorWindow* editor = Open(record, document);
                            ASSERT_NE(editor, nullptr);
                            clock.Advance(1000);
                            const QString words = editor->ErrorMessage();
                            EXPECT_EQ(words.isEmpty(), kept) << words.toStdString();
                            if (drop && !editor->HasMenuHandler(QStringLiteral("EditDropRefusedEntry"))) {
                                // Not offered (a field shows the element): closed as above.
                                --row[0];
                                Closed(editor);
                                continue;
                            }
                            if (drop) {
                                const bool ended = editor->RunMenuHandler(QStringLiteral("EditDropRefusedEntry"));
                                clock.Advance(1000);
                                // Its answer is whether the refusal it named is gone.
                                EXPECT_EQ(ended, editor->ErrorMessage() != words)
                                    << editor->ErrorMessage().toStdString();
                                EXPECT_EQ(editor->ErrorMessage().toStdString(), "") << "the valid elements draw";
                                row[4] += ended && !editor->ErrorMessage().isEmpty();
                            }
                            Closed(editor);
                            const auto stored = Restarted(record);
                            ASSERT_TRUE(stored);
                            const auto storedVerdict = DocumentVerdict::Judged(stored);
                            EXPECT_FALSE(storedVerdict)
                                << "the tool draws what is stored: " << storedVerdict->message.toStdString() << "\n"
                                << stored->ToString().toStdString();
                            const Elements got = ElementsOf(*stored);
                            EXPECT_EQ(Named(got), Named(expected)) << stored->ToString().toStdString();
                            for (const auto& element : valid)
                                ++row[std::find(got.begin(), got.end(), element) != got.end() ? 1 : 2];
                            // Nothing of the refused element is left: an identifier
                            // and a data field for each element read, a display text
                            // for none other.
                            const auto entriesOf = [&](const QString& key) {
                                std::size_t n = 0;
                                for (std::int64_t i = 0; i < stored->Count(); ++i)
                                    n += SettingsText::SameKey(stored->Key(i), key);
                                return n;
                            };
                            const bool leftOver = entriesOf(kIdentifier) != got.size() ||
                                                  entriesOf(kDataField) != got.size() ||
                                                  entriesOf(kDisplayText) > got.size();
                            EXPECT_FALSE(leftOver) << stored->ToString().toStdString();
                            const bool refusedStored =
                                !kept && (std::find(got.begin(), got.end(), kind.element) != got.end() || leftOver);
                            row[3] += refusedStored;
                            // A new editor after the restart opens the stored document unrefused.
                            StandardEditorWindow* next = Open(record);
                            ASSERT_NE(next, nullptr);
                            clock.Advance(1000);
                            EXPECT_EQ(next->ErrorMessage().toStdString(), "") << "the next editor opens unrefused";
                            const auto nextDocument = next->GetFinishing()->SavedSettings();
                            EXPECT_FALSE(DocumentVerdict::Judged(nextDocument))
                                << nextDocument->ToString().toStdString();
                            EXPECT_EQ(Named(ElementsOf(*nextDocument)), Named(expected));
                            Closed(next);
                        }
                    }
                }
            }
        }
        if (whole) {
            for (const auto& [kind, row] : table) {
                std::cout << name << '\t' << kind << "\tclosings " << row[0] << "\tkept " << row[1] << "\tlost "
                          << row[2] << "\trefused stored " << row[3] << "\tDrop true while refused " << row[4] << '\n';
            }
        }
    }
    EXPECT_GT(sampled, 0);
}

// An SSCC-18 document from outside, its (00) of a wrong check digit beside a
// valid (10): closing keeps the (10), the refused (00) giving way to the one
// a new editor writes for its empty field; the next editor opens it unrefused.
TEST_F(ClosingRefusedElementTest, SSCCOfAWrongCheckDigitGivesWayToTheNewEditorsOwn)
{
    const EditorPanel::EditorRecord& record = EditorPanel::RecordOf<BarcodeSSCC18Win>();
    const Elements own = NewEditorElements(record);
    ASSERT_EQ(own.size(), 1u);
    ASSERT_EQ(own.front().first, "00");
    BarcodeSettings base = DrawnFreshDocument(record);
    SettingsText::RemoveElementStrings(base);
    // 006141411234567890 is an SSCC; its check digit is 0.
    const std::pair<QString, QString> refused{QStringLiteral("00"), QStringLiteral("006141411234567891")};
    const std::pair<QString, QString> lot{QStringLiteral("10"), QStringLiteral("ABC123")};
    const Elements expected = {own.front(), lot};
    // The tool reads (00) followed by (10), FNC1 after the fixed-length (00) not needed.
    const std::string text = ("00" + own.front().second + "10ABC123").toStdString();
    int cases = 0;
    for (const bool lotFirst : {false, true}) {
        for (const Order& order : kOrders) {
            const auto document = std::make_shared<BarcodeSettings>(base);
            const auto corrected = std::make_shared<BarcodeSettings>(base);
            for (const bool first : {true, false}) {
                if (first == lotFirst) {
                    AddElement(*document, lot, kOrders[0]);
                    AddElement(*corrected, lot, kOrders[0]);
                } else {
                    AddElement(*document, refused, order);
                    AddElement(*corrected, {refused.first, QStringLiteral("006141411234567890")}, order);
                }
            }
            // Only where the tool reads the element as the SSCC it draws with its check digit mended.
            if (DocumentVerdict::Judged(corrected)) continue;
            const auto refusals = DocumentVerdict::Refusals(document);
            ASSERT_FALSE(refusals.empty()) << document->ToString().toStdString();
            {
                SCOPED_TRACE(OrderName(order) + (lotFirst ? ", (10) first" : ", (00) first"));
                ++cases;
                StandardEditorWindow* editor = Open(record, document);
                ASSERT_NE(editor, nullptr);
                clock.Advance(1000);
                EXPECT_FALSE(editor->ErrorMessage().isEmpty()) << "opened refused";
                Closed(editor);

                const auto stored = Restarted(record);
                ASSERT_TRUE(stored);
                EXPECT_EQ(Named(ElementsOf(*stored)), Named(expected)) << stored->ToString().toStdString();
                const ToolVerdict verdict = Tool(stored->ToString());
                ASSERT_EQ(verdict.exitCode, 0) << verdict.message.toStdString();
                EXPECT_EQ(TestSupport::DecodeOne(verdict.picture).text.toStdString(), text);

                StandardEditorWindow* next = Open(record);
                ASSERT_NE(next, nullptr);
                clock.Advance(1000);
                EXPECT_EQ(next->ErrorMessage().toStdString(), "") << "the next editor opens unrefused";
                EXPECT_EQ(Named(ElementsOf(*next->GetFinishing()->SavedSettings())), Named(expected));
                const ToolVerdict drawn = Tool(next->GetFinishing()->SavedSettings()->ToString());
                ASSERT_EQ(drawn.exitCode, 0) << drawn.message.toStdString();
                EXPECT_EQ(TestSupport::DecodeOne(drawn.picture).text.toStdString(), text);
                Closed(next);
            }
        }
    }
    EXPECT_GT(cases, 0);
}

TEST(ClosingRefusedElementSample, AnyPeriodOfTurnsTakesEveryCaseOnce)
{
    EXPECT_EQ(TestSupport::SampleFault(kClosingPeriod), "");
}

} // namespace
