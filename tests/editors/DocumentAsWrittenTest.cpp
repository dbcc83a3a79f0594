// A document opens as written in every editor: a field the render tool
// refuses stands in its field as written (never emptied, cut, corrected or
// replaced by a default), the preview refuses it, Save writes nothing, and
// closing the editor stores no refused entry, so the next start draws; an empty
// value opens empty, with no error, and Save refuses it in the tool's words. The
// editor's verdict is the tool's on the same settings text: the tool itself
// is run on it. Each editor's valid neighbour draws, and its PNG reads as
// written. Check digits are the test's own arithmetic (support/ReferenceValues.h).
#include "editors/support/EditorHarness.h"

#include "controls/WarningIndicator.h"
#include "editor/EditorPreview.h"
#include "editor/EditorToolbar.h"
#include "editor/SheetKeys.h"
#include "editor/SymbologySettingsWindow.h"
#include "editor/color/ZephralColorPicker.h"
#include "editor/panel/EditorDocument.h"
#include "editor/panel/StandardEditorWindow.h"
#include "editor/sheets/AddOnSpacingGroup.h"
#include "editor/sheets/BarcodeColorWin.h"
#include "editor/sheets/BarcodeFinishingWin.h"
#include "editor/sheets/BarcodeTextWin.h"
#include "editor/sheets/NamedFonts.h"
#include "editor/sheets/RegisterSheets.h"
#include "editors/RegisterEditors.h"
#include "editors/books/BarcodeISBNWin.h"
#include "editors/books/BarcodeISMNWin.h"
#include "editors/books/BarcodeISSNAdvancedWin.h"
#include "editors/books/BarcodeISSNWin.h"
#include "editors/code128/BarcodeCode128Win.h"
#include "editors/code128/BarcodeCode93Win.h"
#include "editors/code128/BarcodeGS1128CouponWin.h"
#include "editors/code128/BarcodeGS1128Win.h"
#include "editors/code128/BarcodeSSCC18Win.h"
#include "editors/databar/BarcodeDataBarExpandedStackedWin.h"
#include "editors/databar/BarcodeDataBarExpandedWin.h"
#include "editors/databar/BarcodeDataBarLimitedWin.h"
#include "editors/databar/BarcodeDataBarOmnidirectionalWin.h"
#include "editors/databar/BarcodeDataBarStackedOmnidirectionalWin.h"
#include "editors/databar/BarcodeDataBarStackedWin.h"
#include "editors/databar/BarcodeDataBarTruncatedWin.h"
#include "editors/eanupc/BarcodeBIPADWin.h"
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
#include "engine/ArtisticLayer.h"
#include "engine/BarcodeBase.h"
#include "engine/BarcodeSettings.h"
#include "engine/NimbiFont.h"
#include "engine/OCRFonts.h"
#include "engine/ZephralColor.h"
#include "engine/ZephralFont.h"
#include "platform/ResourceLocator.h"
#include "platform/forms/DesktopButton.h"
#include "platform/forms/DesktopCheckBox.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/DesktopListBox.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "platform/forms/DesktopSeparator.h"
#include "platform/forms/DesktopSlider.h"
#include "platform/forms/DesktopTextField.h"
#include "support/DarkAppearance.h"
#include "support/ReferenceValues.h"
#include "support/TestSupport.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionComboBox>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <map>
#include <optional>
#include <vector>

namespace {

using TestSupport::Mod11Check;
using TestSupport::WithCheck;

struct Fault {
    const char* what;
    QString written;
    QString shown; // the field's text; null: as written
    // An empty value opens as a fresh editor does: its preview's words for no content, none for most.
    QString emptyError = {};
};

struct Row {
    EditorPanel::EditorRecord record;
    const char* editor;
    const char* key;   // the document's entry
    const char* field; // the panel's field that shows it; null: a list, or fields of its parts
    QByteArray lines;  // the rest of the document
    QString valid;     // the neighbour's entry
    QString read;      // what zxing-cpp reads in the neighbour's PNG
    std::vector<Fault> faults;
};

class DocumentAsWrittenTest : public EditorHarness::Harness {
protected:
    // A document opened from its file, shown without an error, then saved as
    // PNG and as EPS: its editor's class, the picture and the saved block.
    struct OpenedDocument {
        std::string editor;
        QImage picture;
        QString read; // the picture's symbol, as zxing-cpp reads it
        QByteArray block;
    };
    OpenedDocument OpenAndSave(const QByteArray& lines)
    {
        OpenedDocument opened;
        const QString path = dir.filePath(QStringLiteral("document.eps"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("%SETTINGS\n" + lines + "\n");
        file.close();
        StandardEditorWindow* editor = Reopen(path);
        QFile::remove(path);
        EXPECT_NE(editor, nullptr);
        if (!editor) return opened;
        clock.Advance(1000);
        opened.editor = editor->metaObject()->className();
        EXPECT_EQ(editor->ErrorMessage().toStdString(), "");
        const QString png = Save(editor, QStringLiteral("FileSaveAsPNG"), QStringLiteral("drawn.png"));
        EXPECT_FALSE(png.isEmpty());
        opened.picture = QImage(png);
        opened.read = DecodePNG(png).text;
        QFile::remove(png);
        const QString eps = Save(editor, QStringLiteral("FileSaveAsEPS"), QStringLiteral("saved.eps"));
        EXPECT_FALSE(eps.isEmpty());
        opened.block = SettingsBlock(eps);
        QFile::remove(eps);
        editor->close();
        return opened;
    }

    // The faces the application registers at start-up, OCR-B among them, which
    // the render tool has too.
    static void LoadApplicationFaces()
    {
        Platform::ResourceLocator::SetResourcesFolder(
            QDir(TestSupport::SourceDir()).filePath(QStringLiteral("resources")));
        OCRFonts::Unload();
        OCRFonts::LoadFonts();
        NimbiFont::Reload();
        ZephralFont::Reload();
    }

    static Platform::DesktopTextField* Field(StandardEditorWindow* editor, const char* name)
    {
        return editor->Control<Platform::DesktopTextField>(QString::fromLatin1(name));
    }
};

std::vector<Fault> DigitFaults(const QString& valid, const QString& wrongCheck, qsizetype fewer = 2)
{
    QString letter = valid;
    letter[3] = QLatin1Char('A');
    return {{"another check digit", wrongCheck, {}},
            {"a digit too many", valid + "0", {}},
            {"a digit too few", valid.left(valid.size() - fewer), {}},
            {"a letter", letter, {}},
            {"empty", QString(), {}}};
}

QString WrongCheck(const QString& valid)
{
    const int last = valid.back().digitValue();
    return valid.left(valid.size() - 1) + QString::number((last + 1) % 10);
}

std::vector<Row> Rows()
{
    const QString ean13 = WithCheck("590123412345"), ean8 = WithCheck("9638507"), upca = WithCheck("03600029145");
    const QString gtin = WithCheck("1540014128876"), databar = WithCheck("0950110153000");
    const QString sscc = WithCheck("00614141123456789"), ndc = WithCheck("30123456789");
    const QString upce = "0123456" + TestSupport::UPCEAsUPCA("123456").right(1);
    const QString issn = "0317847" + Mod11Check("0317847"), ismn = WithCheck("979023067223");
    const QString bipad = WithCheck("01234567890");
    const auto digits = [](const QString& valid) { return DigitFaults(valid, WrongCheck(valid)); };
    // DataBar's and ITF-14's fewer digits are completed with zeros, as their fields complete them.
    const auto completed = [&](const QString& valid) {
        std::vector<Fault> faults = digits(valid);
        std::erase_if(faults, [](const Fault& f) { return std::string(f.what) == "a digit too few"; });
        return faults;
    };
    const std::vector<Fault> databarFaults = completed(databar), gtinFaults = completed(gtin);
    std::vector<Row> rows = {
        {EditorPanel::RecordOf<BarcodeEAN13Win>(), "EAN-13", "Value", "ValueField", {}, ean13, ean13, digits(ean13)},
        {EditorPanel::RecordOf<BarcodeEAN13Win>(),
         "EAN-13 add-on",
         "Add-On",
         "AddOnField",
         "% Value: " + ean13.toLatin1() + "\n",
         QStringLiteral("12"),
         ean13 + " 12",
         {{"three digits", QStringLiteral("123"), {}}, {"a letter", QStringLiteral("1A"), {}}}},
        {EditorPanel::RecordOf<BarcodeEAN8Win>(), "EAN-8", "Value", "ValueField", {}, ean8, ean8, digits(ean8)},
        {EditorPanel::RecordOf<BarcodeUPCAWin>(), "UPC-A", "Value", "ValueField", {}, upca, upca, digits(upca)},
        // Six digits are a UPC-E's number without its number system.
        {EditorPanel::RecordOf<BarcodeUPCEWin>(),
         "UPC-E",
         "Value",
         "ValueField",
         {},
         upce,
         upce,
         DigitFaults(upce, WrongCheck(upce), 3)},
        {EditorPanel::RecordOf<BarcodeUPCANDCWin>(), "UPC-A NDC", "Value", "ValueField", {}, ndc, ndc, digits(ndc)},
        {EditorPanel::RecordOf<BarcodeITF14Win>(), "ITF-14", "Value", "ValueField", {}, gtin, gtin, gtinFaults},
        {EditorPanel::RecordOf<BarcodeDataBarOmnidirectionalWin>(),
         "DataBar Omnidirectional",
         "Value",
         "ValueField",
         {},
         databar,
         databar,
         databarFaults},
        {EditorPanel::RecordOf<BarcodeDataBarStackedWin>(),
         "DataBar Stacked",
         "Value",
         "ValueField",
         {},
         databar,
         databar,
         databarFaults},
        {EditorPanel::RecordOf<BarcodeDataBarStackedOmnidirectionalWin>(),
         "DataBar Stacked Omnidirectional",
         "Value",
         "ValueField",
         {},
         databar,
         databar,
         databarFaults},
        {EditorPanel::RecordOf<BarcodeDataBarTruncatedWin>(),
         "DataBar Truncated",
         "Value",
         "ValueField",
         {},
         databar,
         databar,
         databarFaults},
        // The indicator digit stands in its menu, the other 13 in the field.
        // zxing-cpp 1.4 reads no DataBar Limited: its PNG is only written.
        {EditorPanel::RecordOf<BarcodeDataBarLimitedWin>(),
         "DataBar Limited",
         "Value",
         "ValueField",
         {},
         databar,
         QString(),
         {{"another check digit", WrongCheck(databar), WrongCheck(databar).mid(1)},
          {"indicator 2", "2" + databar.mid(1), {}},
          {"a letter", "09501101A30003", {}},
          {"empty", QString(), {}}}},
        // Its value is its one element string's data field.
        {EditorPanel::RecordOf<BarcodeSSCC18Win>(), "SSCC-18", "Element Data Field", "ValueField",
         "% SSCC-18: Yes\n% Element Application Identifier: 00\n", sscc, "00" + sscc, digits(sscc)},
        {EditorPanel::RecordOf<BarcodeISSNWin>(),
         "ISSN",
         "Value",
         "ValueField",
         {},
         issn,
         WithCheck("977031784700"),
         {{"another check digit", "03178470", "0317-8470"},
          {"a letter", "0317A472", "0317-A472"},
          {"empty", QString(), {}}}},
        // An ISBN-13 shows after its prefix 978, in its menu.
        {EditorPanel::RecordOf<BarcodeISBNWin>(),
         "ISBN",
         "Value",
         "ValueField",
         {},
         WithCheck("978030640615"),
         WithCheck("978030640615"),
         {{"another check digit", WrongCheck(WithCheck("978030640615")), "0306406158"}}},
        {EditorPanel::RecordOf<BarcodeISMNWin>(),
         "ISMN",
         "Value",
         "ValueField",
         {},
         ismn,
         ismn,
         {{"another check digit", WrongCheck(ismn), {}}}},
    };
    // The BIPAD's digits stand in its vendor, number and issue fields.
    rows.push_back({EditorPanel::RecordOf<BarcodeBIPADWin>(),
                    "BIPAD",
                    "Value",
                    nullptr,
                    {},
                    bipad,
                    bipad,
                    {{"another check digit", WrongCheck(bipad), {}}, {"a letter", "0123A5678905", {}}}});
    // Element strings stand in their lists as written.
    const std::vector<Fault> elements = {{"another check digit", WrongCheck(databar), {}},
                                         {"a digit too many", databar + "0", {}},
                                         {"a letter", "09501101A30003", {}}};
    // zxing-cpp reads a DataBar Expanded symbol of more than one element.
    const QByteArray batch = "% Element Application Identifier: 10\n% Element Data Field: ABC123\n";
    for (const auto& [record, name] :
         {std::pair{EditorPanel::RecordOf<BarcodeDataBarExpandedWin>(), "DataBar Expanded"},
          std::pair{EditorPanel::RecordOf<BarcodeDataBarExpandedStackedWin>(), "DataBar Expanded Stacked"}}) {
        rows.push_back({record, name, "Element Data Field", nullptr, batch + "% Element Application Identifier: 01\n",
                        databar, "(10)ABC123(01)" + databar, elements});
    }
    rows.push_back({EditorPanel::RecordOf<BarcodeGS1128Win>(), "GS1-128", "Element Data Field", nullptr,
                    "% Element Application Identifier: 01\n", databar, "01" + databar, elements});
    // The symbols of characters: a digit count, a character outside the
    // symbol's set, nothing to draw.
    const Fault empty{"empty", QString(), {}};
    rows.push_back({EditorPanel::RecordOf<BarcodeInterleaved2of5Win>(),
                    "Interleaved 2 of 5",
                    "Value",
                    "ValueField",
                    {},
                    QStringLiteral("12345678"),
                    QStringLiteral("12345678"),
                    {{"an odd count", QStringLiteral("123"), {}}, {"a letter", QStringLiteral("12A4"), {}}, empty}});
    // The coupon's UPC-A value beside its element string, in a field of its own.
    rows.push_back({EditorPanel::RecordOf<BarcodeGS1128CouponWin>(),
                    "GS1-128 coupon",
                    "Value",
                    "UPCAField",
                    "% Element Application Identifier: 8100\n% Element Data Field: 712345\n",
                    upca,
                    upca,
                    {{"another check digit", WrongCheck(upca), {}},
                     {"a digit too few", upca.left(10), {}},
                     {"a letter", "03600A291452", {}},
                     empty}});
    rows.push_back({EditorPanel::RecordOf<BarcodeCode128Win>(),
                    "Code 128",
                    "Value",
                    "ValueField",
                    {},
                    QStringLiteral("Tessaly-17"),
                    QStringLiteral("Tessaly-17"),
                    {empty}});
    rows.push_back({EditorPanel::RecordOf<BarcodeCodabarWin>(),
                    "Codabar",
                    "Value",
                    nullptr,
                    {},
                    QStringLiteral("A40156B"),
                    QString(),
                    {{"a letter between start and stop", QStringLiteral("A40X56B"), {}}, empty}});
    rows.push_back({EditorPanel::RecordOf<BarcodeCode39Win>(),
                    "Code 39",
                    "Value",
                    "ValueField",
                    {},
                    QStringLiteral("CODE39"),
                    QStringLiteral("CODE39"),
                    {empty}});
    rows.push_back({EditorPanel::RecordOf<BarcodeCode93Win>(),
                    "Code 93",
                    "Value",
                    "ValueField",
                    {},
                    QStringLiteral("CODE93"),
                    QStringLiteral("CODE93"),
                    {empty}});
    // The two-dimensional symbols' values are Base64 in a document.
    for (const auto& [record, name] : {std::pair{EditorPanel::RecordOf<BarcodeQRCodeWin>(), "QR Code"},
                                       std::pair{EditorPanel::RecordOf<BarcodeDataMatrixWin>(), "Data Matrix"},
                                       std::pair{EditorPanel::RecordOf<BarcodePDF417Win>(), "PDF417"}}) {
        const std::vector<Fault> base64 = {
            {"not Base64", QStringLiteral("not base64!"), {}},
            {"empty",
             QString(),
             {},
             QLatin1String(name) == QLatin1String("PDF417")
                 ? QStringLiteral("Input is too short.")
                 : QStringLiteral("\"Value\": the %1 symbol has no value to draw").arg(name)}};
        rows.push_back(
            {record, name, "Value", nullptr, {}, QStringLiteral("VGVzc2FseQ=="), QStringLiteral("Tessaly"), base64});
    }
    return rows;
}

TEST_F(DocumentAsWrittenTest, EveryFieldOpensAsWrittenAndTheEditorJudgesItAsTheToolDoes)
{
    for (const Row& row : Rows()) {
        const QByteArray head = SymbologyLine(row.record) + row.lines;
        for (const Fault& fault : row.faults) {
            SCOPED_TRACE(std::string(row.editor) + ", " + fault.what + ": \"" + fault.written.toStdString() + "\"");
            const QByteArray lines = head + "% " + row.key + ": " + fault.written.toUtf8() + "\n";
            const ToolVerdict tool = Tool("%SETTINGS\n" + lines);
            EXPECT_EQ(tool.exitCode, 2) << "the tool refuses it: " << tool.message.toStdString();

            StandardEditorWindow* editor = Open(row.record, Settings(lines));
            clock.Advance(1000);
            const QString shown = fault.shown.isNull() ? fault.written : fault.shown;
            if (row.field) {
                ASSERT_NE(Field(editor, row.field), nullptr);
                EXPECT_EQ(Field(editor, row.field)->Text().toStdString(), shown.toStdString());
            }
            // In the tool's own words, which name the same fault.
            QString toolWords = tool.message;
            if (!toolWords.isEmpty()) toolWords[0] = toolWords[0].toUpper();
            // An empty value opens empty, as a fresh editor does, with no
            // error; Save refuses it all the same, in the tool's words.
            const bool opensEmpty = fault.written.isEmpty();
            if (opensEmpty) {
                EXPECT_EQ(editor->ErrorMessage().toStdString(), fault.emptyError.toStdString());
            } else {
                EXPECT_FALSE(editor->ErrorMessage().isEmpty()) << "the tool says " << tool.message.toStdString();
                EXPECT_EQ(editor->ErrorMessage().toStdString(), toolWords.toStdString());
            }
            if (std::getenv("TESSALY_DOCUMENT_TABLE")) {
                const auto* field = row.field ? Field(editor, row.field) : nullptr;
                std::cout << row.editor << '\t' << fault.what << "\t\"" << fault.written.toStdString() << "\"\tshows \""
                          << (field ? field->Text().toStdString() : std::string("-")) << "\"\t"
                          << (editor->ErrorMessage().isEmpty() ? "drawn" : "refused") << "\ttool exit " << tool.exitCode
                          << '\n';
            }
            const std::size_t messages = dialogs->Messages().size();
            if (opensEmpty) {
                // What Save writes of it, the tool draws; what the tool would
                // refuse, Save refuses in its words and writes nothing.
                const std::size_t files = dialogs->FileDialogs().size();
                editor->RunMenuHandler(QStringLiteral("FileSaveAsEPS"));
                if (dialogs->FileDialogs().size() == files) {
                    ASSERT_EQ(dialogs->Messages().size(), messages + 1) << "refused before a file is asked for";
                    const QString words = fault.emptyError.isEmpty() ? toolWords : fault.emptyError;
                    EXPECT_EQ(dialogs->Messages()[messages].Message.toStdString(), words.toStdString())
                        << "Save gives the refusal";
                } else {
                    const QString eps = Save(editor, QStringLiteral("FileSaveAsEPS"), QStringLiteral("empty.eps"));
                    ASSERT_FALSE(eps.isEmpty());
                    QFile file(eps);
                    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
                    const ToolVerdict written = Tool(file.readAll());
                    EXPECT_EQ(written.exitCode, 0)
                        << "the tool draws what Save wrote: " << written.message.toStdString();
                    file.close();
                    QFile::remove(eps);
                }
                editor->close();
                StandardEditorWindow* next = Open(row.record);
                clock.Advance(1000);
                EXPECT_EQ(next->ErrorMessage().toStdString(), fault.emptyError.toStdString()) << "the next start";
                next->close();
                continue;
            }
            editor->RunMenuHandler(QStringLiteral("FileSaveAsEPS"));
            ASSERT_EQ(dialogs->Messages().size(), messages + 1);
            EXPECT_EQ(dialogs->Messages()[messages].Message.toStdString(), toolWords.toStdString())
                << "Save gives the refusal";
            EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("*.eps")}, QDir::Files).isEmpty());
            const QString refusal = editor->ErrorMessage();
            editor->close();

            // The next start holds no refused entry: the value the encoder
            // held, or a new encoder's where the tool refuses that too.
            StandardEditorWindow* next = Open(row.record);
            clock.Advance(1000);
            EXPECT_NE(next->ErrorMessage().toStdString(), refusal.toStdString()) << "the next start";
            next->close();
        }

