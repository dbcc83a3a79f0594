// Batches of the editors' own runs with a row the symbol cannot carry as
// written: characters its field or code set does not take, an odd count
// where digits go in pairs, more digits than it has; or that it would write
// as another number: fewer digits than its value, a number system or prefix
// it does not take, a check digit that is not the row's own, an X elsewhere
// than at the check digit's place. Through the value list such a row is
// found when Generate is pressed: the message names its line, its value and
// why, the list stays open with the row selected, and no folder is asked for
// and nothing written. Handed to the run as it stands (or where only drawing
// the row refuses it), the row fails as an entry: the file of the valid row
// before it is written and reads back, the message names the row's line and
// value and why, nothing is written for it
// or after it, no completion message is shown and the folder is not opened.
// The valid rows keep the check digits their editors compute where a row
// leaves them out.
#include "BatchTestSupport.h"
#include "catalogue/RenderToolRun.h"

#include "batch/BarcodeVantrelWindow.h"
#include "batch/Naming.h"
#include "batch/Vantrel.h"
#include "editor/EditorTestSupport.h"
#include "editor/menus/MainMenuBar.h"
#include "editor/panel/StandardEditorWindow.h"
#include "editors/books/BarcodeISBNWin.h"
#include "editors/books/BarcodeISMNWin.h"
#include "editors/books/BarcodeISSNWin.h"
#include "editors/code128/BarcodeCode128Win.h"
#include "editors/code128/BarcodeCode93Win.h"
#include "editors/code128/BarcodeSSCC18Win.h"
#include "editors/databar/BarcodeDataBarOmnidirectionalWin.h"
#include "editors/eanupc/BarcodeEAN13Win.h"
#include "editors/eanupc/BarcodeEAN8Win.h"
#include "editors/eanupc/BarcodeUPCANDCWin.h"
#include "editors/eanupc/BarcodeUPCAWin.h"
#include "editors/eanupc/BarcodeUPCEWin.h"
#include "editors/twod/BarcodeDataMatrixWin.h"
#include "editors/twod/BarcodePDF417Win.h"
#include "editors/twod/BarcodeQRCodeWin.h"
#include "editors/twowidth/BarcodeCodabarWin.h"
#include "editors/twowidth/BarcodeCode39Win.h"
#include "editors/twowidth/BarcodeITF14Win.h"
#include "editors/twowidth/BarcodeInterleaved2of5Win.h"
#include "engine/BarcodeSettings.h"
#include "output/BarcodeOutput.h"
#include "platform/DesktopApplications.h"
#include "platform/MessageText.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "support/ReferenceValues.h"
#include "symbologies/twod/ZephralDataMatrix.h"
#include "symbologies/twod/ZephralPDF417.h"
#include "symbologies/twod/ZephralQRCode.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <type_traits>

using namespace BarcodeVantrel;
using namespace BatchTests;

namespace {

using Opener = std::function<StandardEditorWindow*()>;

template <class Editor>
Opener Make()
{
    return [] { return Platform::DesktopWindow::Create<Editor>(nullptr, false); };
}

// The Code 128 editor with the code set menu's row chosen (1 A, 2 B, 3 C).
Opener Code128(int codeSet)
{
    return [codeSet] {
        auto* editor = Platform::DesktopWindow::Create<BarcodeCode128Win>(nullptr, false);
        editor->Control<Platform::DesktopPopupMenu>(QStringLiteral("CodeSetMenu"))->SetSelectedRowIndex(codeSet);
        return editor;
    };
}

struct Case {
    const char* editor; // for the trace
    Opener open;
    QStringList good; // barcode, add-on (and merge cell) of the valid row, written first
    QString file;     // its file
    QString read;     // what zxing-cpp reads in it
    QStringList bad;  // the row refused
    QString reason;
    QStringList after; // a valid row after the refused one, never written
    // Refused only as the row is drawn (the editor's error text): the value
    // list hands it on, and the run stops at it.
    bool inTheRun = false;
    // A merge column whose cells are each row's third text, which a text
    // object of the editor's artwork prints.
    QString column = QString();
    // The render tool's refusal of the document itself, for which no row is
    // generated at all.
    QString documentRefusal = QString();
    // The run's words where they are not the list's: the encoder's own,
    // where the list gives the tool's.
    QString runReason = QString();
};

// What the value list showed once Generate was pressed.
struct ListLeft {
    bool open = false;
    std::vector<std::int64_t> selected;
    std::vector<QStringList> rows;
};

class RowRefusalTest : public BatchFolderTest {
protected:
    void SetUp() override
    {
        BatchFolderTest::SetUp();
        Platform::DesktopMenuBar::SetApplicationMenuBar(MainMenu::MainMenuBar::Instance());
        BarcodeOutput::SetOptionKeyProbe([] { return false; });
        InstallWorkerFactory();
        SetValuePrompt([this](const QString& name, bool addOn, bool elementStrings, Platform::DesktopWindow* parent,
                              const ListAccepted& accept, const RowCheck& check, const EditorBatch::CheckDigitRule&,
                              const EditorBatch::Worker::DocumentCheck& document) {
            if (throughTheList) return Drive(name, addOn, elementStrings, parent, accept, check, document);
            ValueList list;
            for (const QStringList& row : rows) {
                list.values.push_back(std::make_shared<VantrelValue>(row[0], row[1]));
                if (row.size() > 2) list.values.back()->SetMergeField(column, row[2]);
                list.values.back()->SetLine(std::int64_t(list.values.size()));
            }
            list.namingScheme = "[barcode]-[add on]";
            list.outputFormat = "PNG";
            return accept(list);
        });
        Platform::DesktopApplications::SetDefaultOpener([this](const QString& path) {
            opened.push_back(path);
            return true;
        });
    }
    void TearDown() override
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EditorBatch::SetWorkerFactory(nullptr);
        SetValuePrompt(nullptr);
        Platform::DesktopApplications::SetDefaultOpener(nullptr);
        BatchFolderTest::TearDown();
    }

    // The value list as the editor opens it, the rows put in and Generate
    // pressed; what it showed then is kept, and a list left open is cancelled.
    bool Drive(const QString& name, bool addOn, bool elementStrings, Platform::DesktopWindow* parent,
               const ListAccepted& accept, const RowCheck& check,
               const EditorBatch::Worker::DocumentCheck& document = nullptr)
    {
        left = {};
        QTimer::singleShot(0, [&] {
            auto* window = qobject_cast<BarcodeVantrelWindow*>(QApplication::activeModalWidget());
            if (!window) {
                // Closed, so that the test fails below instead of waiting in it.
                for (QWidget* w : QApplication::topLevelWidgets()) {
                    if (qobject_cast<BarcodeVantrelWindow*>(w)) w->close();
                }
                return;
            }
            Platform::DesktopListBox* list = window->List();
            // The merge column comes from a value file's header line.
            if (!column.isEmpty()) {
                QFile header(headerFile);
                if (!header.open(QIODevice::WriteOnly)) return;
                header.write((addOn ? "Barcode\tAdd-On\t" + column : "Barcode\t" + column).toUtf8() + "\n");
                header.close();
                window->ImportButton()->Press();
            }
            std::vector<QStringList> cells;
            for (QStringList row : rows) {
                if (!addOn && row.size() > 2) row.removeAt(1);
                cells.push_back(row.mid(0, int(list->ColumnCount())));
            }
            list->AddRows(cells);
            Platform::DesktopPopupMenu* format = window->FormatMenu();
            for (std::int64_t i = 0; i < format->RowCount(); ++i) {
                if (format->RowTextAt(i) == outputFormat) format->SetSelectedRowIndex(i);
            }
            window->GenerateButton()->Press();
            left.open = window->isVisible();
            for (std::int64_t r = 0; r < list->RowCount(); ++r) {
                if (list->RowSelectedAt(r)) left.selected.push_back(r);
                QStringList row;
                for (std::int64_t c = 0; c < list->ColumnCount(); ++c) row << list->CellTextAt(r, c);
                left.rows.push_back(row);
            }
            if (left.open) window->CancelButton()->Press();
        });
        return BarcodeVantrelWindow::PromptForValues(name, addOn, elementStrings, parent, accept, check, nullptr,
                                                     document);
    }

