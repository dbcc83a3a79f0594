// Drop Refused Entry beside several refused elements, in every editor with
// an element list: a seeded table of lists with refused elements (bad
// characters, wrong check digits, no data, a wrong length, no AI of the
// symbol) at every place, within the symbol's capacity and past it. Drop is
// offered wherever the editor refuses; one Drop gives way by every element
// closing gives way by, at once, and answers whether what it leaves is
// drawn. The oracle is the render tool run on what is left. And the coupon
// editor's verdict on a generated table of coupon documents (each AI's data
// at its length, one short and one past it) is the tool's.
#include "editors/support/EditorHarness.h"
#include "editors/support/ElementLists.h"

#include "catalogue/DocumentVerdict.h"
#include "editors/RegisterEditors.h"
#include "editors/code128/BarcodeGS1128CouponWin.h"
#include "editors/code128/BarcodeSSCC18Win.h"
#include "engine/ArtisticLayer.h"
#include "engine/BarcodeSettings.h"
#include "engine/SettingsText.h"
#include "support/MixedElementLists.h"
#include "support/Oracles.h"

#include <algorithm>
#include <iostream>
#include <random>

namespace {

using namespace ElementLists;

const QString kDrop = QStringLiteral("EditDropRefusedEntry");

// The digits with a check digit, its own or the next one (wrong).
QString Checked(const QString& digits, bool right = true)
{
    const QChar check = CheckDigit(digits);
    return digits + (right ? check : QChar(u'0' + (check.digitValue() + 1) % 10));
}

QString Letters(int length, int seed)
{
    QString letters;
    for (int i = 0; i < length; ++i) letters += QChar(u'A' + (seed * 7 + i) % 26);
    return letters;
}

class ElementListDropTest : public EditorHarness::Harness {};

TEST_F(ElementListDropTest, OneDropBesideSeveralRefusedElementsLeavesWhatClosingStoresAndAnswersWhetherItDraws)
{
    int editors = 0, documents = 0, falseWhileClosingDraws = 0, moreThanOneTurn = 0;
    for (const EditorPanel::EditorRecord& record : Editors::EditorRecords()) {
        if (!WritesElements(record)) continue;
        ++editors;
        const std::string editorName = record.description.catalogueName.toStdString();
        SCOPED_TRACE(editorName);
        const int documentsBefore = documents, falseBefore = falseWhileClosingDraws, turnsBefore = moreThanOneTurn;
        const bool sscc = MarksSSCC(record);
        const bool coupon = record.description.catalogueName.contains(QLatin1String("Coupon"));
        const BarcodeSettings drawn = DrawnFreshDocument(record);
        BarcodeSettings base = drawn;
        SettingsText::RemoveElementStrings(base);
        Elements own = ElementsOf(drawn);
        if (sscc) own = {{QStringLiteral("00"), Checked(QStringLiteral("10614141123456789"))}};
        ASSERT_FALSE(own.empty());
        // An AI of letters the symbol takes beside its own.
        QString letterAI;
        for (const QString& ai : {QStringLiteral("91"), QStringLiteral("21"), QStringLiteral("10")}) {
            Elements with = own;
            with.push_back({ai, QStringLiteral("ABC")});
            if (letterAI.isEmpty() && !DocumentVerdict::Judged(With(base, with))) letterAI = ai;
        }
        ASSERT_FALSE(letterAI.isEmpty());
        // Elements each refused alone, of every kind the symbol has.
        Elements refusedKinds{{letterAI, QString::fromUtf8("AB\u20ac")}, {letterAI, QString()}};
        if (sscc) {
            refusedKinds.push_back({QStringLiteral("00"), Checked(QStringLiteral("10614141123456789"), false)});
            refusedKinds.push_back({QStringLiteral("00"), Checked(QStringLiteral("00614141000000001"), false)});
        } else if (coupon) {
            refusedKinds.push_back({QStringLiteral("8100"), QStringLiteral("12345")});
            refusedKinds.push_back({QStringLiteral("17"), QStringLiteral("251231")});
        } else {
            refusedKinds.push_back({QStringLiteral("01"), Checked(QStringLiteral("0950110153000"), false)});
            refusedKinds.push_back({QStringLiteral("17"), QStringLiteral("251399")});
        }
        for (const Element& kind : refusedKinds) {
            ASSERT_TRUE(DocumentVerdict::Judged(With(base, {kind}))) << "refused alone: " << Named({kind});
        }
        std::vector<Elements> lists;
        if (sscc) {
            // Two (00)s of wrong check digits first, beside short letters.
            lists.push_back({{QStringLiteral("00"), QStringLiteral("106141411234567898")},
                             {QStringLiteral("00"), QStringLiteral("006141410000000015")},
                             {QStringLiteral("91"), QStringLiteral("ABC")},
                             {QStringLiteral("99"), QStringLiteral("Z9")}});
        }
        std::mt19937 random(20270103u + unsigned(editors));
        const auto pick = [&](int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); };
        for (int c = 0; c < 24; ++c) {
            // Valid elements of letters, short and long, the own ones first
            // or last, within the capacity or past it.
            Elements valid;
            const int count = pick(2, 9);
            for (int i = 0; i < count; ++i)
                valid.push_back({letterAI, Letters(pick(0, 3) == 0 ? pick(8, 16) : pick(1, 3), c + i)});
            if (c % 2 == 0) {
                valid.insert(valid.begin(), own.begin(), own.end());
            } else {
                valid.insert(valid.end(), own.begin(), own.end());
            }
            // Two or three refused ones: one first, one last or in the
            // middle by turns, and one anywhere.
            Elements list = valid;
            const int refused = pick(2, 3);
            for (int r = 0; r < refused; ++r) {
                const Element& kind = refusedKinds[std::size_t(pick(0, int(refusedKinds.size()) - 1))];
                const std::size_t at = r == 0                 ? (c % 3 == 0 ? list.size() : 0)
                                       : r == 1 && c % 3 == 1 ? list.size()
                                       : r == 1               ? list.size() / 2
                                                              : std::size_t(pick(0, int(list.size())));
                list.insert(list.begin() + std::ptrdiff_t(at), kind);
            }
            lists.push_back(list);
        }
        for (const Elements& elements : lists) {
            const auto document = With(base, elements);
            if (!DocumentVerdict::Judged(document)) continue;
            ++documents;
            SCOPED_TRACE(Named(elements));
            StandardEditorWindow* editor = Open(record, document);
            ASSERT_NE(editor, nullptr);
            clock.Advance(1000);
            EXPECT_NE(editor->ErrorMessage().toStdString(), "") << "the editor refuses what the tool refuses";
            EXPECT_TRUE(editor->HasMenuHandler(kDrop)) << "Drop is offered where the editor refuses";
            Closed(editor);
            const auto stored = Restarted(record);
            ASSERT_TRUE(stored);

            editor = Open(record, document);
            ASSERT_NE(editor, nullptr);
            clock.Advance(1000);
            const bool answer = editor->HasMenuHandler(kDrop) && editor->RunMenuHandler(kDrop);
            clock.Advance(1000);
            const auto left = editor->GetFinishing()->SavedSettings();
            const ToolVerdict tool = Tool(left->ToString());
            const bool leftDraws = tool.exitCode == 0;
            EXPECT_EQ(answer, leftDraws) << "Drop answers whether what it leaves is drawn: "
                                         << editor->ErrorMessage().toStdString() << " / " << tool.message.toStdString();
            EXPECT_TRUE(leftDraws) << "one Drop leaves a document the tool draws: " << tool.message.toStdString();
            EXPECT_EQ(editor->ErrorMessage().isEmpty(), leftDraws) << editor->ErrorMessage().toStdString();
            EXPECT_EQ(Named(ElementsOf(*left)), Named(ElementsOf(*stored))) << "Drop gives way as closing does";
            const bool closingDraws = Tool(stored->ToString()).exitCode == 0;
            EXPECT_TRUE(closingDraws) << "closing stores what the tool draws: " << stored->ToString().toStdString();
            falseWhileClosingDraws += !answer && closingDraws;
            moreThanOneTurn += !leftDraws;
            Closed(editor);
            Restarted(record);
        }
        std::cout << editorName << ": " << documents - documentsBefore
                  << " refused documents; Drop false where closing draws: " << falseWhileClosingDraws - falseBefore
                  << "; refused after one Drop: " << moreThanOneTurn - turnsBefore << '\n';
    }
    EXPECT_GE(editors, 5) << "SSCC-18, GS1-128, the coupon, DataBar Expanded and Expanded Stacked";
    std::cout << "In all: " << documents
              << " refused documents; Drop false where closing draws: " << falseWhileClosingDraws
              << "; refused after one Drop: " << moreThanOneTurn << '\n';
}

