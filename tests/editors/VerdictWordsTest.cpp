// Every editor's reader of a refused document gives the render tool's
// verdict in its words: opened, the editor shows what the tool says of the
// same document (and, for an entry Drop Refused Entry removes, what ends it),
// never the engine's bare words nor its own preview's. The tool's refusal is
// one sentence, and what the window says after it are sentences of their own.
#include "editors/support/EditorHarness.h"

#include "editor/panel/EditorDocument.h"
#include "editors/RegisterEditors.h"
#include "engine/BarcodeSettings.h"

#include <QRegularExpression>
#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <random>

namespace {

class VerdictWordsTest : public EditorHarness::Harness {};

// Whether a key is one of the value's: the value and its texts, the add-on,
// the element strings.
bool ValueKey(const QString& key)
{
    for (const char* start : {"Value", "Display Value", "Add-On", "Element "}) {
        if (key.startsWith(QLatin1String(start), Qt::CaseInsensitive)) return true;
    }
    return false;
}

TEST_F(VerdictWordsTest, EveryEditorShowsTheToolsWordsForARefusedDocument)
{
    const bool print = std::getenv("TESSALY_VERDICT_WORDS_TABLE") != nullptr;
    struct Written {
        const char* what;
        QByteArray lines; // in place of the value's entries
    };
    const std::vector<Written> cases{
        {"a GS1 element string as the value", "% Value: (01)09501101530003\n"},
        {"a value of characters no symbol draws", "% Value: \xc3\xa9\xe2\x82\xac\n"},
        {"a value and a number not in its form", "% X-Dimension: 0,5 mm\n"},
        {"a library misspelt", "% Library: Barcode Generater\n"},
    };
    int compared = 0;
    QStringList refusedEditors;
    for (const EditorPanel::EditorRecord& record : Editors::EditorRecords()) {
        const BarcodeSettings drawn = DrawnFreshDocument(record);
        for (const Written& c : cases) {
            BarcodeSettings document;
            for (std::int64_t i = 0; i < drawn.Count(); ++i) {
                const bool keepValue = QByteArray(c.what).contains("number");
                if (!keepValue && ValueKey(drawn.Key(i))) continue;
                document.Add(drawn.Key(i), drawn.Value(i));
            }
            const QByteArray lines = document.ToString() + c.lines;
            const ToolVerdict tool = Tool(lines);
            if (tool.exitCode != 2) continue;
            const std::string name = record.description.windowClass.toStdString() + ", " + c.what;
            SCOPED_TRACE(name);
            StandardEditorWindow* editor = Open(record, Settings(lines.mid(lines.indexOf('\n') + 1)));
            clock.Advance(1000);
            const QString shown = editor->ErrorMessage();
            const QString words = EditorPanel::EditorDocument::AsShown(tool.message);
            // The tool's words, and at most what ends the entry they name.
            QStringList expected{words, words + EditorPanel::EditorDocument::DropHint()};
            const auto settings = Settings(lines.mid(lines.indexOf('\n') + 1));
            for (std::int64_t i = 0; i < settings->Count(); ++i) {
                expected << words + EditorPanel::EditorDocument::DropHint(settings->Key(i));
            }
            if (print) {
                std::cout << name << "\ttool \"" << words.toStdString() << "\"\teditor \"" << shown.toStdString()
                          << "\"\n";
            }
            EXPECT_TRUE(expected.contains(shown))
                << "editor: " << shown.toStdString() << "\ntool: " << words.toStdString();
            ++compared;
            refusedEditors << record.description.windowClass;
            editor->close();
        }
    }
    EXPECT_GT(compared, 0);
    for (const char* name : {"BarcodeDataBarExpandedWin", "BarcodeEAN13Win", "BarcodeQRCodeWin"}) {
        EXPECT_TRUE(refusedEditors.contains(QString::fromLatin1(name))) << name;
    }
}

// Whether words read as sentences do: no full stop before a semicolon, none
// doubled at the end.
void ExpectSentences(const QString& words)
{
    EXPECT_FALSE(words.contains(QStringLiteral(".;"))) << words.toStdString();
    EXPECT_FALSE(words.contains(QStringLiteral(". ;"))) << words.toStdString();
    EXPECT_FALSE(words.endsWith(QStringLiteral(".."))) << words.toStdString();
}

// Every editor's document with a "Yes" or "No" entry written as other
// letters (one, then two of them, chosen by a seeded generator among the
// entries the tool refuses so): the window shows the tool's sentence whole,
// then what ends the entry and the count of the others refused, each a
// sentence of its own that starts with a capital and ends with a full stop.
TEST_F(VerdictWordsTest, ARefusedChoiceAndWhatTheWindowAddsReadAsSentences)
{
    std::mt19937 random(20260417u);
    const auto badChoice = [&random] {
        static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
        QString text;
        const int length = std::uniform_int_distribution<int>(3, 8)(random);
        for (int i = 0; i < length; ++i) {
            text += QLatin1Char(letters[std::uniform_int_distribution<int>(0, int(sizeof letters) - 2)(random)]);
        }
        return text;
    };
    const auto yesNo = [](const QString& value) {
        return value.compare(QLatin1String("Yes"), Qt::CaseInsensitive) == 0 ||
               value.compare(QLatin1String("No"), Qt::CaseInsensitive) == 0;
    };
    // After the tool's sentence: what ends the entry, where the window says
    // it, then the count of the others where there are others.
    static const QRegularExpression added(
        QStringLiteral("^(?: (?:[A-Z][^;]* ends it, or )?Drop Refused Entry in the Edit menu removes it\\.)?"
                       "( \\d+ more entr(?:y is|ies are) refused\\.)?$"));
    int editors = 0;
    int hinted = 0;
    for (const EditorPanel::EditorRecord& record : Editors::EditorRecords()) {
        const BarcodeSettings drawn = DrawnFreshDocument(record);
        std::vector<std::int64_t> choices;
        for (std::int64_t i = 0; i < drawn.Count(); ++i) {
            if (!ValueKey(drawn.Key(i)) && yesNo(drawn.Value(i))) choices.push_back(i);
        }
        std::shuffle(choices.begin(), choices.end(), random);
        // The first two entries the tool refuses written otherwise, and the
        // text each is written as.
        std::vector<std::pair<std::int64_t, QString>> refused;
        for (const std::int64_t i : choices) {
            if (refused.size() == 2) break;
            BarcodeSettings document = drawn;
            const QString text = badChoice();
            if (yesNo(text)) continue;
            document.SetValue(drawn.Key(i), text);
            if (Tool(document.ToString()).exitCode == 2) refused.emplace_back(i, text);
        }
        if (refused.empty()) continue;
        ++editors;
        for (std::size_t count = 1; count <= refused.size(); ++count) {
            BarcodeSettings document = drawn;
            for (std::size_t n = 0; n < count; ++n) document.SetValue(drawn.Key(refused[n].first), refused[n].second);
            const QByteArray lines = document.ToString();
            SCOPED_TRACE(record.description.windowClass.toStdString() + "\n" + lines.toStdString());
            const ToolVerdict tool = Tool(lines);
            ASSERT_EQ(tool.exitCode, 2) << tool.message.toStdString();
            ASSERT_TRUE(tool.message.endsWith(u'.')) << tool.message.toStdString();
            ExpectSentences(tool.message);

            StandardEditorWindow* editor = Open(record, Settings(lines.mid(lines.indexOf('\n') + 1)));
            clock.Advance(1000);
            const QString shown = editor->ErrorMessage();
            const QString words = EditorPanel::EditorDocument::AsShown(tool.message);
            ExpectSentences(shown);
            ASSERT_TRUE(shown.startsWith(words))
                << "editor: " << shown.toStdString() << "\ntool: " << words.toStdString();
            const QRegularExpressionMatch rest = added.match(shown.mid(words.size()));
            EXPECT_TRUE(rest.hasMatch()) << "editor: " << shown.toStdString() << "\ntool: " << words.toStdString();
            if (shown.contains(QStringLiteral(" Drop Refused Entry"))) ++hinted;
            // Two entries refused: the window counts the others (an entry
            // refused may take others it governs with it).
            EXPECT_TRUE(count == 1 || !rest.captured(1).isEmpty()) << shown.toStdString();
            editor->close();
        }
    }
    EXPECT_GT(editors, 10);
    EXPECT_GT(hinted, 0);
}

} // namespace
