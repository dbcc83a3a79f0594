// Every editor's own document (a fresh editor's settings with a text object,
// as the layer writes them) in other orders and with entries left out: each
// entry left out, each entry moved before and after each of the tool's
// objects (a text object, an element string) and each value entry and to
// either end, and each object moved whole to every place between the other
// entries, with and without each of its entries. Where the render tool draws
// the document, the editor opens it unrefused, Save As EPS writes a file the
// tool draws in the same picture, and so does what closing stores.
//
// The whole table is long: a run takes one case of every kStride, the
// table turn's sample, so that kStride commits one after another run every
// case. TESSALY_ORDER_TABLE runs it whole (or
// "k/n": the k-th of n parts, to run in parallel) and prints each editor's
// figures.
#include "editors/support/EditorHarness.h"

#include "catalogue/DocumentVerdict.h"
#include "editor/EditorBatch.h"
#include "editors/RegisterEditors.h"
#include "engine/ArtisticLayer.h"
#include "engine/BarcodeSettings.h"
#include "engine/SettingsText.h"
#include "settings/Preferences.h"
#include "support/ApplicationFonts.h"
#include "support/TableTurn.h"
#include "symbologies/common/ElementStringSettings.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>

#include <cstdlib>
#include <functional>
#include <iostream>
#include <set>

namespace {

using Entries = std::vector<std::pair<QString, QString>>;

constexpr std::size_t kStride = 97;

// The cases this run takes: every one, a part of n, or the commit's sample.
struct Sample {
    std::size_t offset = 0;
    std::size_t stride = 1;
    bool whole = false;
    TestSupport::TableSample turned{kStride};

