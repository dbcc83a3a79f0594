// Batches of documents the render tool refuses, run through the value list
// of every editor of the editor table that runs batches. A document refused
// for what no row replaces, or for what its rows leave standing, writes no
// file and is told in the document's own words; one refused only for its
// value, which every row replaces, writes each row as the tool draws the
// row's document. A row whose picture is past the raster writers' limit is
// told at its line before anything is written, in the writers' words.
#include "BatchTestSupport.h"

#include "app/App.h"
#include "batch/BarcodeVantrelRangeWindow.h"
#include "batch/BarcodeVantrelWindow.h"
#include "batch/Naming.h"
#include "batch/Vantrel.h"
#include "catalogue/RenderToolRun.h"
#include "editor/EditorTestSupport.h"
#include "editor/SymbologyEditorWindow.h"
#include "editor/menus/MainMenuBar.h"
#include "editor/panel/StandardEditorWindow.h"
#include "editors/RegisterEditors.h"
#include "engine/BarcodeSettings.h"
#include "output/BarcodeOutput.h"
#include "platform/DesktopApplications.h"
#include "platform/MessageText.h"
#include "platform/forms/DesktopListBox.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "platform/forms/DesktopTextField.h"
#include "support/ApplicationFonts.h"
#include "support/Oracles.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>
#include <iostream>
#include <random>

using namespace BarcodeVantrel;
using namespace BatchTests;

