// Add GS1 Check Digits in the value list of each editor's own batch: every
// row takes the check character its symbol gives (UPC-E from its UPC-A
// expansion, ISBN-10 and ISSN modulo 11 with X, ISMN of its 979 0 form, the
// drug code after its 3), so that the editor's batch writes each row as it
// then stands; GS1 numbers get their modulo-10 digit appended as before.
// Random rows with a fixed seed; the digits expected come from the test's own
// arithmetic (support/ReferenceValues.h).
#include "BatchTestSupport.h"

#include "batch/BarcodeVantrelWindow.h"
#include "batch/CheckDigits.h"
#include "batch/Vantrel.h"
#include "editor/EditorTestSupport.h"
#include "editor/menus/MainMenuBar.h"
#include "editor/panel/StandardEditorWindow.h"
#include "editors/books/BarcodeISBNWin.h"
#include "editors/books/BarcodeISMNWin.h"
#include "editors/books/BarcodeISSNWin.h"
#include "editors/code128/BarcodeSSCC18Win.h"
#include "editors/databar/BarcodeDataBarOmnidirectionalWin.h"
#include "editors/eanupc/BarcodeEAN13Win.h"
#include "editors/eanupc/BarcodeEAN8Win.h"
#include "editors/eanupc/BarcodeUPCANDCWin.h"
#include "editors/eanupc/BarcodeUPCAWin.h"
#include "editors/eanupc/BarcodeUPCEWin.h"
#include "editors/twowidth/BarcodeITF14Win.h"
#include "engine/ArtisticLayer.h"
#include "output/BarcodeOutput.h"
#include "platform/Errors.h"
#include "platform/Picture.h"
#include "platform/forms/DesktopListBox.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "support/Oracles.h"
#include "support/ReferenceValues.h"
#include "support/TestSupport.h"

#include <QPointer>
#include <QRandomGenerator>
#include <QTimer>

#include <functional>

using namespace BatchTests;
using TestSupport::Mod11Check;
using TestSupport::WithCheck;

namespace {

struct Case {
    const char* editor;
    std::function<StandardEditorWindow*()> open;
    // A random row without its check character, and that row with it.
    std::function<QString(QRandomGenerator&)> row;
    std::function<QString(const QString&)> checked;
};

template <class Editor>
std::function<StandardEditorWindow*()> Make(int prefixRow = -1)
{
    return [prefixRow] {
        auto* editor = Platform::DesktopWindow::Create<Editor>(nullptr, false);
        if (prefixRow >= 0) {
            editor->template Control<Platform::DesktopPopupMenu>(QStringLiteral("PrefixMenu"))
                ->SetSelectedRowIndex(prefixRow);
        }
        return editor;
    };
}

std::function<QString(QRandomGenerator&)> Digits(int count, const QString& before = {})
{
    return [count, before](QRandomGenerator& random) { return before + TestSupport::Digits(random, count); };
}

class CheckDigitRowsTest : public BatchFolderTest {
protected:
    void SetUp() override
    {
        BatchFolderTest::SetUp();
        Platform::DesktopMenuBar::SetApplicationMenuBar(MainMenu::MainMenuBar::Instance());
        BarcodeOutput::SetOptionKeyProbe([] { return false; });
        // The batch worker and its own value-list window.
        BarcodeVantrel::InstallWorkerFactory();
    }
    void TearDown() override
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EditorBatch::SetWorkerFactory(nullptr);
        BarcodeVantrel::SetValuePrompt(nullptr);
        BatchFolderTest::TearDown();
    }

    // The rows after Add GS1 Check Digits in the value list the editor's
    // batch opens, which is then cancelled.
    QStringList AddCheckDigits(StandardEditorWindow* editor, const QStringList& rows)
    {
        QStringList result;
        QTimer::singleShot(0, editor, [&] {
            BarcodeVantrelWindow* window = BatchTests::ShownVantrelWindow();
            ASSERT_TRUE(window);
            std::vector<QStringList> cells;
            for (const QString& row : rows) cells.push_back(QStringList{row, QString()});
            window->List()->AddRows(cells);
            dialogs->AnswerMessage(Platform::MessageDialogButton::Action);
            window->AddCheckDigitButton()->Press();
            for (std::int64_t r = 0; r < window->List()->RowCount(); ++r) result << window->List()->CellTextAt(r, 0);
            window->CancelButton()->Press();
        });
        editor->VantrelStart();
        return result;
    }