    // Runs the case's three rows through its editor's batch into a folder of
    // its own: through the value list, then handed to the run as they stand.
    void Run(const Case& c)
    {
        SCOPED_TRACE(std::string(c.editor) + " refusing " + c.bad.join(" | ").left(80).toStdString());
        rows = {c.good, c.bad, c.after};
        column = c.column;
        for (const bool list : {true, false}) {
            SCOPED_TRACE(list ? "through the value list" : "handed to the run");
            throughTheList = list;
            opened.clear();
            dialogs = std::make_shared<Platform::ScriptedDialogs>();
            Platform::DialogsOverride inUse(dialogs);
            QTemporaryDir out;
            if (list && !column.isEmpty()) dialogs->AnswerFile(headerFile);
            dialogs->AnswerFile(out.path());
            QPointer<StandardEditorWindow> editor = c.open();
            ASSERT_TRUE(editor);
            if (!column.isEmpty()) {
                auto text = std::make_shared<ArtisticTextObject>();
                text->SetText("Lot [[" + column + "]]");
                editor->GetFinishing()->TextObjects().push_back(text);
            }
            editor->Show();
            editor->VantrelStart();
            const QDeadlineTimer deadline(60000);
            while ((dialogs->Messages().empty() || editor->VantrelTask()->IsRunning()) && !deadline.hasExpired()) {
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
            }
            QCoreApplication::processEvents();
            ASSERT_EQ(dialogs->Messages().size(), 1u) << "no completion message after the refused row";
            const QDir folder(out.path());
            if (!c.documentRefusal.isEmpty()) {
                // Refused whole: Generate in the list, the first row in the run.
                EXPECT_EQ(dialogs->Messages()[0].Message.toStdString(),
                          (list ? "No barcode can be generated from this document.\n\n" + c.documentRefusal +
                                      "\n\nNo barcode has been generated. Correct the document in its editor, then "
                                      "try again."
                                : "Barcode Vantrel\n\nAn error occurred while generating value " +
                                      Platform::QuotedInMessage(c.good[0]) + " at line 1.\n\n" + c.documentRefusal)
                              .toStdString());
                EXPECT_TRUE(folder.entryList(QDir::Files).isEmpty()) << "nothing is written";
            } else if (list && !c.inTheRun) {
                EXPECT_EQ(dialogs->Messages()[0].Message.toStdString(),
                          ("The value " + Platform::QuotedInMessage(c.bad[0]) + " at line 2 cannot be generated.\n\n" +
                           c.reason +
                           "\n\nNo barcode has been generated. Correct or delete the selected row, then press "
                           "Generate again.")
                              .toStdString());
                EXPECT_TRUE(left.open) << "the list stays open";
                EXPECT_EQ(left.selected, std::vector<std::int64_t>{1}) << "the refused row is selected";
                ASSERT_EQ(left.rows.size(), 3u);
                EXPECT_EQ(left.rows[1][0], c.bad[0]) << "the rows as they were";
                for (const Platform::FileDialogRequest& asked : dialogs->FileDialogs())
                    EXPECT_NE(asked.Kind, Platform::FileDialogRequest::Kinds::SelectFolder) << "no folder is asked for";
                EXPECT_EQ(dialogs->FileDialogs().size(), column.isEmpty() ? 0u : 1u) << "only a value file is opened";
                EXPECT_TRUE(folder.entryList(QDir::Files).isEmpty()) << "nothing is written";
            } else {
                EXPECT_EQ(dialogs->Messages()[0].Message.toStdString(),
                          ("Barcode Vantrel\n\nAn error occurred while generating value " +
                           Platform::QuotedInMessage(c.bad[0]) + " at line 2.\n\n" +
                           (c.runReason.isEmpty() ? c.reason : c.runReason))
                              .toStdString());
                EXPECT_EQ(folder.entryList(QDir::Files), QStringList{c.file}) << "nothing written for the refused row";
                // The naming scheme's name of the row after it.
                const QString afterFile = c.after[0] + (c.after[1].isEmpty() ? QString() : "-" + c.after[1]) + ".png";
                EXPECT_FALSE(folder.exists(afterFile)) << "nothing written after the refused row";
                EXPECT_EQ(DecodeFile(folder.filePath(c.file)).toStdString(), c.read.toStdString());
            }
            EXPECT_TRUE(opened.empty());
            editor->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    QTemporaryDir prefsDir;
    EditorTests::TestPreferences prefs{prefsDir.filePath("prefs.json")};
    std::vector<QStringList> rows;
    QString column;
    QString headerFile = prefsDir.filePath("header.txt");
    std::vector<QString> opened;
    bool throughTheList = false;
    // The format chosen in the value list.
    QString outputFormat = QStringLiteral("PNG");
    ListLeft left;
};

TEST_F(RowRefusalTest, CharactersTheFieldOrCodeSetDoesNotTakeFailTheRow)
{
    using TestSupport::WithCheck;
    const QString setA =
        "Code Set A takes capital letters, digits, punctuation and control characters (codes 0 to 95).";
    const Case cases[] = {
        {"Code 128 A", Code128(1), {"ABC-12", ""}, "ABC-12.png", "ABC-12", {"abc", ""}, setA, {"XYZ-34", ""}},
        {"Code 128 B",
         Code128(2),
         {"Abc-12", ""},
         "Abc-12.png",
         "Abc-12",
         {"Ab\u00E9", ""},
         "Code Set B takes letters, digits and punctuation (codes 32 to 127).",
         {"Xyz-34", ""}},
        {"Code 39",
         Make<BarcodeCode39Win>(),
         {"CODE-39", ""},
         "CODE-39.png",
         "CODE-39",
         {"K\u00D6LN", ""},
         "Code 39 takes ASCII characters only (codes 0 to 127).",
         {"CODE-40", ""}},
        {"Code 93",
         Make<BarcodeCode93Win>(),
         {"CODE 93", ""},
         "CODE 93.png",
         "CODE 93",
         {"\u00C9T\u00C9", ""},
         "Code 93 takes ASCII characters only (codes 0 to 127).",
         {"CODE 94", ""}},
        {"Codabar",
         Make<BarcodeCodabarWin>(),
         {"A40156B", ""},
         "A40156B.png",
         "40156", // read without its start and stop characters
         {"A40X56B", ""},
         "Codabar takes digits and - $ : / . + between its start and stop characters.",
         {"A40157B", ""}},
        // An odd count of digits takes a leading zero.
        {"Interleaved 2 of 5",
         Make<BarcodeInterleaved2of5Win>(),
         {"1234567", ""},
         "1234567.png",
         "01234567",
         {"1234-5678", ""},
         "Interleaved 2 of 5 takes digits and spaces only, at most 256 digits.",
         {"7654321", ""}},
        {"ITF-14",
         Make<BarcodeITF14Win>(),
         {"1234567890123", ""},
         "1234567890123.png",
         WithCheck("1234567890123"),
         {"(01)1234567890123A", ""},
         "ITF-14 takes digits and spaces only, at most 14 digits.",
         {"3210987654321", ""}},
        {"EAN-13",
         Make<BarcodeEAN13Win>(),
         {"590123412345", ""},
         "590123412345.png",
         WithCheck("590123412345"),
         {"590123-412345", ""},
         "EAN-13 takes digits only, at most 13 of them.",
         {"400638133393", ""}},
        {"EAN-13 add-on",
         Make<BarcodeEAN13Win>(),
         {"590123412345", "12"},
         "590123412345-12.png",
         WithCheck("590123412345") + " 12",
         {"400638133393", "1a"},
         "The add-on takes 2 or 5 digits: \"1a\" holds other characters than digits.",
         {"590123412345", "34"}},
        {"UPC-A",
         Make<BarcodeUPCAWin>(),
         {"0123-4567890", ""},
         "0123-4567890.png",
         WithCheck("01234567890"),
         {"0123 4567890", ""},
         "UPC-A takes digits and hyphens only, at most 12 digits.",
         {"0987-6543210", ""}},
        // Ten digits are a drug code, after the "3" of the number system.
        {"UPC-A NDC",
         Make<BarcodeUPCANDCWin>(),
         {"0123-4567-89", ""},
         "0123-4567-89.png",
         WithCheck("30123456789"),
         {"0123/4567/89", ""},
         "UPC-A NDC takes digits, spaces and hyphens only, at most 12 digits.",
         {"9876-5432-10", ""}},
        {"UPC-E",
         Make<BarcodeUPCEWin>(),
         {"0123456", ""},
         "0123456.png",
         "0123456" + TestSupport::UPCEAsUPCA("123456").right(1),
         {"012345X", ""},
         "UPC-E takes digits only, at most 8 of them.",
         {"0654321", ""}},
        {"DataBar Omnidirectional",
         Make<BarcodeDataBarOmnidirectionalWin>(),
         {"(01)0950110153000", ""},
         "(01)0950110153000.png",
         WithCheck("0950110153000"),
         {"(01)0950110153000X", ""},
         "DataBar Omnidirectional takes digits only, at most 14 of them.",
         {"(01)0950110153001", ""}},
        {"QR Code",
         Make<BarcodeQRCodeWin>(),
         {"Tessaly 1", ""},
         "Tessaly 1.png",
         "Tessaly 1",
         {QStringLiteral("Tessaly") + QChar(u'\0') + QStringLiteral("2"), ""},
         "A QR Code's value ends at a NUL character; this one goes on after it.",
         {"Tessaly 3", ""}},
        // An ISMN's check digit is its ISMN-13's GS1 one, never X.
        {"ISMN",
         Make<BarcodeISMNWin>(),
         {"M-2306-7223-8", ""},
         "M-2306-7223-8.png",
         WithCheck("979023067223"),
         {"M-2306-7223-X", ""},
         "ISMN takes digits, spaces and hyphens only, after an optional \"M\", at most 13 digits.",
         {"M-2306-7224", ""}},
        {"SSCC-18",
         Make<BarcodeSSCC18Win>(),
         {"(00)00614141123456789", ""},
         "(00)00614141123456789.png",
         "00" + WithCheck("00614141123456789"),
         {"(00)0061414112345678-", ""},
         "SSCC-18 takes digits and spaces only, at most 18 digits.",
         {"(00)00614141123456780", ""}},
    };
    for (const Case& c : cases) Run(c);
}

TEST_F(RowRefusalTest, AnOddCountWhereDigitsGoInPairsFailsTheRow)
{
    const Case c{"Code 128 C",
                 Code128(3),
                 {"123456", ""},
                 "123456.png",
                 "123456",
                 {"12345", ""},
                 "Code Set C takes digits only, an even number of them.",
                 {"654321", ""}};
    Run(c);
}

TEST_F(RowRefusalTest, MoreDigitsThanTheSymbolHasFailTheRow)
{
    using TestSupport::WithCheck;
    const Case cases[] = {
        // A thirteenth digit is the check digit, the row's own.
        {"EAN-13",
         Make<BarcodeEAN13Win>(),
         {WithCheck("590123412345"), ""},
         WithCheck("590123412345") + ".png",
         WithCheck("590123412345"),
         {"59012341234570", ""},
         "EAN-13 takes digits only, at most 13 of them.",
         {"4006381333931", ""}},
        {"EAN-13 add-on",
         Make<BarcodeEAN13Win>(),
         {"590123412345", "12345"},
         "590123412345-12345.png",
         WithCheck("590123412345") + " 12345",
         {"400638133393", "123456"},
         "The add-on takes 2 or 5 digits: \"123456\" has 6 digits.",
         {"400638133393", "54321"}},
        {"EAN-8",
         Make<BarcodeEAN8Win>(),
         {"5512345", ""},
         "5512345.png",
         WithCheck("5512345"),
         {"551234570", ""},
         "EAN-8 takes digits only, at most 8 of them.",
         {"9638507", ""}},
        {"UPC-A",
         Make<BarcodeUPCAWin>(),
         {"01234567890", ""},
         "01234567890.png",
         WithCheck("01234567890"),
         {"0123456789012", ""},
         "UPC-A takes digits and hyphens only, at most 12 digits.",
         {"03600029145", ""}},
        {"ITF-14",
         Make<BarcodeITF14Win>(),
         {"1 23 45678 90123", ""},
         "1 23 45678 90123.png",
         WithCheck("1234567890123"),
         {"123456789012345", ""},
         "ITF-14 takes digits and spaces only, at most 14 digits.",
         {"3 21 09876 54321", ""}},
        {"DataBar Omnidirectional",
         Make<BarcodeDataBarOmnidirectionalWin>(),
         {"09501101530003", ""},
         "09501101530003.png",
         "09501101530003",
         {"(01)095011015300031", ""},
         "DataBar Omnidirectional takes digits only, at most 14 of them.",
         {"00012345600012", ""}},
        {"SSCC-18",
         Make<BarcodeSSCC18Win>(),
         {"006141411234567890", ""},
         "006141411234567890.png",
         "00006141411234567890",
         {"0061414112345678901", ""},
         "SSCC-18 takes digits and spaces only, at most 18 digits.",
         {"106141411234567897", ""}},
        {"Interleaved 2 of 5",
         Make<BarcodeInterleaved2of5Win>(),
         {"12345678", ""},
         "12345678.png",
         "12345678",
         {QString(257, QLatin1Char('1')), ""},
         "Interleaved 2 of 5 takes digits and spaces only, at most 256 digits.",
         {"87654321", ""}},
    };
    for (const Case& c : cases) Run(c);
}

TEST_F(RowRefusalTest, ARowTheSymbolWouldWriteAsAnotherNumberFailsTheRow)
{
    using TestSupport::Mod11Check;
    using TestSupport::WithCheck;
    const QString upceCheck = TestSupport::UPCEAsUPCA("123456").right(1);
    // 030640615: 27+42+24+24+3+10 = 130, remainder 9, check 2; 0317847: 21+6+35+32+12+14 = 120, check 1;
    // 080442957: 72+28+24+10+36+15+14 = 199, remainder 1, check X.
    ASSERT_EQ(Mod11Check("030640615"), "2");
    ASSERT_EQ(Mod11Check("080442957"), "X");
    ASSERT_EQ(Mod11Check("0317847"), "1");
    const QString ean13 = "EAN-13 takes 12 digits, or 13 with its check digit: ";
    const QString upce = "UPC-E takes 6 digits, or 7 or 8 (with its check digit) beginning with 0: ";
    const QString isbn = "ISBN takes 9 digits after the prefix, or 10 with the ISBN-10 check digit after 978 or the "
                         "ISBN-13 check digit after 979, or an ISBN-13 of 12 digits beginning with 978 or 979, or 13 "
                         "with its check digit: ";
    const QString ismn = "ISMN takes 8 digits, or 9 with its check digit, after an optional \"M\", or an ISMN-13 of 12 "
                         "digits beginning with 9790, or 13 with its check digit: ";
    const QString issn =
        "ISSN takes 7 digits, or 8 with its check digit, then an optional 2-digit variant, or an EAN-13 "
        "of 12 digits beginning with 977, or 13 with its check digit: ";
    const QString shouldBe = "ends in %1, but its check digit should be %2.";
    // 9790 66176031: 9+21+9+0+6+18+1+21+6+0+3+3 = 97, check 3; 1234567: 8+14+18+20+20+18+14 = 112,
    // remainder 2, check 9; 2434561: 16+28+18+20+20+18+2 = 122, remainder 1, check X.
    ASSERT_EQ(WithCheck("979066176031").right(1), "3");
    ASSERT_EQ(Mod11Check("1234567"), "9");
    ASSERT_EQ(Mod11Check("2434561"), "X");
    const Case cases[] = {
        // A row is read as the field reads it typed: a short one filled with
        // zeros, one of all the symbol's digits only with its own check digit.
        {"EAN-13",
         Make<BarcodeEAN13Win>(),
         {"590123", ""},
         "590123.png",
         WithCheck("590123000000"),
         {"4006381333932", ""},
         ean13 + "\"4006381333932\" " + shouldBe.arg("2", WithCheck("400638133393").right(1)),
         {"400638133393", ""}},
        {"EAN-13",
         Make<BarcodeEAN13Win>(),
         {WithCheck("590123412345"), ""},
         WithCheck("590123412345") + ".png",
         WithCheck("590123412345"),
         {"5901234123458", ""},
         ean13 + "\"5901234123458\" " + shouldBe.arg("8", WithCheck("590123412345").right(1)),
         {"400638133393", ""}},
        {"EAN-8",
         Make<BarcodeEAN8Win>(),
         {"5512345", ""},
         "5512345.png",
         WithCheck("5512345"),
         {"96385070", ""},
         "EAN-8 takes 7 digits, or 8 with its check digit: \"96385070\" " +
             shouldBe.arg("0", WithCheck("9638507").right(1)),
         {"9638507", ""}},
        // Number system 2 is not made 0.
        {"UPC-E",
         Make<BarcodeUPCEWin>(),
         {"0123456", ""},
         "0123456.png",
         "0123456" + upceCheck,
         {"2123456", ""},
         upce + "\"2123456\" begins with 2.",
         {"0654321", ""}},
        {"UPC-E",
         Make<BarcodeUPCEWin>(),
         {"123456", ""},
         "123456.png",
         "0123456" + upceCheck,
         {"01234560", ""},
         upce + "\"01234560\" " + shouldBe.arg("0", upceCheck),
         {"0654321", ""}},
        {"UPC-A",
         Make<BarcodeUPCAWin>(),
         {"0-36000-29145", ""},
         "0-36000-29145.png",
         WithCheck("03600029145"),
         {"036000291450", ""},
         "UPC-A takes 11 digits, or 12 with its check digit: \"036000291450\" " +
             shouldBe.arg("0", WithCheck("03600029145").right(1)),
         {"03600029145", ""}},
        // A drug code's symbol begins with the number system 3, which no other digit becomes.
        {"UPC-A NDC",
         Make<BarcodeUPCANDCWin>(),
         {"0123-4567-89", ""},
         "0123-4567-89.png",
         WithCheck("30123456789"),
         {"01234567890", ""},
         "UPC-A NDC takes a drug code of 10 digits, or 11 digits beginning with 3, or 12 with its check digit: "
         "\"01234567890\" begins with 0.",
         {"9876-5432-10", ""}},
        // An ISBN-10 after 978 ends in its own check character, which the ISBN-13 does not keep.
        {"ISBN",
         Make<BarcodeISBNWin>(),
         {"0-306-40615-2", ""},
         "0-306-40615-2.png",
         WithCheck("978030640615"),
         {"0-306-40615-3", ""},
         isbn + "\"0306406153\" " + shouldBe.arg("3", Mod11Check("030640615")),
         {"0-306-40615", ""}},
        // The check character X in either case, as the field takes it; a
        // body ending in neither the ISBN-10's check character nor the
        // ISBN-13's (978080442957: 9+21+8+0+8+0+4+12+2+27+5+21 = 117, check 3) refused.
        {"ISBN",
         Make<BarcodeISBNWin>(),
         {"0-8044-2957-x", ""},
         "0-8044-2957-x.png",
         WithCheck("978080442957"),
         {"0-8044-2957-4", ""},
         isbn + "\"0804429574\" " + shouldBe.arg("4", Mod11Check("080442957")),
         {"0-8044-2957-X", ""}},
        {"ISBN",
         Make<BarcodeISBNWin>(),
         {WithCheck("978030640615"), ""},
         WithCheck("978030640615") + ".png",
         WithCheck("978030640615"),
         {"9780306406158", ""},
         isbn + "\"9780306406158\" " + shouldBe.arg("8", WithCheck("978030640615").right(1)),
         {"978316148410", ""}},
        {"ISMN",
         Make<BarcodeISMNWin>(),
         {"M-2306-7223", ""},
         "M-2306-7223.png",
         WithCheck("979023067223"),
         {"M-2306-7223-4", ""},
         ismn + "\"M230672234\" " + shouldBe.arg("4", WithCheck("979023067223").right(1)),
         {"M-2306-7224", ""}},
        // The ISMN's own "M", as written.
        {"ISMN",
         Make<BarcodeISMNWin>(),
         {"M-6617-6031-3", ""},
         "M-6617-6031-3.png",
         WithCheck("979066176031"),
         {"M-6617-6031-7", ""},
         ismn + "\"M661760317\" " + shouldBe.arg("7", "3"),
         {"M-6617-6032", ""}},
        // 13 digits are an ISMN-13's, which begins with 9790; 979 and 1 begin an ISBN.
        {"ISMN",
         Make<BarcodeISMNWin>(),
         {WithCheck("979023067223"), ""},
         WithCheck("979023067223") + ".png",
         WithCheck("979023067223"),
         {"9791090636071", ""},
         ismn + "\"9791090636071\" does not begin with 9790.",
         {"M-2306-7224", ""}},
        {"ISSN",
         Make<BarcodeISSNWin>(),
         {"0317-8471", ""},
         "0317-8471.png",
         WithCheck("977031784700"),
         {"0317-8472", ""},
         issn + "\"03178472\" " + shouldBe.arg("2", Mod11Check("0317847")),
         {"0378-595", ""}},
        // X is the check digit, the eighth character; a variant after it has two digits.
        {"ISSN",
         Make<BarcodeISSNWin>(),
         {"2434-561X 01", ""},
         "2434-561X 01.png",
         WithCheck("977243456101"),
         {"1234567X1", ""},
         issn + "\"1234567X1\" has 1 digit after its check digit X, where a variant has 2.",
         {"0378-595", ""}},
        {"ISSN",
         Make<BarcodeISSNWin>(),
         {"1234-5679", ""},
         "1234-5679.png",
         WithCheck("977123456700"),
         {"12X4-5679", ""},
         issn + "\"12X45679\" has an X at place 3: X is only the check digit, at place 8.",
         {"0378-595", ""}},
        // 13 digits are an ISSN's EAN-13 only after 977.
        {"ISSN",
         Make<BarcodeISSNWin>(),
         {"977-0317-847-00-1", ""},
         "977-0317-847-00-1.png",
         WithCheck("977031784700"),
         {"1234567890123", ""},
         issn + "\"1234567890123\" has 13 digits but does not begin with 977, as an ISSN's EAN-13 does.",
         {"0378-595", ""}},
        // A row of more than ten digits is an ISBN-13, with its own prefix.
        {"ISBN",
         Make<BarcodeISBNWin>(),
         {"978-0-306-40615-7", ""},
         "978-0-306-40615-7.png",
         WithCheck("978030640615"),
         {"977-1234-5670-03", ""},
         isbn + "\"9771234567003\" does not begin with 978 or 979.",
         {"0-306-40615", ""}},
        {"ISBN",
         Make<BarcodeISBNWin>(),
         {"0-8044-2957-X", ""},
         "0-8044-2957-X.png",
         WithCheck("978080442957"),
         {"0-8044-29X7-X", ""},
         isbn + "\"0804429X7X\" has an X at place 8: X is only the check digit, at place 10.",
         {"0-306-40615", ""}},
        {"ITF-14",
         Make<BarcodeITF14Win>(),
         {"1540014128876", ""},
         "1540014128876.png",
         WithCheck("1540014128876"),
         {"15400141288760", ""},
         "ITF-14 takes 13 digits, or 14 with its check digit: \"15400141288760\" " +
             shouldBe.arg("0", WithCheck("1540014128876").right(1)),
         {"3210987654321", ""}},
        {"DataBar Omnidirectional",
         Make<BarcodeDataBarOmnidirectionalWin>(),
         {"(01)0950110153000", ""},
         "(01)0950110153000.png",
         WithCheck("0950110153000"),
         {"(01)09501101530001", ""},
         "DataBar Omnidirectional takes 13 digits, or 14 with its check digit: \"09501101530001\" " +
             shouldBe.arg("1", WithCheck("0950110153000").right(1)),
         {"(01)0950110153001", ""}},
        {"SSCC-18",
         Make<BarcodeSSCC18Win>(),
         {"(00)00614141123456789", ""},
         "(00)00614141123456789.png",
         "00" + WithCheck("00614141123456789"),
         {"(00)006141411234567891", ""},
         "SSCC-18 takes 17 digits, or 18 with its check digit: \"006141411234567891\" " +
             shouldBe.arg("1", WithCheck("00614141123456789").right(1)),
         {"(00)00614141123456780", ""}},
    };
    for (const Case& c : cases) Run(c);
}

// An add-on or issue cell is written as it stands, 2 or 5 digits, or the
// row fails naming the cell: never its first digits, never no add-on. An
// ISBN's cell with a point is a US dollar price read whole (19.95 gives the
// price add-on 5 1995); any other is the add-on's own digits.
TEST_F(RowRefusalTest, AnAddOnIssueOrPriceCellNotWrittenAsItStandsFailsTheRow)
{
    using TestSupport::WithCheck;
    const QString addOn = "The add-on takes 2 or 5 digits: ";
    const QString issue = "The issue takes 2 or 5 digits: ";
    const QString price = "The add-on takes a US dollar price of digits and one point, at most 2 digits after it "
                          "(19.95), or 2 or 5 digits: ";
    const QString ean13 = WithCheck("590123412345");
    const QString upca = WithCheck("03600029145");
    const QString issn = WithCheck("977031784700");
    const QString isbn = WithCheck("978080442957");
    struct Bad {
        const char* cell;
        QString reason;
    };
    struct Editor {
        const char* editor;
        Opener open;
        QStringList good;
        QString file;
        QString read;
        std::vector<Bad> bad;
        QStringList after;
    };
    const Editor editors[] = {
        {"EAN-13",
         Make<BarcodeEAN13Win>(),
         {ean13, "12345"},
         ean13 + "-12345.png",
         ean13 + " 12345",
         {{"123", addOn + "\"123\" has 3 digits."},
          {"1234", addOn + "\"1234\" has 4 digits."},
          {"7", addOn + "\"7\" has 1 digit."},
          {"123456", addOn + "\"123456\" has 6 digits."},
          {"1 2", addOn + "\"1 2\" holds other characters than digits."}},
         {"4006381333931", "12"}},
        {"EAN-13 two digits",
         Make<BarcodeEAN13Win>(),
         {ean13, "07"},
         ean13 + "-07.png",
         ean13 + " 07",
         {{"070", addOn + "\"070\" has 3 digits."}},
         {"4006381333931", "12"}},
        {"UPC-A",
         Make<BarcodeUPCAWin>(),
         {upca, "12"},
         upca + "-12.png",
         upca + " 12",
         {{"123", addOn + "\"123\" has 3 digits."}, {"1", addOn + "\"1\" has 1 digit."}},
         {"01234567890", "12"}},
        {"UPC-A NDC",
         Make<BarcodeUPCANDCWin>(),
         {"0123-4567-89", "54321"},
         "0123-4567-89-54321.png",
         WithCheck("30123456789") + " 54321",
         {{"5432", addOn + "\"5432\" has 4 digits."}},
         {"9876-5432-10", "12"}},
        {"ISSN",
         Make<BarcodeISSNWin>(),
         {"0317-8471", "12"},
         "0317-8471-12.png",
         issn + " 12",
         {{"123", issue + "\"123\" has 3 digits."}, {"1", issue + "\"1\" has 1 digit."}},
         {"0378-5955", "34"}},
        // 19.95 dollars: 1995 cents after the currency digit 5.
        {"ISBN price",
         Make<BarcodeISBNWin>(),
         {"0-8044-2957-X", "19.95"},
         "0-8044-2957-X-19.95.png",
         isbn + " 51995",
         {{"$19.95", price + "\"$19.95\" holds other characters than digits and a point."},
          {"EUR 12.50", price + "\"EUR 12.50\" holds other characters than digits and a point."},
          {"1,995.00", price + "\"1,995.00\" holds other characters than digits and a point."},
          {"1.995.00", price + "\"1.995.00\" holds more than one point."},
          {"19.955", price + "\"19.955\" has 3 digits after the point."},
          {".", price + "\".\" has no digits."},
          {"5199A", price + "\"5199A\" holds other characters than digits."},
          {"123", price + "\"123\" has 3 digits."}},
         {"0-8044-2957-X", "5.00"}},
        {"ISBN add-on",
         Make<BarcodeISBNWin>(),
         {"0-8044-2957-X", "90000"},
         "0-8044-2957-X-90000.png",
         isbn + " 90000",
         {{"9000", price + "\"9000\" has 4 digits."}},
         {"0-8044-2957-X", "12"}},
    };
    for (const Editor& e : editors) {
        for (const Bad& bad : e.bad) {
            Run(Case{e.editor,
                     e.open,
                     e.good,
                     e.file,
                     e.read,
                     {e.good[0], QString::fromUtf8(bad.cell)},
                     bad.reason,
                     e.after});
        }
    }
}

// A row beyond what the symbol holds: the largest QR Code at the editor's
// level M, of digits or a mix of modes that only encoding tells; the largest
// Data Matrix or a fixed size of it, of digits or of text that only
// encoding tells. Each beside a row at or near the limit that is drawn and
// read; libzint, encoding at the same level and size, says which fit.
TEST_F(RowRefusalTest, ARowBeyondWhatTheSymbolHoldsFailsTheRow)
{
    const auto digits = [](int count) {
        QString text;
        for (int i = 0; i < count; ++i) text += QChar(u'0' + (i * 7 + 3) % 10);
        return text;
    };
    const auto file = [](const QString& value) { return BarcodeVantrel::CleanBaseName(value, "png") + ".png"; };
    const Opener dataMatrix16 = [] {
        auto* editor = Platform::DesktopWindow::Create<BarcodeDataMatrixWin>(nullptr, false);
        // Past the three automatic rows, zint's size 4: 16 x 16 modules.
        editor->SizeMenu()->SetSelectedRowIndex(3 + 3);
        return editor;
    };
    struct Sized {
        Case c;
        int symbology, option1, option2; // libzint's, as the editor encodes it
    };
    const QString qr = digits(5596), qrOver = digits(5597);
    const QString qrMix = "a" + digits(5000), qrMixOver = "a" + digits(5590);
    const QString dm = digits(3116), dmOver = digits(3117);
    const QString dm16 = "a!b!c!d!e!f!", dm16Over = "a!b!c!d!e!f!g!h!";
    constexpr int QRCode = 58, DataMatrix = 71, LevelM = 2;
    const Sized cases[] = {
        {{"QR Code digits",
          Make<BarcodeQRCodeWin>(),
          {qr, ""},
          file(qr),
          qr,
          {qrOver, ""},
          "A QR Code holds at most 5,596 digits at level M; the value has 5,597.",
          {"Tessaly 3", ""}},
         QRCode,
         LevelM,
         40},
        {{"QR Code mixed",
          Make<BarcodeQRCodeWin>(),
          {qrMix, ""},
          file(qrMix),
          qrMix,
          {qrMixOver, ""},
          "A QR Code holds at most 2,331 bytes at level M; the value has 5,591.",
          {"Tessaly 3", ""}},
         QRCode,
         LevelM,
         40},
        {{"Data Matrix digits",
          Make<BarcodeDataMatrixWin>(),
          {dm, ""},
          file(dm),
          dm,
          {dmOver, ""},
          "A Data Matrix of 144 x 144 modules holds 1,558 codewords (3,116 digits at most); the value needs more.",
          {"Tessaly 3", ""}},
         DataMatrix,
         -1,
         24},
        {{"Data Matrix 16 x 16",
          dataMatrix16,
          {dm16, ""},
          file(dm16),
          dm16,
          {dm16Over, ""},
          "A Data Matrix of 16 x 16 modules holds 12 codewords (24 digits at most); the value needs more.",
          {"ABC", ""}},
         DataMatrix,
         -1,
         4},
    };
    for (const Sized& sized : cases) {
        const Case& c = sized.c;
        SCOPED_TRACE(c.editor);
        QString error;
        EXPECT_FALSE(
            TestSupport::ZintModules(sized.symbology, c.good[0].toUtf8(), sized.option1, sized.option2, -1, 0, &error)
                .isEmpty())
            << "libzint holds the valid row: " << error.toStdString();
        EXPECT_TRUE(
            TestSupport::ZintModules(sized.symbology, c.bad[0].toUtf8(), sized.option1, sized.option2).isEmpty())
            << "libzint does not hold the refused row";
        Run(c);
    }
}

// The same beside a document's ECI and input mode. Data Matrix announces
// the ECI before the data, so fewer codewords are left for it: at 16 x 16
// with ECI 26 (two codewords) and 170 (three), where encoding tells, and at
// the largest size with ECI 26, where counting does. The QR Code encoder
// takes the value's UTF-8 bytes with no ECI whatever the document says:
// 2,953 bytes at level L beside "ECI: 26" are drawn and read, and beside
// "Input Mode: 1" 2,000 "é" are 4,000 bytes, beyond it. libzint,
// encoding as the editor's encoder does, says which fit.
TEST_F(RowRefusalTest, ARowBeyondWhatTheSymbolHoldsBesideTheDocumentsECIAndInputModeFailsTheRow)
{
    using Entries = std::vector<std::pair<QString, QString>>;
    // The editor opened on a document of its encoder's settings with the entries.
    const auto document = [](auto made, const Entries& entries) -> Opener {
        return [made, entries] {
            const std::shared_ptr<BarcodeSettings> settings = made().SymbSettings();
            for (const auto& [key, value] : entries) settings->SetValue(key, value);
            using Editor = std::conditional_t<std::is_same_v<decltype(made()), ZephralQRCode>, BarcodeQRCodeWin,
                                              BarcodeDataMatrixWin>;
            return Platform::DesktopWindow::Create<Editor>(settings, false);
        };
    };
    const auto qr = [] {
        ZephralQRCode encoder;
        encoder.SetErrorCorrection(ZephralQRCode::QRecLevel::LevelL);
        return encoder;
    };
    const auto dm = [] { return ZephralDataMatrix(); };
    const auto digits = [](int count) { return QString(count, QChar(u'7')); };
    const auto file = [](const QString& value) { return BarcodeVantrel::CleanBaseName(value, "png") + ".png"; };
    const QString dm26 = "a!b!c!d!e!", dm26Over = "a!b!c!d!e!f", dm170 = "a!b!c!d!e", dm170Over = "a!b!c!d!e!";
    const QString qrBytes(2953, QChar(u'a')), qrBytesOver(2954, QChar(u'a'));
    const QString qrAccents(1476, QChar(u'\u00E9')), qrAccentsOver(2000, QChar(u'\u00E9'));
    constexpr int QRCode = 58, DataMatrix = 71, LevelL = 1, Size16 = 4;
    struct Cell {
        Case c;
        int symbology;
        TestSupport::ZintOptions encoded; // as the editor's encoder encodes the rows
    };
    const Cell cells[] = {
        {{"Data Matrix 16 x 16, ECI 26",
          document(dm, {{"ECI", "26"}, {"Option 2", "4"}}),
          {dm26, ""},
          file(dm26),
          dm26,
          {dm26Over, ""},
          "A Data Matrix of 16 x 16 modules holds 12 codewords (20 digits at most beside ECI 26); the value needs "
          "more.",
          {"ABC", ""}},
         DataMatrix,
         {-1, Size16, -1, 0, 26}},
        {{"Data Matrix 16 x 16, ECI 170",
          document(dm, {{"ECI", "170"}, {"Option 2", "4"}}),
          {dm170, ""},
          file(dm170),
          dm170,
          {dm170Over, ""},
          "A Data Matrix of 16 x 16 modules holds 12 codewords (18 digits at most beside ECI 170); the value needs "
          "more.",
          {"ABC", ""}},
         DataMatrix,
         {-1, Size16, -1, 0, 170}},
        {{"Data Matrix largest, ECI 26",
          document(dm, {{"ECI", "26"}}),
          {digits(3112), ""},
          file(digits(3112)),
          digits(3112),
          {digits(3116), ""},
          "A Data Matrix of 144 x 144 modules holds 1,558 codewords (3,112 digits at most beside ECI 26); the value "
          "needs more.",
          {"Tessaly 3", ""}},
         DataMatrix,
         {-1, -1, -1, 0, 26}},
        {{"QR Code level L, ECI 26",
          document(qr, {{"ECI", "26"}}),
          {qrBytes, ""},
          file(qrBytes),
          qrBytes,
          {qrBytesOver, ""},
          "A QR Code holds at most 2,953 bytes at level L; the value has 2,954.",
          {"Tessaly 3", ""}},
         QRCode,
         {LevelL, 40, -1, 0, 0}},
        {{"QR Code level L, Input Mode 1",
          document(qr, {{"Input Mode", "1"}}),
          {qrAccents, ""},
          file(qrAccents),
          qrAccents,
          {qrAccentsOver, ""},
          "A QR Code holds at most 2,953 bytes at level L; the value has 4,000.",
          {"Tessaly 3", ""}},
         QRCode,
         {LevelL, 40, -1, 0, 0}},
    };
    for (const Cell& cell : cells) {
        Case c = cell.c;
        SCOPED_TRACE(c.editor);
        // A Data Matrix document with an ECI is refused by the render tool, so
        // its batch is refused whole; libzint's capacity is still the oracle
        // of the rows.
        if (cell.symbology == DataMatrix) {
            c.documentRefusal = QStringLiteral("The Data Matrix encoder refuses \"ECI\": \"%1\" is not one the editor "
                                               "gives: it takes 0 only, which the editor leaves as it is.")
                                    .arg(cell.encoded.eci);
        }
        QString error;
        EXPECT_TRUE(TestSupport::ZintEncodes(cell.symbology, c.good[0].toUtf8(), cell.encoded, &error))
            << "libzint holds the valid row: " << error.toStdString();
        EXPECT_FALSE(TestSupport::ZintEncodes(cell.symbology, c.bad[0].toUtf8(), cell.encoded))
            << "libzint does not hold the refused row";
        Run(c);
    }
}

// A merge cell that the text line printing it does not keep (a letter with an
// accent, Hebrew, a line break) fails its row, the cell named; a cell of
// plain ASCII beside it is printed.
TEST_F(RowRefusalTest, AMergeCellTheTextCannotPrintFailsTheRow)
{
    using TestSupport::WithCheck;
    const QString keeps = ", which a text object does not keep: it takes the characters from space to tilde.";
    const Case cases[] = {
        {"EAN-13 accent",
         Make<BarcodeEAN13Win>(),
         {"590123412345", "", "A-1"},
         "590123412345.png",
         WithCheck("590123412345"),
         {"400638133393", "", "Caf\u00E9"},
         "The \"Lot\" cell: \"Caf\u00E9\" holds \"\u00E9\"" + keeps,
         {"978020137962", "", "B-2"},
         false,
         "Lot"},
        {"Code 128 Hebrew",
         Code128(2),
         {"ABC-12", "", "~ {x} ~"},
         "ABC-12.png",
         "ABC-12",
         {"XYZ-34", "", "\u05E9\u05DC\u05D5\u05DD"},
         "The \"Lot\" cell: \"\u05E9\u05DC\u05D5\u05DD\" holds \"\u05E9\"" + keeps,
         {"XYZ-56", "", "C-3"},
         false,
         "Lot"},
        {"Code 128 line break",
         Code128(2),
         {"ABC-12", "", "A-1"},
         "ABC-12.png",
         "ABC-12",
         {"XYZ-34", "", "A\nB"},
         "The \"Lot\" cell: \"A B\" holds U+000A" + keeps,
         {"XYZ-56", "", "C-3"},
         false,
         "Lot"},
    };
    for (const Case& c : cases) Run(c);
}

// The render tool's words, as a sentence, refusing a PDF417 of that value;
// empty where the tool does not refuse it.
QString ToolReason(const QTemporaryDir& prefsDir, const QString& value)
{
    ZephralPDF417 encoder;
    encoder.SetValue(value);
    const RenderToolRun::ToolRun tool = RenderToolRun::Render(prefsDir, encoder.SymbSettings()->ToString(), "png");
    if (tool.exitCode != 2) return {};
    QString reason = tool.error.trimmed().mid(QStringLiteral("tessaly-render: ").size());
    if (!reason.isEmpty()) reason[0] = reason[0].toUpper();
    return reason;
}

// A later row that the editor's own check takes and the tool refuses for
// its own value alone: a PDF417 value past the largest symbol, after a row
// that draws, on a document the tool draws. The list refuses it at its line
// in the tool's words before anything is written; handed to the run, its
// drawing fails it there. libzint says which value the symbol holds; the
// render tool gives the words, of the encoder's settings with the value.
TEST_F(RowRefusalTest, ALaterRowTheToolRefusesForItsOwnValueFailsTheRow)
{
    constexpr int PDF417 = 55;
    const QString good = QStringLiteral("Tessaly 1");
    const QString bad = QStringLiteral("Tessaly, 1!").repeated(300);
    EXPECT_FALSE(TestSupport::ZintModules(PDF417, good.toUtf8()).isEmpty()) << "libzint holds the valid row";
    EXPECT_TRUE(TestSupport::ZintModules(PDF417, bad.toUtf8()).isEmpty()) << "libzint does not hold the refused row";
    const QString reason = ToolReason(prefsDir, bad);
    ASSERT_FALSE(reason.isEmpty());
    ASSERT_TRUE(reason.contains(QStringLiteral("\"Value\""))) << reason.toStdString();
    Case c{"PDF417 past the largest symbol",
           Make<BarcodePDF417Win>(),
           {good, ""},
           "Tessaly 1.png",
           good,
           {bad, ""},
           reason,
           {"Tessaly 3", ""}};
    // The encoder's words in the run: the tool's reason after the key it names.
    c.runReason = reason.section(QStringLiteral(": "), 1);
    Run(c);
}

// A row the tool alone refuses among rows each of its own value, as a list
// of serial numbers is, at lines 1, 2, 500 and 1,000 of 1,000 rows, and at
// the last of 1,500 (judged while the folder is asked for, the rows before it
// by then): told at its line in the tool's words, the list left open with
// the row selected, nothing written. libzint says which value the symbol
// holds; the render tool gives the words.
TEST_F(RowRefusalTest, ARowTheToolRefusesAmongManyIsToldAtItsLineBeforeAnythingIsWritten)
{
    constexpr int PDF417 = 55;
    const QString bad = QStringLiteral("Tessaly, 1!").repeated(300);
    EXPECT_TRUE(TestSupport::ZintModules(PDF417, bad.toUtf8()).isEmpty()) << "libzint does not hold the refused row";
    const QString reason = ToolReason(prefsDir, bad);
    ASSERT_FALSE(reason.isEmpty());
    struct Where {
        int line;
        int count;
    };
    for (const Where where : {Where{1, 1000}, Where{2, 1000}, Where{500, 1000}, Where{1000, 1000}, Where{1500, 1500}}) {
        SCOPED_TRACE("line " + std::to_string(where.line) + " of " + std::to_string(where.count));
        rows.clear();
        for (int line = 1; line <= where.count; ++line) {
            const QString good = QStringLiteral("Tessaly %1").arg(line);
            if (line == where.line - 1 || line == where.line + 1) {
                EXPECT_FALSE(TestSupport::ZintModules(PDF417, good.toUtf8()).isEmpty())
                    << "libzint holds its neighbour";
            }
            rows.push_back({line == where.line ? bad : good, QString()});
        }
        column.clear();
        throughTheList = true;
        outputFormat = QStringLiteral("PNG");
        dialogs = std::make_shared<Platform::ScriptedDialogs>();
        Platform::DialogsOverride inUse(dialogs);
        QTemporaryDir out;
        // The long list's question answered where it is asked, then the folder.
        if (where.line > 1000) dialogs->AnswerMessage(Platform::MessageDialogButton::Action);
        dialogs->AnswerFile(out.path());
        QPointer<StandardEditorWindow> editor = Make<BarcodePDF417Win>()();
        ASSERT_TRUE(editor);
        editor->Show();
        editor->VantrelStart();
        QCoreApplication::processEvents();
        const QDeadlineTimer deadline(60000);
        while (editor->VantrelTask()->IsRunning() && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
        }
        QCoreApplication::processEvents();
        // The long list's question comes after the first thousand rows are judged.
        ASSERT_EQ(dialogs->Messages().size(), where.line > 1000 ? 2u : 1u);
        EXPECT_EQ(dialogs->Messages().back().Message.toStdString(),
                  ("The value " + Platform::QuotedInMessage(bad) + " at line " + QString::number(where.line) +
                   " cannot be generated.\n\n" + reason +
                   "\n\nNo barcode has been generated. Correct or delete the selected row, then press Generate "
                   "again.")
                      .toStdString());
        EXPECT_TRUE(left.open) << "the list stays open";
        EXPECT_EQ(left.selected, std::vector<std::int64_t>{where.line - 1}) << "the refused row is selected";
        bool folderAsked = false;
        for (const Platform::FileDialogRequest& asked : dialogs->FileDialogs())
            folderAsked = folderAsked || asked.Kind == Platform::FileDialogRequest::Kinds::SelectFolder;
        EXPECT_EQ(folderAsked, where.line > 1000) << "the folder is asked for while the rows after the first "
                                                     "thousand are judged";
        EXPECT_TRUE(QDir(out.path()).entryList(QDir::Files).isEmpty()) << "nothing is written";
        EXPECT_TRUE(opened.empty());
        editor->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A later row whose own merge cell takes its EPS file's settings block past
// the limit the readers keep to (16 MiB, by hand), after a row whose cell
// keeps it within: the list refuses it at its line in the writers' words,
// which name the limit and the block's bytes, before anything is written.
TEST_F(RowRefusalTest, ALaterRowWhoseMergedTextTakesItsBlockPastTheLimitFailsTheRow)
{
    constexpr qsizetype kLimit = 16 * 1024 * 1024;
    // A tag repeated so that a cell of a thousand characters fills it past the limit.
    const qsizetype tags = kLimit / 1000 + 1;
    column = QStringLiteral("P");
    throughTheList = true;
    outputFormat = QStringLiteral("EPS");
    // The three rows, the second's cell given, generated through the list
    // into the folder: the one message shown, or what was shown instead.
    const auto generate = [&](const QString& cell, const QString& folder) {
        rows = {{"ABC-1", "", "x"}, {"ABC-2", "", cell}, {"ABC-3", "", "x"}};
        dialogs = std::make_shared<Platform::ScriptedDialogs>();
        Platform::DialogsOverride inUse(dialogs);
        dialogs->AnswerFile(headerFile);
        dialogs->AnswerFile(folder);
        QPointer<StandardEditorWindow> editor = Code128(2)();
        if (!editor) return QStringLiteral("no editor");
        auto text = std::make_shared<ArtisticTextObject>();
        text->SetText(QStringLiteral("[[P]]").repeated(tags));
        editor->GetFinishing()->TextObjects().push_back(text);
        editor->Show();
        editor->VantrelStart();
        const QDeadlineTimer deadline(60000);
        while ((dialogs->Messages().empty() || editor->VantrelTask()->IsRunning()) && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
        }
        QCoreApplication::processEvents();
        const QString message = dialogs->Messages().size() == 1
                                    ? dialogs->Messages()[0].Message
                                    : QStringLiteral("%1 messages").arg(dialogs->Messages().size());
        editor->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return message;
    };
    // The same rows with a short cell are written: the settings block of the
    // second's file, found by hand from its blank line to the one after it.
    QTemporaryDir written;
    generate(QStringLiteral("x"), written.path());
    QFile neighbour(QDir(written.path()).filePath(QStringLiteral("ABC-2.eps")));
    ASSERT_TRUE(neighbour.open(QIODevice::ReadOnly)) << QDir(written.path()).entryList().join(u' ').toStdString();
    const QByteArray file = neighbour.readAll();
    const qsizetype opener = file.indexOf("\n%SETTINGS\n");
    const qsizetype blank = file.indexOf("\n\n", opener + 1);
    ASSERT_TRUE(opener > 0 && blank > opener);
    const qsizetype shortBlock = blank + 2 - opener;

    QTemporaryDir out;
    const QString message = generate(QString(1000, u'x'), out.path());
    // Refused before the lines before the block are measured: the settings
    // would end at the earliest at the end of the block alone, the short one
    // with 999 more characters, a byte each, in each tag.
    EXPECT_EQ(message.toStdString(),
              ("The value \"ABC-2\" at line 2 cannot be generated.\n\nThe barcode's settings would end at byte " +
               QString::number(shortBlock + tags * 999) +
               " or later of the EPS file, past its first 16777216 bytes (16 MB): Tessaly opens an EPS file only "
               "when its settings end within them.\n\nNo barcode has been generated. Correct or delete the selected "
               "row, then press Generate again.")
                  .toStdString());
    EXPECT_TRUE(left.open) << "the list stays open";
    EXPECT_EQ(left.selected, std::vector<std::int64_t>{1}) << "the refused row is selected";
    EXPECT_TRUE(QDir(out.path()).entryList(QDir::Files).isEmpty()) << "nothing is written";
}

} // namespace