namespace {

// Whether the text is digits alone.
bool IsDigits(const QString& text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// The GS1 check digit of the digits, by arithmetic.
QChar GS1Check(const QString& digits)
{
    int sum = 0;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        const int digit = digits[digits.size() - 1 - i].digitValue();
        sum += (i % 2 == 0) ? 3 * digit : digit;
    }
    return QChar(u'0' + (10 - sum % 10) % 10);
}

// How the rows come into the value list: put in as a list's, from a numeric
// range, or typed after New Entry, one by one.
enum class Way { List, Range, NewEntry };

// The key a row stands in for in the document: the first element's data
// (an SSCC's (00)) where the document holds elements, else its value.
QString RowKey(const BarcodeSettings& document)
{
    return document.HasKey(QStringLiteral("Element Data Field")) ? QStringLiteral("Element Data Field")
                                                                 : QStringLiteral("Value");
}

// The document with the first entry of the key holding value.
BarcodeSettings With(const BarcodeSettings& document, const QString& key, const QString& value)
{
    BarcodeSettings changed;
    bool done = false;
    for (std::int64_t i = 0; i < document.Count(); ++i) {
        const bool at = !done && document.Key(i).compare(key, Qt::CaseInsensitive) == 0;
        changed.Add(document.Key(i), at ? value : document.Value(i));
        done = done || at;
    }
    if (!done) changed.Add(key, value);
    return changed;
}

// The document with the entry added after the others.
BarcodeSettings Plus(BarcodeSettings document, const QString& key, const QString& value)
{
    document.Add(key, value);
    return document;
}

// The render tool's run on the settings: its words as a sentence where it
// refuses them, its picture where it draws them.
struct ToolVerdict {
    int exitCode = -1;
    QString words;
    QImage picture;
};

ToolVerdict Tool(const BarcodeSettings& settings, const QString& format = QStringLiteral("png"))
{
    QTemporaryDir dir;
    const RenderToolRun::ToolRun run = RenderToolRun::Render(dir, settings.ToString(), format);
    ToolVerdict verdict{run.exitCode, run.error.trimmed(), {}};
    const QString prefix = QStringLiteral("tessaly-render: ");
    if (verdict.words.startsWith(prefix)) verdict.words = verdict.words.mid(prefix.size());
    if (!verdict.words.isEmpty()) verdict.words[0] = verdict.words[0].toUpper();
    if (run.exitCode == 0)
        verdict.picture = QImage(dir.filePath("out." + format)).convertToFormat(QImage::Format_RGB32);
    return verdict;
}

// What a batch through the value list left: its messages, the files
// written, and whether a folder was asked for.
struct Ran {
    QStringList messages;
    QStringList files;
    bool folderAsked = false;
};

// With TESSALY_BATCH_TABLE set, a line of the table of runs: the editor,
// the document, the files written and the message's reason.
void Report(const QString& editor, const QString& document, const Ran& ran)
{
    if (!qEnvironmentVariableIsSet("TESSALY_BATCH_TABLE")) return;
    const QString told = ran.messages.join(" / ").replace("\n\n", " ").replace('\n', ' ');
    std::cout << QStringLiteral("| %1 | %2 | %3 | %4 |\n")
                     .arg(editor, document)
                     .arg(ran.files.size())
                     .arg(told.left(260))
                     .toStdString();
}

class RefusedDocumentBatchTest : public BatchFolderTest {
protected:
    static void SetUpTestSuite() { TestSupport::ReloadApplicationFonts(); }
    void SetUp() override
    {
        BatchFolderTest::SetUp();
        Platform::DesktopMenuBar::SetApplicationMenuBar(MainMenu::MainMenuBar::Instance());
        BarcodeOutput::SetOptionKeyProbe([] { return false; });
        Editors::RegisterBuiltInEditorWindows();
        InstallWorkerFactory();
        SetValuePrompt([this](const QString& name, bool addOn, bool elementStrings, Platform::DesktopWindow* parent,
                              const ListAccepted& accept, const RowCheck& check, const EditorBatch::CheckDigitRule&,
                              const EditorBatch::Worker::DocumentCheck& document) {
            // The rows typed into the list, the format chosen, Generate pressed;
            // a list left open is cancelled.
            QTimer::singleShot(0, [this] {
                auto* window = qobject_cast<BarcodeVantrelWindow*>(QApplication::activeModalWidget());
                if (!window) {
                    for (QWidget* w : QApplication::topLevelWidgets()) {
                        if (qobject_cast<BarcodeVantrelWindow*>(w)) w->close();
                    }
                    return;
                }
                if (way == Way::List) {
                    std::vector<QStringList> cells;
                    for (const QString& row : rows) cells.push_back({row});
                    window->List()->AddRows(cells);
                } else if (way == Way::NewEntry) {
                    for (const QString& row : rows) {
                        window->NewButton()->Press();
                        QTest::keyClicks(window->List()->CellEditor(), row);
                    }
                } else {
                    // The range from the first row to the last, one apart.
                    QTimer::singleShot(0, window, [this] {
                        for (QWidget* w : QApplication::topLevelWidgets()) {
                            auto* range = qobject_cast<BarcodeVantrelRangeWindow*>(w);
                            if (!range || !range->isVisible()) continue;
                            range->FromField()->SetText(rows.front());
                            range->ToField()->SetText(rows.back());
                            range->StepField()->SetText("1");
                            range->OKButton()->Press();
                        }
                    });
                    window->AddNumericRangeButton()->Press();
                }
                Platform::DesktopPopupMenu* menu = window->FormatMenu();
                for (std::int64_t i = 0; i < menu->RowCount(); ++i) {
                    if (menu->RowTextAt(i) == format) menu->SetSelectedRowIndex(i);
                }
                window->GenerateButton()->Press();
                if (window->isVisible()) window->CancelButton()->Press();
            });
            return BarcodeVantrelWindow::PromptForValues(name, addOn, elementStrings, parent, accept, check, nullptr,
                                                         document);
        });
        Platform::DesktopApplications::SetDefaultOpener([](const QString&) { return true; });
    }
    void TearDown() override
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EditorBatch::SetWorkerFactory(nullptr);
        SetValuePrompt(nullptr);
        Platform::DesktopApplications::SetDefaultOpener(nullptr);
        BatchFolderTest::TearDown();
    }

    // The editor of the record opened on the document (a new one's without).
    QPointer<StandardEditorWindow> Open(const EditorPanel::EditorRecord& record, const BarcodeSettings* document)
    {
        Zephral::EditorRequest request;
        if (document) request.Settings = std::make_shared<BarcodeSettings>(*document);
        request.LoadFromPrefs = !document;
        QPointer<StandardEditorWindow> editor = dynamic_cast<StandardEditorWindow*>(record.make(request));
        if (editor) editor->Show();
        QCoreApplication::processEvents();
        return editor;
    }

    // The record of the editor of the catalogue name and a new editor's
    // document of it; null where there is none.
    const EditorPanel::EditorRecord* FreshDocument(const QString& name, BarcodeSettings& document)
    {
        for (const EditorPanel::EditorRecord& record : Editors::EditorRecords()) {
            if (record.description.catalogueName != name) continue;
            QPointer<StandardEditorWindow> fresh = Open(record, nullptr);
            if (!fresh) return nullptr;
            document = *fresh->GetFinishing()->SavedSettings();
            fresh->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return &record;
        }
        return nullptr;
    }