// Coupon documents of each AI the coupon takes, its data at its length, one
// short and one past it, alone and with a serial number before or after:
// the editor refuses exactly what the tool refuses, in the tool's words,
// and offers Drop wherever it refuses.
TEST_F(ElementListDropTest, TheCouponEditorsVerdictIsTheTools)
{
    const EditorPanel::EditorRecord& record = EditorPanel::RecordOf<BarcodeGS1128CouponWin>();
    struct Data {
        QString identifier;
        int length;
        QChar fill;
    };
    std::vector<Data> offers;
    for (const auto& [ai, length] : {std::pair{"8100", 6}, std::pair{"8101", 10}, std::pair{"8102", 2}}) {
        for (const int off : {-1, 0, 1}) offers.push_back({QString::fromLatin1(ai), length + off, u'5'});
    }
    std::vector<Data> serials;
    for (const int length : {1, 8, 9, 20, 21}) {
        serials.push_back({QStringLiteral("21"), length, u'7'});
        serials.push_back({QStringLiteral("21"), length, u'S'});
    }
    serials.push_back({QStringLiteral("8110"), 70, u'1'});
    serials.push_back({QStringLiteral("8110"), 71, u'1'});
    const auto element = [](const Data& data) { return Element{data.identifier, QString(data.length, data.fill)}; };
    std::vector<Elements> lists;
    for (const Data& offer : offers) {
        lists.push_back({element(offer)});
        for (const Data& serial : serials) {
            lists.push_back({element(offer), element(serial)});
            lists.push_back({element(serial), element(offer)});
        }
    }
    for (const Data& serial : serials) lists.push_back({element(serial)});
    // A serial number longer than the format's field, beside a refused offer.
    lists.push_back({{QStringLiteral("21"), QString(20, u'S')},
                     {QStringLiteral("8100"), QStringLiteral("512345")},
                     {QStringLiteral("8100"), QStringLiteral("51234")}});
    BarcodeSettings base;
    base.Add(QStringLiteral("Symbology"), QStringLiteral("UPC-A Plus GS1-128"));
    base.Add(QStringLiteral("Value"), QStringLiteral("036000291452"));
    int disagree = 0, refusedWithoutDrop = 0, leftWithoutElements = 0;
    for (const Elements& elements : lists) {
        SCOPED_TRACE(Named(elements));
        const auto document = With(base, elements);
        const ToolVerdict tool = Tool(document->ToString());
        StandardEditorWindow* editor = Open(record, document);
        ASSERT_NE(editor, nullptr);
        clock.Advance(1000);
        const QString shown = editor->ErrorMessage();
        const bool toolRefuses = tool.exitCode != 0;
        EXPECT_EQ(!shown.isEmpty(), toolRefuses) << shown.toStdString() << " / " << tool.message.toStdString();
        if (toolRefuses) {
            // The tool's words, less its own full stop, are the editor's.
            QString words = tool.message.trimmed();
            if (words.endsWith(QLatin1Char('.'))) words.chop(1);
            EXPECT_TRUE(shown.contains(words, Qt::CaseInsensitive))
                << shown.toStdString() << " / " << tool.message.toStdString();
            EXPECT_TRUE(editor->HasMenuHandler(kDrop)) << "Drop is offered where the editor refuses";
            refusedWithoutDrop += !editor->HasMenuHandler(kDrop);
            // After a Drop, refused only as the tool refuses what is left.
            for (int drops = 0; drops < 4 && editor->HasMenuHandler(kDrop); ++drops) {
                editor->RunMenuHandler(kDrop);
                clock.Advance(1000);
                const ToolVerdict after = Tool(editor->GetFinishing()->SavedSettings()->ToString());
                EXPECT_EQ(!editor->ErrorMessage().isEmpty(), after.exitCode != 0)
                    << "after a Drop: " << editor->ErrorMessage().toStdString() << " / " << after.message.toStdString();
                leftWithoutElements += after.exitCode != 0 && !editor->HasMenuHandler(kDrop);
            }
        }
        disagree += !shown.isEmpty() != toolRefuses;
        Closed(editor);
    }
    std::cout << lists.size() << " coupon documents; the editor's verdict not the tool's: " << disagree
              << "; refused without Drop: " << refusedWithoutDrop
              << "; refused after the last Drop: " << leftWithoutElements << '\n';
}