        SCOPED_TRACE(std::string(row.editor) + ", its valid neighbour \"" + row.valid.toStdString() + "\"");
        const QByteArray lines = head + "% " + row.key + ": " + row.valid.toUtf8() + "\n";
        EXPECT_EQ(Tool("%SETTINGS\n" + lines).exitCode, 0);
        StandardEditorWindow* valid = Open(row.record, Settings(lines));
        clock.Advance(1000);
        EXPECT_EQ(valid->ErrorMessage().toStdString(), "");
        const QString png = Save(valid, QStringLiteral("FileSaveAsPNG"), QStringLiteral("valid.png"));
        ASSERT_FALSE(png.isEmpty());
        if (!row.read.isNull()) {
            EXPECT_EQ(DecodePNG(png).text.toStdString(), row.read.toStdString());
        }
        QFile::remove(png);
        valid->close();
    }
}

// The panel's menus of an editor by the settings entries they show, as the
// window's own widgets declare them (SheetKeys): a size group's menu and
// custom field, a described menu, an element-string area's input-type menu.
struct DeclaredMenu {
    QString menu;
    QString field; // the custom field beside it; empty for none
    QStringList keys;
};

std::vector<DeclaredMenu> DeclaredMenus(const StandardEditorWindow& editor)
{
    std::vector<DeclaredMenu> menus;
    for (const auto* menu : editor.findChildren<Platform::DesktopPopupMenu*>()) {
        const QStringList keys = SheetKeys::KeysOf(menu);
        if (keys.isEmpty() || menu->window() != &editor) continue;
        menus.push_back({menu->Name(), menu->property("customField").toString(), keys});
    }
    return menus;
}