    // The rows of the editor's batch into out, through the value list.
    Ran Run(StandardEditorWindow& editor, const QString& out)
    {
        Ran ran;
        dialogs = std::make_shared<Platform::ScriptedDialogs>();
        Platform::DialogsOverride inUse(dialogs);
        dialogs->AnswerFile(out);
        editor.VantrelStart();
        const QDeadlineTimer deadline(120000);
        while ((dialogs->Messages().empty() || editor.VantrelTask()->IsRunning()) && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
        }
        QCoreApplication::processEvents();
        for (const auto& message : dialogs->Messages()) ran.messages << message.Message;
        for (const Platform::FileDialogRequest& asked : dialogs->FileDialogs()) {
            if (asked.Kind == Platform::FileDialogRequest::Kinds::SelectFolder) ran.folderAsked = true;
        }
        ran.files = QDir(out).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        return ran;
    }

    // Each editor that runs batches with its new document, which the tool draws.
    struct Drawn {
        const EditorPanel::EditorRecord* record;
        BarcodeSettings document;
        QString key;   // the entry a row stands in for
        QString value; // the document's, a row of its own
        bool base64 = false;
        // A value as the document writes it.
        QString Written(const QString& text) const
        {
            return base64 ? QString::fromLatin1(text.toUtf8().toBase64()) : text;
        }
    };
    std::vector<Drawn> Editors()
    {
        std::vector<Drawn> editors;
        for (const EditorPanel::EditorRecord& record : Editors::EditorRecords()) {
            if (!(record.description.toolbarFlags & SymbologyEditorWindow::SupportsBatch)) continue;
            QPointer<StandardEditorWindow> editor = Open(record, nullptr);
            if (!editor) {
                ADD_FAILURE() << record.description.catalogueName.toStdString() << ": no panel editor";
                continue;
            }
            const BarcodeSettings fresh = *editor->GetFinishing()->SavedSettings();
            editor->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            Drawn drawn{&record, fresh, RowKey(fresh), fresh.Value(RowKey(fresh))};
            // A new document without a value takes the first of these the tool
            // draws and zxing-cpp reads back, as written or in Base64.
            bool found = Tool(fresh).exitCode == 0;
            for (const QString seed : {"TESSALY 27", "A40156B", "0123456789"}) {
                for (const bool base64 : {false, true}) {
                    if (found) continue;
                    Drawn seeded = drawn;
                    seeded.base64 = base64;
                    seeded.document = With(fresh, drawn.key, seeded.Written(seed));
                    const ToolVerdict verdict = Tool(seeded.document);
                    // Codabar's start and stop characters are not read.
                    const QString read = verdict.exitCode == 0
                                             ? TestSupport::DecodeOne(TestSupport::OnWhite(verdict.picture, 20)).text
                                             : QString();
                    if (read.isEmpty() || !seed.contains(read) || read.size() < seed.size() - 2) continue;
                    seeded.value = seed;
                    drawn = seeded;
                    found = true;
                }
            }
            EXPECT_EQ(Tool(drawn.document).exitCode, 0)
                << record.description.catalogueName.toStdString() << ": the tool draws the new document";
            editors.push_back(std::move(drawn));
        }
        return editors;
    }

    QTemporaryDir prefsDir;
    EditorTests::TestPreferences prefs{prefsDir.filePath("prefs.json")};
    QStringList rows;
    QString format = QStringLiteral("PNG");
    Way way = Way::List;
};

QString DocumentRefusedText(const QString& words)
{
    return "No barcode can be generated from this document.\n\n" + words +
           "\n\nNo barcode has been generated. Correct the document in its editor, then try again.";
}

QString RowRefusedText(const QString& row, std::int64_t line, const QString& words)
{
    return "The value " + Platform::QuotedInMessage(row) +
           QStringLiteral(" at line %1 cannot be generated.").arg(line) + "\n\n" + words +
           "\n\nNo barcode has been generated. Correct or delete the selected row, then press Generate again.";
}

