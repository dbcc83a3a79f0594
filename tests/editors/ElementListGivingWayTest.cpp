// The elements that give way when an element list is too long for its
// symbol, in every editor with a list: closing and Drop Refused Entry leave
// out the fewest elements whose going leaves a document the tool draws,
// the refused ones among them, a valid SSCC kept where another choice would
// do, the longest among as few; never the whole list. The oracle is a brute
// force over every choice of each count, judged by the tool's verdict on
// each, and the tool's own picture of what is stored, read by zxing-cpp.
// Documents of 3 to 20 elements, the editor's own elements first or last, a
// refused element among them, a refused artwork entry beside the list, and
// the documents of the faults this rule mends; and generated lists with
// elements refused alone beside refused entries of no element.
#include "editors/support/EditorHarness.h"
#include "editors/support/ElementLists.h"

#include "catalogue/DocumentVerdict.h"
#include "editors/RegisterEditors.h"
#include "engine/BarcodeSettings.h"
#include "engine/SettingsText.h"
#include "gs1/GS1ElementString.h"
#include "settings/Preferences.h"
#include "support/Oracles.h"
#include "symbologies/common/ElementStringSettings.h"

#include <QCoreApplication>
#include <zint.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>

namespace {

using namespace ElementLists;

qsizetype Characters(const Element& element)
{
    return element.identifier.size() + element.data.size();
}

Element SSCC(const QString& seventeen)
{
    return {QStringLiteral("00"), seventeen + CheckDigit(seventeen)};
}

// What the rule asks of a document, found by trying every choice of each
// count until one leaves a document the tool draws: that count, of the
// choices of it that draw the fewest valid SSCCs lost and of those the
// most characters left out.
struct Fewest {
    std::size_t count = 0;
    int ssccsLost = 0;
    qsizetype characters = 0;
    bool found = false;
    std::size_t tried = 0;
};

class ElementListGivingWayTest : public EditorHarness::Harness {
protected:
    // The brute force: each choice of each count, the kept elements with
    // their first valid SSCC put first where the editor's symbol begins
    // with one, judged by the tool's verdict; of a count, the choices that
    // lose the fewest valid SSCCs and then the most characters are judged
    // first. A choice that keeps more characters than the symbol can carry
    // (capacity, its identifiers and data) is passed over unjudged, and a
    // kept list judged once.
    static Fewest BruteForce(const BarcodeSettings& base, const Elements& elements, bool sscc, qsizetype capacity)
    {
        Fewest fewest;
        const std::size_t n = elements.size();
        const auto validSSCC = [&](const Element& e) { return e.identifier == QLatin1String("00") && !e.refused; };
        qsizetype total = 0;
        for (const Element& element : elements) total += Characters(element);
        std::map<std::string, bool> drawn;
        for (std::size_t count = 0; count < n && !fewest.found; ++count) {
            struct Choice {
                std::vector<bool> gone;
                int lost = 0;
                qsizetype characters = 0;
            };
            std::vector<Choice> choices;
            std::vector<bool> gone(n, false);
            std::fill(gone.end() - std::ptrdiff_t(count), gone.end(), true);
            do {
                Choice choice{gone};
                for (std::size_t e = 0; e < n; ++e) {
                    if (!gone[e]) continue;
                    choice.lost += validSSCC(elements[e]);
                    choice.characters += Characters(elements[e]);
                }
                if (total - choice.characters <= capacity) choices.push_back(std::move(choice));
            } while (std::next_permutation(gone.begin(), gone.end()));
            std::stable_sort(choices.begin(), choices.end(), [](const Choice& x, const Choice& y) {
                return x.lost != y.lost ? x.lost < y.lost : x.characters > y.characters;
            });
            for (const Choice& choice : choices) {
                Elements kept;
                for (std::size_t e = 0; e < n; ++e) {
                    if (!choice.gone[e]) kept.push_back(elements[e]);
                }
                if (sscc) {
                    const auto first = std::find_if(kept.begin(), kept.end(), validSSCC);
                    if (first != kept.end()) std::rotate(kept.begin(), first, first + 1);
                }
                const std::string named = Named(kept);
                auto known = drawn.find(named);
                if (known == drawn.end()) {
                    ++fewest.tried;
                    known = drawn.emplace(named, !DocumentVerdict::Judged(With(base, kept))).first;
                }
                if (!known->second) continue;
                fewest = {count, choice.lost, choice.characters, true, fewest.tried};
                break;
            }
        }
        return fewest;
    }
};

// One document of the table.
struct Case {
    std::string layout;
    Elements elements;
    QString font; // a refused artwork entry beside the list, or none
};

// Letters of a length, different for each element.
QString Letters(int length, int seed)
{
    QString letters;
    for (int i = 0; i < length; ++i) letters += QChar(u'A' + (seed * 7 + i) % 26);
    return letters;
}

// The table of one editor with a list, by its place among them, so that
// the editors' tables run side by side.
class ElementListGivingWayTable : public ElementListGivingWayTest, public ::testing::WithParamInterface<int> {};

TEST_P(ElementListGivingWayTable, TheFewestElementsGiveWay)
{
    std::vector<const EditorPanel::EditorRecord*> withLists;
    for (const EditorPanel::EditorRecord& record : Editors::EditorRecords()) {
        if (WritesElements(record)) withLists.push_back(&record);
    }
    ASSERT_EQ(withLists.size(), 5u) << "SSCC-18, GS1-128, the coupon, DataBar Expanded and Expanded Stacked";
    {
        const EditorPanel::EditorRecord& record = *withLists[std::size_t(GetParam())];
        const std::string editorName = record.description.catalogueName.toStdString();
        SCOPED_TRACE(editorName);
        const bool sscc = MarksSSCC(record);
        const BarcodeSettings drawn = DrawnFreshDocument(record);
        BarcodeSettings base = drawn;
        SettingsText::RemoveElementStrings(base);
        Elements own = ElementsOf(drawn);
        ASSERT_FALSE(own.empty()) << drawn.ToString().toStdString();
        if (sscc) own = {SSCC(QStringLiteral("10614141123456789"))};
        // Elements of letters the symbol takes beside its own: an AI of the
        // table that draws there, each of another length.
        QString letterAI;
        for (const QString& ai : {QStringLiteral("91"), QStringLiteral("21"), QStringLiteral("10")}) {
            Elements with = own;
            with.push_back({ai, QStringLiteral("ABC")});
            if (letterAI.isEmpty() && !DocumentVerdict::Judged(With(base, with))) letterAI = ai;
        }
        ASSERT_FALSE(letterAI.isEmpty()) << "no element of letters draws beside " << Named(own);
        // What the symbol carries at most, of identifiers and data: GS1-128's
        // 48 characters, DataBar Expanded's 74 digits.
        const bool dataBar = record.description.catalogueName.contains(QLatin1String("DataBar"));
        const qsizetype capacity = dataBar ? 74 : 48;
        const bool readable = !dataBar && !record.description.catalogueName.contains(QLatin1String("Coupon"));
        const Element refused{QStringLiteral("10"), QString::fromUtf8("ABC\u20ac"), true};
        const auto letters = [&](int length, int seed) { return Element{letterAI, Letters(length, seed)}; };
        // The documents of each count, too long for the symbol.
        std::vector<Case> cases;
        const auto tooLong = [&](const Elements& elements) {
            const auto judged = DocumentVerdict::Judged(With(base, elements));
            return judged && judged->ofList;
        };
        for (std::size_t n = 3; n <= (dataBar ? 12 : 20); ++n) {
            // Up to four long elements among short ones, more long ones
            // where that is not too long: the fewest that go are long ones,
            // one choice among several of the count.
            Elements first = own;
            for (int i = 0; first.size() < n; ++i)
                first.push_back(i % 5 == 0 && i < 20 ? letters(13 + i % 3, i) : Element{letterAI, QStringLiteral("A")});
            for (int i = 0; !tooLong(first); ++i) first.push_back(letters(15, i + 30));
            Elements last(first.begin() + std::ptrdiff_t(own.size()), first.end());
            last.insert(last.end(), own.begin(), own.end());
            Elements withRefused = first;
            withRefused.insert(withRefused.begin() + std::ptrdiff_t(withRefused.size() / 2), refused);
            for (const auto& [layout, elements] : {std::pair{"own first", first}, std::pair{"own last", last},
                                                   std::pair{"a refused element", withRefused}}) {
                cases.push_back({layout, elements, {}});
                if (n % 5 == 0)
                    cases.push_back({std::string(layout) + ", a font refused", elements, QStringLiteral("))")});
            }
        }
        if (sscc) {
            // The faults' own documents: a second valid SSCC whose going alone
            // fits; a (00) first and elements of eight letters; two (400)s.
            const Element one = SSCC(QStringLiteral("10614141123456789"));
            const Element two = SSCC(QStringLiteral("00614141000000001"));
            const Element three = SSCC(QStringLiteral("30614141999999999"));
            Elements nine{one, two}, eleven{one, two, three};
            for (int n = 91; n <= 97; ++n) nine.push_back({QString::number(n), QStringLiteral("AB")});
            for (int n = 91; n <= 96; ++n) eleven.push_back({QString::number(n), QStringLiteral("A")});
            Elements eight{one};
            for (int n = 91; n <= 94; ++n) eight.push_back({QString::number(n), QStringLiteral("ABCDEFGH")});
            const Elements orders{one,
                                  {QStringLiteral("7003"), QStringLiteral("2501011230")},
                                  {QStringLiteral("02"), QStringLiteral("09501101530003")},
                                  {QStringLiteral("400"), QStringLiteral("PO123")},
                                  {QStringLiteral("400"), QStringLiteral("PO123")}};
            const Elements font{{QStringLiteral("10"), QStringLiteral("ABC123")},
                                {QStringLiteral("17"), QStringLiteral("251231")},
                                {QStringLiteral("02"), QStringLiteral("09501101530003")},
                                {QStringLiteral("10"), QString(20, QLatin1Char('L'))},
                                {QStringLiteral("91"), QStringLiteral("ABC")},
                                one};
            cases.push_back({"a second SSCC", nine, {}});
            cases.push_back({"three SSCCs", eleven, {}});
            cases.push_back({"eight letters", eight, {}});
            cases.push_back({"two (400)s", orders, {}});
            cases.push_back({"the SSCC last, a font refused", font, QStringLiteral("))")});
            cases.push_back({"the SSCC last", font, {}});
        } else if (letterAI == QLatin1String("91")) {
            // Two that must go where one is refused for its length at the
            // start: (91) QQ, (92)-(95) of 14 Q's.
            Elements q = own;
            q.push_back({QStringLiteral("91"), QStringLiteral("QQ")});
            for (int n = 92; n <= 95; ++n) q.push_back({QString::number(n), QString(14, QLatin1Char('Q'))});
            cases.push_back({"fourteen Q's", q, {}});
        }

        for (const Case& c : cases) {
            const auto document = With(base, c.elements, c.font);
            const auto judged = DocumentVerdict::Judged(document);
            if (!judged) continue; // drawn as it stands: nothing gives way
            const std::string name =
                std::to_string(c.elements.size()) + " elements, " + c.layout + ": " + Named(c.elements);
            SCOPED_TRACE(name);
            // The font is no element's: the choice is that of the list alone.
            const Fewest fewest = BruteForce(base, c.elements, sscc, capacity);
            ASSERT_TRUE(fewest.found) << "some elements left draw";
            struct Outcome {
                std::size_t givenWay = 0;
                int ssccsLost = 0;
                qsizetype characters = 0;
                bool drawn = false;
                Elements kept;
            };
            const auto outcomeOf = [&](const BarcodeSettings& stored) {
                Outcome outcome;
                outcome.kept = ElementsOf(stored);
                Elements left = outcome.kept;
                for (const Element& element : c.elements) {
                    const auto at = std::find(left.begin(), left.end(), element);
                    if (at != left.end() && !element.refused) {
                        left.erase(at);
                        continue;
                    }
                    ++outcome.givenWay;
                    outcome.characters += Characters(element);
                    outcome.ssccsLost += element.identifier == QLatin1String("00") && !element.refused;
                }
                // The tool's own picture of what is stored, a GS1-128 symbol
                // read as its elements (zxing-cpp reads no DataBar Expanded
                // of the tool's, and a coupon's UPC-A first).
                const ToolVerdict tool = Tool(stored.ToString());
                QString carried;
                for (const Element& element : outcome.kept) carried += element.identifier + element.data;
                outcome.drawn = tool.exitCode == 0 && !tool.picture.isNull() &&
                                (!readable || TestSupport::DecodeOne(tool.picture).text.remove(QChar(0x1d)) == carried);
                return outcome;
            };
            const auto expectTheRule = [&](const Outcome& outcome, const char* way) {
                EXPECT_TRUE(outcome.drawn) << way << ": the tool draws what is left, " << Named(outcome.kept);
                EXPECT_EQ(outcome.givenWay, fewest.count) << way << ": the fewest elements, " << Named(outcome.kept);
                EXPECT_EQ(outcome.ssccsLost, fewest.ssccsLost) << way << ": a valid SSCC kept where another would do";
                EXPECT_EQ(outcome.characters, fewest.characters) << way << ": the longest of as few";
                EXPECT_FALSE(outcome.kept.empty()) << way << ": never the whole list";
            };

            const auto stored = StoredByClosing(record, document);
            ASSERT_TRUE(stored);
            const Outcome closed = outcomeOf(*stored);
            expectTheRule(closed, "closing");

            StandardEditorWindow* editor = Open(record, document);
            ASSERT_NE(editor, nullptr);
            clock.Advance(1000);
            const bool offered = editor->HasMenuHandler(QStringLiteral("EditDropRefusedEntry"));
            EXPECT_TRUE(offered) << "Drop is offered where closing ends the refusal";
            // Drop until what is left draws: each answer whether it does.
            int drops = 0;
            while (offered && drops < 4 && !editor->ErrorMessage().isEmpty() &&
                   editor->HasMenuHandler(QStringLiteral("EditDropRefusedEntry"))) {
                // Drop of the font answers whether the font's refusal ended;
                // of the elements, whether what it leaves is drawn.
                const bool ofFont = editor->ErrorMessage().contains(QLatin1String("\"Text Font\""));
                const bool answer = editor->RunMenuHandler(QStringLiteral("EditDropRefusedEntry"));
                clock.Advance(1000);
                ++drops;
                const bool refusedAfter = !editor->ErrorMessage().isEmpty();
                if (ofFont) {
                    EXPECT_TRUE(answer) << "Drop ends the font's refusal";
                    continue;
                }
                EXPECT_EQ(answer, !refusedAfter)
                    << "Drop answers whether the document it leaves is drawn: " << editor->ErrorMessage().toStdString();
            }
            EXPECT_EQ(editor->ErrorMessage().toStdString(), "") << "Drop leaves what the tool draws";
            // The list gives way at once: one Drop, and one more for the font.
            EXPECT_EQ(drops, c.font.isEmpty() ? 1 : 2) << "Drop gives way by the elements at once";
            const Elements dropped = ElementsOf(*editor->GetFinishing()->SavedSettings());
            EXPECT_EQ(Named(dropped), Named(closed.kept)) << "Drop gives way as closing does";
            Closed(editor);
            const auto afterDrop = Restarted(record);
            ASSERT_TRUE(afterDrop);
            expectTheRule(outcomeOf(*afterDrop), "Drop, closed");
        }
    }
}
INSTANTIATE_TEST_SUITE_P(EveryEditorWithAList, ElementListGivingWayTable, ::testing::Range(0, 5));

// DataBar lists of 20 and 50 elements, (91) to (99), of letters and pairs
// of digits between them: each element takes 16 bits, 6 a letter and 5 a
// digit (the last element 5 fewer, the method and linkage 5), so the bits
// a choice leaves add up, within the symbol's 252. The oracle: the most
// elements whose bits fit and, of as many, the fewest characters left, by
// a table over count and bits; its bound checked by the tool and zint (the
// most of the cheapest drawn, one more refused).
TEST_F(ElementListGivingWayTest, LongDataBarListsGiveWayByTheFewestLongest)
{
    constexpr int kBits = 252;
    int editors = 0;
    for (const EditorPanel::EditorRecord& record : Editors::EditorRecords()) {
        if (!WritesElements(record) || !record.description.catalogueName.contains(QLatin1String("DataBar"))) continue;
        ++editors;
        SCOPED_TRACE(record.description.catalogueName.toStdString());
        const bool stacked = record.description.catalogueName.contains(QLatin1String("Stacked"));
        BarcodeSettings base = DrawnFreshDocument(record);
        SettingsText::RemoveElementStrings(base);
        const auto draws = [&](const Elements& list) {
            if (DocumentVerdict::Judged(With(base, list))) return false;
            if (stacked) return true;
            QByteArray zint;
            for (const Element& element : list)
                zint += "[" + element.identifier.toLatin1() + "]" + element.data.toLatin1();
            return TestSupport::ZintEncodes(BARCODE_DBAR_EXP, zint, {.inputMode = GS1_MODE});
        };
        for (const int n : {20, 50}) {
            SCOPED_TRACE(n);
            Elements elements;
            std::vector<int> bits;
            for (int i = 0; i < n; ++i) {
                // Some long of letters, some longer of digits taking fewer bits.
                const int letters = i % 7 == 3 ? 14 : i % 7 == 5 ? 5 : 1 + i % 3;
                const int pairs = i % 7 == 5 ? letters : i % 2 == 1 ? std::min(letters, 2) : 0;
                QString data;
                const QString some = Letters(letters, i);
                for (int l = 0; l < letters; ++l) {
                    data += some[l];
                    if (l < pairs) data += QString::number(10 + (i + l) % 90);
                }
                elements.push_back({QString::number(91 + i % 9), data});
                bits.push_back(16 + 6 * letters + 10 * pairs);
            }
            // Least characters left for each count and bits left.
            constexpr int kNone = 1 << 20;
            std::vector<std::vector<int>> least(std::size_t(n) + 1, std::vector<int>(kBits + 1, kNone));
            least[0][0] = 0;
            for (int e = 0; e < n; ++e) {
                for (int m = e; m >= 0; --m) {
                    for (int b = kBits - bits[std::size_t(e)]; b >= 0; --b) {
                        if (least[std::size_t(m)][std::size_t(b)] == kNone) continue;
                        int& to = least[std::size_t(m) + 1][std::size_t(b + bits[std::size_t(e)])];
                        to = std::min(to, least[std::size_t(m)][std::size_t(b)] +
                                              int(Characters(elements[std::size_t(e)])));
                    }
                }
            }
            std::size_t most = 0;
            int leastLeft = 0;
            for (std::size_t m = 1; m <= std::size_t(n); ++m) {
                const int left = *std::min_element(least[m].begin(), least[m].end());
                if (left == kNone) break;
                most = m;
                leastLeft = left;
            }
            ASSERT_GT(most, 0u);
            ASSERT_LT(most, std::size_t(n));
            std::vector<std::size_t> cheapest(elements.size());
            for (std::size_t e = 0; e < cheapest.size(); ++e) cheapest[e] = e;
            std::stable_sort(cheapest.begin(), cheapest.end(),
                             [&](std::size_t a, std::size_t b) { return bits[a] < bits[b]; });
            const auto ofCheapest = [&](std::size_t count) {
                std::vector<std::size_t> places(cheapest.begin(), cheapest.begin() + std::ptrdiff_t(count));
                std::sort(places.begin(), places.end());
                Elements list;
                for (const std::size_t e : places) list.push_back(elements[e]);
                return list;
            };
            ASSERT_TRUE(draws(ofCheapest(most))) << "the bits' bound: " << Named(ofCheapest(most));
            ASSERT_FALSE(draws(ofCheapest(most + 1))) << "the bits' bound: " << Named(ofCheapest(most + 1));

            const auto document = With(base, elements);
            const std::vector<DocumentVerdict::Judgement> refusals = DocumentVerdict::Refusals(document);
            ASSERT_FALSE(refusals.empty()) << "too long as it stands";
            ASSERT_TRUE(refusals.front().ofList) << refusals.front().message.toStdString();
            std::vector<bool> gone(elements.size(), false);
            for (const std::int64_t entry : refusals.front().entries) {
                const std::int64_t at = (entry - base.Count()) / 3;
                ASSERT_TRUE(entry >= base.Count() && at < n) << entry;
                gone[std::size_t(at)] = true;
            }
            Elements kept;
            qsizetype keptCharacters = 0;
            for (std::size_t e = 0; e < elements.size(); ++e) {
                if (gone[e]) continue;
                kept.push_back(elements[e]);
                keptCharacters += Characters(elements[e]);
            }
            EXPECT_TRUE(draws(kept)) << Named(kept);
            EXPECT_EQ(kept.size(), most) << "the fewest give way: " << Named(kept);
            EXPECT_EQ(keptCharacters, leastLeft) << "the longest of as few: " << Named(kept);
        }
    }
    EXPECT_EQ(editors, 2) << "DataBar Expanded and Expanded Stacked";
}

// SSCC-18 documents within the capacity whose (00) is refused where a field
// shows it: after another element, beside a (00) of no data, beside a
// valid one. Closing stores what the tool draws; Drop is offered, gives way
// as closing does, and each answer is whether what it leaves is drawn.
TEST_F(ElementListGivingWayTest, DropIsOfferedWhereClosingEndsTheRefusalAndAnswersWhetherItDraws)
{
    const EditorPanel::EditorRecord* sscc = nullptr;
    for (const EditorPanel::EditorRecord& record : Editors::EditorRecords()) {
        if (MarksSSCC(record)) sscc = &record;
    }
    ASSERT_NE(sscc, nullptr);
    BarcodeSettings base = DrawnFreshDocument(*sscc);
    SettingsText::RemoveElementStrings(base);
    const Element lot{QStringLiteral("10"), QStringLiteral("ABC123")};
    const Element valid = SSCC(QStringLiteral("00614141000000001"));
    Element wrong = SSCC(QStringLiteral("10614141123456789"));
    wrong.data.back() = QChar(u'0' + (wrong.data.back().digitValue() + 1) % 10);
    wrong.refused = true;
    const Element empty{QStringLiteral("00"), QString(), true};
    const std::vector<Elements> documents{
        {lot, wrong}, {wrong, lot}, {empty, valid}, {wrong, valid, lot}, {lot, empty}};
    for (const Elements& elements : documents) {
        SCOPED_TRACE(Named(elements));
        const auto document = With(base, elements);
        ASSERT_TRUE(DocumentVerdict::Judged(document)) << "refused as it stands";
        StandardEditorWindow* editor = Open(*sscc, document);
        ASSERT_NE(editor, nullptr);
        clock.Advance(1000);
        Closed(editor);
        const auto stored = Restarted(*sscc);
        ASSERT_TRUE(stored);
        const bool closingDraws = Tool(stored->ToString()).exitCode == 0;
        EXPECT_TRUE(closingDraws) << "closing stores what the tool draws: " << stored->ToString().toStdString();

        editor = Open(*sscc, document);
        ASSERT_NE(editor, nullptr);
        clock.Advance(1000);
        EXPECT_TRUE(editor->HasMenuHandler(QStringLiteral("EditDropRefusedEntry")))
            << "Drop is offered where closing ends the refusal";
        for (int drops = 0; drops < 3 && !editor->ErrorMessage().isEmpty() &&
                            editor->HasMenuHandler(QStringLiteral("EditDropRefusedEntry"));
             ++drops) {
            const bool answer = editor->RunMenuHandler(QStringLiteral("EditDropRefusedEntry"));
            clock.Advance(1000);
            EXPECT_EQ(answer, editor->ErrorMessage().isEmpty())
                << "Drop answers whether what it leaves is drawn: " << editor->ErrorMessage().toStdString();
        }
        EXPECT_EQ(editor->ErrorMessage().toStdString(), "");
        const auto left = editor->GetFinishing()->SavedSettings();
        EXPECT_EQ(Named(ElementsOf(*left)), Named(ElementsOf(*stored))) << "Drop gives way as closing does";
        EXPECT_EQ(Tool(left->ToString()).exitCode, 0) << "the tool draws what Drop leaves";
        Closed(editor);
        Restarted(*sscc);
    }
}

} // namespace