// Every key that an editor's encoder writes, and so reads, that a menu of
// its panel shows (the size menus and the described ones) keeps a
// document's value that none of its rows holds: it is shown, drawn by the
// tool as the document says when saved, and stored on closing. A value the
// tool refuses is shown as written, marked, and refused until a row of the
// menu is chosen: each of its rows ends the refusal and is what closing
// stores. The values are the editor's own: a number between those two of its
// rows write, and a text the tool refuses.
TEST_F(DocumentAsWrittenTest, EveryPanelMenuKeepsTheDocumentsValueAndARowEndsItsRefusal)
{
    const bool table = std::getenv("TESSALY_PANEL_MENU_TABLE") != nullptr;
    QStringList seen;
    for (const Row& row : Rows()) {
        const QString editorClass = row.record.description.windowClass;
        if (seen.contains(editorClass)) continue;
        seen << editorClass;
        const QByteArray head = SymbologyLine(row.record) + row.lines;
        const QByteArray base = head + "% " + row.key + ": " + row.valid.toUtf8() + "\n";
        const auto valueKeys = [&](const QString& key) {
            return key.compare(QString::fromLatin1(row.key), Qt::CaseInsensitive) == 0 ||
                   Settings(row.lines)->HasKey(key);
        };
        StandardEditorWindow* probe = Open(row.record, Settings(base));
        clock.Advance(1000);
        ASSERT_EQ(probe->ErrorMessage().toStdString(), "") << row.editor;
        // The keys the encoder writes, each with the menu that declares it: a
        // declared key the encoder neither writes (as the document opens, or
        // once the menu's first row is chosen) nor judges is a declaration of
        // nothing.
        std::vector<DeclaredMenu> menus;
        for (const DeclaredMenu& declared : DeclaredMenus(*probe)) {
            auto* widget = probe->findChild<Platform::DesktopPopupMenu*>(declared.menu);
            ASSERT_NE(widget, nullptr) << row.editor << ", " << declared.menu.toStdString();
            const std::shared_ptr<BarcodeSettings> opened = probe->Barcode()->SymbSettings();
            const std::int64_t first = widget->RowIsSeparator(0) ? 1 : 0;
            const std::int64_t kept = widget->SelectedRowIndex();
            widget->SetSelectedRowIndex(first);
            clock.Advance(1000);
            const std::shared_ptr<BarcodeSettings> chosen = probe->Barcode()->SymbSettings();
            widget->SetSelectedRowIndex(kept);
            clock.Advance(1000);
            for (const QString& key : declared.keys) {
                // Or one its reader judges (a bar height written only when there is one).
                const bool judged = probe->Barcode()->EntryNotHeld(key, QStringLiteral("x")).has_value();
                EXPECT_TRUE(opened->HasKey(key) || chosen->HasKey(key) || judged)
                    << row.editor << ", " << declared.menu.toStdString() << " declares " << key.toStdString()
                    << ", which its encoder does not write";
            }
            menus.push_back(declared);
        }
        // What two rows of each menu write under each of its keys.
        struct Case {
            DeclaredMenu menu;
            QString key;
            QStringList written; // by its first rows, each its own
            QStringList rows;    // the menu's own rows
        };
        std::vector<Case> cases;
        for (const auto& menu : menus) {
            auto* widget = probe->findChild<Platform::DesktopPopupMenu*>(menu.menu);
            ASSERT_NE(widget, nullptr) << menu.menu.toStdString();
            for (const QString& key : menu.keys) {
                if (valueKeys(key)) continue;
                Case c{menu, key, {}, {}};
                for (std::int64_t r = 0; r < widget->RowCount(); ++r) c.rows << widget->RowTextAt(r);
                for (std::int64_t r = 0; r < widget->RowCount() && c.written.size() < 2; ++r) {
                    if (widget->RowIsSeparator(r) || (!menu.field.isEmpty() && r == widget->LastRowIndex())) continue;
                    widget->SetSelectedRowIndex(r);
                    clock.Advance(1000);
                    const QString value = probe->Barcode()->SymbSettings()->Value(key);
                    if (!c.written.contains(value)) c.written << value;
                }
                cases.push_back(c);
            }
        }
        probe->close();
        EXPECT_TRUE(std::any_of(menus.begin(), menus.end(),
                                [](const auto& m) { return m.menu == QLatin1String("ResolutionMenu"); }))
            << row.editor << ": the resolution menu sets an entry";

        for (const Case& c : cases) {
            const std::string where =
                std::string(row.editor) + ", " + c.menu.menu.toStdString() + ", " + c.key.toStdString();
            SCOPED_TRACE(where);
            // A number between two rows' numbers, with the unit they are written with.
            QString between;
            if (c.written.size() == 2) {
                const double a = StandardEditorWindow::NumberIn(c.written[0]);
                const double b = StandardEditorWindow::NumberIn(c.written[1]);
                QString unit = c.written[0];
                while (!unit.isEmpty() && (unit[0].isDigit() || unit[0] == u'.' || unit[0] == u'-')) unit.remove(0, 1);
                if (a != b) between = QString::number((a + b) / 2, 'g', 8) + unit;
            }
            QStringList refusedTexts = {QStringLiteral("1,200"), QStringLiteral("7"), QStringLiteral("-7"),
                                        QStringLiteral("x")};
            if (!between.isEmpty()) refusedTexts.prepend(between);

            // A valid value that none of the rows holds.
            if (!between.isEmpty()) {
                const QByteArray doc = base + "% " + c.key.toUtf8() + ": " + between.toUtf8() + "\n";
                const ToolVerdict tool = Tool("%SETTINGS\n" + doc);
                if (tool.exitCode == 0) {
                    refusedTexts.removeAll(between);
                    StandardEditorWindow* editor = Open(row.record, Settings(doc));
                    clock.Advance(1000);
                    auto* menu = editor->findChild<Platform::DesktopPopupMenu*>(c.menu.menu);
                    auto* field = c.menu.field.isEmpty() ? nullptr : Field(editor, c.menu.field.toLatin1().constData());
                    const bool custom = field && menu->SelectedRowIndex() == menu->LastRowIndex();
                    const QString shown = custom ? field->Text() : menu->SelectedRowText();
                    const QString opened = EditorHarness::PanelState(*editor);
                    const QString eps = Save(editor, QStringLiteral("FileSaveAsEPS"), QStringLiteral("menu.eps"));
                    QByteArray saved;
                    if (!eps.isEmpty()) {
                        QFile file(eps);
                        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
                        saved = file.readAll();
                        file.close();
                        QFile::remove(eps);
                    }
                    // Drawn as the saved file would be with the document's own entry in it.
                    const ToolVerdict drawn = Tool(saved);
                    QString asDocument = QString::fromUtf8(saved);
                    asDocument.replace(
                        QRegularExpression(
                            QStringLiteral("^% ") + QRegularExpression::escape(c.key) + QStringLiteral(": .*$"),
                            QRegularExpression::MultilineOption | QRegularExpression::CaseInsensitiveOption),
                        QStringLiteral("% ") + c.key + QStringLiteral(": ") + between);
                    const ToolVerdict reference = Tool(asDocument.toUtf8());
                    // The encoder holds it, and the menu shows it in its custom field or a row of its own.
                    const double held = StandardEditorWindow::NumberIn(editor->Barcode()->SymbSettings()->Value(c.key));
                    const bool keptOpen =
                        editor->ErrorMessage().isEmpty() && held == StandardEditorWindow::NumberIn(between) &&
                        (custom ? StandardEditorWindow::NumberIn(shown) == StandardEditorWindow::NumberIn(between)
                                : !c.rows.contains(shown));
                    const bool keptSaved = drawn.exitCode == 0 && reference.exitCode == 0 &&
                                           saved.contains("% " + c.key.toUtf8() + ": ") &&
                                           drawn.picture == reference.picture;
                    EXPECT_EQ(editor->ErrorMessage().toStdString(), "");
                    EXPECT_TRUE(keptOpen) << "the menu shows " << shown.toStdString() << ", the encoder holds " << held;
                    EXPECT_EQ(drawn.exitCode, 0) << drawn.message.toStdString();
                    EXPECT_TRUE(keptSaved) << "the saved EPS draws as the document says";
                    editor->close();
                    StandardEditorWindow* next = Open(row.record);
                    clock.Advance(1000);
                    const bool keptStored =
                        EditorHarness::PanelState(*next) == opened &&
                        StandardEditorWindow::NumberIn(next->Barcode()->SymbSettings()->Value(c.key)) ==
                            StandardEditorWindow::NumberIn(between);
                    EXPECT_TRUE(keptStored) << "closing stores it: " << EditorHarness::PanelState(*next).toStdString();
                    next->RunMenuHandler(QStringLiteral("EditResetSettings"));
                    next->close();
                    if (table) {
                        std::cout << row.editor << '\t' << c.menu.menu.toStdString() << '\t' << c.key.toStdString()
                                  << "\tvalid \"" << between.toStdString() << "\"\tshows \"" << shown.toStdString()
                                  << "\"\t" << (keptOpen ? "kept" : "replaced") << " opened, "
                                  << (keptSaved ? "kept" : "replaced") << " saved, "
                                  << (keptStored ? "kept" : "replaced") << " stored\n";
                    }
                }
            }

            // A refused value: shown as written, refused until a row is chosen.
            QString refused;
            ToolVerdict tool;
            for (const QString& text : refusedTexts) {
                tool = Tool("%SETTINGS\n" + base + "% " + c.key.toUtf8() + ": " + text.toUtf8() + "\n");
                if (tool.exitCode == 2) {
                    refused = text;
                    break;
                }
            }
            if (refused.isEmpty()) {
                if (table) std::cout << where << "\tno text refused\n";
                continue;
            }
            const QByteArray doc = base + "% " + c.key.toUtf8() + ": " + refused.toUtf8() + "\n";
            QString toolWords = tool.message;
            if (!toolWords.isEmpty()) toolWords[0] = toolWords[0].toUpper();
            // The menu's own rows, each chosen in an editor of its own.
            std::vector<std::int64_t> rows;
            QString shown;
            bool refusedOpen = true, ended = true, stored = true;
            for (std::int64_t r = 0; r < c.rows.size(); ++r) {
                if (c.rows[r].isEmpty()) continue;
                if (!c.menu.field.isEmpty() && r == c.rows.size() - 1) continue;
                rows.push_back(r);
            }
            ASSERT_FALSE(rows.empty());
            // A long menu (the factor's percentages) by its ends, its second row and its middle one.
            if (rows.size() > 8) rows = {rows[0], rows[1], rows[rows.size() / 2], rows.back()};
            for (const std::int64_t chosen : rows) {
                StandardEditorWindow* editor = Open(row.record, Settings(doc));
                clock.Advance(1000);
                auto* menu = editor->findChild<Platform::DesktopPopupMenu*>(c.menu.menu);
                auto* field = c.menu.field.isEmpty() ? nullptr : Field(editor, c.menu.field.toLatin1().constData());
                ASSERT_NE(menu, nullptr);
                const bool custom = field && menu->SelectedRowIndex() == menu->LastRowIndex();
                shown = custom ? field->Text() : menu->SelectedRowText();
                refusedOpen = refusedOpen && editor->ErrorMessage() == toolWords;
                EXPECT_EQ(editor->ErrorMessage().toStdString(), toolWords.toStdString());
                // A custom field shows it as written; a row of the document's
                // own, marked refused (in the rows' own words: "0.5 Columns").
                if (custom) {
                    EXPECT_EQ(shown.toStdString(), refused.toStdString()) << "shown as written";
                } else {
                    EXPECT_TRUE(shown.startsWith(refused) && shown.endsWith(QStringLiteral(" (refused)")))
                        << "shown as written: " << shown.toStdString();
                }
                EXPECT_FALSE(!custom && c.rows.contains(shown)) << "never a twin of a row";
                if (chosen == rows.front()) {
                    const std::size_t messages = dialogs->Messages().size();
                    editor->RunMenuHandler(QStringLiteral("FileSaveAsEPS"));
                    EXPECT_EQ(dialogs->Messages().size(), messages + 1) << "Save refuses it";
                }
                const QString chosenText = menu->RowTextAt(chosen);
                menu->SetSelectedRowIndex(chosen);
                clock.Advance(1000);
                // The entry's refusal ends; a row the value cannot take (a code
                // set, element strings of a plain text) is refused for the value.
                const auto ends = [&](StandardEditorWindow* w) {
                    return !w->ErrorMessage().contains(QLatin1Char('"') + c.key + QLatin1Char('"'));
                };
                ended = ended && ends(editor);
                EXPECT_TRUE(ends(editor))
                    << "choosing " << chosenText.toStdString() << ": " << editor->ErrorMessage().toStdString();
                const QByteArray afterChoice = editor->Barcode()->SymbSettings()->ToString();
                editor->close();
                StandardEditorWindow* next = Open(row.record);
                clock.Advance(1000);
                auto* nextMenu = next->findChild<Platform::DesktopPopupMenu*>(c.menu.menu);
                // The row chosen, or one of the menu's own rows the encoder
                // draws alike ("Auto" for 33X, the automatic height).
                const QByteArray nextSettings = next->Barcode()->SymbSettings()->ToString();
                const bool asChosen = nextMenu->SelectedRowText() == chosenText && nextSettings == afterChoice;
                const bool sameRow = asChosen || (c.rows.contains(nextMenu->SelectedRowText()) &&
                                                  Tool(nextSettings).picture == Tool(afterChoice).picture &&
                                                  !Tool(afterChoice).picture.isNull());
                stored = stored && ends(next) && sameRow;
                EXPECT_TRUE(ends(next)) << "the next start: " << next->ErrorMessage().toStdString();
                EXPECT_TRUE(sameRow) << "stored as chosen: " << chosenText.toStdString() << ", shown "
                                     << nextMenu->SelectedRowText().toStdString() << "\n"
                                     << nextSettings.toStdString() << "\nfor\n"
                                     << afterChoice.toStdString();
                if (chosen == rows.front()) {
                    const QString eps = Save(next, QStringLiteral("FileSaveAsEPS"), QStringLiteral("chosen.eps"));
                    EXPECT_FALSE(eps.isEmpty());
                    if (!eps.isEmpty()) {
                        QFile file(eps);
                        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
                        EXPECT_EQ(Tool(file.readAll()).exitCode, 0) << "the tool draws the row chosen";
                        file.close();
                        QFile::remove(eps);
                    }
                }
                next->RunMenuHandler(QStringLiteral("EditResetSettings"));
                next->close();
            }
            if (table) {
                std::cout << row.editor << '\t' << c.menu.menu.toStdString() << '\t' << c.key.toStdString()
                          << "\trefused \"" << refused.toStdString() << "\"\tshows \"" << shown.toStdString() << "\"\t"
                          << (refusedOpen ? "refused" : "not refused") << " opened, " << (ended ? "ended" : "kept")
                          << " by each of " << rows.size() << " rows, "
                          << (stored ? "stored as chosen" : "not stored as chosen") << "\n";
            }
        }
    }
}

// A refused document shows its panel's entries as written: ITF-14's value
// as its "Value Input" writes it and its bearer bar in a row of its own, which
// a row of the menu replaces, ending the refusal; an ISBN's add-on in the
// price controls that hold its text.
TEST_F(DocumentAsWrittenTest, ARefusedDocumentsPanelEntriesShowAsWritten)
{
    const QByteArray itf = SymbologyLine(EditorPanel::RecordOf<BarcodeITF14Win>()) +
                           "% Value: 12345678901231\n% Value Input: 1234 5678 90123\n% Bearer Bar: 7\n";
    const ToolVerdict tool = Tool("%SETTINGS\n" + itf);
    ASSERT_EQ(tool.exitCode, 2);
    ASSERT_TRUE(tool.message.contains("Bearer Bar")) << tool.message.toStdString();
    StandardEditorWindow* editor = Open(EditorPanel::RecordOf<BarcodeITF14Win>(), Settings(itf));
    clock.Advance(1000);
    auto* bearer = editor->Control<Platform::DesktopPopupMenu>(QStringLiteral("BearerBarMenu"));
    EXPECT_EQ(Field(editor, "ValueField")->Text().toStdString(), "1234 5678 90123");
    EXPECT_EQ(bearer->SelectedRowText().toStdString(), "7 (refused)");
    EXPECT_EQ(editor->ErrorMessage().toStdString(), EditorPanel::EditorDocument::AsShown(tool.message).toStdString());
    if (const char* shot = std::getenv("TESSALY_PANEL_SHOT")) editor->grab().save(QString::fromLocal8Bit(shot));
    // Closed refused, the next start holds no refused entry: the bearer bar
    // the encoder held.
    editor->close();
    StandardEditorWindow* restarted = Open(EditorPanel::RecordOf<BarcodeITF14Win>());
    clock.Advance(1000);
    EXPECT_EQ(restarted->ErrorMessage().toStdString(), "") << "the next start";
    EXPECT_FALSE(restarted->Control<Platform::DesktopPopupMenu>(QStringLiteral("BearerBarMenu"))
                     ->SelectedRowText()
                     .endsWith(EditorPanel::EditorDocument::RefusedMark()));
    restarted->close();
    // Opened again, refused until a row is chosen.
    StandardEditorWindow* next = Open(EditorPanel::RecordOf<BarcodeITF14Win>(), Settings(itf));
    clock.Advance(1000);
    bearer = next->Control<Platform::DesktopPopupMenu>(QStringLiteral("BearerBarMenu"));
    EXPECT_EQ(bearer->SelectedRowText().toStdString(), "7 (refused)");
    EXPECT_FALSE(next->ErrorMessage().isEmpty());
    bearer->SetSelectedRowIndex(0);
    clock.Advance(1000);
    EXPECT_EQ(next->ErrorMessage().toStdString(), "");
    EXPECT_EQ(bearer->SelectedRowText().toStdString(), "None");
    EXPECT_EQ(bearer->RowCount(), 3) << "the document's row goes";
    bearer->SetSelectedRowIndex(2);
    clock.Advance(1000);
    EXPECT_EQ(next->ErrorMessage().toStdString(), "");
    const QString eps = Save(next, QStringLiteral("FileSaveAsEPS"), QStringLiteral("complete.eps"));
    ASSERT_FALSE(eps.isEmpty());
    const QByteArray block = SettingsBlock(eps);
    EXPECT_TRUE(block.contains("% Bearer Bar: 0\n")) << block.toStdString();
    EXPECT_TRUE(block.contains("% Value Input: 1234 5678 90123\n")) << block.toStdString();
    QFile::remove(eps);
    next->close();

    const QByteArray isbn = SymbologyLine(EditorPanel::RecordOf<BarcodeISBNWin>()) +
                            "% Value: " + WithCheck("978030640615").toLatin1() + "\n% Add-On: 59998 \n";
    const ToolVerdict refused = Tool("%SETTINGS\n" + isbn);
    ASSERT_EQ(refused.exitCode, 2);
    StandardEditorWindow* book = Open(EditorPanel::RecordOf<BarcodeISBNWin>(), Settings(isbn));
    clock.Advance(1000);
    EXPECT_EQ(
        book->Control<Platform::DesktopPopupMenu>(QStringLiteral("PriceTypeMenu"))->SelectedRowText().toStdString(),
        "Custom");
    EXPECT_EQ(Field(book, "PriceField")->Text().toStdString(), "59998 ");
    EXPECT_EQ(book->ErrorMessage().toStdString(), EditorPanel::EditorDocument::AsShown(refused.message).toStdString());
    book->close();

    // A refusal quotes the text it refuses with the blank that makes it so.
    const QByteArray margin = SymbologyLine(EditorPanel::RecordOf<BarcodeEAN13Win>()) +
                              "% Value: 5901234123457\n% Margins: Yes\n% Margin Left: 10 mm \n";
    const ToolVerdict blank = Tool("%SETTINGS\n" + margin);
    ASSERT_EQ(blank.exitCode, 2);
    EXPECT_TRUE(blank.message.contains("\"Margin Left\": \"10 mm \" is not a number")) << blank.message.toStdString();
    StandardEditorWindow* ean = Open(EditorPanel::RecordOf<BarcodeEAN13Win>(), Settings(margin));
    clock.Advance(1000);
    EXPECT_EQ(
        ean->ErrorMessage().toStdString(),
        (EditorPanel::EditorDocument::AsShown(blank.message) + EditorPanel::EditorDocument::DropHint()).toStdString());
    ean->close();
}

