// One verdict for a document, whoever reads it: every editor of the editor
// table, with each of its check boxes ticked in turn, gives the documents
// of this table (the value as it writes it, its check digit changed, a digit
// too many, its first digit left out), and for each the editor opening it,
// the render tool and the batch agree: the editor refuses it in the tool's
// words exactly when the tool refuses it, what both draw reads (zxing-cpp)
// as the same number, and the field's text as a batch row is refused or
// written as the same text typed into the field is.
#include "editors/support/EditorHarness.h"

#include "catalogue/DocumentVerdict.h"
#include "editor/SymbologySettingsWindow.h"
#include "editor/panel/EditorDocument.h"
#include "editor/preview/ZephralPreview.h"
#include "editors/RegisterEditors.h"
#include "engine/ArtisticLayer.h"
#include "engine/BarcodeBase.h"
#include "engine/BarcodeSettings.h"
#include "engine/StringParsing.h"
#include "platform/Picture.h"
#include "platform/forms/DesktopButton.h"
#include "platform/forms/DesktopCheckBox.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "platform/forms/DesktopTextArea.h"
#include "platform/forms/DesktopTextField.h"
#include "settings/Preferences.h"
#include "support/Oracles.h"
#include "support/ReferenceValues.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTest>

#include <cstdlib>
#include <iostream>
#include <map>
#include <set>
#include <vector>

namespace {

struct Document {
    std::string what;
    std::shared_ptr<BarcodeSettings> settings;
};

// The verdict in a cell of the table: "draws <read>" or the words.
std::string Cell(bool refused, const QString& words, const QString& read)
{
    return refused ? "refuses: " + words.toStdString() : "draws " + read.toStdString();
}

// The fault a "<symbology> takes <what>: <fault>." message gives.
QString FaultOf(const QString& message)
{
    const qsizetype takes = message.indexOf(QLatin1String(" takes "));
    const qsizetype colon = takes < 0 ? -1 : message.indexOf(QLatin1String(": "), takes);
    if (colon < 0) return message;
    QString fault = message.mid(colon + 2);
    if (fault.endsWith(u'.')) fault.chop(1);
    return fault;
}

// The value texts of a valid value's field text: the text, and where it is
// digits (with separators, if any) its digits alone, their last left out (a
// check digit to add), their first three (digits to complete), in groups with
// a separator the field takes, another last digit; where it is a text, in
// lower case and with a character beyond ASCII.
struct ValueText {
    std::string what;
    QString text;
};
std::vector<ValueText> ValueTexts(const QString& shown, const QString& separator)
{
    std::vector<ValueText> texts;
    texts.reserve(6);
    texts.push_back({"its own text", shown});
    const QString digits = StringParsing::FilterDigits(shown);
    if (digits.size() > 2 && StringParsing::FilterCharset(shown, QStringLiteral("0123456789 -")) == shown) {
        if (digits != shown) texts.push_back({"its digits alone", digits});
        texts.push_back({"its last digit left out", digits.chopped(1)});
        texts.push_back({"its first three digits", digits.left(3)});
        if (!separator.isEmpty()) {
            QString grouped;
            for (qsizetype i = 0; i < digits.size(); ++i) {
                if (i > 0 && i % 4 == 0) grouped += separator;
                grouped += digits[i];
            }
            texts.push_back({"in groups with '" + separator.toStdString() + "'", grouped});
        }
        const int last = digits.back().digitValue();
        texts.push_back({"another last digit", digits.chopped(1) + QString::number((last + 1) % 10)});
    } else if (!shown.isEmpty()) {
        if (shown.toLower() != shown) texts.push_back({"in lower case", shown.toLower()});
        texts.push_back({"with a character beyond ASCII", shown + QStringLiteral("\u00E9")});
    }
    return texts;
}

// A reader's verdict on a text: its words where it refuses, else the value
// it holds and what its symbol reads as (zxing-cpp; empty where it does not
// decode).
struct Reading {
    bool refused = false;
    QString words;
    QString value;
    QString read;
};

std::string CellOf(const Reading& reading)
{
    if (reading.refused) return "refuses: " + reading.words.toStdString();
    return "draws " + reading.value.toStdString() +
           (reading.read.isEmpty() ? std::string() : " (reads " + reading.read.toStdString() + ")");
}

// The render tool's reader in-process on a document: its refusal as the
// editor shows it, or the value its encoder holds and the picture it draws.
Reading ToolReading(const std::shared_ptr<BarcodeSettings>& settings)
{
    Reading reading;
    if (const auto refusal = DocumentVerdict::Refusal(settings)) {
        reading.refused = true;
        reading.words = EditorPanel::EditorDocument::AsShown(*refusal);
        return reading;
    }
    const auto layer = DocumentVerdict::Applied(settings);
    reading.value = DocumentVerdict::LastValue(*layer->GetBase()->SymbSettings(), QStringLiteral("Value"));
    if (const auto picture = layer->GeneratePicture()) {
        reading.read = TestSupport::DecodeOne(TestSupport::OnWhite(picture->Image(), 20)).text;
    }
    return reading;
}

// The document of a value as written: the editor's settings with that
// "Value", less the typed and printed texts kept beside it.
std::shared_ptr<BarcodeSettings> WithValue(const BarcodeSettings& written, const QString& value)
{
    auto settings = std::make_shared<BarcodeSettings>(written);
    settings->SetValue(QStringLiteral("Value"), value);
    settings->Remove(QStringLiteral("Display Value"));
    settings->Remove(QStringLiteral("Value Input"));
    return settings;
}

class DocumentVerdictTableTest : public EditorHarness::Harness {
protected:
    static Platform::DesktopTextField* ValueField(StandardEditorWindow* editor)
    {
        return editor->Control<Platform::DesktopTextField>(QStringLiteral("ValueField"));
    }