    QTemporaryDir prefsDir;
    EditorTests::TestPreferences prefs{prefsDir.filePath("prefs.json")};
};

TEST_F(CheckDigitRowsTest, EveryRowTakesItsSymbolsCheckCharacterAndTheBatchTakesIt)
{
    const Case cases[] = {
        {"UPC-E, number system 0", Make<BarcodeUPCEWin>(), Digits(6, "0"),
         [](const QString& row) { return row + TestSupport::UPCEAsUPCA(row.mid(1)).right(1); }},
        // Six data digits are written whole, after their number system 0.
        {"UPC-E, six digits", Make<BarcodeUPCEWin>(), Digits(6),
         [](const QString& row) { return "0" + row + TestSupport::UPCEAsUPCA(row).right(1); }},
        {"ISSN", Make<BarcodeISSNWin>(), Digits(7), [](const QString& row) { return row + Mod11Check(row); }},
        {"ISSN as EAN-13", Make<BarcodeISSNWin>(), Digits(9, "977"), WithCheck},
        {"ISBN-10 after 978", Make<BarcodeISBNWin>(0), Digits(9),
         [](const QString& row) { return row + Mod11Check(row); }},
        // No ISBN-10 has the prefix 979: its check digit is the ISBN-13's.
        {"ISBN after 979", Make<BarcodeISBNWin>(1), Digits(9),
         [](const QString& row) { return row + WithCheck("979" + row).right(1); }},
        {"ISBN-13", Make<BarcodeISBNWin>(0), Digits(9, "979"), WithCheck},
        {"ISMN", Make<BarcodeISMNWin>(), Digits(8),
         [](const QString& row) { return row + WithCheck("9790" + row).right(1); }},
        {"ISMN after M", Make<BarcodeISMNWin>(), Digits(8, "M"),
         [](const QString& row) { return row + WithCheck("9790" + row.mid(1)).right(1); }},
        {"ISMN-13", Make<BarcodeISMNWin>(), Digits(8, "9790"), WithCheck},
        // The drug code is written whole, after the number system 3 of its symbol.
        {"UPC-A NDC", Make<BarcodeUPCANDCWin>(), Digits(10), [](const QString& row) { return WithCheck("3" + row); }},
        {"UPC-A NDC with its 3", Make<BarcodeUPCANDCWin>(), Digits(10, "3"), WithCheck},
        {"EAN-13", Make<BarcodeEAN13Win>(), Digits(12), WithCheck},
        {"EAN-8", Make<BarcodeEAN8Win>(), Digits(7), WithCheck},
        {"UPC-A", Make<BarcodeUPCAWin>(), Digits(11), WithCheck},
        {"ITF-14", Make<BarcodeITF14Win>(), Digits(13), WithCheck},
        {"DataBar Omnidirectional", Make<BarcodeDataBarOmnidirectionalWin>(), Digits(13), WithCheck},
    };
    QRandomGenerator random(20261229);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.editor);
        QPointer<StandardEditorWindow> editor = c.open();
        ASSERT_TRUE(editor);
        editor->Show();
        QStringList rows;
        for (int i = 0; i < 1000; ++i) rows << c.row(random);
        const QStringList checked = AddCheckDigits(editor, rows);
        ASSERT_EQ(checked.size(), rows.size());
        int refused = 0;
        const EditorPanel::Description& d = editor->PanelDescription();
        BarcodeBase& encoder = *editor->Barcode();
        for (qsizetype i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(checked[i], c.checked(rows[i])) << rows[i].toStdString();
            // The batch's own rule for the row as it now stands.
            const QStringList kept = d.batchKeep(encoder);
            try {
                d.batchApply(encoder, EditorBatch::Entry{checked[i], {}, {}}, editor->PanelValues());
            } catch (const Platform::InvalidArgumentException& refusal) {
                if (++refused < 4) ADD_FAILURE() << checked[i].toStdString() << ": " << refusal.what();
            }
            d.batchRestore(encoder, kept);
        }
        EXPECT_EQ(refused, 0);
        editor->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The reason Generate gives for a row as it stands, by the editor's own