// A refused entry shown as written in a row of its own keeps its mark where
// the panel's menu is too narrow for the row: PDF417's columns and rows as
// the document writes them, in the size menu's own width.
TEST_F(DocumentAsWrittenTest, ARefusedRowKeepsItsMarkInANarrowMenu)
{
    const QByteArray pdf = SymbologyLine(EditorPanel::RecordOf<BarcodePDF417Win>()) +
                           "% Value: VGVzc2FseQ==\n% Option 2: 123456789012\n% Option 3: 10\n";
    const ToolVerdict tool = Tool("%SETTINGS\n" + pdf);
    ASSERT_EQ(tool.exitCode, 2);
    StandardEditorWindow* editor = Open(EditorPanel::RecordOf<BarcodePDF417Win>(), Settings(pdf));
    clock.Advance(1000);
    EXPECT_EQ(editor->ErrorMessage().toStdString(), EditorPanel::EditorDocument::AsShown(tool.message).toStdString());
    auto* size = editor->Control<Platform::DesktopPopupMenu>(QStringLiteral("SizeMenu"));
    const QString row = size->SelectedRowText();
    EXPECT_EQ(row.toStdString(), "123456789012 Columns, 10 Rows (refused)");
    const QString shown = size->DisplayedText();
    EXPECT_NE(shown, row) << "the menu is narrower than its row";
    EXPECT_TRUE(shown.startsWith(QStringLiteral("1234"))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral(" (refused)"))) << shown.toStdString();
    EXPECT_LT(size->fontMetrics().horizontalAdvance(shown), size->width());
    if (const char* shot = std::getenv("TESSALY_NARROW_SHOT")) editor->grab().save(QString::fromLocal8Bit(shot));
    editor->close();
}

// Nothing the application writes is refused by the render tool: every
// editor, fresh and after Reset, either refuses Save before a file is asked
// for, in the tool's words or its own preview's, or writes an EPS the tool
// draws; closed, it opens again without an error of the tool's.
TEST_F(DocumentAsWrittenTest, EveryEditorsFreshStateSavedIsDrawnByTheToolOrRefused)
{
    for (const EditorPanel::EditorRecord& record : Editors::EditorRecords()) {
        for (const bool reset : {false, true}) {
            SCOPED_TRACE(record.description.windowClass.toStdString() + (reset ? ", reset" : ", fresh"));
            StandardEditorWindow* editor = Open(record);
            if (reset) editor->RunMenuHandler(QStringLiteral("EditResetSettings"));
            clock.Advance(1000);
            const QString shown = editor->ErrorMessage();
            const std::size_t messages = dialogs->Messages().size();
            const std::size_t files = dialogs->FileDialogs().size();
            editor->RunMenuHandler(QStringLiteral("FileSaveAsEPS"));
            if (dialogs->FileDialogs().size() == files) {
                ASSERT_EQ(dialogs->Messages().size(), messages + 1) << "refused with a message";
                if (!shown.isEmpty()) {
                    EXPECT_EQ(dialogs->Messages().back().Message, shown);
                }
            } else {
                const QString eps = Save(editor, QStringLiteral("FileSaveAsEPS"), QStringLiteral("fresh.eps"));
                ASSERT_FALSE(eps.isEmpty());
                QFile file(eps);
                ASSERT_TRUE(file.open(QIODevice::ReadOnly));
                const ToolVerdict tool = Tool(file.readAll());
                EXPECT_EQ(tool.exitCode, 0) << tool.message.toStdString();
                file.close();
                QFile::remove(eps);
            }
            editor->close();
            StandardEditorWindow* next = Open(record);
            clock.Advance(1000);
            EXPECT_EQ(next->ErrorMessage().toStdString(), shown.toStdString()) << "the next start";
            next->close();
        }
    }
}

// Every sheet over an editor that refuses its value, as a document or as
// typed, shows the refusal in its previews as the editor's preview does.
TEST_F(DocumentAsWrittenTest, EverySheetsPreviewShowsTheEditorsRefusal)
{
    EditorSheets::RegisterSettingsSheets();
    const struct {
        EditorPanel::EditorRecord record;
        QByteArray lines;
    } editors[] = {
        {EditorPanel::RecordOf<BarcodeITF14Win>(), "% Value: 15400141288762\n"},
        {EditorPanel::RecordOf<BarcodeEAN13Win>(), "% Value: 59012341234570\n"},
    };
    for (const auto& e : editors) {
        StandardEditorWindow* editor = Open(e.record, Settings(e.lines));
        clock.Advance(1000);
        const QString refusal = editor->ErrorMessage();
        ASSERT_FALSE(refusal.isEmpty()) << e.lines.toStdString();
        const auto previews = [](QWidget& sheet) {
            QStringList shown;
            for (const auto* preview : sheet.findChildren<EditorFrame::PreviewControl*>()) {
                shown << preview->ErrorMessage();
            }
            return shown;
        };
        QStringList color, finishing, text;
        ActOnceShown<BarcodeColorWin>([&](BarcodeColorWin& sheet) {
            color = previews(sheet);
            sheet.Close();
        });
        ASSERT_TRUE(editor->Toolbar()->Press("ColorButton"));
        ActOnceShown<BarcodeFinishingWin>([&](BarcodeFinishingWin& sheet) {
            finishing = previews(sheet);
            sheet.Close();
        });
        ASSERT_TRUE(editor->Toolbar()->Press("FinishingButton"));
        ActOnceShown<BarcodeTextWin>([&](BarcodeTextWin& sheet) {
            text = previews(sheet);
            sheet.Close();
        });
        ASSERT_TRUE(editor->Toolbar()->Press("TextButton"));
        for (const QStringList* sheet : {&color, &finishing, &text}) {
            ASSERT_FALSE(sheet->isEmpty()) << e.lines.toStdString() << ": the sheet has previews";
            for (const QString& shown : *sheet) EXPECT_EQ(shown.toStdString(), refusal.toStdString());
        }
        editor->close();
    }
    EditorToolbar::InstallSheets({});
}

// A sheet's preview draws the document with the sheet's choices: an ISSN
// refused for its add-on spacing shows the spacing as written on its
// Advanced sheet, and the refusal in its preview, until a spacing is chosen
// there, which the sheet then draws. Cancel leaves the editor refused as it
// was; OK with any row, the encoder's fallback 7.0X included, ends the
// refusal, and closing stores the row chosen.
TEST_F(DocumentAsWrittenTest, ASheetsPreviewDrawsTheDocumentWithTheSheetsChoices)
{
    const QString issn = "0317847" + Mod11Check("0317847");
    const QByteArray lines = SymbologyLine(EditorPanel::RecordOf<BarcodeISSNWin>()) + "% Value: " + issn.toLatin1() +
                             "\n% Issue: 12\n% Add-On Spacing: 15 X\n";
    const ToolVerdict tool = Tool("%SETTINGS\n" + lines);
    ASSERT_EQ(tool.exitCode, 2);
    ASSERT_TRUE(tool.message.contains("\"Add-On Spacing\"")) << tool.message.toStdString();
    const auto previews = [](QWidget& sheet) {
        QStringList shown;
        for (const auto* preview : sheet.findChildren<EditorFrame::PreviewControl*>()) shown << preview->ErrorMessage();
        return shown;
    };
    for (const bool accept : {false, true}) {
        SCOPED_TRACE(accept ? "OK" : "Cancel");
        StandardEditorWindow* editor = Open(EditorPanel::RecordOf<BarcodeISSNWin>(), Settings(lines));
        clock.Advance(1000);
        const QString refusal = editor->ErrorMessage();
        ASSERT_FALSE(refusal.isEmpty());
        QStringList opened, chosen;
        QString shown, chosenRow;
        WithSheet<BarcodeISSNAdvancedWin>(editor, [&](BarcodeISSNAdvancedWin& sheet) {
            opened = previews(sheet);
            shown = sheet.Spacing()->Menu()->SelectedRowText();
            // The first row, 7.0X, is what the encoder holds in its place.
            sheet.Spacing()->Menu()->SetSelectedRowIndex(accept ? 0 : 2);
            chosenRow = sheet.Spacing()->Menu()->SelectedRowText();
            chosen = previews(sheet);
            if (accept) {
                sheet.Accept();
            } else {
                sheet.Cancel();
            }
        });
        EXPECT_EQ(shown.toStdString(), "15 X (refused)") << "shown as written";
        ASSERT_FALSE(opened.isEmpty());
        for (const QString& text : opened) EXPECT_EQ(text.toStdString(), refusal.toStdString()) << "as opened";
        for (const QString& text : chosen) EXPECT_EQ(text.toStdString(), "") << chosenRow.toStdString() << " chosen";
        EXPECT_EQ(editor->ErrorMessage().toStdString(), accept ? "" : refusal.toStdString());
        editor->close();
        StandardEditorWindow* next = Open(EditorPanel::RecordOf<BarcodeISSNWin>());
        clock.Advance(1000);
        // Closed refused, the next start holds no refused entry.
        EXPECT_EQ(next->ErrorMessage().toStdString(), "") << "the next start";
        if (accept) {
            EXPECT_EQ(StandardEditorWindow::NumberIn(
                          next->GetFinishing()->Settings()->Value(QStringLiteral("Add-On Spacing"))),
                      7.0)
                << "stored as chosen";
        }
        next->close();
    }
}