    // The editor's documents: its settings as it writes them, fresh and with
    // each of its check boxes ticked.
    std::vector<std::pair<std::string, std::shared_ptr<BarcodeSettings>>> Written(
        const EditorPanel::EditorRecord& record)
    {
        std::vector<std::pair<std::string, std::shared_ptr<BarcodeSettings>>> written;
        std::vector<QString> boxes{QString()};
        for (const EditorPanel::Control& control : record.description.controls) {
            if (control.kind == EditorPanel::Control::Kinds::CheckBox) boxes.push_back(control.name);
        }
        for (const QString& box : boxes) {
            StandardEditorWindow* editor = Open(record, std::make_shared<BarcodeSettings>());
            if (!editor) continue;
            if (!box.isEmpty()) {
                if (auto* check = editor->Control<Platform::DesktopCheckBox>(box)) check->SetValue(!check->Value());
            }
            clock.Advance(1000);
            if (editor->ErrorMessage().isEmpty()) {
                written.emplace_back(box.isEmpty() ? std::string("as written") : box.toStdString(),
                                     std::make_shared<BarcodeSettings>(*editor->GetFinishing()->Settings()));
            }
            editor->close();
        }
        return written;
    }

    // The documents of one written settings text: its value as written, its
    // check digit changed, a digit too many, its first digit left out (a
    // GTIN-13 of a GTIN-14, a number without its number system).
    static std::vector<Document> Documents(const std::string& flag, const std::shared_ptr<BarcodeSettings>& written)
    {
        std::vector<Document> documents{{flag, written}};
        const QString value = DocumentVerdict::LastValue(*written, QStringLiteral("Value"));
        if (value.size() < 2 || !StringParsing::IsDigits(value)) return documents;
        const auto with = [&](const std::string& what, const QString& changed) {
            auto settings = std::make_shared<BarcodeSettings>(*written);
            settings->SetValue(QStringLiteral("Value"), changed);
            // A printed text of the value stands for the value written.
            settings->Remove(QStringLiteral("Display Value"));
            settings->Remove(QStringLiteral("Value Input"));
            documents.push_back({flag + ", " + what, settings});
        };
        const int last = value.back().digitValue();
        with("another check digit", value.chopped(1) + QString::number((last + 1) % 10));
        with("a digit too many", value + QLatin1Char('1'));
        with("its first digit left out", value.mid(1));
        return documents;
    }
};

TEST_F(DocumentVerdictTableTest, TheEditorTheToolAndTheBatchGiveOneVerdictForEveryDocument)
{
    const bool print = std::getenv("TESSALY_VERDICT_TABLE") != nullptr;
    for (const EditorPanel::EditorRecord& record : Editors::EditorRecords()) {
        const std::string name = record.description.catalogueName.toStdString();
        for (const auto& [flag, written] : Written(record)) {
            for (const Document& document : Documents(flag, written)) {
                SCOPED_TRACE(name + ", " + document.what + ": " +
                             QString::fromUtf8(document.settings->ToString()).toStdString());
                const ToolVerdict tool = Tool(document.settings->ToString());
                ASSERT_TRUE(tool.exitCode == 0 || tool.exitCode == 2) << tool.message.toStdString();
                const bool toolRefuses = tool.exitCode == 2;
                const QString toolWords = EditorPanel::EditorDocument::AsShown(tool.message);
                const QString toolRead = toolRefuses ? QString() : TestSupport::DecodeOne(tool.picture).text;

                StandardEditorWindow* editor = Open(record, document.settings);
                ASSERT_NE(editor, nullptr);
                clock.Advance(1000);
                const QString shown = editor->ErrorMessage();
                // An empty value opens empty, with no error, as a fresh
                // editor does; Save refuses it in the tool's words.
                const bool empty =
                    DocumentVerdict::LastValue(*document.settings, QStringLiteral("Value")).isEmpty() && toolRefuses;
                if (!empty) {
                    EXPECT_EQ(!shown.isEmpty(), toolRefuses) << "editor: " << shown.toStdString();
                    EXPECT_EQ(shown.toStdString(), toolWords.toStdString());
                }
                QString editorRead;
                if (empty) {
                    EXPECT_TRUE(Save(editor, QStringLiteral("FileSaveAsPNG"), QStringLiteral("empty.png")).isEmpty());
                } else if (shown.isEmpty()) {
                    const QString png = Save(editor, QStringLiteral("FileSaveAsPNG"), QStringLiteral("drawn.png"));
                    EXPECT_FALSE(png.isEmpty());
                    editorRead = DecodePNG(png).text;
                    QFile::remove(png);
                    EXPECT_EQ(editorRead.toStdString(), toolRead.toStdString()) << "the same number drawn";
                    // The document's own number, its check digit aside, whatever
                    // the symbol adds around it (a prefix, an indicator).
                    const QString number = DocumentVerdict::LastValue(*document.settings, QStringLiteral("Value"));
                    if (!editorRead.isEmpty() && number.size() > 1 && StringParsing::IsDigits(number)) {
                        EXPECT_TRUE(StringParsing::FilterDigits(editorRead).contains(number.chopped(1)))
                            << "the document's number " << number.toStdString() << " drawn as "
                            << editorRead.toStdString();
                    }
                }

                // The field's text as a batch row, against the same text typed.
                std::string batchCell = "-";
                Platform::DesktopTextField* field = ValueField(editor);
                const bool batch = record.description.toolbarFlags & SymbologyEditorWindow::SupportsBatch;
                if (field && batch && !field->Text().isEmpty() && Writer(editor)) {
                    const QString row = field->Text();
                    StandardEditorWindow* typed = Open(record, written);
                    ValueField(typed)->SetText(QString());
                    Type(ValueField(typed), row);
                    clock.Advance(1000);
                    // A key the field refuses (one too many) refuses the text.
                    const bool keysRefused = ValueField(typed)->Text() != row;
                    const QString typedWords = keysRefused ? QStringLiteral("refused key") : typed->ErrorMessage();
                    const QString typedValue =
                        DocumentVerdict::LastValue(*typed->GetFinishing()->Settings(), QStringLiteral("Value"));
                    typed->close();

                    EditorBatch::Entry entry;
                    entry.Barcode = row;
                    const std::size_t files = Writer(editor)->written.size();
                    const std::size_t messages = dialogs->Messages().size();
                    const bool taken = BatchRow(editor, entry);
                    if (keysRefused) {
                        // A row longer than the field holds is the batch's own to judge.
                        batchCell = taken ? "writes (a row the field cannot hold)" : "refuses";
                    } else if (taken && Writer(editor)->written.size() > files) {
                        const QString rowValue = Writer(editor)->written.back()->Value(QStringLiteral("Value"));
                        batchCell = "writes " + rowValue.toStdString();
                        EXPECT_TRUE(typedWords.isEmpty()) << "typed: " << typedWords.toStdString();
                        EXPECT_EQ(rowValue.toStdString(), typedValue.toStdString()) << "row " << row.toStdString();
                    } else if (dialogs->Messages().size() > messages) {
                        const QString words = dialogs->Messages().back().Message.section(QStringLiteral("\n\n"), -1);
                        batchCell = "refuses: " + words.toStdString();
                        // A row the field takes typed is taken as a row too. Still
                        // read otherwise: the book numbers' rows, as written, where
                        // their fields complete fewer digits and replace a check
                        // digit.
                        const bool books = name == "ISBN" || name == "ISMN";
                        if (!books) {
                            EXPECT_FALSE(typedWords.isEmpty())
                                << "the batch refuses a row the field takes: " << words.toStdString();
                        }
                        // Refused typed too, for the same fault. (A row is never
                        // filled with zeros, where the field completes fewer digits.)
                        if (typedWords.contains(QLatin1String(" takes ")) && words.contains(QLatin1String(": "))) {
                            EXPECT_TRUE(typedWords.contains(FaultOf(words)))
                                << "row: " << words.toStdString() << "\ntyped: " << typedWords.toStdString();
                        }
                    }
                }
                if (print) {
                    std::cout << name << '\t' << document.what << '\t'
                              << DocumentVerdict::LastValue(*document.settings, QStringLiteral("Value")).toStdString()
                              << "\teditor " << Cell(!shown.isEmpty(), shown, editorRead) << "\tbatch " << batchCell
                              << "\ttool " << Cell(toolRefuses, toolWords, toolRead) << '\n';
                }
                editor->close();
            }
        }
    }
}

// Every editor of the editor table with a value field and batch rows, fresh
// and with each of its check boxes ticked: each text of ValueTexts typed into
// its field, given as a batch row, written as a document's "Value" that the
// editor opens and the render tool's reader reads. The typed text and the row
// give one value, one symbol (zxing-cpp) and one fault, except where the
// field shows another text than the one typed: there the row gives what the
// document of the same text gives, opened and in the tool; the opened document
// and the tool one verdict, in the same words; a document the editor opens
// refused shows its value as written, one it draws shows the text that, typed,
// draws it again; and the document of the value the typed text gives draws
// the typed symbol in the editor and the tool. A refusal names what it
// refuses in words of ours, never the engine's.
TEST_F(DocumentVerdictTableTest, AValueTextTypedOpenedBatchedOrRenderedIsReadOneWay)
{
    const bool print = std::getenv("TESSALY_VALUE_TABLE") != nullptr;
    // Key presses, a character beyond ASCII as a key's text.
    const auto typeInto = [](Platform::DesktopTextField* field, const QString& text) {
        field->setFocus();
        for (const QChar c : text) {
            if (c.unicode() < 128) {
                Type(field, QString(c));
            } else {
                QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
            }
        }
    };
    // An editor's reading of what it shows: its error, else its value and symbol.
    const auto editorReading = [this](StandardEditorWindow* editor) {
        Reading reading;
        reading.words = editor->ErrorMessage();
        reading.refused = !reading.words.isEmpty();
        if (reading.refused) return reading;
        reading.value = DocumentVerdict::LastValue(*editor->GetFinishing()->Settings(), QStringLiteral("Value"));
        const QString png = Save(editor, QStringLiteral("FileSaveAsPNG"), QStringLiteral("value.png"));
        if (png.isEmpty()) {
            reading.refused = true;
            reading.words = dialogs->Messages().empty() ? QString() : dialogs->Messages().back().Message;
            return reading;
        }
        reading.read = DecodePNG(png).text;
        QFile::remove(png);
        return reading;
    };
    // The engine's own words, which no refusal gives as its reason.
    const QStringList engineWords{QStringLiteral("Invalid option."), QStringLiteral("Input is too short."),
                                  QStringLiteral("Input is too long."), QStringLiteral("Invalid character")};
    const auto expectOurWords = [&](const Reading& reading, const char* reader) {
        if (!reading.refused) return;
        EXPECT_FALSE(reading.words.isEmpty()) << reader << " refuses without words";
        for (const QString& engine : engineWords) {
            EXPECT_FALSE(reading.words.contains(engine)) << reader << ": " << reading.words.toStdString();
        }
    };

    // The editors whose field and batch row read a text apart, each with the
    // rule that makes it: the field shows the text it draws, the row is data.
    const std::map<std::string, std::string> kTypedAndRowApart = {
        {"Code 39", "the Character Set menu's Normal upper-cases a typed ASCII letter; a batch row is read as Full "
                    "ASCII whatever the menu shows"},
        {"Code 93", "the Character Set menu's Normal upper-cases a typed ASCII letter; a batch row is read as Full "
                    "ASCII whatever the menu shows"},
    };
    std::set<std::string> apart;
    QRandomGenerator random(141);
    for (const EditorPanel::EditorRecord& record : Editors::EditorRecords()) {
        if (!(record.description.toolbarFlags & SymbologyEditorWindow::SupportsBatch)) continue;
        const std::string name = record.description.catalogueName.toStdString();
        for (const auto& [flag, written] : Written(record)) {
            // A valid value of the editor: a text typed into its field that it
            // draws, the digits of its own value changed or, for an empty one,
            // letters and digits or digits alone; shown as its document shows it.
            StandardEditorWindow* probe = Open(record, written);
            ASSERT_NE(probe, nullptr);
            Platform::DesktopTextField* field = ValueField(probe);
            if (!field) {
                probe->close();
                break;
            }
            const QString own = field->Text();
            QString separator;
            for (const QString& sep : {QStringLiteral(" "), QStringLiteral("-")}) {
                field->SetText(QString());
                typeInto(field, "1" + sep + "2");
                if (field->Text() == "1" + sep + "2") {
                    separator = sep;
                    break;
                }
            }
            std::vector<QString> candidates;
            if (!StringParsing::FilterDigits(own).isEmpty()) {
                QString changed = own;
                for (qsizetype i = 1; i < changed.size(); ++i) {
                    if (changed[i].isDigit()) changed[i] = QChar(u'0' + random.bounded(10));
                }
                candidates = {changed.chopped(1), changed};
            } else {
                candidates = {TestSupport::Random(random, "abcdefghijklmnopqrstuvwxyz", 3) + QStringLiteral("-") +
                                  TestSupport::Digits(random, 3),
                              TestSupport::Digits(random, 8)};
            }
            QString value;
            for (const QString& candidate : candidates) {
                field->SetText(QString());
                typeInto(field, candidate);
                clock.Advance(1000);
                if (probe->ErrorMessage().isEmpty() && field->Text().size() == candidate.size()) {
                    value = candidate;
                    break;
                }
            }
            const auto valid = std::make_shared<BarcodeSettings>(*probe->GetFinishing()->Settings());
            probe->close();
            ASSERT_FALSE(value.isEmpty()) << name << ": no text of " << own.toStdString() << " drawn";
            // An editor whose document keeps its value in other entries (element
            // strings) is given each text's document as it writes it.
            const bool valueEntry = valid->HasKey(QStringLiteral("Value"));
            QString shown = value;
            if (valueEntry) {
                StandardEditorWindow* shownBy =
                    Open(record, WithValue(*valid, DocumentVerdict::LastValue(*valid, QStringLiteral("Value"))));
                clock.Advance(1000);
                shown = ValueField(shownBy)->Text();
                shownBy->close();
            }

            for (const auto& [what, text] : ValueTexts(shown, separator)) {
                SCOPED_TRACE(name + ", " + flag + ", " + what + ": \"" + text.toStdString() + "\"");

                // Typed into the field of the editor of the valid document.
                StandardEditorWindow* typed = Open(record, valid);
                ASSERT_NE(typed, nullptr);
                ValueField(typed)->SetText(QString());
                typeInto(ValueField(typed), text);
                clock.Advance(1000);
                const QString typedShown = ValueField(typed)->Text();
                // A key the field refuses leaves the text shorter.
                const bool keysRefused = typedShown.size() < text.size();
                Reading typedReading = editorReading(typed);
                if (keysRefused && !typedReading.refused) {
                    typedReading.refused = true;
                    typedReading.words = QStringLiteral("(a key refused)");
                }
                expectOurWords(typedReading, "typed");
                const auto typedDocument = std::make_shared<BarcodeSettings>(*typed->GetFinishing()->Settings());

                // The same text as a batch row of the same editor.
                Reading rowReading;
                {
                    EditorBatch::Entry entry;
                    entry.Barcode = text;
                    const std::size_t files = Writer(typed)->written.size();
                    const std::size_t messages = dialogs->Messages().size();
                    const bool taken = BatchRow(typed, entry);
                    if (taken && Writer(typed)->written.size() > files) {
                        const auto rowDocument = Writer(typed)->written.back();
                        rowReading = ToolReading(rowDocument);
                        if (!rowReading.refused) {
                            rowReading.value = DocumentVerdict::LastValue(*rowDocument, QStringLiteral("Value"));
                        }
                    } else {
                        rowReading.refused = true;
                        if (dialogs->Messages().size() > messages) {
                            rowReading.words = dialogs->Messages().back().Message.section(QStringLiteral("\n\n"), -1);
                        }
                    }
                }
                typed->close();
                expectOurWords(rowReading, "row");

                // The text as a document's value, opened and read by the tool's reader.
                const auto document = valueEntry ? WithValue(*valid, text) : typedDocument;
                const Reading toolReading = ToolReading(document);
                StandardEditorWindow* opened = Open(record, document);
                ASSERT_NE(opened, nullptr);
                clock.Advance(1000);
                const QString openedShown = ValueField(opened)->Text();
                const Reading openedReading = editorReading(opened);
                expectOurWords(toolReading, "tool");

                if (print) {
                    std::cout << name << '\t' << flag << '\t' << what << '\t' << text.toStdString() << "\ttyped ["
                              << typedShown.toStdString() << "] " << CellOf(typedReading) << "\topened ["
                              << openedShown.toStdString() << "] " << CellOf(openedReading) << "\trow "
                              << CellOf(rowReading) << "\ttool " << CellOf(toolReading) << '\n';
                }

                // Typed and row: one value, one symbol, one fault, in every
                // cell. Where the field shows another text than the one typed
                // (it changed it at entry, beyond the separators of its own
                // form), the row is data, drawn or refused as the document of
                // that same text is, opened and by the tool, as well.
                const auto bare = [](QString shownText) { return shownText.remove(u' ').remove(u'-'); };
                const bool changedAtEntry = !keysRefused && bare(typedShown) != bare(text);
                // The row and another reading of the same text: refused alike,
                // and the same value and symbol, or the row's fault in its words.
                const auto expectRowReadAs = [&](const Reading& other, const char* otherName) {
                    EXPECT_EQ(rowReading.refused, other.refused) << "row: " << CellOf(rowReading) << '\n'
                                                                 << otherName << ": " << CellOf(other);
                    if (!rowReading.refused && !other.refused) {
                        EXPECT_EQ(rowReading.value.toStdString(), other.value.toStdString());
                        EXPECT_EQ(rowReading.read.toStdString(), other.read.toStdString());
                    } else if (rowReading.refused && other.refused) {
                        EXPECT_TRUE(other.words.contains(FaultOf(rowReading.words)))
                            << otherName << ": " << other.words.toStdString()
                            << "\nrow: " << rowReading.words.toStdString();
                    }
                };
                if (changedAtEntry) {
                    expectRowReadAs(toolReading, "tool");
                    EXPECT_EQ(rowReading.refused, openedReading.refused)
                        << "row: " << CellOf(rowReading) << "\nopened: " << CellOf(openedReading);
                }
                // Typed and row in every cell, but where a rule of the
                // editor's reads them apart, named with it.
                const auto exception = kTypedAndRowApart.find(name);
                if (!keysRefused && exception != kTypedAndRowApart.end() && changedAtEntry) {
                    SCOPED_TRACE(exception->second);
                    apart.insert(name);
                    EXPECT_EQ(typedShown.toStdString(), text.toUpper().toStdString());
                    EXPECT_EQ(typedReading.value.toStdString(), text.toUpper().toStdString());
                    EXPECT_FALSE(rowReading.refused) << CellOf(rowReading);
                    EXPECT_EQ(rowReading.value.toStdString(), text.toStdString());
                } else if (!keysRefused) {
                    expectRowReadAs(typedReading, "typed");
                } else {
                    EXPECT_TRUE(rowReading.refused) << "a row of a key the field refuses: " << CellOf(rowReading);
                }

                // Opened and tool: one verdict in one set of words.
                EXPECT_EQ(openedReading.refused, toolReading.refused)
                    << "opened: " << CellOf(openedReading) << "\ntool: " << CellOf(toolReading);
                if (openedReading.refused && toolReading.refused) {
                    EXPECT_EQ(openedReading.words.toStdString(), toolReading.words.toStdString());
                    // As written: its characters, its own separators among
                    // them, with any separators the field's own form puts
                    // between them.
                    EXPECT_EQ(bare(openedShown).toStdString(), bare(text).toStdString())
                        << "a refused value shown as written: " << openedShown.toStdString();
                    qsizetype at = 0;
                    for (const QChar c : openedShown) {
                        if (at < text.size() && c == text[at]) ++at;
                    }
                    EXPECT_EQ(at, text.size())
                        << "a refused value shown with its own separators: " << openedShown.toStdString();
                } else if (!openedReading.refused && !toolReading.refused) {
                    EXPECT_EQ(openedReading.value.toStdString(), toolReading.value.toStdString());
                    EXPECT_EQ(openedReading.read.toStdString(), toolReading.read.toStdString());
                    // What the field shows, typed again, draws the same symbol.
                    ValueField(opened)->SetText(QString());
                    typeInto(ValueField(opened), openedShown);
                    clock.Advance(1000);
                    EXPECT_EQ(CellOf(editorReading(opened)), CellOf(openedReading))
                        << "the field's text [" << openedShown.toStdString() << "] typed again";
                }
                opened->close();

                // The document of what the typed text gives draws it everywhere.
                if (!typedReading.refused && valueEntry) {
                    const auto typedValue = WithValue(*typedDocument, typedReading.value);
                    const Reading fromTool = ToolReading(typedValue);
                    EXPECT_EQ(CellOf(fromTool), CellOf(typedReading)) << "the typed value's document in the tool";
                    StandardEditorWindow* reopened = Open(record, typedValue);
                    clock.Advance(1000);
                    EXPECT_EQ(CellOf(editorReading(reopened)), CellOf(typedReading))
                        << "the typed value's document opened";
                    reopened->close();
                }
            }
        }
    }
    // Each rule named met: none stands for a cell that reads alike.
    for (const auto& [editor, rule] : kTypedAndRowApart) {
        EXPECT_TRUE(apart.count(editor)) << editor << ": " << rule;
    }
}

// Every editor of the editor table whose value is a text area, with batch
// rows: a text of letters and digits, one with a letter beyond ASCII, none,
// and one beyond what any of their symbols holds, pasted into the area and
// given as a batch row. The two give one verdict: the same value and symbol
// (zxing-cpp), or both a refusal in words of ours, never the engine's; what
// the editor writes for the text, the render tool's reader draws or refuses
// as the editor does.
TEST_F(DocumentVerdictTableTest, AValueTextPastedOrBatchedIntoATextAreaIsReadOneWay)
{
    const bool print = std::getenv("TESSALY_VALUE_TABLE") != nullptr;
    const QStringList engineWords{QStringLiteral("Invalid option."), QStringLiteral("Input is too short."),
                                  QStringLiteral("Input is too long."), QStringLiteral("Invalid character")};
    QRandomGenerator random(141);
    const QString text = TestSupport::Random(random, "abcdefghijklmnopqrstuvwxyz0123456789", 12);
    const std::vector<ValueText> texts{{"letters and digits", text},
                                       {"a letter beyond ASCII", text + QStringLiteral("\u00E9")},
                                       {"no text", QString()},
                                       {"beyond every capacity", text.repeated(300)}};
    int areas = 0;
    for (const EditorPanel::EditorRecord& record : Editors::EditorRecords()) {
        if (!(record.description.toolbarFlags & SymbologyEditorWindow::SupportsBatch)) continue;
        const std::string name = record.description.catalogueName.toStdString();
        for (const ValueText& t : texts) {
            SCOPED_TRACE(name + ", " + t.what);
            StandardEditorWindow* editor = Open(record);
            ASSERT_NE(editor, nullptr);
            clock.Advance(1000);
            Platform::DesktopTextArea* area = nullptr;
            for (auto* shown : editor->findChildren<Platform::DesktopTextArea*>()) {
                if (shown->isVisibleTo(editor) && shown->isEnabled() && !shown->isReadOnly()) area = shown;
            }
            if (!area) {
                editor->close();
                break;
            }
            ++areas;
            area->SetText(QString());
            if (!t.text.isEmpty()) Paste(area, t.text);
            editor->ApplyPendingValue();
            clock.Advance(1000);
            Reading typed;
            const bool cut = area->Text() != t.text;
            typed.words = editor->ErrorMessage();
            typed.refused = cut || !typed.words.isEmpty();
            if (!typed.refused) {
                const auto document = std::make_shared<BarcodeSettings>(*editor->GetFinishing()->Settings());
                typed.value = DocumentVerdict::LastValue(*document, QStringLiteral("Value"));
                const Reading tool = ToolReading(document);
                EXPECT_FALSE(tool.refused) << "the tool refuses what the editor draws: " << CellOf(tool);
                typed.read = tool.read;
            } else if (typed.words.isEmpty()) {
                typed.words = QStringLiteral("(the paste refused)");
            }

            EditorBatch::Entry entry;
            entry.Barcode = t.text;
            Reading row;
            const std::size_t files = Writer(editor)->written.size();
            const std::size_t messages = dialogs->Messages().size();
            if (BatchRow(editor, entry) && Writer(editor)->written.size() > files) {
                row = ToolReading(Writer(editor)->written.back());
                if (!row.refused) row.value = DocumentVerdict::LastValue(*Writer(editor)->written.back(), "Value");
            } else {
                row.refused = true;
                if (dialogs->Messages().size() > messages) {
                    row.words = dialogs->Messages().back().Message.section(QStringLiteral("\n\n"), -1);
                }
            }
            editor->close();
            if (print) {
                std::cout << name << '\t' << t.what << "\ttyped " << CellOf(typed) << "\trow " << CellOf(row) << '\n';
            }
            EXPECT_EQ(typed.refused, row.refused) << "typed: " << CellOf(typed) << "\nrow: " << CellOf(row);
            if (!typed.refused && !row.refused) {
                EXPECT_EQ(row.value.toStdString(), typed.value.toStdString());
                EXPECT_EQ(row.read.toStdString(), typed.read.toStdString());
            }
            for (const Reading* reading : {&typed, &row}) {
                if (!reading->refused) continue;
                EXPECT_FALSE(reading->words.isEmpty()) << "a refusal without words";
                for (const QString& engine : engineWords) {
                    // PDF417 words an empty value and one past its capacity so.
                    if (name == "PDF417" && engine.startsWith(QLatin1String("Input is too "))) continue;
                    EXPECT_FALSE(reading->words.contains(engine)) << reading->words.toStdString();
                }
            }
        }
    }
    EXPECT_GT(areas, 0);
}

// Whether the preview shows a symbol: no error in its place, a size line and
// a picture with a pixel darker than light grey (a bar the preview's
// resolution draws thinner than a pixel is grey).
bool PreviewShowsSymbol(const ZephralPreview::ZephralPreview& preview)
{
    if (!preview.ErrorMessage().isEmpty() || preview.DimensionsDisplayValue().isEmpty()) return false;
    const auto picture = preview.PreviewPicture();
    if (!picture) return false;
    const QImage image = picture->Image().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qAlpha(pixel) > 127 && qGray(pixel) < 192) return true;
        }
    }
    return false;
}