    static Sample OfRun()
    {
        Sample sample;
        if (const char* table = std::getenv("TESSALY_ORDER_TABLE")) {
            sample.whole = true;
            sample.stride = 1;
            unsigned part = 0, parts = 0;
            if (std::sscanf(table, "%u/%u", &part, &parts) == 2 && parts > 0 && part < parts) {
                sample.offset = part;
                sample.stride = parts;
            }
        }
        return sample;
    }
    bool Takes(std::size_t index) const { return whole ? index % stride == offset : turned.Takes(index); }
};

std::shared_ptr<BarcodeSettings> SettingsOf(const Entries& entries)
{
    auto settings = std::make_shared<BarcodeSettings>();
    for (const auto& [key, value] : entries) settings->Add(key, value);
    return settings;
}

// The document's entries in units as the tool reads them: each text object
// and each element string whole, every other entry alone.
std::vector<std::vector<std::size_t>> UnitsOf(const BarcodeSettings& settings)
{
    std::vector<std::vector<std::size_t>> units;
    std::set<std::int64_t> taken;
    for (std::int64_t i = 0; i < settings.Count(); ++i) {
        if (taken.count(i)) continue;
        std::vector<std::int64_t> object = SettingsText::ElementEntriesWith(settings, i);
        if (object.empty()) object = ArtisticLayer::TextObjectEntriesWith(settings, i);
        if (object.empty()) object = {i};
        std::vector<std::size_t> unit;
        for (const std::int64_t e : object) {
            taken.insert(e);
            unit.push_back(std::size_t(e));
        }
        units.push_back(unit);
    }
    return units;
}

struct Case {
    const char* kind;
    QString label;
    Entries entries;
};

const char* const kKinds[] = {"entry left out", "entry moved", "object moved", "object moved, an entry left out"};

// Every case of the block, in a fixed order, but the block without an entry
// that says whose document it is (ownEntry), which is another editor's.
std::vector<Case> CasesOf(const Entries& block, const std::function<bool(const QString&)>& ownEntry)
{
    std::vector<Case> cases;
    const auto settings = SettingsOf(block);
    const auto units = UnitsOf(*settings);
    const auto add = [&](const char* kind, const QString& label, const Entries& entries) {
        if (entries != block) cases.push_back({kind, label, entries});
    };
    for (std::size_t i = 0; i < block.size(); ++i) {
        if (ownEntry(block[i].first)) continue;
        Entries without = block;
        without.erase(without.begin() + std::ptrdiff_t(i));
        add(kKinds[0], QStringLiteral("without %1").arg(block[i].first), without);
    }
    // Each entry before and after each object and each value entry, and at either end.
    for (std::size_t i = 0; i < block.size(); ++i) {
        std::set<std::size_t> places{0, block.size()};
        for (const auto& unit : units) {
            const bool object = unit.size() > 1 ||
                                !SettingsText::ElementEntriesWith(*settings, std::int64_t(unit[0])).empty() ||
                                !ArtisticLayer::TextObjectEntriesWith(*settings, std::int64_t(unit[0])).empty();
            if (!object && !EditorBatch::RowReplaces(block[unit[0]].first)) continue;
            places.insert(unit.front());
            places.insert(unit.back() + 1);
        }
        for (std::size_t place : places) {
            // The place among the others, the entry taken out.
            const std::size_t at = place > i ? place - 1 : place;
            Entries moved = block;
            const auto entry = moved[i];
            moved.erase(moved.begin() + std::ptrdiff_t(i));
            moved.insert(moved.begin() + std::ptrdiff_t(at), entry);
            add(kKinds[1], QStringLiteral("%1 moved to %2").arg(block[i].first).arg(at), moved);
        }
    }
    // Each object whole at every place between the others, with each of its entries left out.
    for (std::size_t u = 0; u < units.size(); ++u) {
        const auto& unit = units[u];
        if (unit.size() < 2) continue;
        Entries others, object;
        std::vector<std::size_t> starts; // where each other unit begins among the others
        for (std::size_t v = 0; v < units.size(); ++v) {
            if (v == u) continue;
            starts.push_back(others.size());
            for (const std::size_t e : units[v]) others.push_back(block[e]);
        }
        starts.push_back(others.size());
        for (const std::size_t e : unit) object.push_back(block[e]);
        for (const std::size_t start : starts) {
            for (std::size_t left = 0; left <= object.size(); ++left) {
                Entries taken = object;
                if (left < object.size()) taken.erase(taken.begin() + std::ptrdiff_t(left));
                Entries moved = others;
                moved.insert(moved.begin() + std::ptrdiff_t(start), taken.begin(), taken.end());
                const QString where = QStringLiteral("%1's object at %2").arg(object.back().first).arg(start);
                if (left < object.size()) {
                    add(kKinds[3], where + QStringLiteral(" without ") + object[left].first, moved);
                } else {
                    add(kKinds[2], where, moved);
                }
            }
        }
    }
    return cases;
}

class DocumentKeyOrderTest : public EditorHarness::Harness {
protected:
    void SetUp() override
    {
        Harness::SetUp();
        // The faces the application registers at start-up, which the render tool has too.
        TestSupport::ReloadApplicationFonts();
    }
    // The tool's verdict and picture of a settings text, each text run once.
    const ToolVerdict& Drawn(const QByteArray& settings)
    {
        auto known = mDrawn.find(settings);
        if (known == mDrawn.end()) known = mDrawn.insert(settings, Tool(settings));
        return *known;
    }
    void ForgetDrawn() { mDrawn.clear(); }

private:
    QHash<QByteArray, ToolVerdict> mDrawn;
};

// What a kind of case came to in one editor.
struct Figures {
    int cases = 0;
    int drawn = 0;       // the tool draws the document
    int refused = 0;     // the editor opens it refused
    int savedWrong = 0;  // Save As EPS refuses it, or writes what the tool refuses or draws otherwise
    int storedRight = 0; // closing stores what the tool draws in the document's picture
};

TEST_F(DocumentKeyOrderTest, EveryWriterAndClosingWriteWhatTheToolDrawsInAnyOrderOfTheDocument)
{
    const Sample sample = Sample::OfRun();
    const QByteArray textObject = "% Text Object Side: 2\n% Text Object Text: Lot 7\n";
    std::size_t index = 0;
    int taken = 0;
    std::map<std::string, Figures> totals;
    SCOPED_TRACE(TestSupport::TableTurnTrace());
    for (const EditorPanel::EditorRecord& record : Editors::EditorRecords()) {
        const std::string name = record.description.catalogueName.toStdString();
        SCOPED_TRACE(name);
        const BarcodeSettings neighbour = DrawnFreshDocument(record);
        // The editor's own block with a text object, as the layer writes it.
        Entries block;
        {
            StandardEditorWindow* editor = Open(record, BarcodeSettings::FromString(neighbour.ToString() + textObject));
            clock.Advance(1000);
            const auto written = editor->GetFinishing()->Settings();
            for (std::int64_t i = 0; i < written->Count(); ++i) block.emplace_back(written->Key(i), written->Value(i));
            editor->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        ASSERT_FALSE(DocumentVerdict::Judged(SettingsOf(block))) << SettingsOf(block)->ToString().toStdString();
        ASSERT_TRUE(SettingsOf(block)->HasKey(QStringLiteral("Text Object Text Font")));
        std::map<std::string, Figures> figures;
        const auto ownEntry = [&](const QString& key) {
            return std::any_of(record.description.editorEntries.begin(), record.description.editorEntries.end(),
                               [&](const auto& entry) { return SettingsText::SameKey(entry.key, key); });
        };
        for (const Case& c : CasesOf(block, ownEntry)) {
            if (!sample.Takes(index++)) continue;
            ++taken;
            SCOPED_TRACE(c.label.toStdString());
            Figures& f = figures[c.kind];
            ++f.cases;
            const auto document = SettingsOf(c.entries);
            if (DocumentVerdict::Judged(document)) continue;
            const ToolVerdict tool = Drawn(document->ToString());
            ASSERT_EQ(tool.exitCode, 0) << "the tool draws what its verdict draws: " << tool.message.toStdString();
            ++f.drawn;
            StandardEditorWindow* editor = Open(record, document);
            ASSERT_NE(editor, nullptr);
            clock.Advance(1000);
            EXPECT_EQ(editor->ErrorMessage().toStdString(), "") << document->ToString().toStdString();
            f.refused += !editor->ErrorMessage().isEmpty();
            const std::size_t messages = dialogs->Messages().size();
            const QString eps = Save(editor, QStringLiteral("FileSaveAsEPS"), QStringLiteral("order.eps"));
            bool savedRight = false;
            if (!eps.isEmpty()) {
                const QByteArray written = Settings(SettingsBlock(eps))->ToString();
                QFile::remove(eps);
                const ToolVerdict saved = Drawn(written);
                EXPECT_EQ(saved.exitCode, 0) << "the tool draws what Save As wrote: " << saved.message.toStdString();
                EXPECT_TRUE(saved.picture == tool.picture)
                    << "in the document's picture: " << document->ToString().toStdString() << "\nwritten:\n"
                    << written.toStdString();
                savedRight = saved.exitCode == 0 && saved.picture == tool.picture;
            } else {
                ADD_FAILURE() << "Save As refused: "
                              << (dialogs->Messages().size() > messages
                                      ? dialogs->Messages().back().Message.toStdString()
                                      : std::string());
            }
            f.savedWrong += !savedRight;
            editor->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            const auto stored = BarcodeSettings::FromBase64(
                Preferences::Prefs()->StringValue(record.description.preferenceKey).toLatin1());
            ASSERT_NE(stored, nullptr);
            const ToolVerdict closing = Drawn(stored->ToString());
            EXPECT_EQ(closing.exitCode, 0) << "the tool draws what closing stored: " << closing.message.toStdString();
            EXPECT_TRUE(closing.picture == tool.picture) << "closing stored the document's picture";
            f.storedRight += closing.exitCode == 0 && closing.picture == tool.picture;
        }
        ForgetDrawn();
        for (const auto& [kind, f] : figures) {
            if (sample.whole) {
                std::cout << name << "\t" << kind << "\t" << f.cases << " cases\t" << f.drawn << " drawn\t" << f.refused
                          << " editor refuses\t" << f.savedWrong << " Save As wrong\t" << f.storedRight
                          << " closing right\n";
            }
            Figures& t = totals[kind];
            t.cases += f.cases;
            t.drawn += f.drawn;
            t.refused += f.refused;
            t.savedWrong += f.savedWrong;
            t.storedRight += f.storedRight;
        }
    }
    if (sample.whole) {
        for (const auto& [kind, t] : totals) {
            std::cout << "all\t" << kind << "\t" << t.cases << " cases\t" << t.drawn << " drawn\t" << t.refused
                      << " editor refuses\t" << t.savedWrong << " Save As wrong\t" << t.storedRight
                      << " closing right\n";
        }
    }
    EXPECT_GT(taken, 0);
}

// Any kStride turns one after another take every case of the table once.
TEST(DocumentKeyOrderSample, AnyPeriodOfTurnsTakesEveryCaseOnce)
{
    EXPECT_EQ(TestSupport::SampleFault(kStride), "");
}

} // namespace