// A refused text size (8.13 points beside "Text Size Automatic: Yes", which
// no automatic row of the Text sheet writes) in every editor of the editor
// table: the refusal says what ends it; the Text sheet's font menu shows the
// entry as written, marked, in a row of its own; Cancel leaves it refused;
// each row of the menu chosen, the encoder's fallback "Automatic" included,
// and OK end the refusal, and the editor, Save and the next start hold that
// row's entries, which the tool draws. The valid neighbour draws and reads.
TEST_F(DocumentAsWrittenTest, EveryRowOfTheTextSheetsFontMenuEndsARefusedTextSize)
{
    LoadApplicationFaces();
    EditorSheets::RegisterSettingsSheets();
    const QString hint = QStringLiteral(" A row of the Text sheet's \"Human Readable Font\" menu ends it, or Drop "
                                        "Refused Entry in the Edit menu removes it.");
    const QByteArray refusedLines = "% Text Size Automatic: Yes\n% Text Size: 8.13\n";
    const std::vector<Row> rows = Rows();
    int editors = 0;
    for (const EditorPanel::EditorRecord& record : Editors::EditorRecords()) {
        const QString editorClass = record.description.windowClass;
        SCOPED_TRACE(editorClass.toStdString());
        const auto row = std::find_if(rows.begin(), rows.end(),
                                      [&](const Row& r) { return r.record.description.windowClass == editorClass; });
        ASSERT_NE(row, rows.end()) << "a valid document of the editor";
        const QByteArray base =
            SymbologyLine(record) + row->lines + "% " + row->key + ": " + row->valid.toUtf8() + "\n";
        ASSERT_EQ(Tool("%SETTINGS\n" + base).exitCode, 0) << "the valid neighbour draws";
        const ToolVerdict tool = Tool("%SETTINGS\n" + base + refusedLines);
        ASSERT_EQ(tool.exitCode, 2) << tool.message.toStdString();
        ASSERT_TRUE(tool.message.contains(QStringLiteral("\"Text Size\""))) << tool.message.toStdString();
        const QString words = EditorPanel::EditorDocument::AsShown(tool.message) + hint;

        // The menu's rows as the sheet first shows them.
        QStringList menuRows;
        QString shown;
        bool enabled = false;
        StandardEditorWindow* probe = Open(record, Settings(base + refusedLines));
        clock.Advance(1000);
        if (!probe->Toolbar()->Item(QStringLiteral("TextButton"))) {
            probe->close();
            continue;
        }
        ++editors;
        EXPECT_EQ(probe->ErrorMessage().toStdString(), words.toStdString());
        ActOnceShown<BarcodeTextWin>([&](BarcodeTextWin& sheet) {
            Platform::DesktopPopupMenu* menu = sheet.HumanReadableFontMenu();
            shown = menu->SelectedRowText();
            enabled = menu->isEnabled();
            for (std::int64_t r = 0; r < menu->RowCount(); ++r) {
                menuRows << (menu->RowIsSeparator(r) || r == menu->SelectedRowIndex() ? QString() : menu->RowTextAt(r));
            }
            menu->SetSelectedRowIndex(0);
            sheet.CancelBtn()->click();
        });
        ASSERT_TRUE(probe->Toolbar()->Press(QStringLiteral("TextButton")));
        EXPECT_EQ(shown.toStdString(), "8.13 pt (refused)") << "shown as written";
        EXPECT_TRUE(enabled);
        EXPECT_EQ(probe->ErrorMessage().toStdString(), words.toStdString()) << "Cancel leaves it refused";
        probe->close();
        ASSERT_GE(menuRows.size(), 4);

        for (qsizetype chosen = 0; chosen < menuRows.size(); ++chosen) {
            const QString rowText = menuRows[chosen];
            if (rowText.isEmpty()) continue;
            SCOPED_TRACE(rowText.toStdString());
            StandardEditorWindow* editor = Open(record, Settings(base + refusedLines));
            clock.Advance(1000);
            QStringList previews;
            ActOnceShown<BarcodeTextWin>([&](BarcodeTextWin& sheet) {
                sheet.HumanReadableFontMenu()->SetSelectedRowIndex(chosen);
                for (const auto* preview : sheet.findChildren<EditorFrame::PreviewControl*>()) {
                    previews << preview->ErrorMessage();
                }
                sheet.OKBtn()->click();
            });
            ASSERT_TRUE(editor->Toolbar()->Press(QStringLiteral("TextButton")));
            clock.Advance(1000);
            for (const QString& text : previews) EXPECT_EQ(text.toStdString(), "") << "the sheet draws the row";
            EXPECT_EQ(editor->ErrorMessage().toStdString(), "") << "the row ends the refusal";
            EXPECT_FALSE(editor->BatchDocumentRefusal().has_value());

            // The row's entries: its option, a size automatic or not, its face.
            const auto entries = [&](const BarcodeSettings& settings) {
                const QString option = settings.Value(QStringLiteral("Text Font Automatic Option"));
                const QString automatic = settings.Value(QStringLiteral("Text Size Automatic"));
                ZephralFont::Ptr face;
                try {
                    face = ZephralFont::FromSettingsName(settings.Value(QStringLiteral("Text Font")));
                } catch (const std::exception&) {
                }
                if (rowText == QLatin1String("Automatic")) return option == "1" && automatic == "Yes";
                if (rowText == QLatin1String("OCR-B")) return option == "3" && automatic == "Yes";
                if (rowText == QLatin1String("OCR-A")) return option == "2" && automatic == "Yes";
                if (rowText.startsWith(QLatin1String("Custom"))) {
                    return option == "0" && automatic == "No" &&
                           StandardEditorWindow::NumberIn(settings.Value(QStringLiteral("Text Size"))) > 0;
                }
                for (const NamedFonts::NamedFont& named : NamedFonts::kNamedFonts) {
                    if (rowText == QLatin1String(named.Row)) {
                        return option == "0" && automatic == "Yes" && face &&
                               face->PostScriptName() == QLatin1String(named.PostScriptName);
                    }
                }
                ADD_FAILURE() << "a row of no known kind";
                return false;
            };
            const auto held = editor->GetFinishing()->Settings();
            EXPECT_TRUE(entries(*held)) << held->ToString().toStdString();
            const QString eps = Save(editor, QStringLiteral("FileSaveAsEPS"), QStringLiteral("text.eps"));
            ASSERT_FALSE(eps.isEmpty()) << "Save writes the row chosen";
            const QByteArray saved = SettingsBlock(eps);
            QFile::remove(eps);
            const ToolVerdict drawn = Tool("%SETTINGS\n" + saved);
            EXPECT_EQ(drawn.exitCode, 0) << "the tool draws what Save wrote: " << drawn.message.toStdString();
            EXPECT_TRUE(entries(*Settings(saved))) << saved.toStdString();
            if (chosen == 0 && !row->read.isEmpty()) {
                const QString png = Save(editor, QStringLiteral("FileSaveAsPNG"), QStringLiteral("text.png"));
                ASSERT_FALSE(png.isEmpty());
                EXPECT_EQ(DecodePNG(png).text.toStdString(), row->read.toStdString());
                QFile::remove(png);
            }
            editor->close();
            StandardEditorWindow* next = Open(record);
            clock.Advance(1000);
            EXPECT_EQ(next->ErrorMessage().toStdString(), "") << "the next start";
            const auto stored = next->GetFinishing()->Settings();
            EXPECT_TRUE(entries(*stored)) << "stored as chosen: " << stored->ToString().toStdString();
            next->RunMenuHandler(QStringLiteral("EditResetSettings"));
            next->close();
        }
    }
    EXPECT_GT(editors, 0);
    EditorToolbar::InstallSheets({});
}

// The Text sheet's font menu, closed, shows a refused text size whole, its
// number, its unit and its mark, in every editor that has the sheet, in each
// style this Qt has, light and dark, for a short size and one written with
// eight decimals as the application writes sizes: the text as the menu's own
// font lays it in its field, and as the menu draws it. The menu stays beside
// the font button, both within the sheet's column, overlapping no other
// control. The valid neighbour (the document without the size) shows its
// encoder's own row in the menu as the form places it. One test for each
// style and appearance.
struct Appearance {
    QString style;
    bool dark = false;
};

std::vector<Appearance> Appearances()
{
    std::vector<Appearance> appearances;
    for (const QString& style : QStyleFactory::keys()) {
        for (const bool dark : {false, true}) appearances.push_back({style, dark});
    }
    return appearances;
}

class TextSheetAppearanceTest : public DocumentAsWrittenTest, public ::testing::WithParamInterface<Appearance> {};

TEST_P(TextSheetAppearanceTest, TheTextSheetShowsARefusedSizeWhole)
{
    LoadApplicationFaces();
    EditorSheets::RegisterSettingsSheets();
    const QString mark = EditorPanel::EditorDocument::RefusedMark();
    const std::vector<Row> rows = Rows();
    const QString formStyle = QApplication::style()->name();
    struct RestoreStyle {
        QString name;
        ~RestoreStyle() { QApplication::setStyle(QStyleFactory::create(name)); }
    } restore{formStyle};
    // The text the menu's font lays in the field its style gives it, cut at
    // its end where it does not fit.
    const auto laid = [](const Platform::DesktopPopupMenu& menu, const QString& text) {
        QStyleOptionComboBox option;
        option.initFrom(&menu);
        option.editable = false;
        option.frame = true;
        option.currentText = text;
        const QRect field =
            menu.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &menu);
        return QFontMetrics(menu.font()).elidedText(text, Qt::ElideRight, field.adjusted(1, 0, -1, 0).width());
    };
    struct Shown {
        QString row, laid, drawn;
        QRect menu, button, column;
        QStringList overlapped;
    };
    const auto shownIn = [&](StandardEditorWindow* editor) {
        Shown shown;
        ActOnceShown<BarcodeTextWin>([&](BarcodeTextWin& sheet) {
            Platform::DesktopPopupMenu* menu = sheet.HumanReadableFontMenu();
            shown.row = menu->SelectedRowText();
            shown.laid = laid(*menu, shown.row);
            shown.drawn = menu->DisplayedText();
            shown.menu = menu->geometry();
            shown.button = sheet.FontBtn()->geometry();
            shown.column = sheet.Separator1()->geometry();
            for (QWidget* other : menu->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (other == menu || !other->isVisible()) continue;
                for (const QRect& placed : {shown.menu, shown.button}) {
                    if (other != sheet.FontBtn() && placed.intersects(other->geometry())) {
                        shown.overlapped << other->objectName();
                    }
                }
            }
            sheet.CancelBtn()->click();
        });
        EXPECT_TRUE(editor->Toolbar()->Press(QStringLiteral("TextButton")));
        return shown;
    };
    int editors = 0;
    const QString styleName = GetParam().style;
    const bool dark = GetParam().dark;
    QApplication::setStyle(QStyleFactory::create(styleName));
    std::optional<DarkAppearance::Scope> appearance;
    if (dark) appearance.emplace();
    for (const EditorPanel::EditorRecord& record : Editors::EditorRecords()) {
        const QString editorClass = record.description.windowClass;
        SCOPED_TRACE(editorClass.toStdString() + ", " + styleName.toStdString() + (dark ? ", dark" : ""));
        const auto row = std::find_if(rows.begin(), rows.end(),
                                      [&](const Row& r) { return r.record.description.windowClass == editorClass; });
        ASSERT_NE(row, rows.end()) << "a valid document of the editor";
        const QByteArray base =
            SymbologyLine(record) + row->lines + "% " + row->key + ": " + row->valid.toUtf8() + "\n";

        StandardEditorWindow* valid = Open(record, Settings(base));
        clock.Advance(1000);
        if (!valid->Toolbar()->Item(QStringLiteral("TextButton"))) {
            valid->close();
            continue;
        }
        ++editors;
        const Shown ordinary = shownIn(valid);
        valid->close();
        EXPECT_FALSE(ordinary.row.isEmpty());
        EXPECT_FALSE(ordinary.row.endsWith(mark)) << ordinary.row.toStdString();
        EXPECT_EQ(ordinary.menu, QRect(52, 111, 170, 20)) << "as the form places it";
        EXPECT_EQ(ordinary.button, QRect(234, 111, 115, 20));

        for (const char* size : {"8.13", "12.34567891"}) {
            SCOPED_TRACE(size);
            const QByteArray document = base + "% Text Size Automatic: Yes\n% Text Size: " + QByteArray(size) + "\n";
            const ToolVerdict tool = Tool("%SETTINGS\n" + document);
            ASSERT_EQ(tool.exitCode, 2) << "the tool refuses the size";
            ASSERT_TRUE(tool.message.contains(QStringLiteral("\"Text Size\""))) << tool.message.toStdString();
            StandardEditorWindow* editor = Open(record, Settings(document));
            clock.Advance(1000);
            const Shown refused = shownIn(editor);
            editor->close();
            const QString whole = QString::fromLatin1(size) + QStringLiteral(" pt") + mark;
            EXPECT_EQ(refused.row.toStdString(), whole.toStdString());
            EXPECT_EQ(refused.laid.toStdString(), whole.toStdString()) << "laid whole in the field";
            EXPECT_EQ(refused.drawn.toStdString(), whole.toStdString()) << "drawn whole";
            EXPECT_EQ(refused.menu.left(), 52);
            EXPECT_GE(refused.menu.width(), 170);
            EXPECT_EQ(refused.button.left() - refused.menu.right(), 234 - 221) << "the button beside it";
            EXPECT_LE(refused.button.right(), refused.column.right()) << "within the column";
            EXPECT_EQ(refused.overlapped.join(QStringLiteral(", ")).toStdString(), "");
        }
    }
    EXPECT_GT(editors, 0);
    EditorToolbar::InstallSheets({});
}

INSTANTIATE_TEST_SUITE_P(EveryStyle, TextSheetAppearanceTest, ::testing::ValuesIn(Appearances()),
                         [](const ::testing::TestParamInfo<Appearance>& info) {
                             QString name = info.param.style + (info.param.dark ? "Dark" : "Light");
                             name.remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")));
                             return name.toStdString();
                         });