// Every editor of the editor table, fresh and after Reset Settings, with its
// value fields emptied: the preview draws nothing exactly where Save As
// refuses, in the document's words; where it draws a symbol, Save As writes
// an EPS whose settings the render tool draws.
TEST_F(DocumentVerdictTableTest, AnEmptyValueIsDrawnExactlyWhereItIsWritten)
{
    const bool print = std::getenv("TESSALY_VERDICT_TABLE") != nullptr;
    std::set<std::string> drawingNothing;
    for (const EditorPanel::EditorRecord& record : Editors::EditorRecords()) {
        const std::string name = record.description.catalogueName.toStdString();
        for (const bool reset : {false, true}) {
            SCOPED_TRACE(name + (reset ? ", reset" : ", fresh"));
            StandardEditorWindow* editor = Open(record);
            ASSERT_NE(editor, nullptr);
            if (reset) {
                if (Platform::DesktopTextField* field = editor->ValueField()) Type(field, QStringLiteral("1"));
                editor->RunMenuHandler(QStringLiteral("EditResetSettings"));
            }
            for (int i = 0; Platform::DesktopTextField* field = editor->ValueField(i); ++i) field->SetText(QString());
            editor->ApplyPendingValue();
            clock.Advance(1000);
            ZephralPreview::ZephralPreview* preview = editor->GetZephralPreview();
            ASSERT_NE(preview, nullptr);
            const bool shown = PreviewShowsSymbol(*preview);
            // The editor's error where it shows one, else the document's refusal.
            const QString refusal =
                !editor->ErrorMessage().isEmpty()
                    ? editor->ErrorMessage()
                    : EditorPanel::EditorDocument::AsShown(
                          DocumentVerdict::Refusal(editor->GetFinishing()->Settings()).value_or(QString()));

            // The previews of the editor's settings sheet draw as its own does.
            if (editor->HasAdvancedButton()) {
                bool opened = false;
                WithSheet<SymbologySettingsWindow>(editor, [&](SymbologySettingsWindow& sheet) {
                    opened = true;
                    for (std::int64_t i = 0; i < sheet.ControlCount(); ++i) {
                        if (auto* own = dynamic_cast<ZephralPreview::ZephralPreview*>(sheet.ControlAt(i))) {
                            EXPECT_EQ(PreviewShowsSymbol(*own), shown) << "the sheet's preview";
                        }
                    }
                    sheet.Control<Platform::DesktopButton>(QStringLiteral("CancelBtn"))->Press();
                });
                EXPECT_TRUE(opened);
                clock.Advance(1000);
            }

            const std::size_t messages = dialogs->Messages().size();
            const QString eps = Save(editor, QStringLiteral("FileSaveAsEPS"), QStringLiteral("empty.eps"));
            std::string cell;
            if (eps.isEmpty()) {
                EXPECT_FALSE(shown) << "the preview draws what Save As refuses";
                ASSERT_GT(dialogs->Messages().size(), messages) << "Save As refuses with words";
                const QString words = dialogs->Messages().back().Message;
                EXPECT_EQ(words.toStdString(), refusal.toStdString());
                EXPECT_FALSE(words.isEmpty());
                cell = "preview draws nothing, Save refuses: " + words.toStdString();
                if (preview->ErrorMessage().isEmpty()) drawingNothing.insert(name);
            } else {
                EXPECT_TRUE(shown) << "Save As writes what the preview does not draw";
                QFile file(eps);
                ASSERT_TRUE(file.open(QIODevice::ReadOnly));
                const ToolVerdict tool = Tool(file.readAll());
                file.close();
                EXPECT_EQ(tool.exitCode, 0) << tool.message.toStdString();
                QFile::remove(eps);
                cell = "preview draws, Save writes, tool " + std::string(tool.exitCode == 0 ? "draws" : "refuses");
            }
            if (print) std::cout << name << '\t' << (reset ? "reset" : "fresh") << '\t' << cell << '\n';
            editor->close();
        }
    }
    // Among them the symbols whose encoders draw their start and stop
    // characters alone for an empty value.
    for (const char* stub : {"Code 39", "Code 93", "Code 128", "Codabar"}) {
        EXPECT_TRUE(drawingNothing.count(stub)) << stub;
    }
}