namespace {

// A document of elements and entries of no element, in the order given:
// the base's entries first, each element with the display text the editor
// writes; by each entry's place, its element's (-1 for an entry of none).
struct Composed {
    std::shared_ptr<BarcodeSettings> settings;
    std::vector<int> elementOf;
};

struct Item {
    std::optional<Element> element;
    std::pair<QString, QString> entry;
};

Composed Compose(const BarcodeSettings& base, const std::vector<Item>& items)
{
    Composed composed{std::make_shared<BarcodeSettings>(base), std::vector<int>(std::size_t(base.Count()), -1)};
    int elements = 0;
    for (const Item& item : items) {
        if (!item.element) {
            composed.settings->Add(item.entry.first, item.entry.second);
            composed.elementOf.push_back(-1);
            continue;
        }
        const Element& element = *item.element;
        const auto one = With(BarcodeSettings(), {element});
        for (std::int64_t i = 0; i < one->Count(); ++i) {
            composed.settings->Add(one->Key(i), one->Value(i));
            composed.elementOf.push_back(elements);
        }
        ++elements;
    }
    return composed;
}

// The refusals of the elements, each named by its element's place among
// them: an element's, its words and element; the length's, its words and
// the elements given way with it.
std::vector<std::string> ElementRefusals(const Composed& document, const BarcodeSettings& standIn)
{
    std::vector<std::string> named;
    for (const DocumentVerdict::Judgement& refusal : DocumentVerdict::Refusals(document.settings, &standIn)) {
        if (refusal.ofList) {
            std::set<int> gone;
            for (const std::int64_t e : refusal.entries) gone.insert(document.elementOf[std::size_t(e)]);
            std::string line = "the list: " + refusal.message.toStdString() + " gone:";
            for (const int g : gone) line += " " + std::to_string(g);
            named.push_back(line);
        } else if (refusal.index >= 0 && document.elementOf[std::size_t(refusal.index)] >= 0) {
            named.push_back("element " + std::to_string(document.elementOf[std::size_t(refusal.index)]) + ": " +
                            refusal.message.toStdString());
        }
    }
    return named;
}

} // namespace

