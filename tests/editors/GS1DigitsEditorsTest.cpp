// Every editor of a fixed-length GS1 number (ITF-14, the four fixed DataBar
// symbols, SSCC-18) reads its value field as its batch reads a row: a leading
// application identifier pasted is no data, more digits than the symbol's
// are refused, never cut to its first ones, and a wrong check digit is
// refused; the preview's words are the batch's for the same text. Each
// refusal's valid neighbour draws, and its PNG reads as written (zxing-cpp).
#include "editors/support/EditorHarness.h"

#include "editors/code128/BarcodeSSCC18Win.h"
#include "editors/databar/BarcodeDataBarOmnidirectionalWin.h"
#include "editors/databar/BarcodeDataBarStackedOmnidirectionalWin.h"
#include "editors/databar/BarcodeDataBarStackedWin.h"
#include "editors/databar/BarcodeDataBarTruncatedWin.h"
#include "editors/twowidth/BarcodeITF14Win.h"
#include "engine/BarcodeSettings.h"
#include "platform/forms/DesktopTextField.h"
#include "support/ReferenceValues.h"

#include <QFile>

namespace {

struct Symbol {
    EditorPanel::EditorRecord record;
    const char* name;
    int digits;
    bool longField;  // a field of 60 characters (digits and spaces), else of the symbol's digits
    const char* ai;  // the identifier a pasted value may begin with
    const char* key; // the entry a batch row writes
    QString valid;   // the digits with their check digit
    QString read;    // what zxing-cpp reads
    QString pasted;  // the field after the identifier and the value are pasted; null: the value
};

std::vector<Symbol> Symbols()
{
    const QString gtin = TestSupport::WithCheck("1540014128876");
    const QString sscc = TestSupport::WithCheck("00614141123456789");
    std::vector<Symbol> symbols = {
        {EditorPanel::RecordOf<BarcodeITF14Win>(), "ITF-14", 14, true, "(01)", "Value", gtin, gtin, {}},
        {EditorPanel::RecordOf<BarcodeSSCC18Win>(),
         "SSCC-18",
         18,
         true,
         "(00)",
         "Element Data Field",
         sscc,
         "00" + sscc,
         {}},
    };
    for (const auto& [record, name] :
         {std::pair{EditorPanel::RecordOf<BarcodeDataBarOmnidirectionalWin>(), "DataBar Omnidirectional"},
          std::pair{EditorPanel::RecordOf<BarcodeDataBarStackedWin>(), "DataBar Stacked"},
          std::pair{EditorPanel::RecordOf<BarcodeDataBarStackedOmnidirectionalWin>(),
                    "DataBar Stacked Omnidirectional"},
          std::pair{EditorPanel::RecordOf<BarcodeDataBarTruncatedWin>(), "DataBar Truncated"}}) {
        symbols.push_back({record, name, 14, false, "(01)", "Value", gtin, gtin, {}});
    }
    return symbols;
}

QString WrongCheck(const QString& valid)
{
    return valid.left(valid.size() - 1) + QString::number((valid.back().digitValue() + 1) % 10);
}

class GS1DigitsEditorsTest : public EditorHarness::Harness {
protected:
    void Retype(StandardEditorWindow* editor, const QString& text, bool paste)
    {
        editor->ValueField()->SetText(QString());
        if (paste) {
            Paste(editor->ValueField(), text);
        } else {
            Type(editor->ValueField(), text);
        }
        clock.Advance(200);
    }
    // The valid value drawn, its PNG read, as the batch writes it.
    void ExpectDrawn(StandardEditorWindow* editor, const Symbol& s)
    {
        EXPECT_EQ(editor->ErrorMessage().toStdString(), "");
        const QString png = Save(editor, QStringLiteral("FileSaveAsPNG"), QStringLiteral("gs1.png"));
        ASSERT_FALSE(png.isEmpty());
        EXPECT_EQ(DecodePNG(png).text.toStdString(), s.read.toStdString());
        QFile::remove(png);
    }
};

TEST_F(GS1DigitsEditorsTest, TheFieldReadsItsTextAsTheBatchReadsARow)
{
    const QString many = QStringLiteral("12345678901234567890");
    for (const Symbol& s : Symbols()) {
        SCOPED_TRACE(s.name);
        StandardEditorWindow* editor = Open(s.record);
        editor->VantrelStart();
        ASSERT_NE(Writer(editor), nullptr);

        // A pasted identifier is dropped, as in a batch row.
        Retype(editor, QLatin1String(s.ai) + s.valid, true);
        EXPECT_EQ(editor->ValueField()->Text().toStdString(), (s.pasted.isNull() ? s.valid : s.pasted).toStdString());
        ExpectDrawn(editor, s);
        ASSERT_TRUE(BatchRow(editor, {QLatin1String(s.ai) + s.valid, {}, {}}));
        EXPECT_EQ(Writer(editor)->written.back()->Value(QString::fromLatin1(s.key)).right(s.digits).toStdString(),
                  s.valid.toStdString());

        // More digits than the symbol's: the preview and the batch refuse them in one sentence.
        const QString takes = s.longField ? QStringLiteral("%1 takes digits and spaces only, at most %2 digits.")
                                          : QStringLiteral("%1 takes digits only, at most %2 of them.");
        const QString tooMany = takes.arg(QLatin1String(s.name)).arg(s.digits);
        for (int count = s.digits + 1; count <= 20; ++count) {
            SCOPED_TRACE(count);
            const QString text = many.left(count);
            ExpectRowRefused(editor, {text, {}, {}}, tooMany);
            if (!s.longField) {
                // The field of the symbol's digits refuses the paste whole and keeps its text.
                Retype(editor, s.valid, false);
                editor->ValueField()->SelectAll();
                Paste(editor->ValueField(), text);
                clock.Advance(200);
                EXPECT_EQ(editor->ValueField()->Text().toStdString(), s.valid.toStdString());
                continue;
            }
            // The field of digits and spaces refuses a digit past the
            // symbol's at entry as well: typed, the keys past them are left
            // out; pasted, the text is refused whole.
            Retype(editor, text, false);
            EXPECT_EQ(editor->ValueField()->Text().toStdString(), text.left(s.digits).toStdString());
            Retype(editor, text, true);
            EXPECT_EQ(editor->ValueField()->Text().toStdString(), "");
        }

        // A wrong check digit: refused in the batch's words.
        const QString wrong = WrongCheck(s.valid);
        const QString should = QStringLiteral("%1 takes %2 digits, or %3 with its check digit: \"%4\" ends in %5, but "
                                              "its check digit should be %6.")
                                   .arg(QLatin1String(s.name))
                                   .arg(s.digits - 1)
                                   .arg(s.digits)
                                   .arg(wrong, wrong.back(), s.valid.back());
        ExpectRowRefused(editor, {wrong, {}, {}}, should);
        Retype(editor, wrong, false);
        EXPECT_EQ(editor->ErrorMessage().toStdString(), should.toStdString());

        // The valid neighbour draws again.
        Retype(editor, s.valid, false);
        ExpectDrawn(editor, s);
        editor->close();
    }
}

} // namespace