// Values of the editor's that the tool refuses where the document's value
// stands: the check character changed, a character of no symbol's value
// set, far past any symbol's capacity, none at all; each with the tool's words.
template <class Drawn>
std::vector<std::pair<QString, QString>> RefusedValues(const Drawn& drawn)
{
    const QString& value = drawn.value;
    QStringList candidates;
    if (IsDigits(value)) {
        QString changed = value;
        changed.back() = QChar(u'0' + (changed.back().digitValue() + 1) % 10);
        candidates << changed;
    }
    candidates << value + QChar(0x263A) << value.left(1).repeated(8000) << QString();
    std::vector<std::pair<QString, QString>> refused;
    for (const QString& candidate : candidates) {
        const ToolVerdict verdict = Tool(With(drawn.document, drawn.key, drawn.Written(candidate)));
        if (verdict.exitCode == 2) refused.emplace_back(candidate, verdict.words);
    }
    return refused;
}

// A document refused for its value alone, which each row replaces: every
// row is written, each file the tool's picture of the row's document (the
// document with the row's value in its place) and read by zxing-cpp as it.
TEST_F(RefusedDocumentBatchTest, ADocumentRefusedForItsValueAloneWritesEachRowAsTheToolDrawsItsDocument)
{
    for (const Drawn& drawn : Editors()) {
        const QString name = drawn.record->description.catalogueName;
        SCOPED_TRACE(name.toStdString());
        const auto refusedValues = RefusedValues(drawn);
        ASSERT_FALSE(refusedValues.empty()) << "the tool refuses some value";
        // The refused value that opens in the editor, first of them.
        const auto& [refusedValue, words] = refusedValues.front();
        SCOPED_TRACE("refused for " + refusedValue.left(40).toStdString() + ": " + words.toStdString());
        const BarcodeSettings document = With(drawn.document, drawn.key, drawn.Written(refusedValue));
        const ToolVerdict expected = Tool(drawn.document);
        ASSERT_EQ(expected.exitCode, 0);
        const QString read = TestSupport::DecodeOne(TestSupport::OnWhite(expected.picture, 20)).text;

        rows = {drawn.value};
        QPointer<StandardEditorWindow> editor = Open(*drawn.record, &document);
        ASSERT_TRUE(editor);
        QTemporaryDir out;
        format = "PNG";
        const Ran ran = Run(*editor, out.path());
        Report(name, "value refused: " + words.left(120), ran);
        editor->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(ran.messages.join("\n---\n").toStdString(), "Barcode Vantrel\n\nAll barcodes have been generated.");
        const QString file = CleanBaseName(drawn.value, "png") + ".png";
        ASSERT_EQ(ran.files, QStringList{file});
        const QImage written = QImage(QDir(out.path()).filePath(file)).convertToFormat(QImage::Format_RGB32);
        EXPECT_TRUE(written == expected.picture) << "the row's file is the tool's picture of the row's document";
        // zxing-cpp reads no DataBar Limited: the picture alone says so.
        if (!read.isEmpty()) {
            EXPECT_EQ(DecodeFile(QDir(out.path()).filePath(file)).toStdString(), read.toStdString());
        }
    }
}

// A document refused for an entry no row replaces (a colour of no colour's
// form): no folder asked for, nothing written, the document's own words.
TEST_F(RefusedDocumentBatchTest, ADocumentRefusedForWhatNoRowReplacesWritesNothingInTheDocumentsWords)
{
    for (const Drawn& drawn : Editors()) {
        const QString name = drawn.record->description.catalogueName;
        SCOPED_TRACE(name.toStdString());
        const BarcodeSettings document = Plus(drawn.document, "Foreground", "#GG0000");
        const ToolVerdict verdict = Tool(document);
        ASSERT_EQ(verdict.exitCode, 2);
        rows = {drawn.value};
        QPointer<StandardEditorWindow> editor = Open(*drawn.record, &document);
        ASSERT_TRUE(editor);
        QTemporaryDir out;
        const Ran ran = Run(*editor, out.path());
        Report(name, "Foreground #GG0000", ran);
        editor->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(ran.messages.join("\n---\n").toStdString(), DocumentRefusedText(verdict.words).toStdString());
        EXPECT_FALSE(ran.folderAsked);
        EXPECT_TRUE(ran.files.isEmpty());
    }
}