// SSCC-18 lists holding no (00), of 1 to 14 short elements of letters and
// digits, within GS1-128's capacity and past it: the editor refuses them
// and offers Drop, whose one run leaves the elements closing stores, which
// the tool draws and zxing-cpp reads back as the elements left, an SSCC
// first; Drop answers that it is drawn.
TEST_F(ElementListDropTest, AnSSCCListWithoutAnSSCCGivesWayAlikeByDropAndByClosing)
{
    const EditorPanel::EditorRecord& record = EditorPanel::RecordOf<BarcodeSSCC18Win>();
    BarcodeSettings base = DrawnFreshDocument(record);
    SettingsText::RemoveElementStrings(base);
    std::mt19937 random(1841);
    const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    static const char* const identifiers[] = {"10", "21", "91", "92", "93", "99"};
    int documents = 0;
    for (int turn = 0; turn < 10; ++turn) {
        Elements elements;
        for (int count = 1 + pick(14); int(elements.size()) < count;) {
            QString data;
            for (int length = 1 + pick(8); length > 0; --length) data += QLatin1Char("ABC123"[pick(6)]);
            elements.push_back({QString::fromLatin1(identifiers[pick(6)]), data});
        }
        SCOPED_TRACE(Named(elements));
        const auto document = With(base, elements);
        ASSERT_TRUE(DocumentVerdict::Judged(document)) << "refused without an SSCC";
        ++documents;
        const auto stored = StoredByClosing(record, document);
        ASSERT_TRUE(stored);

        StandardEditorWindow* editor = Open(record, document);
        ASSERT_NE(editor, nullptr);
        clock.Advance(1000);
        EXPECT_FALSE(editor->ErrorMessage().isEmpty()) << "the editor refuses what the tool refuses";
        ASSERT_TRUE(editor->HasMenuHandler(kDrop)) << "Drop is offered where closing ends the refusal";
        const bool answer = editor->RunMenuHandler(kDrop);
        clock.Advance(1000);
        const auto left = editor->GetFinishing()->SavedSettings();
        const Elements kept = ElementsOf(*left);
        EXPECT_EQ(Named(kept), Named(ElementsOf(*stored))) << "Drop gives way as closing does";
        const ToolVerdict tool = Tool(left->ToString());
        ASSERT_EQ(tool.exitCode, 0) << tool.message.toStdString();
        EXPECT_TRUE(answer) << "Drop answers that what it leaves is drawn";
        EXPECT_EQ(editor->ErrorMessage().toStdString(), "");
        ASSERT_GE(kept.size(), 2u) << "an SSCC and an element of the document";
        EXPECT_EQ(kept.front().identifier, QStringLiteral("00"));
        QString carried;
        for (const Element& element : kept) carried += element.identifier + element.data;
        EXPECT_EQ(TestSupport::DecodeOne(tool.picture).text.remove(QChar(0x1d)).toStdString(), carried.toStdString());
        Closed(editor);
        Restarted(record);
    }
    EXPECT_EQ(documents, 10);
}