// An entry other than the value that the tool refuses (a colour of no
// colour's shape, which keeps the document from loading) refuses the
// document in the tool's words, the value shown as written; the next start
// shows the value with the colour the encoder held, unrefused.
TEST_F(DocumentAsWrittenTest, AnotherEntryRefusedRefusesTheDocumentWithItsValueShown)
{
    const struct {
        EditorPanel::EditorRecord record;
        QByteArray value;
    } cases[] = {
        {EditorPanel::RecordOf<BarcodeEAN13Win>(), "5901234123457"},
        {EditorPanel::RecordOf<BarcodeITF14Win>(), "15400141288763"},
    };
    // A Codabar value refused for another entry shows between its start and
    // stop menus, as the panel loads it.
    {
        const QByteArray lines = SymbologyLine(EditorPanel::RecordOf<BarcodeCodabarWin>()) +
                                 "% Value: A40156B\n% Bar Height: 1000000000 mm\n";
        StandardEditorWindow* editor = Open(EditorPanel::RecordOf<BarcodeCodabarWin>(), Settings(lines));
        clock.Advance(1000);
        EXPECT_EQ(Field(editor, "ValueField")->Text().toStdString(), "40156");
        EXPECT_FALSE(editor->ErrorMessage().isEmpty()) << "refused";
        editor->close();
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        const QByteArray lines = SymbologyLine(c.record) + "% Value: " + c.value + "\n% Foreground: #12\n";
        const ToolVerdict tool = Tool("%SETTINGS\n" + lines);
        ASSERT_EQ(tool.exitCode, 2) << tool.message.toStdString();
        // No control of the panel shows a colour: the refusal says what removes it.
        QString toolWords = tool.message;
        toolWords[0] = toolWords[0].toUpper();
        toolWords += EditorPanel::EditorDocument::DropHint();
        for (const bool next : {false, true}) {
            StandardEditorWindow* editor = next ? Open(c.record) : Open(c.record, Settings(lines));
            clock.Advance(1000);
            EXPECT_EQ(Field(editor, "ValueField")->Text().toStdString(), c.value.toStdString()) << next;
            EXPECT_EQ(editor->ErrorMessage().toStdString(), next ? std::string() : toolWords.toStdString()) << next;
            editor->close();
        }
    }
}

} // namespace

