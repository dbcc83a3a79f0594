#include "BatchWindowSupport.h"
#include "support/TestSupport.h"

#include "batch/ValueFiles.h"

#include <QDir>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>

#include <functional>
#include <limits>
#include <sys/stat.h>

using namespace BatchTests;

namespace {

class ValueFilesTest : public BatchWindowTest {};

TEST_F(ValueFilesTest, ImportFixtures)
{
    struct Case {
        const char* what;
        bool addOn;
        QByteArray bytes;
        QStringList headers;
        QStringList rows;
    };
    const Case cases[] = {
        {"a header line names the merge fields",
         true,
         "Item\tAdd-On\t Colour Name \t\t[Size]\n400638133393\t12\tred\t\tL\n",
         {"Barcode Value", "Add-On Value", "ColourName", "Field2", "Size"},
         {"400638133393|12|red||L"}},
        {"no header: the first line is a row",
         true,
         "123\t45\n 678 \t 9 \n",
         {"Barcode Value", "Add-On Value"},
         {"123|45", "678|9"}},
        {"without add-on two fields are a header", false, "123\t45\n678\tx\n", {"Barcode Value", "45"}, {"678|x"}},
        {"CR LF and CR line ends",
         true,
         "A\t1\r\nB\t2\rC\t3\r\n",
         {"Barcode Value", "Add-On Value"},
         {"A|1", "B|2", "C|3"}},
        {"a byte-order mark is dropped",
         false,
         "\xEF\xBB\xBFSKU\tLot\n590123412345\tA\n",
         {"Barcode Value", "Lot"},
         {"590123412345|A"}},
        {"a byte-order mark before a value",
         true,
         "\xEF\xBB\xBF"
         "590123412345\t12\n",
         {"Barcode Value", "Add-On Value"},
         {"590123412345|12"}},
        {"blank lines and blank first fields are skipped",
         true,
         "\n   \n\tx\nSKU\tAdd\tLot\n\n1\t\tA\n\t2\n2\n",
         {"Barcode Value", "Add-On Value", "Lot"},
         {"1||A", "2||"}},
        {"duplicate headers",
         false,
         "SKU\tItem No\t[ItemNo]\n1\ta\tb\n",
         {"Barcode Value", "ItemNo", "ItemNo"},
         {"1|a|b"}},
        {"fields beyond the columns are dropped",
         true,
         "SKU\tAdd\tLot\n1\t2\tA\textra\n",
         {"Barcode Value", "Add-On Value", "Lot"},
         {"1|2|A"}},
        {"an empty file", true, "", {"Barcode Value", "Add-On Value"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BarcodeVantrelWindow* window = Open("EAN-13", c.addOn);
        Import(window, c.bytes);
        EXPECT_TRUE(dialogs->Messages().empty());
        EXPECT_EQ(window->ColumnHeaders(), c.headers);
        EXPECT_EQ(Rows(window), c.rows);
        window->close();
    }
}

TEST_F(ValueFilesTest, TheByteOrderMarkNeitherSpoilsACheckDigitNorAMergeName)
{
    BarcodeVantrelWindow* window = Open("EAN-13", false);
    Import(window, "\xEF\xBB\xBF"
                   "400638133393\n590123412345\n");
    dialogs->AnswerMessage(Platform::MessageDialogButton::Action);
    window->AddCheckDigitButton()->Press();
    EXPECT_EQ(Rows(window), (QStringList{"4006381333931", "5901234123457"}));
    BarcodeVantrelWindow* named = Open("EAN-13", false);
    Import(named, "\xEF\xBB\xBF"
                  "Code\tLot\n1\tA\n");
    named->List()->SetCellTextAt(0, 0, "1");
    ASSERT_EQ(named->ColumnHeaders().size(), 2);
    EXPECT_EQ(named->ColumnHeaders()[1], "Lot");
}

TEST_F(ValueFilesTest, ImportIntoAListWithRowsTakesEveryLineAndKeepsTheColumns)
{
    BarcodeVantrelWindow* window = Open("EAN-13", true);
    Import(window, "SKU\tAdd\tLot\n1\t2\tA\n");
    Import(window, "SKU\tAdd\tLot\tExtra\n3\t4\tB\tgone\n");
    EXPECT_EQ(window->ColumnHeaders(), (QStringList{"Barcode Value", "Add-On Value", "Lot"}));
    EXPECT_EQ(Rows(window), (QStringList{"1|2|A", "SKU|Add|Lot", "3|4|B"}));
}

// Into a list that has rows, a first line naming the list's own columns (as
// Export writes them, in any letter case, blanks around the names) is that
// header again; any other first line, one name changed, is a row.
TEST_F(ValueFilesTest, ALineNamingTheListsOwnColumnsImportedIntoAListWithRowsIsNoRow)
{
    struct Case {
        const char* what;
        QByteArray first;
        QStringList rows;
    };
    const Case cases[] = {
        {"as Export writes it", "Barcode Value\tAdd-On Value\tLot\n", {"1|2|A", "3|4|B"}},
        {"in other letter case, with blanks", " barcode value\tADD-ON VALUE \tlot\n", {"1|2|A", "3|4|B"}},
        {"one name changed: a row",
         "Barcode Value\tAdd-On Value\tLot2\n",
         {"1|2|A", "Barcode Value|Add-On Value|Lot2", "3|4|B"}},
        {"a name short: a row", "Barcode Value\tAdd-On Value\n", {"1|2|A", "Barcode Value|Add-On Value|", "3|4|B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BarcodeVantrelWindow* window = Open("EAN-13", true);
        Import(window, "SKU\tAdd\tLot\n1\t2\tA\n");
        Import(window, c.first + "3\t4\tB\n");
        EXPECT_EQ(window->ColumnHeaders(), (QStringList{"Barcode Value", "Add-On Value", "Lot"}));
        EXPECT_EQ(Rows(window), c.rows);
        window->close();
    }
    // What Export writes of a list with a merge field imports again into it
    // as its rows twice over, and into an empty list as the same list.
    BarcodeVantrelWindow* source = Open("EAN-13", true);
    Import(source, "SKU\tAdd\tLot\n1\t2\tA\n3\t4\tB\n");
    const QString target = dir.filePath("again.txt");
    dialogs->AnswerFile(target);
    source->ExportButton()->Press();
    ASSERT_TRUE(ReadBytes(target).startsWith("Barcode Value\tAdd-On Value\tLot\n"));
    dialogs->AnswerFile(target);
    source->ImportButton()->Press();
    EXPECT_EQ(Rows(source), (QStringList{"1|2|A", "3|4|B", "1|2|A", "3|4|B"}));
    BarcodeVantrelWindow* empty = Open("EAN-13", true);
    dialogs->AnswerFile(target);
    empty->ImportButton()->Press();
    EXPECT_EQ(Rows(empty), (QStringList{"1|2|A", "3|4|B"}));
    EXPECT_EQ(empty->ColumnHeaders(), source->ColumnHeaders());
    EXPECT_TRUE(dialogs->Messages().empty());
}

TEST_F(ValueFilesTest, WhatCannotBeReadIsRefusedAndTheListStays)
{
    struct Case {
        const char* what;
        QByteArray bytes;
        bool limits; // refused for its size, with the limits explained
    };
    const Case cases[] = {
        {"invalid UTF-8", "400638133393\t12\n\xC3\x28\t1\n", false},
        {"a lone continuation byte", "\x80\n", false},
        {"a line of a million tabs", "1" + QByteArray(1000000, '\t') + "\n", true},
        {"a 50 MB file", QByteArray(50 * 1024 * 1024, 'x'), true},
        {"too many lines", QByteArray("1\n").repeated(BarcodeVantrel::ValueFiles::Limits{}.lines + 1), true},
        {"a cell too long", QByteArray(BarcodeVantrel::ValueFiles::Limits{}.cellCharacters + 1, '7') + "\n", true},
        // Within the bytes, lines and columns, but too many cells in all.
        {"32,768 lines of 256 one-character cells", ("7" + QByteArray("\t7").repeated(255) + "\n").repeated(32768),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto own = std::make_shared<Platform::ScriptedDialogs>();
        Platform::DialogsOverride inUse(own);
        BarcodeVantrelWindow* window = Open("EAN-13", true);
        window->List()->AddRow(QStringList{"kept", "1"});
        const QString path = WriteFile("hostile.txt", c.bytes);
        own->AnswerFile(path);
        const double cpu = TestSupport::ThreadCpuMilliseconds();
        window->ImportButton()->Press();
        EXPECT_LT(TestSupport::ThreadCpuMilliseconds() - cpu, TestSupport::CpuBound(2000));
        ASSERT_EQ(own->Messages().size(), 1u);
        const QString message = own->Messages()[0].Message;
        EXPECT_TRUE(message.startsWith("Could not open file.\n\n")) << message.toStdString();
        EXPECT_EQ(message.contains("at most"), c.limits) << message.toStdString();
        EXPECT_EQ(message.endsWith("The file is not UTF-8 text."), !c.limits) << message.toStdString();
        EXPECT_EQ(Rows(window), QStringList{"kept|1"});
        window->close();
    }
    // A file that cannot be opened at all.
    BarcodeVantrelWindow* window = Open();
    dialogs->AnswerFile(dir.filePath("missing.txt"));
    window->ImportButton()->Press();
    ASSERT_FALSE(dialogs->Messages().empty());
    EXPECT_EQ(dialogs->Messages().back().Message, "Could not open file.\n\nThe file does not exist.");
    // A link that leads to itself cannot be opened: the system's words say why.
    const QString loop = dir.filePath("loop.txt");
    ASSERT_TRUE(QFile::link(loop, loop));
    dialogs->AnswerFile(loop);
    window->ImportButton()->Press();
    EXPECT_EQ(dialogs->Messages().back().Message,
              "Could not open file.\n\nThe file cannot be read: Too many levels of symbolic links.");
    // Cancelled: nothing happens.
    const std::size_t messages = dialogs->Messages().size();
    window->ImportButton()->Press();
    EXPECT_EQ(dialogs->Messages().size(), messages);
}

// A cell's limit counts characters as a user sees them: an emoji, a flag of
// two code points and a letter with its combining mark are one each, as é
// is; one more of any is refused. A cell of more code units than four times
// the limit is refused however few characters it shows, and the refusal says
// both limits. The file's own byte-order mark goes; a U+FEFF after it is a
// character of the first cell, as it is anywhere else.
TEST(ValueFileParsing, CellsAreCountedAsAUserSeesThemAndNothingIsDroppedUnsaid)
{
    const auto Repeated = [](const QByteArray& bytes, int times) { return bytes.repeated(times); };
    const QByteArray a999(999, 'a');
    const QByteArray mark = "\xEF\xBB\xBF";
    // A family of four: four code points joined by three zero-width joiners, 11 code units.
    const QByteArray family = "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7\xE2\x80\x8D"
                              "\xF0\x9F\x91\xA6";
    ASSERT_EQ(QString::fromUtf8(family).size(), 11);
    // Counted against cells of at most 1,000 characters.
    BarcodeVantrel::ValueFiles::Limits limits;
    limits.cellCharacters = 1000;
    // The list's 100,000 rows and a header line.
    const QString refusal = "A batch value file holds at most 100001 lines of 256 fields, 500000 cells and 16 MB in "
                            "all, and a cell at most 1000 characters (a letter with its marks, or an emoji, is one) "
                            "in at most 4000 UTF-16 code units.";
    const struct {
        const char* what;
        QByteArray bytes;
        bool refused;
        QString firstCell;
    } cases[] = {
        {"1,000 letters", a999 + "a", false, QString(a999 + "a")},
        {"1,001 letters", a999 + "aa", true, {}},
        {"999 letters and \"\u00e9\"", a999 + "\xC3\xA9", false, QString(a999) + QChar(0xE9)},
        {"999 letters and an emoji", a999 + "\xF0\x9F\x98\x80", false, QString(a999) + QChar(0xD83D) + QChar(0xDE00)},
        {"999 letters and a flag", a999 + "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7", false,
         QString::fromUtf8(a999 + "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7")},
        {"999 letters and e with a combining acute", a999 + "e\xCC\x81", false, QString(a999) + "e" + QChar(0x301)},
        {"1,000 letters and an emoji", a999 + "a\xF0\x9F\x98\x80", true, {}},
        // Code units count too, four times the limit at most: a character of
        // a letter and marks is one, but what a list cannot hold is refused.
        {"a letter and 2,000,000 combining acutes", "A" + Repeated("\xCC\x81", 2000000), true, {}},
        {"1,000 letters of three combining acutes each (4,000 code units)", Repeated("e\xCC\x81\xCC\x81\xCC\x81", 1000),
         false, QString::fromUtf8(Repeated("e\xCC\x81\xCC\x81\xCC\x81", 1000))},
        {"one letter of 4,000 code units", "e" + Repeated("\xCC\x81", 3999), false,
         QString::fromUtf8("e" + Repeated("\xCC\x81", 3999))},
        {"one letter of 4,001 code units", "e" + Repeated("\xCC\x81", 4000), true, {}},
        {"363 families (3,993 code units)", Repeated(family, 363), false, QString::fromUtf8(Repeated(family, 363))},
        {"400 families (4,400 code units)", Repeated(family, 400), true, {}},
        {"the file's mark", mark + "123\t4", false, "123"},
        {"a U+FEFF after the file's mark", mark + mark + "123\t4", false, QChar(0xFEFF) + QString("123")},
        {"a U+FEFF in a cell",
         "1\xEF\xBB\xBF"
         "23",
         false, "1" + QString(QChar(0xFEFF)) + "23"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const BarcodeVantrel::ValueFiles::Contents contents = BarcodeVantrel::ValueFiles::Parse(c.bytes, limits);
        EXPECT_EQ(!contents.refusal.isEmpty(), c.refused) << contents.refusal.toStdString();
        if (c.refused) {
            EXPECT_EQ(contents.refusal, refusal);
            EXPECT_TRUE(contents.lines.empty());
            continue;
        }
        ASSERT_FALSE(contents.lines.empty());
        EXPECT_EQ(contents.lines[0].at(0), c.firstCell);
    }
}

// The import dialog offers the value files' own endings first and every file
// last, so that a list a spreadsheet saved as ".csv" can be chosen: each
// filter applied as a file dialog applies it (the patterns in its
// parentheses) to a folder of such files.
TEST_F(ValueFilesTest, TheImportDialogOffersTheListsEndingsFirstAndEveryFile)
{
    const QStringList names = {"list.tab", "list.tsv", "list.txt", "main.cpp", "sheet.csv", "values"};
    for (const QString& name : names) WriteFile(name, "590123412345\n");
    BarcodeVantrelWindow* window = Open();
    dialogs->AnswerFile(QString());
    window->ImportButton()->Press();
    ASSERT_EQ(dialogs->FileDialogs().size(), 1u);
    const QStringList filters = dialogs->FileDialogs().back().Filters;
    ASSERT_GE(filters.size(), 2);
    const auto shown = [&](const QString& filter) {
        const QRegularExpressionMatch match = QRegularExpression(R"(^[^(]*\(([^)]*)\)$)").match(filter);
        EXPECT_TRUE(match.hasMatch()) << filter.toStdString();
        QStringList files = QDir(dir.path()).entryList(match.captured(1).split(u' ', Qt::SkipEmptyParts), QDir::Files);
        files.removeIf([&](const QString& name) { return !names.contains(name); });
        return files;
    };
    EXPECT_EQ(shown(filters.first()), (QStringList{"list.tab", "list.tsv", "list.txt"}))
        << filters.first().toStdString();
    EXPECT_TRUE(filters.last().startsWith("All Files")) << filters.last().toStdString();
    EXPECT_EQ(shown(filters.last()), names) << filters.last().toStdString();
    EXPECT_TRUE(dialogs->Messages().empty());
}

TEST_F(ValueFilesTest, OnlyARegularFileIsImportedAndAFIFONeverWaitedOn)
{
    const struct {
        const char* what;
        std::function<void(const QString& path)> make;
        const char* reason;
    } cases[] = {
        {"a FIFO", [](const QString& p) { ASSERT_EQ(::mkfifo(QFile::encodeName(p).constData(), 0600), 0); },
         "The file is a FIFO, not a regular file."},
        {"a link to /dev/zero", [](const QString& p) { ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), p)); },
         "The file is a device, not a regular file."},
        {"a folder", [](const QString& p) { ASSERT_TRUE(QDir().mkpath(p)); }, "The file is a folder."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto own = std::make_shared<Platform::ScriptedDialogs>();
        Platform::DialogsOverride inUse(own);
        BarcodeVantrelWindow* window = Open("EAN-13", true);
        window->List()->AddRow(QStringList{"kept", "1"});
        const QString path = dir.filePath(QStringLiteral("special-%1").arg(&c - cases));
        c.make(path);
        own->AnswerFile(path);
        window->ImportButton()->Press();
        ASSERT_EQ(own->Messages().size(), 1u);
        EXPECT_EQ(own->Messages()[0].Message, QStringLiteral("Could not open file.\n\n") + c.reason);
        EXPECT_EQ(Rows(window), QStringList{"kept|1"});
        window->close();
    }
}

TEST_F(ValueFilesTest, TheLargestFileTheLimitsAllowImportsInUnderASecond)
{
    // As many cells as allowed, each as long as the size limit lets them be.
    const BarcodeVantrel::ValueFiles::Limits limits;
    const qsizetype columns = 5;
    const qsizetype lines = limits.cells / columns;
    const qsizetype cell = limits.fileBytes / limits.cells - 1; // and its TAB or LF
    QByteArray line = QByteArray(cell, '7');
    for (qsizetype i = 1; i < columns; ++i) line += '\t' + QByteArray(cell, 'a' + char(i));
    // A header line names the columns; every other line is a row.
    QByteArray header = "Item\tAdd-On";
    for (qsizetype i = 3; i <= columns; ++i) header += "\tField" + QByteArray::number(i);
    const QByteArray bytes = header + '\n' + (line + '\n').repeated(lines - 1);
    ASSERT_LE(bytes.size(), limits.fileBytes);
    BarcodeVantrelWindow* window = Open("EAN-13", true);
    const auto file = WriteFile("largest.txt", bytes);
    // The import's own processor time, whatever else the machine runs: the
    // least of three imports into the empty list, so that a moment when other
    // processes slow this one down does not count.
    double least = std::numeric_limits<double>::infinity();
    for (int attempt = 0; attempt < 3; ++attempt) {
        window->List()->RemoveAllRows();
        dialogs->AnswerFile(file);
        const double start = TestSupport::ThreadCpuMilliseconds();
        window->ImportButton()->Press();
        least = std::min(least, TestSupport::ThreadCpuMilliseconds() - start);
        EXPECT_TRUE(dialogs->Messages().empty());
        EXPECT_EQ(window->List()->RowCount(), lines - 1);
    }
    EXPECT_LT(least, TestSupport::CpuBound(1000));
}

TEST_F(ValueFilesTest, ExportWritesTheExactBytes)
{
    struct Case {
        const char* what;
        bool addOn;
        QByteArray import; // the list's content, made by an import
        QByteArray exported;
    };
    const Case cases[] = {
        {"two rows, an empty last cell", true, "1\t2\n3\t\n", "1\t2\n3\t"},
        {"one column", false, "A\nB\n", "A\nB"},
        {"merge fields: a header line first", true, "SKU\tAdd\tLot\tSize\n1\t2\tA\t\n",
         "Barcode Value\tAdd-On Value\tLot\tSize\n1\t2\tA\t"},
        {"an empty list", true, "", ""},
        {"UTF-8 text", true, "\xC3\xA9t\xC3\xA9\t12\n", "\xC3\xA9t\xC3\xA9\t12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BarcodeVantrelWindow* window = Open("EAN-13", c.addOn);
        Import(window, c.import);
        const QString target = dir.filePath("export.txt");
        dialogs->AnswerFile(target);
        window->ExportButton()->Press();
        ASSERT_EQ(dialogs->FileDialogs().back().SuggestedFileName, "Barcode Vantrel Export.txt");
        EXPECT_EQ(ReadBytes(target), c.exported);
        window->close();
    }
    EXPECT_TRUE(dialogs->Messages().empty());
}

TEST_F(ValueFilesTest, ExportThenImportIntoAnEmptyListKeepsEveryRowAndName)
{
    for (const QByteArray& content : {QByteArray("SKU\tAdd\tLot\n1\t2\tA\n3\t4\tB\n"), QByteArray("1\t2\n3\t4\n")}) {
        BarcodeVantrelWindow* source = Open("EAN-13", true);
        Import(source, content);
        const QString target = dir.filePath("round.txt");
        dialogs->AnswerFile(target);
        source->ExportButton()->Press();
        BarcodeVantrelWindow* again = Open("EAN-13", true);
        dialogs->AnswerFile(target);
        again->ImportButton()->Press();
        EXPECT_EQ(Rows(again), Rows(source)) << "row 1 is kept";
        EXPECT_EQ(again->ColumnHeaders(), source->ColumnHeaders());
    }
}

TEST_F(ValueFilesTest, AnExportThatCannotBeWrittenSaysSoAndLeavesTheOldFile)
{
    BarcodeVantrelWindow* window = Open();
    Import(window, "1\t2\n");
    const QString old = WriteFile("old.txt", "old contents");
    // A folder stands where the file would go: nothing can be created there.
    ASSERT_TRUE(QDir(dir.path()).mkdir("taken.txt"));
    dialogs->AnswerFile(dir.filePath("taken.txt"));
    window->ExportButton()->Press();
    ASSERT_EQ(dialogs->Messages().size(), 1u);
    // The reason follows, as Save As gives it.
    EXPECT_EQ(dialogs->Messages()[0].Message, "Could not create output file.\n\nCannot write \"" +
                                                  Inner(dir.filePath("taken.txt")) +
                                                  "\": it is a folder, not a regular file.");
    EXPECT_TRUE(QFileInfo(dir.filePath("taken.txt")).isDir());
    // Over an existing file the new one replaces it whole, with no temporary file left beside it.
    dialogs->AnswerFile(old);
    window->ExportButton()->Press();
    EXPECT_EQ(ReadBytes(old), "1\t2");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), (QStringList{"old.txt", "values.txt"}));
}

} // namespace

namespace {

// A list's rows and its merge fields, made as an import would leave them.
struct ListContents {
    const char* what;
    QStringList mergeFields; // none: the fixed columns only, no header line
    std::vector<QStringList> rows;
    const char* refusal; // the first sentence of Export's refusal; null when written
};

// Rows of the cells given, each cell of length characters of its own letter.
std::vector<QStringList> RowsOf(qsizetype count, const std::vector<qsizetype>& lengths)
{
    QStringList row;
    for (std::size_t c = 0; c < lengths.size(); ++c) row << QString(lengths[c], QChar(u'a' + char(c)));
    return std::vector<QStringList>(std::size_t(count), row);
}

// The lists at the value file's limits: for each, one just under, one at and
// one over, where a list can hold it. The byte counts are worked out by hand:
// a line is its cells, a TAB between them and an LF after all but the last.
std::vector<ListContents> ListsAtTheLimits()
{
    const BarcodeVantrel::ValueFiles::Limits limits;
    std::vector<ListContents> lists;
    // Lines: the most rows a list holds, after a header line.
    for (const qsizetype rows : {limits.lines - 2, limits.lines - 1}) {
        lists.push_back({"every row a list holds, after a header line", {"Lot"}, RowsOf(rows, {1, 1, 1}), nullptr});
    }
    // A cell's characters.
    for (const qsizetype length : {limits.cellCharacters - 1, limits.cellCharacters, limits.cellCharacters + 1}) {
        lists.push_back({"a long cell",
                         {},
                         RowsOf(1, {length, 2}),
                         length > limits.cellCharacters ? "Row 1 has a cell of more than 7089 characters." : nullptr});
    }
    // Cells in all: five columns, the header line's five cells included.
    const qsizetype columns = 5;
    for (const qsizetype cells : {limits.cells - columns, limits.cells, limits.cells + columns}) {
        lists.push_back({"cells in all",
                         {"C", "D", "E"},
                         RowsOf(cells / columns - 1, {1, 1, 1, 1, 1}),
                         cells > limits.cells ? "The values would take more than 500000 cells." : nullptr});
    }
    // Bytes: rows of two cells of the most characters, the last one shorter
    // so that the file takes exactly the bytes asked for.
    const qsizetype full = 2 * limits.cellCharacters + 1 + 1; // two cells, a TAB and an LF
    for (const qint64 bytes : {limits.fileBytes - 1, limits.fileBytes, limits.fileBytes + 1}) {
        const qsizetype whole = qsizetype(bytes / full);
        std::vector<QStringList> rows = RowsOf(whole, {limits.cellCharacters, limits.cellCharacters});
        const qsizetype last = qsizetype(bytes % full) - 1; // the last line's two cells, without its TAB
        rows.push_back(RowsOf(1, {last / 2, last - last / 2})[0]);
        lists.push_back({"bytes in all",
                         {},
                         rows,
                         bytes > limits.fileBytes ? "The values would take more than 16777216 bytes." : nullptr});
    }
    return lists;
}

} // namespace

// What Export writes of a list at each of the value file's limits, Import
// reads back into an empty list, every row and header equal; a list over a
// limit is refused at Export in words naming it, and the file there is kept.
TEST_F(ValueFilesTest, ExportWritesWhatImportReadsAtEveryLimitAndRefusesPastIt)
{
    for (const ListContents& c : ListsAtTheLimits()) {
        SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(c.rows.size()) + " rows");
        auto own = std::make_shared<Platform::ScriptedDialogs>();
        Platform::DialogsOverride inUse(own);
        BarcodeVantrelWindow* source = Open("EAN-13", true);
        if (!c.mergeFields.isEmpty()) {
            own->AnswerFile(
                WriteFile("header.txt", (QStringList{"Item", "Add-On"} + c.mergeFields).join('\t').toUtf8()));
            source->ImportButton()->Press();
            ASSERT_EQ(source->List()->ColumnCount(), 2 + c.mergeFields.size());
        }
        source->List()->AddRows(c.rows);
        const QString target = WriteFile("exported.txt", "old contents");
        own->AnswerFile(target);
        source->ExportButton()->Press();
        if (c.refusal) {
            ASSERT_EQ(own->Messages().size(), 1u);
            EXPECT_EQ(own->Messages()[0].Message.toStdString(),
                      "Could not create output file.\n\n" + std::string(c.refusal) +
                          " A batch value file holds at most 100001 lines of 256 fields, 500000 cells and 16 MB in "
                          "all, and a cell at most 7089 characters (a letter with its marks, or an emoji, is one) in "
                          "at most 28356 UTF-16 code units.");
            EXPECT_EQ(ReadBytes(target), "old contents");
        } else {
            EXPECT_TRUE(own->Messages().empty()) << own->Messages()[0].Message.toStdString();
            BarcodeVantrelWindow* again = Open("EAN-13", true);
            own->AnswerFile(target);
            again->ImportButton()->Press();
            EXPECT_TRUE(own->Messages().empty()) << own->Messages()[0].Message.toStdString();
            EXPECT_EQ(again->List()->RowCount(), qsizetype(c.rows.size()));
            EXPECT_TRUE(Rows(again) == Rows(source));
            EXPECT_EQ(again->ColumnHeaders(), source->ColumnHeaders());
            again->close();
        }
        source->close();
    }
}

// A cell typed one character past the limit is refused at Export, where
// one at the limit is written and imported again.
TEST_F(ValueFilesTest, ACellTypedPastTheLimitIsRefusedAtExport)
{
    const qsizetype most = BarcodeVantrel::ValueFiles::Limits{}.cellCharacters;
    for (const qsizetype length : {most, most + 1}) {
        SCOPED_TRACE(length);
        auto own = std::make_shared<Platform::ScriptedDialogs>();
        Platform::DialogsOverride inUse(own);
        BarcodeVantrelWindow* window = Open("Code 128", false);
        window->NewButton()->Press();
        auto* cell = qobject_cast<QLineEdit*>(window->List()->CellEditor());
        ASSERT_NE(cell, nullptr);
        // Pasted but for the last character, which is typed.
        cell->insert(QString(length - 1, u'7'));
        QTest::keyClicks(cell, QStringLiteral("7"));
        const QString target = WriteFile("typed.txt", "old contents");
        own->AnswerFile(target);
        window->ExportButton()->Press();
        if (length > most) {
            ASSERT_EQ(own->Messages().size(), 1u);
            EXPECT_TRUE(own->Messages()[0].Message.startsWith(
                "Could not create output file.\n\nRow 1 has a cell of more than 7089 characters. A batch value file "
                "holds at most "))
                << own->Messages()[0].Message.toStdString();
            EXPECT_EQ(ReadBytes(target), "old contents");
        } else {
            EXPECT_TRUE(own->Messages().empty());
            EXPECT_EQ(ReadBytes(target), QByteArray(length, '7'));
            BarcodeVantrelWindow* again = Open("Code 128", false);
            own->AnswerFile(target);
            again->ImportButton()->Press();
            EXPECT_EQ(Rows(again), QStringList{QString(length, u'7')});
        }
    }
}

// A cell holding a TAB or a line end (pasted into the cell being typed in)
// would be read back as more than one cell or line: Export refuses it in
// words and keeps the old file; its neighbour with a space is written and
// imported again equal.
TEST_F(ValueFilesTest, ACellHoldingATabOrALineEndIsRefusedAtExport)
{
    const struct {
        const char* what;
        QString cell;
        bool written;
    } cases[] = {
        {"a TAB", "A\tB", false},
        {"an LF", "A\nB", false},
        {"a CR", "A\rB", false},
        {"a space", "A B", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto own = std::make_shared<Platform::ScriptedDialogs>();
        Platform::DialogsOverride inUse(own);
        BarcodeVantrelWindow* window = Open("Code 128", false);
        window->NewButton()->Press();
        auto* editor = qobject_cast<QLineEdit*>(window->List()->CellEditor());
        ASSERT_NE(editor, nullptr);
        editor->insert(c.cell);
        ASSERT_EQ(editor->text(), c.cell);
        const QString target = WriteFile("pasted.txt", "old contents");
        own->AnswerFile(target);
        window->ExportButton()->Press();
        if (!c.written) {
            ASSERT_EQ(own->Messages().size(), 1u);
            EXPECT_EQ(own->Messages()[0].Message,
                      "Could not create output file.\n\nRow 1 has a cell holding a TAB or a line break, which a batch "
                      "value file cannot keep in a cell.");
            EXPECT_EQ(ReadBytes(target), "old contents");
            continue;
        }
        EXPECT_TRUE(own->Messages().empty());
        BarcodeVantrelWindow* again = Open("Code 128", false);
        own->AnswerFile(target);
        again->ImportButton()->Press();
        EXPECT_EQ(Rows(again), QStringList{c.cell});
    }
}
