// Every editor of the editor table that runs batches, each of its row forms
// run through the real batch into EPS and PNG files: each EPS's settings,
// given to the render tool, draw the row's PNG and are not refused, and the
// EPS reopens in its editor unrefused.
#include "BatchTestSupport.h"

#include "app/App.h"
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
#include "platform/forms/DesktopTextField.h"
#include "support/ApplicationFonts.h"
#include "support/Oracles.h"

#include <QPointer>
#include <QTest>

#include <functional>
#include <iostream>
#include <map>

using namespace BarcodeVantrel;
using namespace BatchTests;

namespace {

// Empty text counts as no digits, so an editor with an empty fresh value falls through to the text
// seed. QChar::isDigit accepts decimal digits of other scripts as well as 0 to 9.
bool IsDigits(const QString& text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

// The GS1 modulo-10 check digit of digits, by the standard's arithmetic.
QChar GS1Check(const QString& digits)
{
    // Weights run 3, 1, 3, 1 from the right end, so the length of the number does not shift them.
    // For 400638133393 the sum is 89 and the check digit 1; the outer modulo turns the 10 of a sum
    // ending in 0 into 0.
    int sum = 0;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        const int d = digits[digits.size() - 1 - i].digitValue();
        sum += i % 2 == 0 ? 3 * d : d;
    }
    return QChar(u'0' + (10 - sum % 10) % 10);
}

// The ISBN-10 check character of nine digits: weights 10 down to 2, modulo 11.
QChar ISBN10Check(const QString& nine)
{
    // Exactly nine digits are needed, as the loop indexes without a length test. For 030640615 the
    // sum is 130, 130 % 11 is 9 and the check is 2; a remainder of 0 gives 0 by the second modulo,
    // and 10 is written X.
    int sum = 0;
    for (int i = 0; i < 9; ++i) sum += (10 - i) * nine[i].digitValue();
    const int check = (11 - sum % 11) % 11;
    return check == 10 ? QChar(u'X') : QChar(u'0' + check);
}

// The text with sep put before each given position (counted in the text as it is).
QString Parted(const QString& text, std::initializer_list<int> at, QChar sep)
{
    // Each separator already put in moves the rest one place right, which added makes up for, so
    // the positions must rise. With 1, 4, 9 the text 0306406152 is cut at 1, 5 and 11 and becomes
    // 0-306-40615-2.
    QString parted = text;
    int added = 0;
    for (const int position : at) {
        parted.insert(position + added++, sep);
    }
    return parted;
}

// The value the rows of an editor write, another than its fresh
// document's, so that nothing of the editor's own value stands in a row's
// file unseen: a book's and a product's published numbers, their check
// characters by arithmetic.
QString SeedOf(const QString& catalogueName, const QString& fresh)
{
    const auto withCheck = [](const char* digits) {
        return QString::fromLatin1(digits) + GS1Check(QString::fromLatin1(digits));
    };
    // The entries capture withCheck by reference, which holds because the map lives and dies
    // within this call and the chosen function runs before the return.
    const std::map<QString, std::function<QString()>> seeds = {
        {"EAN-13", [&] { return withCheck("400638133393"); }},
        {"EAN-8", [&] { return withCheck("9638507"); }},
        {"UPC-A", [&] { return withCheck("03600029145"); }},
        // 0 425261 stands for 04210000526, whose check digit is 4.
        {"UPC-E", [] { return QStringLiteral("04252614"); }},
        {"ISBN", [&] { return withCheck("978030640615"); }},
        {"ISSN", [] { return QStringLiteral("03178471"); }},
        {"ISMN", [] { return QStringLiteral("23067223"); }},
        {"ITF-14", [&] { return withCheck("1001234567890"); }},
        {"SSCC-18", [&] { return withCheck("09501101530000001"); }},
        {"Codabar", [] { return QStringLiteral("A40156B"); }},
        {"Interleaved 2 of 5", [] { return QStringLiteral("0123456789"); }},
    };
    if (const auto found = seeds.find(catalogueName); found != seeds.end()) return found->second();
    // This gives a 14-digit number, 09501101530003, to each editor whose name starts with DataBar.
    // RowKinds relies on that length and the leading 0 for the GTIN-13 forms of DataBar Limited.
    if (catalogueName.startsWith(QLatin1String("DataBar"))) return withCheck("0950110153000");
    return IsDigits(fresh) ? fresh : QStringLiteral("Tessaly 27");
}

// The kind labels the row in failure traces and in the table; the row is the text handed to the
// batch, from which the file names are also found.
struct RowKind {
    QString kind;
    QString row;
};

// The forms of the drawn value a row of the editor is written in: the value
// whole, without the check digit its batch completes, and the family's own.
std::vector<RowKind> RowKinds(const QString& catalogueName, const QString& drawn)
{
    std::vector<RowKind> kinds{{"as drawn", drawn}};
    // DataBar Limited reads 13 digits as a GTIN-13 with its check digit.
    const bool limited = catalogueName == QLatin1String("DataBar Limited");
    // The digit test stands before GS1Check, which would add -1 for a character that is no digit.
    // The form is added just when the last digit really is the modulo-10 check of the rest, so a
    // value such as 0123456789, whose check would be 4, is not cut short.
    if (IsDigits(drawn) && drawn.size() > 1 && GS1Check(drawn.left(drawn.size() - 1)) == drawn.back() && !limited) {
        kinds.push_back({"without check digit", drawn.left(drawn.size() - 1)});
    }
    // From 09501101530003 these rows are 9501101530003 and 950110153000. The 13 digits left by
    // dropping the check digit alone are kept out above, because they would be taken for another
    // number.
    if (limited && drawn.size() == 14 && drawn.startsWith(u'0')) {
        kinds.push_back({"GTIN-13", drawn.mid(1)});
        kinds.push_back({"GTIN-13 without check digit", drawn.mid(1, 12)});
    }
    // The nine digits after 978 are shared by both numberings but the check character is not:
    // 9780306406157 holds 030640615, whose ISBN-10 ends in 2.
    if (catalogueName == QLatin1String("ISBN") && drawn.startsWith(QLatin1String("978"))) {
        const QString nine = drawn.mid(3, 9);
        const QString isbn10 = nine + ISBN10Check(nine);
        kinds.push_back({"ISBN-10", isbn10});
        kinds.push_back({"ISBN-10 hyphens", Parted(isbn10, {1, 4, 9}, u'-')});
        kinds.push_back({"ISBN-10 spaces", Parted(isbn10, {1, 4, 9}, u' ')});
        kinds.push_back({"ISBN-10 without check", nine});
        kinds.push_back({"ISBN-13 hyphens", Parted(drawn, {3, 4, 7, 12}, u'-')});
        kinds.push_back({"ISBN-13 spaces", Parted(drawn, {3, 4, 7, 12}, u' ')});
    }
    // The general test above does not add this form, since the check digit belongs to the expanded
    // 11-digit number: GS1Check of 0425261 is 0, while the value ends in 4. The six-digit row also
    // drops the leading 0, leaving 425261.
    if (catalogueName == QLatin1String("UPC-E") && drawn.size() == 8) {
        kinds.push_back({"without check digit", drawn.left(7)});
        kinds.push_back({"6 digits", drawn.mid(1, 6)});
    }
    if (catalogueName == QLatin1String("ISMN") && drawn.size() == 8) {
        // An ISMN's check digit is its ISMN-13's, after 979 0.
        const QString ismn13 = QStringLiteral("9790") + drawn + GS1Check(QStringLiteral("9790") + drawn);
        // For 23067223 the 13-digit number is 9790230672238, so this row is M-2306-7223-8 and the
        // hyphenated one below is 979-0-2306-7223-8.
        kinds.push_back({"M form", "M-" + Parted(ismn13.mid(4), {4, 8}, u'-')});
        kinds.push_back({"ISMN-13", ismn13});
        kinds.push_back({"ISMN-13 hyphens", Parted(ismn13, {3, 4, 8, 12}, u'-')});
    }
    // An ISSN's check is a modulo-11 one, so the modulo-10 test above passes over 03178471, where
    // it would want an 8 at the end.
    if (catalogueName == QLatin1String("ISSN") && drawn.size() == 8) {
        kinds.push_back({"without check digit", drawn.left(7)});
    }
    // The spaces fall as in 1 00 12345 67890 2.
    if (catalogueName == QLatin1String("ITF-14") && drawn.size() == 14) {
        kinds.push_back({"spaced", Parted(drawn, {1, 3, 8, 13}, u' ')});
    }
    return kinds;
}

// The fixture runs the real batch with its prompts replaced: the value prompt is answered from
// rows and format, the folder dialog by a queued answer. A test fills rows, then calls RunBatch,
// and reads the outcome from runMessages.
class EveryEditorRowsTest : public BatchFolderTest {
protected:
    static void SetUpTestSuite() { TestSupport::ReloadApplicationFonts(); }
    void SetUp() override
    {
        BatchFolderTest::SetUp();
        Platform::DesktopMenuBar::SetApplicationMenuBar(MainMenu::MainMenuBar::Instance());
        BarcodeOutput::SetOptionKeyProbe([] { return false; });
        Editors::RegisterBuiltInEditorWindows();
        InstallWorkerFactory();
        // The prompt reads rows and format when it is called, not when it is installed, so one
        // installation serves each run. It captures the fixture, which is why TearDown has to take
        // it away again.
        SetValuePrompt([this](const QString&, bool, bool, Platform::DesktopWindow*, const ListAccepted& accept,
                              const RowCheck&, const EditorBatch::CheckDigitRule&,
                              const EditorBatch::Worker::DocumentCheck&) {
            ValueList result;
            for (const QString& row : rows) {
                auto value = std::make_shared<VantrelValue>(row, QString());
                // Lines count from 1, so the number is taken before the value is appended.
                value->SetLine(std::int64_t(result.values.size()) + 1);
                result.values.push_back(value);
            }
            // Naming files by the row's value lets the test find each file again from the row
            // alone.
            result.namingScheme = "[barcode]";
            result.outputFormat = format;
            return !result.values.empty() && accept(result);
        });
        Platform::DesktopApplications::SetDefaultOpener([](const QString&) { return true; });
    }
    void TearDown() override
    {
        // Deferred deletions are sent by hand because processEvents does not carry them out here,
        // and windows should be gone before the hooks and the base fixture's state are taken down.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EditorBatch::SetWorkerFactory(nullptr);
        SetValuePrompt(nullptr);
        Platform::DesktopApplications::SetDefaultOpener(nullptr);
        BatchFolderTest::TearDown();
    }
    // The rows run by the editor into out as files of the format.
    void RunBatch(SymbologyEditorWindow& editor, const QString& out, const QString& fileFormat)
    {
        format = fileFormat;
        dialogs->AnswerFile(out);
        // The count is taken before the start, so a run that ends within VantrelStart is still
        // noticed. The folder answer must likewise be queued first.
        const std::size_t before = dialogs->Messages().size();
        editor.VantrelStart();
        // The run ends with its message.
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialogs->Messages().size() > before; }, 120000));
        // Events still pending are handled before the messages are gathered, so a further message
        // they raise is kept too and fails the test's comparison.
        QCoreApplication::processEvents();
        for (std::size_t i = before; i < dialogs->Messages().size(); ++i) runMessages << dialogs->Messages()[i].Message;
    }

    // The folder is declared before prefs because members are built in that order and prefs takes
    // its path from it.
    QTemporaryDir prefsDir;
    EditorTests::TestPreferences prefs{prefsDir.filePath("prefs.json")};
    QStringList rows;
    QString format = "EPS";
    // The messages the runs ended with.
    QStringList runMessages;
};