// A document's flags and fixed texts in other letter cases open as the same
// texts as the application writes them: no refusal, the picture the written
// text draws, and a save that keeps them as the document wrote them.
TEST_F(DocumentAsWrittenTest, FlagsInAnyLetterCaseOpenAndSaveAsWritten)
{
    const struct {
        QByteArray mixed, written;
        const char* saved; // an entry of the saved block
    } cases[] = {
        {"% symbology: upc-a\n% ndc: yes\n% Value: 312345678906\n",
         "% Symbology: UPC-A\n% NDC: Yes\n% Value: 312345678906\n", "% NDC: Yes\n"},
        {"% Symbology: UPC-A\n% BIPAD: YES\n% Value: 01234567890\n",
         "% Symbology: UPC-A\n% BIPAD: Yes\n% Value: 01234567890\n", "% BIPAD: Yes\n"},
        {"% Symbology: GS1-128\n% SSCC-18: yes\n% Element Application Identifier: 00\n"
         "% Element Data Field: 006141411234567890\n",
         "% Symbology: GS1-128\n% SSCC-18: Yes\n% Element Application Identifier: 00\n"
         "% Element Data Field: 006141411234567890\n",
         "% SSCC-18: Yes\n"},
        {"% Symbology: PDF417\n% Value: VGVzc2FseQ==\n% Light Margins: yes\n",
         "% Symbology: PDF417\n% Value: VGVzc2FseQ==\n% Light Margins: Yes\n", "% Light Margins: Yes\n"},
        {"% Symbology: EAN-13\n% Value: 5901234123457\n% Human Readable: no\n% Margins: yEs\n",
         "% Symbology: EAN-13\n% Value: 5901234123457\n% Human Readable: No\n% Margins: Yes\n", "% Margins: Yes\n"},
        {"% Symbology: DataBar Expanded\n% Element Application Identifier: 01\n"
         "% Element Data Field: 90012345678908\n% Linkage Flag: yEs\n",
         "% Symbology: DataBar Expanded\n% Element Application Identifier: 01\n"
         "% Element Data Field: 90012345678908\n% Linkage Flag: Yes\n",
         "% Linkage Flag: Yes\n"},
        {"% Symbology: QR Code\n% Value: VGVzc2FseQ==\n% Error Correction: h\n% Color: cmyk\n",
         "% Symbology: QR Code\n% Value: VGVzc2FseQ==\n% Error Correction: H\n% Color: CMYK\n",
         "% Error Correction: H\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mixed.toStdString());
        const OpenedDocument mixed = OpenAndSave(c.mixed), written = OpenAndSave(c.written);
        EXPECT_EQ(mixed.editor, written.editor);
        EXPECT_FALSE(mixed.picture.isNull());
        EXPECT_TRUE(mixed.picture == written.picture) << "drawn as the written text draws";
        // A symbol flagged as linked to a 2-D component is not read alone.
        if (!c.written.contains("% Linkage Flag: Yes")) {
            EXPECT_FALSE(written.read.isEmpty()) << "the symbol reads";
        }
        EXPECT_EQ(mixed.read.toStdString(), written.read.toStdString());
        for (const QByteArray& line : c.mixed.split('\n')) {
            if (line.isEmpty()) continue;
            EXPECT_TRUE(mixed.block.contains(line + '\n')) << mixed.block.toStdString();
        }
        EXPECT_TRUE(written.block.contains(c.saved)) << written.block.toStdString();
    }
}

// A design's text objects open as the artwork layer reads them, in every
// editor alike: a face not installed draws in OCR-B, a length without a unit
// is millimetres, a side is truncated, a tab in a text is dropped; each is
// saved as written. The picture is the one its neighbour written as the
// application writes it draws.
TEST_F(DocumentAsWrittenTest, TextObjectsOpenAsTheLayerReadsThemAndKeepTheirFace)
{
    LoadApplicationFaces();
    const QByteArray face = "Zzyzx Grotesk (PostScript: ZzyzxGrotesk-Bold)";
    const QByteArray read = "% Margins: Yes\n% Margin Left: 10\n% Text Object Text Font: " + face +
                            "\n% Text Object Side: 2.9\n% Text Object Text: Lot\t7\n";
    const QByteArray written = "% Margins: Yes\n% Margin Left: 10.00000000 mm\n% Text Object Text Font: OCR-B\n"
                               "% Text Object Side: 2\n% Text Object Text: Lot7\n";
    for (const QByteArray& symbol : {QByteArray("% Symbology: EAN-13\n% Value: 5901234123457\n"),
                                     QByteArray("% Symbology: Code 128\n% Value: ABC\n"),
                                     QByteArray("% Symbology: QR Code\n% Value: VGVzc2FseQ==\n")}) {
        SCOPED_TRACE(symbol.toStdString());
        const OpenedDocument opened = OpenAndSave(symbol + read), neighbour = OpenAndSave(symbol + written);
        EXPECT_FALSE(opened.picture.isNull());
        EXPECT_TRUE(opened.picture == neighbour.picture) << "drawn as OCR-B, 10 mm, side 2, Lot7";
        EXPECT_FALSE(neighbour.read.isEmpty()) << "the symbol reads";
        for (const QByteArray& entry : read.split('\n')) {
            if (entry.isEmpty()) continue;
            EXPECT_TRUE(opened.block.contains(entry + '\n'))
                << entry.toStdString() << " in " << opened.block.toStdString();
        }
        EXPECT_TRUE(neighbour.block.contains("% Text Object Text Font: OCR-B\n"));
    }
}

// A picture past the largest the system makes is refused by Save As and by
// Copy Picture in the render tool's words, nothing written and the clipboard
// left as it was; the same design one size smaller is copied.
TEST_F(DocumentAsWrittenTest, APictureTooLargeIsRefusedInTheToolsWordsBySaveAndCopy)
{
    const TestSupport::ClipboardKept clipboardKept;
    LoadApplicationFaces();
    const QByteArray large =
        "% Symbology: EAN-13\n% Value: 5901234123457\n% Output DPI: 9999\n% Margins: Yes\n% Margin Left: 60 mm\n";
    StandardEditorWindow* editor = Open(EditorPanel::RecordOf<BarcodeEAN13Win>(), Settings(large));
    clock.Advance(1000);
    EXPECT_EQ(editor->ErrorMessage().toStdString(), "");
    // The tool's verdict on the design as the editor holds it.
    const ToolVerdict tool = Tool(editor->GetFinishing()->Settings()->ToString());
    ASSERT_EQ(tool.exitCode, 2);
    ASSERT_TRUE(tool.message.startsWith("the picture of ")) << tool.message.toStdString();
    EXPECT_TRUE(Save(editor, QStringLiteral("FileSaveAsPNG"), QStringLiteral("large.png")).isEmpty());
    ASSERT_EQ(dialogs->Messages().size(), 1u);
    EXPECT_EQ(dialogs->Messages()[0].Message.toStdString(),
              ("Cannot save file\n\nUnable to write to PNG file: " + tool.message + ".").toStdString());
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    editor->RunMenuHandler(QStringLiteral("EditCopyPicture"));
    ASSERT_EQ(dialogs->Messages().size(), 2u);
    EXPECT_EQ(dialogs->Messages()[1].Message.toStdString(),
              ("Cannot copy picture\n\nUnable to copy the picture: " + tool.message + ".").toStdString());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
    editor->close();

    // At 300 dpi the same design is copied, and reads.
    QByteArray fits = large;
    fits.replace("9999", "300");
    StandardEditorWindow* smaller = Open(EditorPanel::RecordOf<BarcodeEAN13Win>(), Settings(fits));
    clock.Advance(1000);
    smaller->RunMenuHandler(QStringLiteral("EditCopyPicture"));
    EXPECT_EQ(dialogs->Messages().size(), 2u);
    EXPECT_EQ(
        TestSupport::DecodeOne(TestSupport::OnWhite(QGuiApplication::clipboard()->image(), 20)).text.toStdString(),
        "5901234123457");
    smaller->close();
}

namespace {

// A control of a sheet, as the window's toolbar shows it and as it declares itself.
struct SheetControl {
    QString item; // the toolbar item that opens its sheet
    QString name;
    QStringList keys;
    QString words;
    enum class Kinds { Menu, Box, Well, Field, Slider, Button } kind = Kinds::Menu;
    QStringList rows; // a menu's rows; a separator empty
    bool enabled = true;

    // What the control shows and how: a control of another editor's sheet
    // alike in every part is the same case.
    QString Signature() const
    {
        return QStringList{item,
                           name,
                           keys.join(u'|'),
                           words,
                           QString::number(int(kind)),
                           rows.join(u'|'),
                           enabled ? QStringLiteral("on") : QStringLiteral("off")}
            .join(u'/');
    }
};

QStringList PreviewErrors(QWidget& sheet)
{
    QStringList shown;
    for (const auto* preview : sheet.findChildren<EditorFrame::PreviewControl*>()) shown << preview->ErrorMessage();
    return shown;
}

bool AnyNames(const QStringList& errors, const QString& key)
{
    return std::any_of(errors.begin(), errors.end(),
                       [&](const QString& error) { return error.contains(QLatin1Char('"') + key + QLatin1Char('"')); });
}

// A number between a menu's first two numeric rows, in their unit; empty for none.
QString BetweenRows(const QStringList& rows)
{
    QList<double> numbers;
    QString unit;
    for (const QString& row : rows) {
        bool ok = false;
        QString number = row;
        while (!number.isEmpty() && !(number.back().isDigit())) number.chop(1);
        const double value = number.toDouble(&ok);
        if (!ok || number.isEmpty()) continue;
        if (numbers.isEmpty()) unit = row.mid(number.size()).trimmed();
        numbers << value;
        if (numbers.size() == 2) break;
    }
    if (numbers.size() < 2 || numbers[0] == numbers[1]) return {};
    const QString between = QString::number((numbers[0] + numbers[1]) / 2, 'g', 8);
    return unit.isEmpty() || unit.contains(QLatin1Char(' ')) ? between : between + unit;
}

} // namespace

// Every control of every sheet an editor's toolbar opens (its Color, Text,
// Finishing and Advanced sheets, taken from the window's own widgets), each
// key it declares, in every editor of the editor table: a document refusing
// the entry (the first of a few texts the render tool refuses it for), and
// one whose value no row of a menu writes (a number between two rows the
// tool draws). The sheet shows the entry as written, marked when refused: a
// row of its own, a box in its mixed state, a crossed well, a field's or a
// slider's text as written in the rejected colour, and the editor's refusal
// names the control; Cancel changes nothing, the document byte-identical;
// each of its rows or states chosen (a key typed, the slider moved) ends the
// refusal in the sheet's previews, the written row chosen again brings it
// back; OK with the first row (a box ticked and unticked, the well given
// black, "2" typed, the slider two steps from its start) ends it, the tool
// draws the document, and the next start shows what was chosen.
TEST_F(DocumentAsWrittenTest, EverySheetControlShowsItsEntryAsWrittenAndEachRowEndsItsRefusal)
{
    LoadApplicationFaces();
    EditorSheets::RegisterSettingsSheets();
    const bool table = std::getenv("TESSALY_SHEET_TABLE") != nullptr;
    const QString mark = EditorPanel::EditorDocument::RefusedMark();
    QStringList seen;
    std::map<QString, std::string> tested; // by signature, the editor that showed it
    int cases = 0;
    for (const Row& row : Rows()) {
        const EditorPanel::Description& d = row.record.description;
        if (seen.contains(d.windowClass)) continue;
        seen << d.windowClass;
        const QByteArray base =
            SymbologyLine(row.record) + row.lines + "% " + row.key + ": " + row.valid.toUtf8() + "\n";
        QStringList panelKeys;
        for (const EditorPanel::Control& control : d.controls) panelKeys << control.keys << control.textKeys;
        for (const auto& own : d.ownValueArea) panelKeys << own.keys;
        for (const EditorPanel::SizeGroup* group : {static_cast<const EditorPanel::SizeGroup*>(&d.resolution),
                                                    static_cast<const EditorPanel::SizeGroup*>(&d.factor),
                                                    static_cast<const EditorPanel::SizeGroup*>(&d.barHeight)}) {
            if (group->present) panelKeys << group->keys;
        }

        // The sheets' controls, from the window's own widgets.
        std::vector<SheetControl> controls;
        StandardEditorWindow* probe = Open(row.record, Settings(base));
        clock.Advance(1000);
        ASSERT_EQ(probe->ErrorMessage().toStdString(), "") << row.editor;
        for (const QString& item : SheetItems(probe)) {
            ASSERT_TRUE(ActOnSheet(probe, item,
                                   [&](SymbologySettingsWindow& sheet) {
                                       for (QWidget* widget : SheetKeys::ControlsOf(sheet)) {
                                           SheetControl control{item,
                                                                widget->objectName(),
                                                                SheetKeys::KeysOf(widget),
                                                                SheetKeys::WordsOf(widget),
                                                                SheetControl::Kinds::Menu,
                                                                {}};
                                           if (auto* menu = qobject_cast<Platform::DesktopPopupMenu*>(widget)) {
                                               for (std::int64_t r = 0; r < menu->RowCount(); ++r) {
                                                   control.rows
                                                       << (menu->RowIsSeparator(r) ? QString() : menu->RowTextAt(r));
                                               }
                                           } else if (qobject_cast<Platform::DesktopCheckBox*>(widget)) {
                                               control.kind = SheetControl::Kinds::Box;
                                           } else if (qobject_cast<Platform::DesktopTextField*>(widget)) {
                                               control.kind = SheetControl::Kinds::Field;
                                           } else if (qobject_cast<Platform::DesktopSlider*>(widget)) {
                                               control.kind = SheetControl::Kinds::Slider;
                                           } else if (qobject_cast<Platform::DesktopButton*>(widget)) {
                                               control.kind = SheetControl::Kinds::Button;
                                           } else {
                                               control.kind = SheetControl::Kinds::Well;
                                           }
                                           control.enabled = widget->isEnabled();
                                           controls.push_back(control);
                                       }
                                       sheet.Cancel();
                                   }))
                << row.editor << ", " << item.toStdString();
        }
        probe->close();

        for (const SheetControl& control : controls) {
            // The toolbar's sheets are alike in most editors: each control once, where it first shows so.
            const auto before = tested.find(control.Signature());
            if (before != tested.end()) {
                if (table) {
                    std::cout << row.editor << ", " << control.item.toStdString() << "/" << control.name.toStdString()
                              << "\tas in " << before->second << "\n";
                }
                continue;
            }
            tested.emplace(control.Signature(), row.editor);
            for (const QString& key : control.keys) {
                const std::string where = std::string(row.editor) + ", " + control.item.toStdString() + "/" +
                                          control.name.toStdString() + ", " + key.toStdString();
                SCOPED_TRACE(where);
                // A text object's entry in an object of its own, its text ending it.
                const bool objectKey = key.startsWith(QStringLiteral("Text Object ")) &&
                                       key.compare(QStringLiteral("Text Object Text"), Qt::CaseInsensitive) != 0;
                const auto entry = [&](const QString& text) {
                    return base + "% " + key.toUtf8() + ": " + text.toUtf8() + "\n" +
                           (objectKey ? QByteArray("% Text Object Text: Sample\n") : QByteArray());
                };
                QStringList refusedTexts;
                switch (control.kind) {
                case SheetControl::Kinds::Box: refusedTexts = {QStringLiteral("Maybe")}; break;
                case SheetControl::Kinds::Well: refusedTexts = {QStringLiteral("red")}; break;
                case SheetControl::Kinds::Field:
                case SheetControl::Kinds::Slider:
                case SheetControl::Kinds::Button:
                    refusedTexts = {QStringLiteral("x"), QStringLiteral("-1"), QStringLiteral("99999")};
                    break;
                case SheetControl::Kinds::Menu:
                    // Numbers first where the rows are numbers.
                    refusedTexts = BetweenRows(control.rows).isEmpty()
                                       ? QStringList{QStringLiteral("Pink"), QStringLiteral("9"), QStringLiteral("x")}
                                       : QStringList{QStringLiteral("9"), QStringLiteral("-0.3"), QStringLiteral("7"),
                                                     QStringLiteral("Pink")};
                    break;
                }
                struct Case {
                    QString text;
                    ToolVerdict tool;
                };
                std::vector<Case> documents;
                for (const QString& text : refusedTexts) {
                    const ToolVerdict tool = Tool("%SETTINGS\n" + entry(text));
                    if (tool.exitCode == 2 && tool.message.contains(QLatin1Char('"') + key + QLatin1Char('"'))) {
                        documents.push_back({text, tool});
                        break;
                    }
                }
                const QString between =
                    control.kind == SheetControl::Kinds::Menu ? BetweenRows(control.rows) : QString();
                if (!between.isEmpty()) {
                    const ToolVerdict tool = Tool("%SETTINGS\n" + entry(between));
                    if (tool.exitCode == 0) documents.push_back({between, tool});
                }
                if (documents.empty() && table) std::cout << where << "\tno case\n";
                for (const Case& c : documents) {
                    SCOPED_TRACE(c.text.toStdString());
                    ++cases;
                    const bool refused = c.tool.exitCode == 2;
                    const QString words = EditorPanel::EditorDocument::AsShown(c.tool.message);
                    StandardEditorWindow* editor = Open(row.record, Settings(entry(c.text)));
                    clock.Advance(1000);
                    if (refused) {
                        const QString told = panelKeys.contains(key, Qt::CaseInsensitive)
                                                 ? words
                                                 : words + EditorPanel::EditorDocument::DropHint(control.words);
                        EXPECT_EQ(editor->ErrorMessage().toStdString(), told.toStdString())
                            << "the refusal names the control";
                    } else {
                        EXPECT_EQ(editor->ErrorMessage().toStdString(), "");
                    }
                    const QByteArray opened = editor->GetFinishing()->SavedSettings()->ToString();
                    const QString openedError = editor->ErrorMessage();
                    // Cancel: shown as written, every row ends it, the written row brings it back.
                    QString shown;
                    bool ended = true, back = true;
                    ASSERT_TRUE(ActOnSheet(editor, control.item, [&](SymbologySettingsWindow& sheet) {
                        QWidget* widget = sheet.findChild<QWidget*>(control.name);
                        EXPECT_TRUE(SymbologySettingsWindow::ShowsWritten(widget)) << "shown as written";
                        EXPECT_EQ(AnyNames(PreviewErrors(sheet), key), refused);
                        const auto ends = [&] {
                            const bool now =
                                !AnyNames(PreviewErrors(sheet), key) && !SymbologySettingsWindow::ShowsWritten(widget);
                            ended = ended && now;
                            EXPECT_TRUE(now) << "ended";
                        };
                        if (auto* menu = qobject_cast<Platform::DesktopPopupMenu*>(widget)) {
                            shown = menu->SelectedRowText();
                            // One key's entry as written; several keys' each with its key, or its unit.
                            if (control.keys.size() == 1) {
                                EXPECT_EQ(shown.toStdString(), (refused ? c.text + mark : c.text).toStdString());
                            } else {
                                EXPECT_TRUE(shown.contains(c.text) && shown.endsWith(mark)) << shown.toStdString();
                            }
                            EXPECT_TRUE(menu->isEnabled());
                            const std::int64_t written = menu->SelectedRowIndex();
                            for (std::int64_t r = 0; r < menu->RowCount(); ++r) {
                                if (r == written || menu->RowIsSeparator(r)) continue;
                                menu->SetSelectedRowIndex(r);
                                ends();
                            }
                            menu->SetSelectedRowIndex(written);
                            back = SymbologySettingsWindow::ShowsWritten(widget) &&
                                   AnyNames(PreviewErrors(sheet), key) == refused;
                            EXPECT_TRUE(back) << "the written row shown again";
                        } else if (auto* box = qobject_cast<Platform::DesktopCheckBox*>(widget)) {
                            shown = box->text();
                            EXPECT_EQ(box->VisualState(), Platform::DesktopCheckBox::VisualStates::Indeterminate);
                            EXPECT_TRUE(shown.endsWith(mark)) << shown.toStdString();
                            EXPECT_TRUE(box->toolTip().contains(c.text)) << box->toolTip().toStdString();
                            EXPECT_TRUE(box->isEnabled());
                            box->click();
                            EXPECT_TRUE(box->Value());
                            ends();
                            box->click();
                            EXPECT_FALSE(box->Value());
                            EXPECT_EQ(box->VisualState(), Platform::DesktopCheckBox::VisualStates::Unchecked);
                            ends();
                        } else if (auto* well = qobject_cast<ZephralColorPicker*>(widget)) {
                            shown = QStringLiteral("crossed");
                            EXPECT_TRUE(well->toolTip().contains(c.text)) << well->toolTip().toStdString();
                            if (auto* colors = dynamic_cast<BarcodeColorWin*>(&sheet)) {
                                EXPECT_FALSE(colors->ContrastWarningIndicator()->Visible()) << "no contrast verdict";
                            }
                            well->SetValue(std::make_shared<ZephralColor>(ZephralColor::ColorModels::RGB));
                            ends();
                        } else if (auto* field = qobject_cast<Platform::DesktopTextField*>(widget)) {
                            // The text as written, in the panel's rejected colour, until a key typed.
                            shown = field->Text();
                            EXPECT_EQ(shown.toStdString(), c.text.toStdString());
                            EXPECT_EQ(field->palette().color(QPalette::Text),
                                      QColor(StandardEditorWindow::RejectedTextColor));
                            EXPECT_TRUE(field->toolTip().contains(c.text)) << field->toolTip().toStdString();
                            EXPECT_TRUE(field->isEnabled());
                            field->selectAll();
                            Type(field, QStringLiteral("1"));
                            EXPECT_EQ(field->Text().toStdString(), "1");
                            EXPECT_NE(field->palette().color(QPalette::Text),
                                      QColor(StandardEditorWindow::RejectedTextColor));
                            ends();
                        } else if (auto* slider = qobject_cast<Platform::DesktopSlider*>(widget)) {
                            // Where it stands, its tooltip and the text beside it the entry as written.
                            const std::optional<QString> written = SymbologySettingsWindow::WrittenText(slider);
                            shown = written.value_or(QString());
                            EXPECT_EQ(shown.toStdString(), c.text.toStdString());
                            EXPECT_TRUE(slider->toolTip().contains(c.text)) << slider->toolTip().toStdString();
                            EXPECT_TRUE(slider->isEnabled());
                            const std::int64_t at = slider->Value();
                            QTest::keyClick(slider, at < slider->MaximumValue() ? Qt::Key_Right : Qt::Key_Left);
                            EXPECT_NE(slider->Value(), at);
                            ends();
                            EXPECT_FALSE(slider->toolTip().contains(c.text)) << slider->toolTip().toStdString();
                        } else if (auto* button = qobject_cast<Platform::DesktopButton*>(widget)) {
                            shown = button->Caption();
                            EXPECT_TRUE(shown.endsWith(mark)) << shown.toStdString();
                            EXPECT_TRUE(button->toolTip().contains(c.text)) << button->toolTip().toStdString();
                            EXPECT_TRUE(button->isEnabled());
                        }
                        sheet.Cancel();
                    }));
                    EXPECT_EQ(editor->GetFinishing()->SavedSettings()->ToString().toStdString(), opened.toStdString())
                        << "Cancel changes nothing";
                    EXPECT_EQ(editor->ErrorMessage().toStdString(), openedError.toStdString());
                    if (control.kind == SheetControl::Kinds::Button) {
                        // Its choice is made in a modal window of its own (the font selector, whose tests drive it).
                        editor->close();
                        if (table) {
                            std::cout << where << '\t' << (refused ? "refused" : "valid") << " \""
                                      << c.text.toStdString() << "\"\tshows \"" << shown.toStdString() << "\"\n";
                        }
                        continue;
                    }
                    // OK with the first row, the box unticked, the well black.
                    QString chosen;
                    ASSERT_TRUE(ActOnSheet(editor, control.item, [&](SymbologySettingsWindow& sheet) {
                        QWidget* widget = sheet.findChild<QWidget*>(control.name);
                        if (auto* menu = qobject_cast<Platform::DesktopPopupMenu*>(widget)) {
                            menu->SetSelectedRowIndex(menu->RowIsSeparator(0) ? 1 : 0);
                            chosen = menu->SelectedRowText();
                        } else if (auto* box = qobject_cast<Platform::DesktopCheckBox*>(widget)) {
                            box->click();
                            box->click();
                            chosen = QStringLiteral("unticked");
                        } else if (auto* well = qobject_cast<ZephralColorPicker*>(widget)) {
                            well->SetValue(std::make_shared<ZephralColor>(ZephralColor::ColorModels::RGB));
                            chosen = well->Value()->Settings();
                        } else if (auto* field = qobject_cast<Platform::DesktopTextField*>(widget)) {
                            field->selectAll();
                            Type(field, QStringLiteral("2"));
                            chosen = field->Text();
                        } else if (auto* slider = qobject_cast<Platform::DesktopSlider*>(widget)) {
                            QTest::keyClick(slider, Qt::Key_Home);
                            QTest::keyClick(slider, Qt::Key_Right);
                            QTest::keyClick(slider, Qt::Key_Right);
                            chosen = QString::number(slider->Value());
                        }
                        sheet.Accept();
                    }));
                    clock.Advance(1000);
                    const bool okEnded = !editor->ErrorMessage().contains(QLatin1Char('"') + key + QLatin1Char('"'));
                    EXPECT_TRUE(okEnded) << editor->ErrorMessage().toStdString();
                    // The editor's verdict is the tool's (above): it draws the document.
                    EXPECT_EQ(editor->ErrorMessage().toStdString(), "");
                    // What OK left of the entry; none where the layer writes it only with another
                    // (a border's colour with the border).
                    const auto held = editor->GetFinishing()->Settings();
                    const std::optional<QString> left =
                        held->HasKey(key) ? std::optional<QString>(held->Value(key)) : std::nullopt;
                    editor->close();
                    StandardEditorWindow* next = Open(row.record);
                    clock.Advance(1000);
                    EXPECT_EQ(next->ErrorMessage().toStdString(), "") << "the next start";
                    const auto nextHeld = next->GetFinishing()->Settings();
                    bool stored =
                        left ? nextHeld->HasKey(key) && nextHeld->Value(key) == *left : !nextHeld->HasKey(key);
                    ASSERT_TRUE(ActOnSheet(next, control.item, [&](SymbologySettingsWindow& sheet) {
                        QWidget* widget = sheet.findChild<QWidget*>(control.name);
                        // A text object's control shows its object once the object is selected.
                        auto* objects = sheet.findChild<Platform::DesktopListBox*>();
                        if (!widget->isEnabled() && objects && objects->RowCount() > 0) objects->SetSelectedRowIndex(0);
                        stored = stored && !SymbologySettingsWindow::ShowsWritten(widget);
                        if (!left) return sheet.Cancel();
                        if (auto* menu = qobject_cast<Platform::DesktopPopupMenu*>(widget)) {
                            stored = stored && menu->SelectedRowText() == chosen;
                        } else if (auto* box = qobject_cast<Platform::DesktopCheckBox*>(widget)) {
                            stored = stored && !box->Value();
                        } else if (auto* well = qobject_cast<ZephralColorPicker*>(widget)) {
                            stored = stored && well->Value()->Settings() == chosen;
                        } else if (auto* field = qobject_cast<Platform::DesktopTextField*>(widget)) {
                            stored = stored && field->Text().toDouble() == chosen.toDouble();
                        } else if (auto* slider = qobject_cast<Platform::DesktopSlider*>(widget)) {
                            stored = stored && QString::number(slider->Value()) == chosen;
                        }
                        sheet.Cancel();
                    }));
                    EXPECT_TRUE(stored) << "stored as chosen: " << chosen.toStdString();
                    next->RunMenuHandler(QStringLiteral("EditResetSettings"));
                    next->close();
                    if (table) {
                        std::cout << where << '\t' << (refused ? "refused" : "valid") << " \"" << c.text.toStdString()
                                  << "\"\tshows \"" << shown.toStdString() << "\"\t" << (ended ? "ended" : "kept")
                                  << " by each row, "
                                  << (control.kind != SheetControl::Kinds::Menu ? ""
                                      : back                                    ? "back by its own, "
                                                                                : "not back by its own, ")
                                  << "OK " << (okEnded ? "ends" : "keeps") << ", "
                                  << (stored ? "stored as chosen" : "not stored") << " (" << chosen.toStdString()
                                  << ")\n";
                    }
                }
            }
        }
    }
    EXPECT_GT(cases, 0);
    EditorToolbar::InstallSheets({});
}

// A refused entry of each kind of the artwork layer's controls, in the light
// and the dark appearance: a margin field's and a text object's offset field's
// text as written and a weight's beside its slider in the panel's rejected
// colour, a section's box mixed and marked and a text object's side in a row
// of its own, both in that colour too; Reset ends each. TESSALY_SHEET_SHOT names a folder for the
// sheets' pictures.
TEST_F(DocumentAsWrittenTest, TheFinishingAndTextSheetsShowTheLayersRefusedEntriesAsWritten)
{
    EditorSheets::RegisterSettingsSheets();
    const QString shots = QString::fromLocal8Bit(qgetenv("TESSALY_SHEET_SHOT"));
    struct Case {
        const char* item;
        const char* control;
        QByteArray entries;
        const char* shot;
    };
    const Case cases[] = {
        {"FinishingButton", "MarginLeftField", "% Margins: Yes\n% Margin Left: x\n", "finishing-field.png"},
        {"FinishingButton", "BorderWeightSlider", "% Border: Yes\n% Border Weight: x\n", "finishing-slider.png"},
        {"FinishingButton", "TrimMarksHeaderBox", "% Trim Marks: Maybe\n", "finishing-box.png"},
        {"TextButton", "OffsetField", "% Text Object Offset: x\n% Text Object Text: Sample\n", "text-field.png"},
        {"TextButton", "CustomSideMenu", "% Text Object Side: 9\n% Text Object Text: Sample\n", "text-menu.png"},
    };
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        std::optional<DarkAppearance::Scope> appearance;
        if (dark) appearance.emplace();
        const QColor rejected = dark ? QColor(0xFF8080) : QColor(StandardEditorWindow::RejectedTextColor);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.control);
            const QByteArray document =
                SymbologyLine(EditorPanel::RecordOf<BarcodeEAN13Win>()) + "% Value: 5901234123457\n" + c.entries;
            ASSERT_EQ(Tool("%SETTINGS\n" + document).exitCode, 2);
            StandardEditorWindow* editor = Open(EditorPanel::RecordOf<BarcodeEAN13Win>(), Settings(document));
            clock.Advance(1000);
            ASSERT_TRUE(ActOnSheet(editor, QString::fromLatin1(c.item), [&](SymbologySettingsWindow& sheet) {
                QWidget* widget = sheet.findChild<QWidget*>(QString::fromLatin1(c.control));
                ASSERT_TRUE(widget);
                EXPECT_TRUE(SymbologySettingsWindow::ShowsWritten(widget));
                if (auto* field = qobject_cast<Platform::DesktopTextField*>(widget)) {
                    EXPECT_EQ(field->Text().toStdString(), "x");
                    EXPECT_EQ(field->palette().color(QPalette::Text), rejected);
                } else if (qobject_cast<Platform::DesktopSlider*>(widget)) {
                    auto* label = sheet.findChild<Platform::DesktopLabel*>(QStringLiteral("BorderWeightValTxt"));
                    ASSERT_TRUE(label);
                    EXPECT_EQ(label->Text().toStdString(), "x");
                    EXPECT_EQ(label->palette().color(QPalette::WindowText), rejected);
                } else if (auto* box = qobject_cast<Platform::DesktopCheckBox*>(widget)) {
                    EXPECT_EQ(box->text().toStdString(), "Trim Marks (refused)");
                    EXPECT_EQ(box->palette().color(QPalette::WindowText), rejected);
                } else if (auto* menu = qobject_cast<Platform::DesktopPopupMenu*>(widget)) {
                    EXPECT_EQ(menu->SelectedRowText().toStdString(), "9 (refused)");
                    EXPECT_TRUE(EditorHarness::DrawsInRejectedColour(*menu));
                }
                if (!shots.isEmpty()) {
                    sheet.grab().save(QDir(shots).filePath((dark ? QStringLiteral("dark-") : QString()) +
                                                           QString::fromLatin1(c.shot)));
                }
                // Reset's defaults end it, a weight already at its default too.
                auto* reset = sheet.findChild<Platform::DesktopButton*>(QStringLiteral("ResetBtn"));
                ASSERT_TRUE(reset);
                reset->click();
                EXPECT_FALSE(SymbologySettingsWindow::ShowsWritten(widget)) << "after Reset";
                sheet.Cancel();
            }));
            editor->close();
        }
    }
    EditorToolbar::InstallSheets({});
}