// Element lists of every editor with one, within the symbol's capacity and
// past it, with elements refused alone (characters the symbol does not
// take, an identifier GS1 does not define, no data) among valid ones, and
// entries of no element the tool refuses (a font of no face, a text size
// and a bar height of no number's shape, a switch that is not Yes or No, a
// resolution past the writers') before, between and after the elements,
// generated from a seed: the elements are refused, and give way, as in the
// same document without the refused entries, each of which is listed once;
// as few give way as the brute force finds, of as few the longest, and
// what is left draws.
TEST_F(ElementListGivingWayTest, RefusedEntriesOfNoElementLeaveTheElementsGivingWayAsWithoutThem)
{
    const std::pair<QString, QString> refusedEntries[] = {
        {QStringLiteral("Text Font"), QStringLiteral("))")},
        {QStringLiteral("Text Size"), QStringLiteral("-3")},
        {QStringLiteral("Bar Height"), QStringLiteral("abc")},
        {QStringLiteral("Human Readable"), QStringLiteral("Maybe")},
        {QStringLiteral("Output DPI"), QStringLiteral("999999999999")},
    };
    int editors = 0, documents = 0, pastCapacity = 0, refusedAlone = 0;
    for (const EditorPanel::EditorRecord& record : Editors::EditorRecords()) {
        if (!WritesElements(record)) continue;
        ++editors;
        SCOPED_TRACE(record.description.catalogueName.toStdString());
        const bool sscc = MarksSSCC(record);
        const bool dataBar = record.description.catalogueName.contains(QLatin1String("DataBar"));
        const qsizetype capacity = dataBar ? 74 : 48;
        const BarcodeSettings drawn = DrawnFreshDocument(record);
        BarcodeSettings base = drawn;
        SettingsText::RemoveElementStrings(base);
        Elements own = ElementsOf(drawn);
        if (sscc) own = {SSCC(QStringLiteral("10614141123456789"))};
        ASSERT_FALSE(own.empty());
        QString letterAI;
        for (const QString& ai : {QStringLiteral("91"), QStringLiteral("21"), QStringLiteral("10")}) {
            Elements with = own;
            with.push_back({ai, QStringLiteral("ABC")});
            if (letterAI.isEmpty() && !DocumentVerdict::Judged(With(base, with))) letterAI = ai;
        }
        ASSERT_FALSE(letterAI.isEmpty());
        const Elements refusedKinds{{letterAI, QString::fromUtf8("AB\u20ac"), true},
                                    {QStringLiteral("23"), QStringLiteral("1"), true},
                                    {letterAI, QString(), true}};
        for (const Element& kind : refusedKinds)
            ASSERT_TRUE(DocumentVerdict::Judged(With(base, {kind}))) << "refused alone: " << Named({kind});
        // The entries this symbol's encoder reads, refused beside its own elements.
        std::vector<std::pair<QString, QString>> refusedHere;
        for (const auto& entry : refusedEntries) {
            auto alone = With(base, own);
            alone->Add(entry.first, entry.second);
            if (DocumentVerdict::Judged(alone)) refusedHere.push_back(entry);
        }
        ASSERT_GE(refusedHere.size(), 3u);
        std::mt19937 random(20270104u + unsigned(editors));
        const auto pick = [&](int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); };
        for (int c = 0; c < 16; ++c) {
            // The own elements first or last, valid letters short and long,
            // one to three refused alone at any place.
            Elements elements;
            for (int i = pick(2, 6); i > 0; --i)
                elements.push_back({letterAI, Letters(pick(0, 2) == 0 ? pick(10, 16) : pick(1, 3), c + i)});
            elements.insert(c % 2 == 0 ? elements.begin() : elements.end(), own.begin(), own.end());
            for (int r = pick(1, 3); r > 0; --r) {
                const Element& kind = refusedKinds[std::size_t(pick(0, int(refusedKinds.size()) - 1))];
                elements.insert(elements.begin() + pick(0, int(elements.size())), kind);
            }
            // One to three refused entries of no element, of other keys,
            // each before the elements, after them or between two.
            std::vector<Item> items;
            for (const Element& element : elements) items.push_back({element, {}});
            std::vector<Item> withRefused = items;
            std::vector<std::pair<QString, QString>> chosen = refusedHere;
            std::shuffle(chosen.begin(), chosen.end(), random);
            for (int r = pick(1, 3); r > 0; --r) {
                const auto entry = chosen[std::size_t(r - 1)];
                const int where = pick(0, 2);
                const int at = where == 0 ? 0 : where == 1 ? int(withRefused.size()) : pick(0, int(withRefused.size()));
                withRefused.insert(withRefused.begin() + at, Item{std::nullopt, entry});
            }
            const Composed without = Compose(base, items), with = Compose(base, withRefused);
            std::string layout;
            for (const Item& item : withRefused)
                layout += item.element
                              ? Named(Elements{*item.element}) + " "
                              : "[" + item.entry.first.toStdString() + ": " + item.entry.second.toStdString() + "] ";
            SCOPED_TRACE(layout);
            ++documents;
            const Fewest fewest = BruteForce(base, elements, sscc, capacity);
            ASSERT_TRUE(fewest.found) << "some elements left draw";
            const std::vector<std::string> expected = ElementRefusals(without, drawn);
            EXPECT_EQ(ElementRefusals(with, drawn), expected) << "the elements refused as without the refused entries";
            pastCapacity += std::any_of(expected.begin(), expected.end(),
                                        [](const std::string& line) { return line.starts_with("the list"); });
            // Each refused entry of no element listed once.
            std::map<std::int64_t, int> listed;
            std::vector<bool> gone(elements.size(), false);
            for (const DocumentVerdict::Judgement& refusal : DocumentVerdict::Refusals(with.settings, &drawn)) {
                for (const std::int64_t e :
                     refusal.ofList ? refusal.entries : std::vector<std::int64_t>{refusal.index}) {
                    if (e < 0) continue;
                    const int element = with.elementOf[std::size_t(e)];
                    if (element >= 0) {
                        // An element refused for standing first stays, the SSCC put before it.
                        if (!refusal.firstIdentifier.isEmpty()) continue;
                        gone[std::size_t(element)] = true;
                        refusedAlone += !refusal.ofList;
                    } else {
                        ++listed[e];
                    }
                }
            }
            for (std::size_t e = 0; e < with.elementOf.size(); ++e) {
                if (e < std::size_t(base.Count()) || with.elementOf[e] >= 0) continue;
                EXPECT_EQ(listed[std::int64_t(e)], 1) << with.settings->Key(std::int64_t(e)).toStdString() << " listed";
            }
            Elements kept;
            std::size_t count = 0;
            qsizetype characters = 0;
            int ssccsLost = 0;
            for (std::size_t e = 0; e < elements.size(); ++e) {
                if (!gone[e]) {
                    kept.push_back(elements[e]);
                    continue;
                }
                ++count;
                characters += Characters(elements[e]);
                ssccsLost += elements[e].identifier == QLatin1String("00") && !elements[e].refused;
            }
            EXPECT_EQ(count, fewest.count) << "the fewest elements: " << Named(kept);
            EXPECT_EQ(ssccsLost, fewest.ssccsLost) << "a valid SSCC kept: " << Named(kept);
            EXPECT_EQ(characters, fewest.characters) << "the longest of as few: " << Named(kept);
            if (sscc) {
                const auto first = std::find_if(kept.begin(), kept.end(), [](const Element& e) {
                    return e.identifier == QLatin1String("00") && !e.refused;
                });
                if (first != kept.end()) std::rotate(kept.begin(), first, first + 1);
            }
            EXPECT_FALSE(DocumentVerdict::Judged(With(base, kept))) << "what is left draws: " << Named(kept);
        }
    }
    EXPECT_EQ(editors, 5) << "SSCC-18, GS1-128, the coupon, DataBar Expanded and Expanded Stacked";
    EXPECT_GE(pastCapacity, 10) << "documents past the symbol's capacity";
    EXPECT_GE(refusedAlone, documents) << "elements refused alone";
}