// The SSCC-18 editor's new document with the elements in order.
BarcodeSettings SSCC18Document(const BarcodeSettings& fresh, const std::vector<std::pair<QString, QString>>& elements)
{
    BarcodeSettings document;
    for (std::int64_t i = 0; i < fresh.Count(); ++i) {
        if (!fresh.Key(i).startsWith(QLatin1String("Element "), Qt::CaseInsensitive))
            document.Add(fresh.Key(i), fresh.Value(i));
    }
    for (const auto& [identifier, data] : elements) {
        document.Add("Element Application Identifier", identifier);
        document.Add("Element Data Field", data);
        document.Add("Element Display Text", "(" + identifier + ")" + data);
    }
    return document;
}

// SSCC-18 documents the tool refuses: for their (00)'s check digit, which
// every row replaces, each row is written as the tool draws the document
// with the row's (00); for an element beside it, a second (00) refused or
// the elements' order, which no row ends, nothing is written and the
// document's words are told, never the row blamed.
TEST_F(RefusedDocumentBatchTest, AnSSCC18DocumentIsBatchedWhereItsRowsEndItsRefusalAndRefusedInItsWordsElse)
{
    TESSALY_SKIP_WITHOUT_PROGRAM("gs");
    BarcodeSettings freshDocument;
    const EditorPanel::EditorRecord* record = FreshDocument(QStringLiteral("SSCC-18"), freshDocument);
    ASSERT_TRUE(record);

    // Rows of the list and New Entry; the range's, without their check digits.
    const QStringList sscc = {"006141410000000012", "306141419999999995", "000000000000000017"};
    const QStringList range = {"10614141000000001", "10614141000000002", "10614141000000003"};
    using Elements = std::vector<std::pair<QString, QString>>;
    struct Case {
        const char* name;
        Elements elements;
        bool rowsEndIt;
        bool pastCapacity = false;
    };
    const std::vector<Case> cases = {
        {"(00) check digit", {{"00", "106141411234567898"}, {"10", "ABC123"}}, true},
        {"(00) check digit alone", {{"00", "106141411234567898"}}, true},
        {"a second (00) refused", {{"00", "106141411234567897"}, {"00", "006141410000000013"}}, false},
        {"(02) refused", {{"00", "106141411234567897"}, {"02", "09501101530004"}, {"37", "12"}}, false},
        {"(10) first", {{"10", "ABC123"}, {"00", "106141411234567897"}}, false},
        {"past 48 characters",
         {{"00", "106141411234567897"}, {"00", "006141410000000012"}, {"02", "09501101530003"}, {"37", "12"}},
         false,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BarcodeSettings document = SSCC18Document(freshDocument, c.elements);
        const ToolVerdict verdict = Tool(document);
        ASSERT_EQ(verdict.exitCode, 2) << "the tool refuses the document";
        for (const auto& [wayName, rowsWay] :
             {std::pair{"list", Way::List}, std::pair{"range", Way::Range}, std::pair{"New Entry", Way::NewEntry}})
            for (const QString& fileFormat : {QStringLiteral("PNG"), QStringLiteral("EPS")}) {
                SCOPED_TRACE(std::string(wayName) + " " + fileFormat.toStdString());
                way = rowsWay;
                rows = way == Way::Range ? range : sscc;
                format = fileFormat;
                QPointer<StandardEditorWindow> editor = Open(*record, &document);
                ASSERT_TRUE(editor);
                // A row's file is the editor's encoder with the row put in:
                // past the symbol's capacity the case is judged where the
                // encoder holds every element of the document.
                const auto held = editor->Barcode()->SymbSettings();
                std::size_t elements = 0;
                for (std::int64_t i = 0; i < held->Count(); ++i) {
                    if (held->Key(i).compare("Element Data Field", Qt::CaseInsensitive) == 0) ++elements;
                }
                if (c.pastCapacity && elements != c.elements.size()) {
                    std::cout << c.name << ": the editor's encoder holds " << elements << " of the document's "
                              << c.elements.size() << " elements; not judged\n";
                    editor->close();
                    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                    continue;
                }
                QTemporaryDir out;
                const Ran ran = Run(*editor, out.path());
                Report("SSCC-18", QString(c.name) + ", " + wayName + ", " + fileFormat, ran);
                editor->close();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                if (!c.rowsEndIt) {
                    EXPECT_EQ(ran.messages.join("\n---\n").toStdString(),
                              DocumentRefusedText(verdict.words).toStdString());
                    EXPECT_FALSE(ran.folderAsked);
                    EXPECT_TRUE(ran.files.isEmpty());
                    continue;
                }
                EXPECT_EQ(ran.messages.join("\n---\n").toStdString(),
                          "Barcode Vantrel\n\nAll barcodes have been generated.");
                ASSERT_EQ(ran.files.size(), rows.size());
                for (const QString& row : rows) {
                    SCOPED_TRACE(row.toStdString());
                    // The document with the row's (00) in the place of its first,
                    // a row of 17 digits with its check digit.
                    Elements elements = c.elements;
                    elements.front().second = row.size() == 17 ? row + GS1Check(row) : row;
                    const ToolVerdict expected = Tool(SSCC18Document(freshDocument, elements));
                    ASSERT_EQ(expected.exitCode, 0) << expected.words.toStdString();
                    const QString file =
                        QDir(out.path())
                            .filePath(CleanBaseName(row, fileFormat.toLower()) + "." + fileFormat.toLower());
                    ASSERT_TRUE(QFile::exists(file)) << ran.files.join(", ").toStdString();
                    const QString read = TestSupport::DecodeOne(TestSupport::OnWhite(expected.picture, 20)).text;
                    EXPECT_TRUE(read.startsWith("00" + elements.front().second)) << read.toStdString();
                    EXPECT_EQ(DecodeFile(file).toStdString(), read.toStdString());
                    if (fileFormat == "PNG") {
                        EXPECT_TRUE(QImage(file).convertToFormat(QImage::Format_RGB32) == expected.picture)
                            << "the row's file is the tool's picture of the row's document";
                    } else {
                        // The EPS's settings are the row's document, as the tool draws it.
                        const ToolVerdict again = Tool(*BarcodeSettings::FromString(App::ReadSettingsBlock(file)));
                        EXPECT_TRUE(again.picture == expected.picture) << again.words.toStdString();
                    }
                }
            }
    }
}

// An SSCC-18 document refused for its (00)'s check digit whose elements,
// with any row's (00) in its place, are past the symbol's 48 characters
// (49): the length refusal every row leaves standing is the document's, told
// in the tool's words for a row's document, no row blamed, no folder asked
// for and nothing written.
TEST_F(RefusedDocumentBatchTest, AnSSCC18LengthRefusalEveryRowLeavesStandingIsTheDocuments)
{
    BarcodeSettings freshDocument;
    const EditorPanel::EditorRecord* record = FreshDocument(QStringLiteral("SSCC-18"), freshDocument);
    ASSERT_TRUE(record);
    const std::vector<std::pair<QString, QString>> elements = {
        {"00", "106141411234567898"}, {"02", "09501101530003"}, {"10", "ABCDEFGHIJK"}};
    const BarcodeSettings document = SSCC18Document(freshDocument, elements);
    ASSERT_EQ(Tool(document).exitCode, 2);
    for (const auto& [wayName, rowsWay] :
         {std::pair{"list", Way::List}, std::pair{"range", Way::Range}, std::pair{"New Entry", Way::NewEntry}}) {
        SCOPED_TRACE(wayName);
        way = rowsWay;
        rows = way == Way::Range ? QStringList{"10614141000000001", "10614141000000002"}
                                 : QStringList{"006141410000000012", "306141419999999995"};
        // The tool's words for the document with the first row's (00).
        auto withRow = elements;
        withRow.front().second = rows.front().size() == 17 ? rows.front() + GS1Check(rows.front()) : rows.front();
        const ToolVerdict rowDocument = Tool(SSCC18Document(freshDocument, withRow));
        ASSERT_EQ(rowDocument.exitCode, 2);
        ASSERT_TRUE(rowDocument.words.contains("48 characters")) << rowDocument.words.toStdString();
        QPointer<StandardEditorWindow> editor = Open(*record, &document);
        ASSERT_TRUE(editor);
        QTemporaryDir out;
        const Ran ran = Run(*editor, out.path());
        editor->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(ran.messages.join("\n---\n").toStdString(), DocumentRefusedText(rowDocument.words).toStdString());
        EXPECT_FALSE(ran.folderAsked);
        EXPECT_TRUE(ran.files.isEmpty());
    }
}

// A Code 128 at 2400 dpi whose second row's picture is past the raster
// writers' limit: as PNG or TIFF the row is told at its line in the writers'
// words (the tool's of that row's PNG) before a folder is asked for, and
// nothing is written; the rows beside it, alone, are written and read back.
// A document whose DPI makes every row's picture too large is refused whole
// in the document's words.
TEST_F(RefusedDocumentBatchTest, ARowWhosePictureIsPastTheWritersLimitIsToldBeforeAnythingIsWritten)
{
    BarcodeSettings freshDocument;
    const EditorPanel::EditorRecord* record = FreshDocument(QStringLiteral("Code 128"), freshDocument);
    ASSERT_TRUE(record);
    const BarcodeSettings document = With(With(freshDocument, "Value", "AB1"), "Output DPI", "2400");
    ASSERT_EQ(Tool(document).exitCode, 0);
    const QString large = QString(150, u'A');
    const ToolVerdict tooLarge = Tool(With(document, "Value", large));
    ASSERT_EQ(tooLarge.exitCode, 2);
    ASSERT_TRUE(tooLarge.words.contains("is too large")) << tooLarge.words.toStdString();
    const QString words = tooLarge.words.endsWith('.') ? tooLarge.words : tooLarge.words + ".";

    for (const QString& fileFormat : {QStringLiteral("PNG"), QStringLiteral("TIFF")}) {
        SCOPED_TRACE(fileFormat.toStdString());
        format = fileFormat;
        QPointer<StandardEditorWindow> editor = Open(*record, &document);
        ASSERT_TRUE(editor);
        rows = {"AB1", large, "AB3"};
        QTemporaryDir out;
        const Ran ran = Run(*editor, out.path());
        Report("Code 128", "2400 dpi, rows AB1, 150 A, AB3, " + fileFormat, ran);
        EXPECT_EQ(ran.messages.join("\n---\n").toStdString(), RowRefusedText(large, 2, words).toStdString());
        EXPECT_FALSE(ran.folderAsked);
        EXPECT_TRUE(ran.files.isEmpty());

        rows = {"AB1", "AB3"};
        QTemporaryDir neighbours;
        const Ran written = Run(*editor, neighbours.path());
        EXPECT_EQ(written.messages.join("\n---\n").toStdString(),
                  "Barcode Vantrel\n\nAll barcodes have been generated.");
        const QString extension = fileFormat == "PNG" ? "png" : "tif";
        ASSERT_EQ(written.files, (QStringList{"AB1." + extension, "AB3." + extension}));
        for (const QString& row : rows) {
            EXPECT_EQ(DecodeFile(QDir(neighbours.path()).filePath(row + "." + extension)).toStdString(),
                      row.toStdString());
        }
        editor->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // At 9,000,000 dpi no row's picture is made: the document's fault.
    const BarcodeSettings huge = With(document, "Output DPI", "9000000");
    const ToolVerdict hugeVerdict = Tool(huge);
    ASSERT_EQ(hugeVerdict.exitCode, 2);
    ASSERT_TRUE(hugeVerdict.words.contains(" pixels at 9000000 dpi is too large")) << hugeVerdict.words.toStdString();
    format = "PNG";
    rows = {"AB1", "AB3"};
    QPointer<StandardEditorWindow> editor = Open(*record, &huge);
    ASSERT_TRUE(editor);
    QTemporaryDir out;
    const Ran ran = Run(*editor, out.path());
    Report("Code 128", "9000000 dpi, rows AB1, AB3, PNG", ran);
    editor->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(ran.messages.size(), 1);
    const QString told = ran.messages.front();
    EXPECT_TRUE(told.startsWith("No barcode can be generated from this document.\n\nThe picture of ") &&
                told.contains(hugeVerdict.words.mid(hugeVerdict.words.indexOf(" pixels at "))))
        << told.toStdString();
    EXPECT_FALSE(ran.folderAsked);
    EXPECT_TRUE(ran.files.isEmpty());
}

// Code 128 documents whose pictures stand about the raster writers' 32767
// pixels a side, made by a seeded generator over faces, text sizes and bar
// heights, with the light margin indicators and without, each at the highest resolution at which the tool draws the
// document's own value (found by halving with the tool), with rows of
// letters that reach below the baseline and rows that do not: the first row
// the tool refuses, with the row as the value, is told at its line in the
// tool's words; the document, which the tool draws, is never blamed, and
// nothing is written.
TEST_F(RefusedDocumentBatchTest, ARowPastThePictureLimitIsToldAtItsLineWithItsOwnPicture)
{
    BarcodeSettings freshDocument;
    const EditorPanel::EditorRecord* record = FreshDocument(QStringLiteral("Code 128"), freshDocument);
    ASSERT_TRUE(record);
    const QStringList faces = {QStringLiteral("DejaVu Sans (PostScript: DejaVuSans)"),
                               QStringLiteral("DejaVu Serif (PostScript: DejaVuSerif)"), QStringLiteral("OCR-B")};
    const QString level = QStringLiteral("ACEHKMNRSTUVXZ0123456789");
    const QString below = QStringLiteral("gjpqy");
    std::mt19937 random(1807);
    const auto pick = [&](int n) { return int(random() % std::uint32_t(n)); };
    // Six characters, with one that reaches below the baseline or none.
    const auto row = [&](bool descends) {
        QString text;
        for (int i = 0; i < 6; ++i) text += level[pick(int(level.size()))];
        if (descends) text[pick(6)] = below[pick(int(below.size()))];
        return text;
    };
    format = "PNG";
    way = Way::List;
    for (int c = 0; c < 4; ++c) {
        const QString face = faces[c % faces.size()];
        // The first as a user met it: 36 pt DejaVu Sans, 300 mm, no indicators.
        const QString size = QString::number(c == 0 ? 36 : 30 + 6 * pick(3));
        const QString height = QString::number(c == 0 ? 300 : 280 + 20 * pick(2));
        const QString value = c == 0 ? QStringLiteral("AAAAAA") : row(false);
        BarcodeSettings document = With(freshDocument, "Value", value);
        document = With(With(With(document, "Text Font", face), "Text Font Automatic Option", "0"), "Text Size", size);
        document = With(With(document, "Text Size Automatic", "No"), "Bar Height", height + " mm");
        const QString indicators = c % 2 == 1 ? QStringLiteral("Yes") : QStringLiteral("No");
        document = With(document, "Light Margin Indicators", indicators);
        // The highest resolution the tool draws the document at, by halving.
        int drawn = 600;
        int refused = 6000;
        ASSERT_EQ(Tool(With(document, "Output DPI", QString::number(drawn))).exitCode, 0);
        ASSERT_NE(Tool(With(document, "Output DPI", QString::number(refused))).exitCode, 0);
        while (refused - drawn > 1) {
            const int middle = (drawn + refused) / 2;
            (Tool(With(document, "Output DPI", QString::number(middle))).exitCode == 0 ? drawn : refused) = middle;
        }
        document = With(document, "Output DPI", QString::number(drawn));
        const QString shape =
            QStringLiteral("%1, %2 pt, %3 mm, indicators %4, %5 dpi").arg(face, size, height, indicators).arg(drawn);
        SCOPED_TRACE(shape.toStdString());
        rows = c == 0 ? QStringList{value, QStringLiteral("gjpq12")} : QStringList{row(pick(2) == 0), row(true)};
        if (c == 3) rows.prepend(value);
        // The oracle: the tool on the document with each row for its value.
        QString expected;
        for (qsizetype line = 0; line < rows.size() && expected.isEmpty(); ++line) {
            const ToolVerdict verdict = Tool(With(document, "Value", rows[line]));
            if (verdict.exitCode == 0) continue;
            ASSERT_TRUE(verdict.words.contains(" pixels at ")) << verdict.words.toStdString();
            const QString words = verdict.words.endsWith('.') ? verdict.words : verdict.words + ".";
            expected = RowRefusedText(rows[line], line + 1, words);
        }
        ASSERT_FALSE(expected.isEmpty()) << "a row with letters below the baseline is past the limit";
        QPointer<StandardEditorWindow> editor = Open(*record, &document);
        ASSERT_TRUE(editor);
        QTemporaryDir out;
        const Ran ran = Run(*editor, out.path());
        Report("Code 128", shape + ", rows " + rows.join(", "), ran);
        editor->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(ran.messages.join("\n---\n").toStdString(), expected.toStdString());
        EXPECT_FALSE(ran.folderAsked);
        EXPECT_TRUE(ran.files.isEmpty());
    }
}

} // namespace