// Three refused entries of the Color sheet at once (EAN-13's colour model
// "Pink", "Transparent: Maybe" and a foreground "red"): the menu shows
// "Pink (refused)", the box its mixed state, the well crossed with no
// contrast verdict; the Finishing sheet's "Width Adjustment: 7" and ITF-14's
// "W/N Ratio: 9" on its Advanced sheet in rows of their own. Each sheet's
// shown rows and states chosen (the encoder's fallback rows, the box ticked
// and unticked, the well black) and OK end the refusals one after another,
// until the editor draws; in the light and the dark appearance.
// TESSALY_SHEET_SHOT names a folder for the sheets' pictures as shown.
TEST_F(DocumentAsWrittenTest, RefusedEntriesOfTheColorFinishingAndRatioMenusEndByTheirShownRows)
{
    EditorSheets::RegisterSettingsSheets();
    const QString shots = QString::fromLocal8Bit(qgetenv("TESSALY_SHEET_SHOT"));
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        std::optional<DarkAppearance::Scope> appearance;
        if (dark) appearance.emplace();
        const auto shoot = [&](QWidget& sheet, const char* name) {
            if (shots.isEmpty()) return;
            sheet.grab().save(
                QDir(shots).filePath((dark ? QStringLiteral("dark-") : QString()) + QString::fromLatin1(name)));
        };
        const QByteArray ean = SymbologyLine(EditorPanel::RecordOf<BarcodeEAN13Win>()) +
                               "% Value: 5901234123457\n% Color: Pink\n% Transparent: Maybe\n% Foreground: red\n"
                               "% Width Adjustment: 7\n";
        ASSERT_EQ(Tool("%SETTINGS\n" + ean).exitCode, 2);
        StandardEditorWindow* editor = Open(EditorPanel::RecordOf<BarcodeEAN13Win>(), Settings(ean));
        clock.Advance(1000);
        const QString refusal = editor->ErrorMessage();
        ASSERT_FALSE(refusal.isEmpty());
        ASSERT_TRUE(ActOnSheet(editor, QStringLiteral("ColorButton"), [&](SymbologySettingsWindow& sheet) {
            auto& colors = dynamic_cast<BarcodeColorWin&>(sheet);
            EXPECT_EQ(colors.ColorModeMenu()->SelectedRowText().toStdString(), "Pink (refused)");
            EXPECT_EQ(colors.TransparentBox()->VisualState(), Platform::DesktopCheckBox::VisualStates::Indeterminate);
            EXPECT_EQ(colors.TransparentBox()->text().toStdString(), "Transparent (refused)");
            EXPECT_EQ(colors.BarcodeColorPicker()->ShowsRefused(), refusal.contains(QStringLiteral("\"Foreground\"")));
            EXPECT_EQ(colors.ContrastWarningIndicator()->Visible(), !colors.BarcodeColorPicker()->ShowsRefused());
            shoot(sheet, "color-refused.png");
            colors.ColorModeMenu()->SetSelectedRowIndex(0);
            colors.TransparentBox()->click();
            colors.TransparentBox()->click();
            colors.BarcodeColorPicker()->SetValue(std::make_shared<ZephralColor>(ZephralColor::ColorModels::RGB));
            EXPECT_TRUE(colors.ContrastWarningIndicator()->Visible());
            shoot(sheet, "color-chosen.png");
            sheet.Accept();
        }));
        clock.Advance(1000);
        for (const char* key : {"\"Color\"", "\"Transparent\"", "\"Foreground\""}) {
            EXPECT_FALSE(editor->ErrorMessage().contains(QLatin1String(key))) << editor->ErrorMessage().toStdString();
        }
        ASSERT_TRUE(ActOnSheet(editor, QStringLiteral("FinishingButton"), [&](SymbologySettingsWindow& sheet) {
            auto* menu = sheet.Control<Platform::DesktopPopupMenu>(QStringLiteral("BarWidthAdjustmentMenu"));
            EXPECT_EQ(menu->SelectedRowText().toStdString(), "7 (refused)");
            shoot(sheet, "finishing-refused.png");
            for (std::int64_t row = 0; row < menu->RowCount(); ++row) {
                if (menu->RowTextAt(row) == QLatin1String("No Adjustment")) menu->SetSelectedRowIndex(row);
            }
            sheet.Accept();
        }));
        clock.Advance(1000);
        EXPECT_EQ(editor->ErrorMessage().toStdString(), "") << "every refusal ended";
        editor->close();

        const QByteArray itf =
            SymbologyLine(EditorPanel::RecordOf<BarcodeITF14Win>()) + "% Value: 15400141288763\n% W/N Ratio: 9\n";
        ASSERT_EQ(Tool("%SETTINGS\n" + itf).exitCode, 2);
        StandardEditorWindow* ratio = Open(EditorPanel::RecordOf<BarcodeITF14Win>(), Settings(itf));
        clock.Advance(1000);
        ASSERT_TRUE(ratio->ErrorMessage().contains(QStringLiteral("\"W/N Ratio\"")));
        ASSERT_TRUE(ActOnSheet(ratio, QStringLiteral("AdvancedButton"), [&](SymbologySettingsWindow& sheet) {
            auto* menu = sheet.Control<Platform::DesktopPopupMenu>(QStringLiteral("WNRatioMenu"));
            EXPECT_EQ(menu->SelectedRowText().toStdString(), "9 (refused)");
            shoot(sheet, "ratio-refused.png");
            for (std::int64_t row = 0; row < menu->RowCount(); ++row) {
                if (menu->RowTextAt(row) == QLatin1String("2.50")) menu->SetSelectedRowIndex(row);
            }
            for (const QString& error : PreviewErrors(sheet))
                EXPECT_EQ(error.toStdString(), "") << "the sheet draws 2.50";
            sheet.Accept();
        }));
        clock.Advance(1000);
        EXPECT_EQ(ratio->ErrorMessage().toStdString(), "");
        EXPECT_EQ(StandardEditorWindow::NumberIn(ratio->GetFinishing()->Settings()->Value(QStringLiteral("W/N Ratio"))),
                  2.5);
        ratio->close();
    }
    EditorToolbar::InstallSheets({});
}
