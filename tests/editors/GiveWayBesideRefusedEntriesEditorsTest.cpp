// Closing and Drop Refused Entry beside refused entries of every kind, in
// every editor whose panel writes element strings (the value its element
// strings, a value field of element strings, a value of its own beside
// them): lists that draw, with elements refused alone, too long for the
// symbol, both, of refused elements only and of none, each beside one entry
// the tool refuses of every kind the encoder's and the artwork's key tables
// hold (BarcodeBase::ReadKeys, ArtisticLayer::Keys: one key of each table
// for each form of refused text, chosen from a seed), before the elements,
// between two and after them. What closing stores and what Drop, run until
// it is offered no more, leaves: every other entry as written (the coupon's
// value among them), the refused entry never as written, as many of the
// document's elements in their order as a brute force drawing every choice
// with the symbol's encoder keeps, and the render tool draws it (but for a
// value or a list a new editor holds refused). The verdict names the
// refused entry at its place, and no command raises past the window.
#include "editors/support/EditorHarness.h"
#include "editors/support/ElementLists.h"

#include "catalogue/DocumentVerdict.h"
#include "editors/RegisterEditors.h"
#include "engine/ArtisticLayer.h"
#include "engine/BarcodeBase.h"
#include "engine/BarcodeSettings.h"
#include "engine/SettingsText.h"
#include "support/EncoderOracles.h"

#include <algorithm>
#include <exception>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <set>

namespace {

using namespace ElementLists;

const QString kDrop = QStringLiteral("EditDropRefusedEntry");
const QString kValue = QStringLiteral("Value");

// Texts of every form the tool refuses for one key or another: a colour of
// no colour's letters or of too few digits, CMYK past 1, a yes/no of
// neither, a number of letters, negative, fractional, out of range, a
// length in no unit, a value of a letter for a check digit, an empty text.
const char* const kRefusedTexts[] = {"zz", "#12",        "0 0 0 2", "Maybe", "x",   "-7",           "1.5",
                                     "5",  "1000000000", "2 pc",    "))",    "0x2", "03600029145X", ""};

// An entry the tool refuses, of one key, the table it comes from.
struct Refused {
    QString key;
    QString text;
    bool artwork = false;
};

// A document: its entries of no element (the base, less the refused key),
// its elements, and the refused entry before the element of that number.
struct Document {
    BarcodeSettings base;
    Elements elements;
    Refused refused;
    std::size_t place = 0;
    std::int64_t refusedIndex = -1;
    std::shared_ptr<BarcodeSettings> settings;
};

Document Made(const BarcodeSettings& base, const Elements& elements, const Refused& refused, std::size_t place)
{
    Document made{base, elements, refused, place, -1, std::make_shared<BarcodeSettings>()};
    if (!refused.key.isEmpty()) made.base.Remove(refused.key);
    for (std::int64_t i = 0; i < made.base.Count(); ++i) made.settings->Add(made.base.Key(i), made.base.Value(i));
    for (std::size_t e = 0; e <= elements.size(); ++e) {
        if (e == place && !refused.key.isEmpty()) {
            made.refusedIndex = made.settings->Count();
            made.settings->Add(refused.key, refused.text);
        }
        if (e == elements.size()) break;
        made.settings->Add(kIdentifier, elements[e].identifier);
        made.settings->Add(kDataField, elements[e].data);
    }
    return made;
}

// The fewest of the elements whose going leaves a list the encoder draws
// beside the base, every choice of each count drawn; -1 where none does.
int FewestByDrawing(const EditorPanel::EditorRecord& record, const BarcodeSettings& base, const Elements& elements)
{
    const int n = int(elements.size());
    for (int count = 0; count <= n; ++count) {
        std::vector<bool> chosen(std::size_t(n), false);
        std::fill(chosen.end() - count, chosen.end(), true);
        do {
            Elements kept;
            for (int e = 0; e < n; ++e) {
                if (!chosen[std::size_t(e)]) kept.push_back(elements[std::size_t(e)]);
            }
            if (!kept.empty() && TestSupport::EncoderDraws(record.description.newEncoder(), With(base, kept)))
                return count;
        } while (std::next_permutation(chosen.begin(), chosen.end()));
    }
    return -1;
}

// How many of the document's elements the result holds in their order.
std::size_t KeptInOrder(const Elements& document, const Elements& result)
{
    std::size_t count = 0, d = 0;
    for (const Element& element : result) {
        const auto at = std::find(document.begin() + std::ptrdiff_t(d), document.end(), element);
        if (at == document.end()) continue;
        ++count;
        d = std::size_t(at - document.begin()) + 1;
    }
    return count;
}

class GiveWayBesideRefusedEntriesEditors : public EditorHarness::Harness {
protected:
    // The render tool's verdict of a settings text, asked once of each text.
    const ToolVerdict& Drawn(const QByteArray& settings)
    {
        auto at = mDrawn.find(settings);
        if (at == mDrawn.end()) at = mDrawn.emplace(settings, Tool(settings)).first;
        return at->second;
    }