TEST_F(EveryEditorRowsTest, EachRowsFileDrawsWhatItsSettingsDrawAndReopensUnrefused)
{
    TESSALY_SKIP_WITHOUT_PROGRAM("gs");
    std::vector<QString> table;
    for (const EditorPanel::EditorRecord& record : Editors::EditorRecords()) {
        if (!(record.description.toolbarFlags & SymbologyEditorWindow::SupportsBatch)) continue;
        const QString name = record.description.catalogueName;
        SCOPED_TRACE(name.toStdString());
        Zephral::EditorRequest request;
        QPointer<StandardEditorWindow> editor = dynamic_cast<StandardEditorWindow*>(record.make(request));
        // A failed assertion leaves the whole test, so later editors are not run and the table is
        // not printed.
        ASSERT_TRUE(editor);
        editor->Show();
        QCoreApplication::processEvents();
        const QString fresh = editor->GetFinishing()->Settings()->Value(QStringLiteral("Value"));
        const QString drawn = SeedOf(name, fresh);
        // The editor's own value typed, so that what its field keeps beside
        // the value stands in the encoder while the rows are written.
        auto* field = editor->Control<Platform::DesktopTextField>(record.description.openingFocus);
        // The field is emptied first so that the keys replace its text instead of adding to it. An
        // editor whose opening control is no text field, or whose fresh value is empty, goes on
        // without typing.
        if (field && !fresh.isEmpty()) {
            field->SetText(QString());
            QTest::keyClicks(field, fresh);
            EXPECT_TRUE(QTest::qWaitFor([&] { return !editor->ValueChangePending(); }, 5000));
        }
        const std::vector<RowKind> kinds = RowKinds(name, drawn);
        rows.clear();
        for (const RowKind& kind : kinds) rows << kind.row;

        // Fresh folders for each editor keep equal rows of two editors, and so equal file names,
        // from standing in for one another.
        QTemporaryDir eps;
        QTemporaryDir png;
        runMessages.clear();
        RunBatch(*editor, eps.path(), "EPS");
        RunBatch(*editor, png.path(), "PNG");
        // The whole joined text is compared, so a missing message, an extra one or a different one
        // from either run fails here.
        EXPECT_EQ(runMessages.join("\n").toStdString(),
                  QStringList(2, "Barcode Vantrel\n\nAll barcodes have been generated.").join("\n").toStdString());
        editor->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        for (std::size_t i = 0; i < kinds.size(); ++i) {
            const RowKind& kind = kinds[i];
            SCOPED_TRACE(kind.kind.toStdString() + " " + kind.row.toStdString());
            const QString epsPath = QDir(eps.path()).filePath(CleanBaseName(kind.row, "eps") + ".eps");
            // Both pictures are brought to one pixel format, as QImage's comparison finds images
            // of different formats unequal.
            const QImage written = QImage(QDir(png.path()).filePath(CleanBaseName(kind.row, "png") + ".png"))
                                       .convertToFormat(QImage::Format_RGB32);
            // These starting words stay in the table when a step is not reached, for instance when
            // the row has no EPS.
            QString reopened = "not written";
            QString verdict = "-";
            QString picture = "-";
            if (QFile::exists(epsPath)) {
                const QByteArray settings = App::ReadSettingsBlock(epsPath);
                QTemporaryDir toolDir;
                const RenderToolRun::ToolRun tool = RenderToolRun::Render(toolDir, settings, "png");
                verdict = tool.exitCode == 0 ? QStringLiteral("drawn") : tool.error.trimmed();
                EXPECT_EQ(tool.exitCode, 0) << tool.error.toStdString() << "\n" << settings.toStdString();
                const QImage drawnByTool = QImage(toolDir.filePath("out.png")).convertToFormat(QImage::Format_RGB32);
                if (tool.exitCode == 0) {
                    EXPECT_FALSE(written.isNull()) << "the row's PNG";
                    // The null test matters because two null images compare equal, which would
                    // pass for a match.
                    picture = !written.isNull() && drawnByTool == written ? QStringLiteral("same")
                                                                          : QStringLiteral("differs");
                    EXPECT_EQ(picture, "same") << "the tool draws the settings as the batch drew the row";
                    // The two readings are compared with each other and not with the row, since a
                    // row such as M-2306-7223-8 or one without its check digit is not the text the
                    // bars carry.
                    const QString read = DecodeFile(epsPath);
                    EXPECT_EQ(read, TestSupport::DecodeOne(TestSupport::OnWhite(drawnByTool, 20)).text)
                        << "the EPS drawn by Ghostscript reads as the tool's picture";
                }
                App app;
                QPointer<Platform::DesktopWindow> window = app.OpenEditor(epsPath);
                // The cast also yields null when no window was opened, so both cases end in the
                // same failure and the remaining checks are passed over.
                auto* again = dynamic_cast<SymbologyEditorWindow*>(window.data());
                EXPECT_TRUE(again) << "the EPS opens in an editor";
                if (again) {
                    // Pending events run first, so that an error raised by them after opening is
                    // seen too.
                    QCoreApplication::processEvents();
                    reopened = again->ErrorMessage().isEmpty() ? QStringLiteral("unrefused") : again->ErrorMessage();
                    EXPECT_EQ(again->ErrorMessage(), "") << settings.toStdString();
                    again->close();
                    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                }
            } else {
                ADD_FAILURE() << "no file for the row";
            }
            // The texts go into one arg call, which fills the places in a single pass, so a
            // percent sign in a row or message is not taken for a place.
            table.push_back(QStringLiteral("| %1 | %2 `%3` | %4 | %5 | %6 |")
                                .arg(name, kind.kind, kind.row, reopened, verdict, picture));
        }
    }
    // The variable's presence alone turns printing on, whatever its value. The table reports and
    // checks nothing.
    if (qEnvironmentVariableIsSet("TESSALY_ROWS_TABLE")) {
        for (const QString& row : table) std::cout << row.toStdString() << "\n";
    }
}

} // namespace