// batch rule; for a row it takes, "it ends in its check digit already." when
// the row is its digits before it and their check digit, else that it is no
// value without its check digit (a DataBar row of fewer digits, which
// Generate completes with zeros).
QString GenerateReason(StandardEditorWindow* editor, const QString& row)
{
    const EditorPanel::Description& d = editor->PanelDescription();
    BarcodeBase& encoder = *editor->Barcode();
    const QStringList kept = d.batchKeep(encoder);
    const bool ends = row.size() > 1 && d.batchCheckDigit(row.chopped(1), editor->PanelValues()) == row;
    QString reason = ends ? QStringLiteral("it ends in its check digit already.")
                          : QStringLiteral("it is not a value without its check digit that this symbol takes.");
    try {
        d.batchApply(encoder, EditorBatch::Entry{row, {}, {}}, editor->PanelValues());
    } catch (const Platform::InvalidArgumentException& refusal) {
        reason = refusal.Message();
    }
    d.batchRestore(encoder, kept);
    return reason;
}

// A row that is not its symbol's value short of its check character gets
// none and stays as it stands, while the row before it takes its own; the
// confirmation tells how many were left and names the first with the reason
// Generate gives for it.
TEST_F(CheckDigitRowsTest, ARowOfAnotherFormIsLeftAsItStandsAndTheFirstIsNamedWithGeneratesReason)
{
    const struct {
        const char* editor;
        std::function<StandardEditorWindow*()> open;
        QStringList rows; // the first takes its character
        QString checked;
    } cases[] = {
        {"UPC-E",
         Make<BarcodeUPCEWin>(),
         {"0123456", "1234567", "01234", "012-345"},
         "0123456" + TestSupport::UPCEAsUPCA("123456").right(1)},
        {"ISSN",
         Make<BarcodeISSNWin>(),
         {"0317847", "03178471", "031784700", "0317/847"},
         "0317847" + Mod11Check("0317847")},
        {"ISBN",
         Make<BarcodeISBNWin>(0),
         {"080442957", "080442957X", "97808044295", "0-8044-2957-X"},
         "080442957" + Mod11Check("080442957")},
        {"ISMN",
         Make<BarcodeISMNWin>(),
         {"23067223", "230672238", "M-2306-7223-0", "97912345678"},
         "23067223" + WithCheck("979023067223").right(1)},
        {"UPC-A NDC",
         Make<BarcodeUPCANDCWin>(),
         {"0123456789", "01234567890", "0123-4567-8"},
         WithCheck("30123456789")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.editor);
        QPointer<StandardEditorWindow> editor = c.open();
        editor->Show();
        const QStringList after = AddCheckDigits(editor, c.rows);
        QStringList expected = c.rows;
        expected[0] = c.checked;
        EXPECT_EQ(after, expected);
        ASSERT_FALSE(dialogs->Messages().empty());
        const EditorBatch::Entry first{c.rows[1], {}, {}, 2};
        const QString left = BarcodeVantrel::CheckDigitsLeftText(c.rows.size() - 1, c.rows.size(), first,
                                                                 GenerateReason(editor, c.rows[1]));
        EXPECT_TRUE(dialogs->Messages().back().Explanation.endsWith("\n\n" + left))
            << dialogs->Messages().back().Explanation.toStdString() << "\n"
            << left.toStdString();
        EXPECT_FALSE(left.contains("non-numeric"));
        editor->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Each editor completes only the rows of its own symbol's length without a
// check character, the separators its rows take kept; a row a digit short,
// a whole row and one of another form stay as they stand, the first named
// with Generate's reason. Every completed row is then taken by the editor's
// batch rule and its symbol, drawn, reads as the value with that digit.
TEST_F(CheckDigitRowsTest, OnlyRowsOfTheSymbolsOwnLengthTakeACharacterAndTheyDrawAndRead)
{
    const QString sscc = WithCheck("00614141123456789");
    const struct {
        const char* editor;
        std::function<StandardEditorWindow*()> open;
        QStringList rows; // the first is completed, the second is the first left
        QString checked;  // the first row after the command
        QString read;     // what zxing-cpp reads of its symbol
    } cases[] = {
        {"EAN-13",
         Make<BarcodeEAN13Win>(),
         {"590123412345", "03600029145", WithCheck("590123412345"), "0360002914"},
         WithCheck("590123412345"),
         WithCheck("590123412345")},
        {"EAN-8",
         Make<BarcodeEAN8Win>(),
         {"9638507", "96385070", "963850"},
         WithCheck("9638507"),
         WithCheck("9638507")},
        {"UPC-A",
         Make<BarcodeUPCAWin>(),
         {"0-36000-29145", WithCheck("03600029145"), "0360002914"},
         "0-36000-29145" + WithCheck("03600029145").right(1),
         WithCheck("03600029145")},
        {"ITF-14",
         Make<BarcodeITF14Win>(),
         {"1540014128876", "036000291452", WithCheck("1540014128876")},
         WithCheck("1540014128876"),
         WithCheck("1540014128876")},
        {"DataBar Omnidirectional",
         Make<BarcodeDataBarOmnidirectionalWin>(),
         {"(01)0950110153000", "950110153000", WithCheck("0950110153000")},
         "(01)" + WithCheck("0950110153000"),
         WithCheck("0950110153000")},
        {"SSCC-18", Make<BarcodeSSCC18Win>(), {"00614141123456789", "0614141234567890", sscc}, sscc, "00" + sscc},
        {"UPC-A NDC",
         Make<BarcodeUPCANDCWin>(),
         {"0777-3105-02", "0777-3105-0", "0777-3105-0213"},
         "30777-3105-02" + WithCheck("30777310502").right(1),
         WithCheck("30777310502")},
        {"ISBN",
         Make<BarcodeISBNWin>(0),
         {"978-0-306-40615", "0306406152", "978-0-306-4061"},
         "978-0-306-40615" + WithCheck("978030640615").right(1),
         WithCheck("978030640615")},
        {"ISMN",
         Make<BarcodeISMNWin>(),
         {"M-2306-9224", "M-2306-9224-" + WithCheck("979023069224").right(1)},
         "M-2306-9224" + WithCheck("979023069224").right(1),
         WithCheck("979023069224")},
        {"ISSN",
         Make<BarcodeISSNWin>(),
         {"0317-847", "0317-8471", "0317-84"},
         "0317-847" + Mod11Check("0317847"),
         WithCheck("977031784700")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.editor);
        QPointer<StandardEditorWindow> editor = c.open();
        ASSERT_TRUE(editor);
        editor->Show();
        const QStringList after = AddCheckDigits(editor, c.rows);
        QStringList expected = c.rows;
        expected[0] = c.checked;
        EXPECT_EQ(after, expected);
        const EditorBatch::Entry first{c.rows[1], {}, {}, 2};
        const QString left = BarcodeVantrel::CheckDigitsLeftText(c.rows.size() - 1, c.rows.size(), first,
                                                                 GenerateReason(editor, c.rows[1]));
        ASSERT_FALSE(dialogs->Messages().empty());
        EXPECT_TRUE(dialogs->Messages().back().Explanation.endsWith("\n\n" + left))
            << dialogs->Messages().back().Explanation.toStdString() << "\n"
            << left.toStdString();

        // The completed row as the batch writes it.
        const EditorPanel::Description& d = editor->PanelDescription();
        BarcodeBase& encoder = *editor->Barcode();
        const QStringList kept = d.batchKeep(encoder);
        ASSERT_NO_THROW(d.batchApply(encoder, EditorBatch::Entry{after[0], {}, {}}, editor->PanelValues()));
        const auto picture = editor->GetFinishing()->GeneratePicture();
        ASSERT_TRUE(picture);
        EXPECT_EQ(TestSupport::DecodeOne(TestSupport::OnWhite(picture->Image(), 20)).text.toStdString(),
                  c.read.toStdString());
        d.batchRestore(encoder, kept);
        editor->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