    // The refused entries of every key the editor's encoder and the artwork
    // read (but those that choose the encoder and the elements' own), each
    // with every text the tool refuses it for beside a list it draws.
    std::vector<Refused> RefusedEntries(const EditorPanel::EditorRecord& record, const BarcodeSettings& base,
                                        const Elements& drawn)
    {
        const std::shared_ptr<BarcodeBase> encoder = record.description.newEncoder();
        QStringList keys = encoder->ReadKeys();
        const int encoderKeys = int(keys.size());
        for (const ArtisticLayer::Key& key : ArtisticLayer::Keys()) keys << key.key;
        std::vector<Refused> entries;
        std::set<QString> seen;
        for (int k = 0; k < int(keys.size()); ++k) {
            const QString& key = keys[k];
            if (SettingsText::IsElementKey(key) || SettingsText::SameKey(key, QStringLiteral("Library")) ||
                SettingsText::SameKey(key, QStringLiteral("Symbology")) ||
                SettingsText::SameKey(key, QStringLiteral("Symbology ID")) || !seen.insert(key.toLower()).second)
                continue;
            for (const char* text : kRefusedTexts) {
                const Refused refused{key, QString::fromUtf8(text), k >= encoderKeys};
                const auto judged = DocumentVerdict::Judged(Made(base, drawn, refused, drawn.size()).settings);
                if (judged && SettingsText::SameKey(judged->key, key)) entries.push_back(refused);
            }
        }
        return entries;
    }