// The DataBar Limited field's 13 digits are a GTIN-13 under its indicator,
// and a batch row's the same; a written value's 13 digits are the first 13
// of the GTIN-14 and take their check digit, as libzint reads them. A
// refused GTIN-13 typed, under either indicator, is stored as 14 digits the
// render tool refuses too, and comes back refused as typed with its
// indicator.
TEST_F(DocumentVerdictTableTest, DataBarLimitedReadsItsFieldAsAGTIN13AndAWrittenValueAsAGTIN14)
{
    const EditorPanel::EditorRecord* limited = nullptr;
    for (const EditorPanel::EditorRecord& record : Editors::EditorRecords()) {
        if (record.description.catalogueName == QLatin1String("DataBar Limited")) limited = &record;
    }
    ASSERT_NE(limited, nullptr);
    const QByteArray symbology = SymbologyLine(*limited);
    for (const char* drawn : {"1234567890128", "1234567890123", "0950110153000"}) {
        const ToolVerdict tool = Tool("%SETTINGS\n" + symbology + "% Value: " + drawn + "\n");
        EXPECT_EQ(tool.exitCode, 0) << drawn << ": " << tool.message.toStdString();
    }
    const ToolVerdict refused = Tool("%SETTINGS\n" + symbology + "% Value: 4006381333931\n");
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_TRUE(refused.message.contains(QLatin1String("\"4006381333931\" begins with 4")))
        << refused.message.toStdString();
    const auto storedVerdict = [&] {
        const QString stored = Preferences::Prefs()->StringValue(limited->description.preferenceKey);
        const auto settings = BarcodeSettings::FromBase64(stored.toLatin1());
        return settings ? Tool("%SETTINGS\n" + settings->ToString()) : ToolVerdict{};
    };

    StandardEditorWindow* editor = Open(*limited);
    auto* indicator = editor->Control<Platform::DesktopPopupMenu>(QStringLiteral("IndicatorMenu"));
    ASSERT_NE(indicator, nullptr);
    indicator->SetSelectedRowIndex(1);
    ValueField(editor)->SetText(QString());
    Type(ValueField(editor), QStringLiteral("1234567890128"));
    clock.Advance(1000);
    EXPECT_EQ(editor->ErrorMessage().toStdString(), "");
    const QString typedValue = DocumentVerdict::LastValue(*editor->GetFinishing()->Settings(), QStringLiteral("Value"));
    EditorBatch::Entry entry;
    entry.Barcode = QStringLiteral("1234567890128");
    ASSERT_TRUE(BatchRow(editor, entry));
    EXPECT_EQ(Writer(editor)->written.back()->Value(QStringLiteral("Value")), typedValue) << "the row is the field";
    // The indicator, the GTIN-13's first 12 digits and the check digit of the 13.
    EXPECT_EQ(typedValue.toStdString(), TestSupport::WithCheck("1123456789012").toStdString());

    ValueField(editor)->SetText(QString());
    Type(ValueField(editor), QStringLiteral("1234567890123"));
    clock.Advance(1000);
    const QString typedRefusal = editor->ErrorMessage();
    EXPECT_TRUE(typedRefusal.contains(QLatin1String("\"1234567890123\" ends in 3, but its check digit should be 8")))
        << typedRefusal.toStdString();
    editor->close();
    EXPECT_EQ(storedVerdict().exitCode, 2) << "the tool refuses what the editor refused";

    StandardEditorWindow* next = Open(*limited);
    clock.Advance(1000);
    EXPECT_EQ(next->Control<Platform::DesktopPopupMenu>(QStringLiteral("IndicatorMenu"))->SelectedRowText(), "1");
    EXPECT_EQ(ValueField(next)->Text().toStdString(), "1234567890123");
    EXPECT_FALSE(next->ErrorMessage().isEmpty()) << "refused as typed";
    next->close();

    // A GTIN-13 whose wrong check digit is the GTIN-14's own under indicator
    // 1 is stored alone, so that it too comes back refused as typed.
    const QString body = QStringLiteral("123456789012");
    const QString own = TestSupport::WithCheck("1" + body).right(1);
    ASSERT_NE(own, TestSupport::WithCheck(body).right(1)) << "a check digit not the GTIN-13's own";
    StandardEditorWindow* again = Open(*limited);
    again->Control<Platform::DesktopPopupMenu>(QStringLiteral("IndicatorMenu"))->SetSelectedRowIndex(1);
    ValueField(again)->SetText(QString());
    Type(ValueField(again), body + own);
    clock.Advance(1000);
    ASSERT_FALSE(again->ErrorMessage().isEmpty());
    again->close();
    EXPECT_EQ(storedVerdict().exitCode, 2) << "the tool refuses what the editor refused";
    StandardEditorWindow* reopened = Open(*limited);
    clock.Advance(1000);
    EXPECT_EQ(ValueField(reopened)->Text(), body + own);
    EXPECT_FALSE(reopened->ErrorMessage().isEmpty()) << "refused as typed";
    reopened->close();
}

} // namespace