// The greedy choice, by the verdict: every element refused alone set aside,
// then the longest (of as long the later) until what is left is drawn; the
// count kept.
std::size_t GreedyKept(const BarcodeSettings& base, const Elements& elements)
{
    std::vector<std::size_t> order;
    for (std::size_t e = 0; e < elements.size(); ++e) {
        if (!DocumentVerdict::Judged(With(base, {elements[e]}))) order.push_back(e);
    }
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const qsizetype ca = elements[a].identifier.size() + elements[a].data.size();
        const qsizetype cb = elements[b].identifier.size() + elements[b].data.size();
        return ca != cb ? ca > cb : a > b;
    });
    for (std::size_t gone = 0; gone < order.size(); ++gone) {
        std::vector<bool> keeps(elements.size(), false);
        for (std::size_t i = gone; i < order.size(); ++i) keeps[order[i]] = true;
        Elements left;
        for (std::size_t e = 0; e < elements.size(); ++e) {
            if (keeps[e]) left.push_back(elements[e]);
        }
        if (!DocumentVerdict::Judged(With(base, left))) return left.size();
    }
    return 0;
}

// Long DataBar lists past the symbol's capacity: a (01) of indicator 9,
// dates and a weight between short variable elements (62 of them, and their
// first 20 and 61), and generated lists of 30 to 150 mixed elements, some
// refused alone, so many that the search for the fewest to give way does
// not end on some. Drop and closing store the same elements, never none, as
// many as a greedy choice keeps at least, and the render tool draws them.
TEST_F(ElementListDropTest, DropAndClosingKeepALongDataBarListsElements)
{
    const std::pair<const char*, const char*> fixed[] = {{"11", "991231"}, {"15", "210630"}, {"3103", "000123"}};
    const std::pair<const char*, const char*> variable[] = {{"21", "A1"}, {"240", "AB"}, {"10", "AB1"}};
    Elements alternating{{QStringLiteral("01"), QStringLiteral("99501101530006")}};
    for (int i = 1; i < 62; ++i) {
        const auto& [ai, data] = i % 2 == 1 ? fixed[(i / 2) % 3] : variable[(i / 2 - 1) % 3];
        alternating.push_back({QString::fromLatin1(ai), QString::fromLatin1(data)});
    }
    std::vector<Elements> lists;
    for (const std::size_t count : {std::size_t(20), std::size_t(61), std::size_t(62)})
        lists.emplace_back(alternating.begin(), alternating.begin() + std::ptrdiff_t(count));
    std::mt19937 random(1843);
    for (int turn = 0; turn < 8; ++turn) {
        Elements mixed;
        for (const auto& [identifier, data] : TestSupport::MixedElementList(random))
            mixed.push_back({QString::fromLatin1(identifier), QString::fromUtf8(data)});
        lists.push_back(std::move(mixed));
    }
    int editors = 0;
    for (const EditorPanel::EditorRecord& record : Editors::EditorRecords()) {
        if (!WritesElements(record) || !record.description.catalogueName.contains(QLatin1String("DataBar"))) continue;
        ++editors;
        SCOPED_TRACE(record.description.catalogueName.toStdString());
        BarcodeSettings base = DrawnFreshDocument(record);
        SettingsText::RemoveElementStrings(base);
        for (const Elements& elements : lists) {
            SCOPED_TRACE(Named(elements));
            const std::size_t greedy = GreedyKept(base, elements);
            ASSERT_GT(greedy, 0u);
            const auto document = With(base, elements);
            const auto stored = StoredByClosing(record, document);
            ASSERT_TRUE(stored);
            const Elements closing = ElementsOf(*stored);
            EXPECT_GE(closing.size(), greedy) << "closing keeps " << Named(closing);
            EXPECT_EQ(Tool(stored->ToString()).exitCode, 0) << stored->ToString().toStdString();

            StandardEditorWindow* editor = Open(record, document);
            ASSERT_NE(editor, nullptr);
            clock.Advance(1000);
            if (DocumentVerdict::Judged(document)) {
                ASSERT_TRUE(editor->HasMenuHandler(kDrop)) << "Drop is offered where the list is refused";
                EXPECT_TRUE(editor->RunMenuHandler(kDrop));
                clock.Advance(1000);
            }
            const auto left = editor->GetFinishing()->SavedSettings();
            EXPECT_EQ(Named(ElementsOf(*left)), Named(closing)) << "Drop keeps what closing keeps";
            Closed(editor);
            Restarted(record);
        }
    }
    EXPECT_EQ(editors, 2) << "DataBar Expanded and Expanded Stacked";
}

} // namespace