    // Runs Drop Refused Entry while it is offered, at most as often as the
    // document has entries; false where it raised.
    bool DropWhileOffered(StandardEditorWindow* editor, std::int64_t entries)
    {
        for (std::int64_t turn = 0; turn <= entries && editor->HasMenuHandler(kDrop); ++turn) {
            try {
                editor->RunMenuHandler(kDrop);
            } catch (const std::exception& raised) {
                ADD_FAILURE() << "Drop raised past the window: " << raised.what();
                return false;
            } catch (...) {
                ADD_FAILURE() << "Drop raised past the window";
                return false;
            }
            clock.Advance(1000);
        }
        return true;
    }

private:
    std::map<QByteArray, ToolVerdict> mDrawn;
};

TEST_F(GiveWayBesideRefusedEntriesEditors, ClosingAndDropKeepEveryEntryTheToolDrawsInEveryShapeOfValue)
{
    std::mt19937 random(20270104u);
    const auto pick = [&](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(random)); };
    int editors = 0, documents = 0, failed = 0;
    for (const EditorPanel::EditorRecord& record : Editors::EditorRecords()) {
        if (!WritesElements(record)) continue;
        ++editors;
        const std::string editorName = record.description.catalogueName.toStdString();
        SCOPED_TRACE(editorName);
        const bool sscc = MarksSSCC(record);
        const bool coupon = record.description.catalogueName.contains(QLatin1String("Coupon"));
        const bool dataBar = record.description.catalogueName.contains(QLatin1String("DataBar"));
        BarcodeSettings base = DrawnFreshDocument(record);
        Elements own = ElementsOf(base);
        SettingsText::RemoveElementStrings(base);
        if (coupon) {
            ASSERT_TRUE(base.HasKey(kValue));
            base.SetValue(kValue, QStringLiteral("036000291452"));
        }
        if (sscc) own = {{QStringLiteral("00"), QStringLiteral("106141411234567897")}};
        ASSERT_FALSE(own.empty());
        ASSERT_TRUE(TestSupport::EncoderDraws(record.description.newEncoder(), With(base, own)));
        const QString letters = coupon ? QStringLiteral("21") : QStringLiteral("10");
        const QString other = coupon ? QStringLiteral("21") : dataBar ? QStringLiteral("91") : QStringLiteral("92");
        // Elements the symbol refuses alone: a character no set holds, no
        // data, an identifier the symbol does not take or GS1 does not define.
        const Elements refusedAlone = {{letters, QString::fromUtf8("AB\u20ac")},
                                       {letters, QString()},
                                       coupon ? Element{QStringLiteral("92"), QStringLiteral("A1b2C3d4")}
                                              : Element{QStringLiteral("23"), QStringLiteral("1")}};
        const auto shortElement = [&] {
            QString data;
            for (int length = 1 + pick(4); length > 0; --length) data += QChar(u"ABC123"[pick(6)]);
            return Element{pick(2) ? letters : other, data};
        };
        // Lists of each kind: drawn; a refused element among drawn ones; too
        // long; too long with a refused element; refused elements only; none.
        std::vector<Elements> lists;
        for (int kind = 0; kind < 6; ++kind) {
            Elements elements = own;
            if (kind == 4) elements = sscc ? own : Elements{};
            if (kind == 5) elements = sscc ? own : Elements{};
            if (kind == 0 || kind == 1) elements.push_back(shortElement());
            if (kind == 2 || kind == 3) {
                while (elements.size() < 9 &&
                       TestSupport::EncoderDraws(record.description.newEncoder(), With(base, elements)))
                    elements.push_back(shortElement());
            }
            if (kind == 1 || kind == 3 || kind == 4) {
                const std::size_t first = sscc ? 1 : 0;
                elements.insert(elements.begin() +
                                    std::ptrdiff_t(first + std::size_t(pick(int(elements.size() - first) + 1))),
                                refusedAlone[std::size_t(pick(int(refusedAlone.size())))]);
            }
            if (kind == 4 && !sscc) elements.push_back(refusedAlone[2]);
            lists.push_back(elements);
        }
        // The issue's own: an empty (10) and three (01)s of a wrong check digit
        // beside light margins of no yes or no; the coupon's four elements
        // too long beside a value of a letter for its check digit.
        if (!sscc && !coupon) {
            lists.push_back({{QStringLiteral("10"), QString()},
                             {QStringLiteral("01"), QStringLiteral("09501101530004")},
                             {QStringLiteral("01"), QStringLiteral("09501101530004")},
                             {QStringLiteral("01"), QStringLiteral("09501101530004")}});
        }
        if (coupon) {
            lists.push_back({{QStringLiteral("8110"), QStringLiteral("106141416543213500110000310123196000")},
                             {QStringLiteral("8101"), QStringLiteral("0614141123")},
                             {QStringLiteral("21"), QStringLiteral("ABCDEFGHIJ")},
                             {QStringLiteral("21"), QStringLiteral("KKKKKKKKKK")}});
        }
        // One key of each table for each form of refused text, chosen by the seed.
        const std::vector<Refused> every = RefusedEntries(record, base, own);
        std::map<std::pair<bool, QString>, std::vector<Refused>> kinds;
        for (const Refused& refused : every) kinds[{refused.artwork, refused.text}].push_back(refused);
        EXPECT_GE(kinds.size(), 12u) << "kinds of refused entries";
        // Each beside the lists of every kind in turn, at each place in turn;
        // the issue's own beside its list, between its elements.
        struct Trial {
            Refused refused;
            std::size_t list = 0;
            std::size_t where = 0;
        };
        std::vector<Trial> trials;
        for (const auto& [kind, entries] : kinds) {
            const std::size_t c = trials.size();
            trials.push_back({entries[std::size_t(pick(int(entries.size())))], c % lists.size(), c % 3});
        }
        for (const Refused& refused : every) {
            if ((SettingsText::SameKey(refused.key, QStringLiteral("Light Margins")) &&
                 refused.text == QLatin1String("#12")) ||
                (coupon && SettingsText::SameKey(refused.key, kValue) && refused.text == QLatin1String("03600029145X")))
                trials.push_back({refused, lists.size() - 1, 1});
        }
        // The entries the editor writes itself (the SSCC-18 mark), each beside
        // the lists too long, as a new editor holds them while they give way.
        for (const EditorPanel::Description::EditorEntry& own : record.description.editorEntries) {
            const auto entry = std::find_if(every.begin(), every.end(),
                                            [&](const Refused& refused) { return refused.key == own.key; });
            if (entry == every.end()) continue;
            trials.push_back({*entry, 2, 2});
            trials.push_back({*entry, 3, 1});
        }
        // And each list beside no refused entry of its own.
        for (std::size_t l = 0; l < lists.size(); ++l) trials.push_back({Refused{}, l, 0});
        const int documentsBefore = documents, failedBefore = failed;
        for (const Trial& trial : trials) {
            const Refused& refused = trial.refused;
            const Elements& elements = lists[trial.list];
            const std::size_t place = trial.where == 0 ? 0
                                      : trial.where == 2 || elements.size() < 2
                                          ? elements.size()
                                          : 1 + std::size_t(pick(int(elements.size()) - 1));
            const Document document = Made(base, elements, refused, place);
            SCOPED_TRACE(refused.key.toStdString() + ": " + refused.text.toStdString() + " before element " +
                         std::to_string(place) + " of " + Named(elements));
            const std::vector<DocumentVerdict::Judgement> refusals = DocumentVerdict::Refusals(document.settings);
            if (refusals.empty()) continue;
            ++documents;
            const int failuresBefore =
                ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
            // The verdict names the entry at its place, whatever else it refuses.
            EXPECT_TRUE(refused.key.isEmpty() || std::any_of(refusals.begin(), refusals.end(),
                                                             [&](const DocumentVerdict::Judgement& refusal) {
                                                                 return !refusal.ofList &&
                                                                        refusal.index == document.refusedIndex;
                                                             }))
                << "the refused entry named at its place";
            // The elements kept: as many as the brute force keeps beside the
            // base, the refused key's entry as a new editor holds it.
            const int fewest = FewestByDrawing(record, base, elements);
            const bool newEditorsValue = coupon && SettingsText::SameKey(refused.key, kValue);
            // Every entry of the base as written; the document's elements as
            // many as the brute force keeps, where they changed (Drop leaves
            // a refusal a control shows to that control).
            const auto expectKept = [&](const BarcodeSettings& result, bool whole) {
                for (std::int64_t i = 0; i < document.base.Count(); ++i) {
                    const QString& key = document.base.Key(i);
                    EXPECT_EQ(DocumentVerdict::LastValue(result, key).toStdString(),
                              document.base.Value(i).toStdString())
                        << "kept as written: " << key.toStdString() << "\n"
                        << result.ToString().toStdString();
                }
                const Elements kept = ElementsOf(result);
                const int most = fewest < 0 ? 0 : int(elements.size()) - fewest;
                if (whole) {
                    EXPECT_EQ(int(KeptInOrder(elements, kept)), most)
                        << "the document's elements kept, of " << Named(kept);
                } else if (kept != elements) {
                    EXPECT_GE(int(KeptInOrder(elements, kept)), most)
                        << "the document's elements kept, of " << Named(kept);
                }
            };
            const auto expectDrawn = [&](const BarcodeSettings& result) {
                if (fewest < 0 || (newEditorsValue && DocumentVerdict::LastValue(result, kValue).isEmpty())) return;
                const ToolVerdict& tool = Drawn(result.ToString());
                EXPECT_EQ(tool.exitCode, 0) << "the tool draws it: " << tool.message.toStdString() << "\n"
                                            << result.ToString().toStdString();
            };
            {
                SCOPED_TRACE("closing");
                const std::shared_ptr<BarcodeSettings> stored = StoredByClosing(record, document.settings);
                ASSERT_TRUE(stored);
                expectKept(*stored, true);
                EXPECT_TRUE(refused.key.isEmpty() || refused.text.isEmpty() ||
                            DocumentVerdict::LastValue(*stored, refused.key) != refused.text)
                    << "the refused entry as written: " << stored->ToString().toStdString();
                expectDrawn(*stored);
                Restarted(record);
            }
            {
                SCOPED_TRACE("Drop");
                StandardEditorWindow* editor = Open(record, document.settings);
                ASSERT_NE(editor, nullptr);
                clock.Advance(1000);
                if (DropWhileOffered(editor, document.settings->Count())) {
                    // Where a refusal stands that a control shows, Drop is
                    // left to it: the elements refused beside it may stay.
                    const std::shared_ptr<BarcodeSettings> left = editor->GetFinishing()->Settings();
                    const bool ended = editor->ErrorMessage().isEmpty();
                    expectKept(*left, ended);
                    if (ended) expectDrawn(*left);
                }
                Closed(editor);
                Restarted(record);
            }
            const bool thisFailed =
                ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count() != failuresBefore;
            if (thisFailed)
                std::cout << "FAILING " << editorName << " | " << refused.key.toStdString() << ": "
                          << refused.text.toStdString() << " | " << Named(elements) << '\n';
            failed += thisFailed;
        }
        std::cout << editorName << ": " << documents - documentsBefore << " refused documents of " << trials.size()
                  << " trials, of " << every.size() << " refused entries (" << kinds.size() << " kinds), "
                  << failed - failedBefore << " failing\n";
    }
    EXPECT_GE(editors, 5) << "SSCC-18, GS1-128, the coupon, DataBar Expanded and Expanded Stacked";
    std::cout << "In all: " << documents << " documents, " << failed << " failing\n";
}

} // namespace
