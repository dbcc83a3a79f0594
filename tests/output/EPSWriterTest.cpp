/*
 * Checks the EPS documents BarcodeOutput produces and saves: their header lines, the settings
 * block embedded in them, the drawn page and the handling of files. Most tests run a round trip: a
 * layer is written as EPS, SettingsBlock cuts the settings out of it, BarcodeSettings::FromString
 * parses them, and a second layer takes them over and is compared with the first. The page itself
 * is rendered by Ghostscript and decoded, so that the settings and the bars are checked
 * independently of each other. SizedSymbol stands in for a real symbol where exact dimensions or
 * an arbitrary value matter.
 */
#include "OutputFixture.h"

#include "engine/BarcodeBase.h"
#include "engine/BarcodeSettings.h"
#include "engine/RenderSurface.h"
#include "engine/ZephralColor.h"
#include "platform/Errors.h"
#include "platform/Picture.h"
#include "support/Oracles.h"
#include "symbologies/eanupc/ZephralEAN13.h"
#include "symbologies/twod/ZephralDataMatrix.h"
#include "symbologies/twod/ZephralPDF417.h"
#include "symbologies/twod/ZephralQRCode.h"

#include <QDate>
#include <functional>

namespace {

// A symbol of a given size that draws nothing but a block.
class SizedSymbol : public BarcodeBase {
public:
    // Sizes are in millimetres and are handed on as they are, so a test can work out the bounding
    // box in points from them.
    SizedSymbol(double w, double h) : mW(w), mH(h) {}
    double MillimeterWidth() override { return mW; }
    double MillimeterHeight() override { return mH; }
    // Fills only the left half of the surface in the front colour. The right half stays unpainted,
    // which lets a test tell the drawn block from the bare page.
    std::shared_ptr<RenderSurface> Render(std::int64_t type) override
    {
        auto s = std::make_shared<RenderSurface>(type, ColorModel(), mW, mH, DPI());
        s->SetDrawingColor(ColorFront());
        s->FillRectangle(0, 0, mW / 2, mH, false);
        return s;
    }
    QByteArray GeneratePostScript() override { return Render(2)->PostScript(false); }
    // Puts the value into the settings as it stands, without any encoding of its own, so that
    // whatever escaping a saved file shows comes from the settings and EPS code.
    std::shared_ptr<BarcodeSettings> SymbSettings() override
    {
        auto s = BaseSettings();
        s->Add(QStringLiteral("Symbology"), QStringLiteral("Block"));
        s->Add(QStringLiteral("Value"), value);
        return s;
    }
    // Public so that a test can put in characters that a real symbology might refuse.
    QString value = QStringLiteral("plain");

private:
    double mW, mH;
};

// Empty lines are kept, and a text ending in a line feed gives an empty last element. The header
// test relies on this to find the blank line before the settings by its index.
QList<QByteArray> Lines(const QByteArray& text)
{
    return text.split('\n');
}

// The lines after "%SETTINGS" up to the first that does not begin with "%",
// as the application reads them when it opens its own file.
QByteArray SettingsBlock(const QByteArray& eps)
{
    QByteArray block;
    bool inside = false;
    for (const QByteArray& line : Lines(eps)) {
        if (!inside) {
            // The marker line itself is not copied into the block. Where there is no marker, the
            // flag is never set and the result is empty.
            inside = line.startsWith("%SETTINGS");
            continue;
        }
        // The blank line after the settings ends the block. Without it the "%%BeginProlog" that
        // follows would be taken in too, as it also begins with "%". A raw line end inside a value
        // would likewise cut the block short.
        if (!line.startsWith('%')) break;
        block += line + '\n';
    }
    return block;
}

// The document without its "%%CreationDate" line, which carries the day.
QByteArray WithoutCreationDate(QByteArray eps)
{
    const qsizetype at = eps.indexOf("%%CreationDate: ");
    // Removes the text up to the line feed but keeps the line feed, so both documents of a
    // comparison keep the same number of lines. Without a date line the document comes back
    // unchanged.
    if (at >= 0) eps.remove(at, eps.indexOf('\n', at) - at);
    return eps;
}

} // namespace

// The header is compared line by line at fixed indexes, with and without settings, so a line added
// to or moved within the header has to be followed here.
TEST_F(OutputTest, EPSHeaderLinesAndTheSettingsBlock)
{
    struct Case {
        double width, height;
        QByteArray box, hiResBox;
    };
    // Points are mm x 72 / 25.4. 50.8 x 25.4 mm gives exactly 144 x 72; 37.29 x 25.93 mm gives
    // 105.70394 x 73.50236, for which the whole-number box must be 106 x 74 so that it still
    // encloses the drawing.
    const Case cases[] = {
        {50.8, 25.4, "%%BoundingBox: 0 0 144 72", "%%HiResBoundingBox: 0 0 144.00000 72.00000"},
        {37.29, 25.93, "%%BoundingBox: 0 0 106 74", "%%HiResBoundingBox: 0 0 105.70394 73.50236"},
    };
    for (const Case& c : cases) {
        auto layer = std::make_shared<ArtisticLayer>(std::make_shared<SizedSymbol>(c.width, c.height));
        for (const bool withSettings : {false, true}) {
            const QByteArray eps = BarcodeOutput::GeneratePostScript(layer, withSettings);
            const auto lines = Lines(eps);
            // Fatal, because the checks below index into the list.
            ASSERT_GT(lines.size(), 12);
            EXPECT_EQ(lines[0], "%!PS-Adobe-3.0 EPSF-3.0");
            EXPECT_EQ(lines[1], c.box);
            EXPECT_EQ(lines[2], c.hiResBox);
            EXPECT_EQ(lines[3], "%%Creator: (Tessaly 26.2)");
            EXPECT_EQ(lines[4], "%%Title: (Tessaly Barcode)");
            EXPECT_EQ(lines[5], "%%CreationDate: " + QDate::currentDate().toString(Qt::ISODate).toLatin1());
            EXPECT_EQ(lines[6], "%%LanguageLevel: 2");
            EXPECT_EQ(lines[7], "%%EndComments");
            if (withSettings) {
                EXPECT_EQ(lines[8], "");
                EXPECT_EQ(lines[9], "%SETTINGS");
                // The empty line here is the one at which SettingsBlock stops reading.
                EXPECT_TRUE(eps.contains("\n\n%%BeginProlog\n"));
            } else {
                EXPECT_EQ(lines[8], "%%BeginProlog");
                EXPECT_FALSE(eps.contains("%SETTINGS"));
            }
            EXPECT_TRUE(eps.endsWith("showpage\n%%EOF\n"));
            EXPECT_FALSE(eps.contains('\r'));
        }
    }
    // No layer gives an empty result instead of an exception.
    EXPECT_TRUE(BarcodeOutput::GeneratePostScript(nullptr, true).isEmpty());
    EXPECT_TRUE(BarcodeOutput::GetEPSData(nullptr).isEmpty());
}

// Each value goes through the settings block and back, and the page is rendered as well, since a
// value that broke out of its comment line would be run as PostScript.
TEST_F(OutputTest, SettingsValuesAreKeptExactly)
{
    TESSALY_SKIP_WITHOUT_PROGRAM("gs");
    QString controls;
    // Starts at 1 because NUL has a case of its own below; the loop covers U+0001 to U+001F.
    for (char16_t c = 1; c < 0x20; ++c) controls += QChar(c);
    const struct {
        const char* name;
        QString value;
    } cases[] = {
        // A form feed or a CR would end the comment line: what follows must not run.
        {"form feed and line ends", QStringLiteral("A\fshowpage erasepage\r\nB\rC\n")},
        {"control characters", QStringLiteral("\x14'DC\x1e") + u'9' + controls + QChar(0x7F) + QChar(0x85)},
        {"ampersands that look like escapes", QStringLiteral("&#10;&#38; &&#12; &#8364; &#0;")},
        // NUL would make the file binary to a text reader.
        {"NUL", QStringLiteral("A") + QChar(0) + QChar(0) + u'B' + QChar(0)},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto symbol = std::make_shared<SizedSymbol>(50.8, 25.4);
        symbol->value = c.value;
        auto layer = std::make_shared<ArtisticLayer>(symbol);
        const QByteArray eps = BarcodeOutput::GetEPSData(layer);
        // PostScript ends a comment at a carriage return or form feed as well as at a line feed,
        // so neither may appear raw anywhere in the file.
        EXPECT_FALSE(eps.contains('\r'));
        EXPECT_FALSE(eps.contains('\f'));
        EXPECT_FALSE(eps.contains('\0'));

        const auto read = BarcodeSettings::FromString(SettingsBlock(eps));
        const auto written = layer->Settings();
        // Fatal, so that the loop does not index past the end of the shorter list.
        ASSERT_EQ(read->Count(), written->Count());
        for (std::int64_t i = 0; i < read->Count(); ++i) {
            EXPECT_EQ(read->Key(i), written->Key(i));
            EXPECT_EQ(read->Value(i), written->Value(i)) << written->Key(i).toStdString();
        }
        // The loop above compares two sets of settings and would pass if both had altered the
        // value in the same way. This compares with the value the test put in.
        EXPECT_EQ(read->Value(QStringLiteral("Value")), c.value);

        // The page draws the block alone: left half black, right half left bare.
        const QString file = Path(QStringLiteral("control%1.eps").arg(n++));
        Write(file, eps);
        // At 72 DPI a point is a pixel: the page is 144 x 72 pixels and the block covers the
        // columns below 72. The samples are taken at columns 36 and 108, well away from the edge
        // between them.
        const QImage page = TestSupport::GhostscriptPicture(file, 72);
        ASSERT_FALSE(page.isNull());
        const QRgb inked = page.pixel(page.width() / 4, page.height() / 2);
        EXPECT_EQ(qAlpha(inked), 255);
        EXPECT_LT(qGray(inked), 64); // CMYK black through Ghostscript's colour management
        EXPECT_EQ(qAlpha(page.pixel(page.width() * 3 / 4, page.height() / 2)), 0);
    }
}

// The same round trip with a real symbology: the control characters must survive both in the
// settings and in the bars.
TEST_F(OutputTest, ACode128ValueWithControlsReopensAsTheSameSymbol)
{
    TESSALY_SKIP_WITHOUT_PROGRAM("gs");
    // The 9 is appended separately because a hexadecimal escape takes in every hex digit after it:
    // "\x1e9" would be the single character U+01E9.
    const QString value = QStringLiteral("\x14'DC\x1e") + u'9';
    auto layer = Layer(value);
    const QByteArray eps = BarcodeOutput::GetEPSData(layer);

    ArtisticLayer reopened(std::make_shared<ZephralCode128>());
    reopened.SetSettings(BarcodeSettings::FromString(SettingsBlock(eps)));
    EXPECT_EQ(std::dynamic_pointer_cast<ZephralCode128>(reopened.GetBarcode())->Value(), value);
    // Compares the drawings too, as an equal value alone would not show that the symbol is encoded
    // the same way.
    EXPECT_EQ(reopened.GeneratePostScript(), layer->GeneratePostScript());

    const QString file = Path(QStringLiteral("code128.eps"));
    Write(file, eps);
    EXPECT_EQ(RenderAndDecode(file).text, value);
}

// A 2-D value is saved as its UTF-8 bytes in Base64 and opened again byte
// for byte: a byte order mark at its beginning (written "77u/") is a
// character of the value, as is one inside it; so are noncharacters, a
// character beyond the BMP and NUL. The EPS draws the same bytes, as
// zxing-cpp reads them.
TEST_F(OutputTest, ATwoDimensionalValueReopensByteForByte)
{
    TESSALY_SKIP_WITHOUT_PROGRAM("gs");
    const QString bom = QString(QChar(0xFEFF));
    // The byte order mark is the bytes EF BB BF, one full Base64 group, so at the beginning it is
    // always "77u/". Inside a value it shifts: 41 EF BB BF 42 splits into 41 EF BB and BF 42,
    // giving "Qe+7" and "v0I=".
    const struct {
        const char* name;
        QString value;
        QByteArray base64; // as the settings text writes it
    } cases[] = {
        {"byte order mark first", bom + QStringLiteral("Tessaly"), "77u/VGVzc2FseQ=="},
        {"byte order mark alone", bom, "77u/"},
        {"two byte order marks", bom + bom + QStringLiteral("A"), "77u/77u/QQ=="},
        {"byte order mark inside", QStringLiteral("A") + bom + QStringLiteral("B"), "Qe+7v0I="},
        {"noncharacters", QString(QChar(0xFFFE)) + QChar(0xFFFF), "77++77+/"},
        {"beyond the BMP", QStringLiteral("\U0001F600 \u00E9"), "8J+YgCDDqQ=="},
        {"NUL", QStringLiteral("A") + QChar(0) + QStringLiteral("B"), "QQBC"},
    };
    const struct {
        const char* name;
        std::function<std::shared_ptr<BarcodeBase>()> make;
        std::function<QString(BarcodeBase&)> value;
        // Where this is false, the cases whose value contains NUL are skipped for the encoder.
        bool takesNUL;
    } encoders[] = {
        {"QR Code", [] { return std::make_shared<ZephralQRCode>(); },
         [](BarcodeBase& b) { return dynamic_cast<ZephralQRCode&>(b).Value(); }, false},
        {"Data Matrix", [] { return std::make_shared<ZephralDataMatrix>(); },
         [](BarcodeBase& b) { return dynamic_cast<ZephralDataMatrix&>(b).Value(); }, true},
        {"PDF417", [] { return std::make_shared<ZephralPDF417>(); },
         [](BarcodeBase& b) { return dynamic_cast<ZephralPDF417&>(b).Value(); }, true},
    };
    int n = 0;
    for (const auto& encoder : encoders) {
        for (const auto& c : cases) {
            if (c.value.contains(QChar(0)) && !encoder.takesNUL) continue;
            SCOPED_TRACE(std::string(encoder.name) + ", " + c.name);
            auto saved = std::make_shared<ArtisticLayer>(encoder.make());
            // The value enters as settings text, not through SetValue, so the decoding of the
            // Base64 is checked against the table before anything is written.
            saved->SetSettings(BarcodeSettings::FromString("%SETTINGS\n% Value: " + c.base64 + "\n"));
            // Hex of the UTF-8 bytes makes a lost byte order mark or NUL visible in a failure
            // message. Fatal, since the round trip below says nothing if the starting value is
            // wrong.
            ASSERT_EQ(encoder.value(*saved->GetBase()).toUtf8().toHex().toStdString(),
                      c.value.toUtf8().toHex().toStdString());
            const QByteArray eps = BarcodeOutput::GetEPSData(saved);
            EXPECT_TRUE(eps.contains("\n% Value: " + c.base64 + "\n"));

            auto reopened = std::make_shared<ArtisticLayer>(encoder.make());
            reopened->SetSettings(BarcodeSettings::FromString(SettingsBlock(eps)));
            EXPECT_EQ(encoder.value(*reopened->GetBase()).toUtf8().toHex().toStdString(),
                      c.value.toUtf8().toHex().toStdString());
            // Everything but the date must match, so a setting that reopens differently and
            // changes either the drawing or the block is caught.
            EXPECT_EQ(WithoutCreationDate(BarcodeOutput::GetEPSData(reopened)).toStdString(),
                      WithoutCreationDate(eps).toStdString());
            const QString file = Path(QStringLiteral("value%1.eps").arg(n++));
            Write(file, eps);
            const auto read =
                TestSupport::DecodeOne(TestSupport::OnWhite(TestSupport::GhostscriptPicture(file, 300), 20));
            // Compares the raw bytes the reader found, not its text, so the result does not depend
            // on how the reader interprets the character set.
            EXPECT_EQ(read.bytes.toHex().toStdString(), c.value.toUtf8().toHex().toStdString());
        }
    }
}

// Settings with an X-dimension between the factor's steps, as typed into a
// settings file: saved as an EPS and opened again from the file's settings,
// each gives the symbol it was saved as.
TEST_F(OutputTest, AnEPSReopensAsTheSymbolItWasSaved)
{
    const auto pdf417 = [] { return std::make_shared<ZephralPDF417>(); };
    const auto dataMatrix = [] { return std::make_shared<ZephralDataMatrix>(); };
    const struct {
        const char* name;
        std::function<std::shared_ptr<BarcodeBase>()> make;
        QByteArray settings;
        // The X-dimension in millimetres expected both after loading and after reopening. With
        // factor 3 it is 3 x 0.254 = 0.762, and the 0.5 mm in the same settings has no effect.
        double x;
    } cases[] = {
        // The X-dimension keeps 0.5 mm, which lies in 0.254..2.286 mm.
        {"PDF417 at 0.5 mm", pdf417, "% Value: VGVzc2FseSBQREY0MTc=\n% Output DPI: 600\n% X-Dimension: 0.5 mm\n", 0.5},
        {"Data Matrix at 0.5 mm", dataMatrix, "% Value: VGVzc2FseQ==\n% Output DPI: 600\n% X-Dimension: 0.5 mm\n", 0.5},
        // "Factor" is applied after "X-Dimension" wherever it stands.
        {"PDF417 factor 3", pdf417, "% Value: VGVzc2FseQ==\n% Factor: 3\n% X-Dimension: 0.5 mm\n", 0.762},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto saved = std::make_shared<ArtisticLayer>(c.make());
        // The marker line is included here, while SettingsBlock leaves it out; FromString has to
        // accept both forms.
        saved->SetSettings(BarcodeSettings::FromString("%SETTINGS\n" + c.settings));
        const QByteArray eps = BarcodeOutput::GetEPSData(saved);
        ASSERT_FALSE(eps.isEmpty());

        auto reopened = std::make_shared<ArtisticLayer>(c.make());
        reopened->SetSettings(BarcodeSettings::FromString(SettingsBlock(eps)));
        // The saved layer is checked as well: if it had already rounded 0.5 mm to a factor step,
        // such as 0.508, the two layers would still agree with each other.
        for (const auto& layer : {saved, reopened}) EXPECT_NEAR(layer->GetBarcode()->XDimension(), c.x, 1e-12);
        EXPECT_EQ(reopened->Settings()->ToString().toStdString(), saved->Settings()->ToString().toStdString());
        EXPECT_EQ(WithoutCreationDate(BarcodeOutput::GetEPSData(reopened)).toStdString(),
                  WithoutCreationDate(eps).toStdString());
    }
}

// A Code 128 value holding what its forced code set cannot carry: the bars
// skip it. Opened again from its EPS, the symbol's value is what those bars
// encode (the value read keeps what the set carries), and it encodes the same.
TEST_F(OutputTest, ACode128ValueItsCodeSetCannotCarryReopensAsWhatItsBarsEncode)
{
    TESSALY_SKIP_WITHOUT_PROGRAM("gs");
    const struct {
        const char* name;
        QByteArray settings;
        // What the bars carry, and so also the value after reopening. For 0123456789012 in set C
        // that is six pairs, with the final 2 left over.
        QString encoded;
    } cases[] = {
        // Set C reads whole pairs from a leading digit.
        {"odd digits, code set C after", "% Value: 0123456789012\n% Code Set: C\n", QStringLiteral("012345678901")},
        {"letters, code set C after", "% Value: AB12\n% Code Set: C\n", QStringLiteral("12")},
        {"a control, code set B after", "% Value: A\tb\n% Code Set: B\n", QStringLiteral("Ab")},
        {"lower case, code set A after", "% Value: abcDEF\n% Code Set: A\n", QStringLiteral("DEF")},
        {"lower case, code set A before", "% Code Set: A\n% Value: abcDEF\n", QStringLiteral("DEF")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto saved = std::make_shared<ArtisticLayer>(std::make_shared<ZephralCode128>());
        saved->SetSettings(BarcodeSettings::FromString("%SETTINGS\n" + c.settings));
        const QByteArray eps = BarcodeOutput::GetEPSData(saved);
        ASSERT_FALSE(eps.isEmpty());
        const QString savedFile = Path(QStringLiteral("saved.eps"));
        Write(savedFile, eps);
        // Only the decoded bars are checked at this stage; the value held by the saved layer may
        // still contain the characters that were skipped.
        EXPECT_EQ(RenderAndDecode(savedFile).text.toStdString(), c.encoded.toStdString());

        auto reopened = std::make_shared<ArtisticLayer>(std::make_shared<ZephralCode128>());
        reopened->SetSettings(BarcodeSettings::FromString(SettingsBlock(eps)));
        // The reopened value is the reduced one, so from here on the value and the bars agree.
        EXPECT_EQ(std::dynamic_pointer_cast<ZephralCode128>(reopened->GetBarcode())->Value().toStdString(),
                  c.encoded.toStdString());
        const QString reopenedFile = Path(QStringLiteral("reopened.eps"));
        Write(reopenedFile, BarcodeOutput::GetEPSData(reopened));
        EXPECT_EQ(RenderAndDecode(reopenedFile).text.toStdString(), c.encoded.toStdString());
    }
}

// Finishings and text must neither break the PostScript nor disturb the symbol, whether or not the
// settings block is written.
TEST_F(OutputTest, EveryEPSRendersInGhostscriptAndDecodes)
{
    TESSALY_SKIP_WITHOUT_PROGRAM("gs");
    struct Case {
        const char* name;
        std::function<void(ArtisticLayer&)> finish;
    };
    const Case cases[] = {
        {"symbol alone", [](ArtisticLayer&) {}},
        {"margins and border",
         [](ArtisticLayer& l) {
             l.SetMargins(true);
             l.SetBorder(true);
         }},
        {"trim marks and colour bars",
         [](ArtisticLayer& l) {
             l.SetTrimMarks(true);
             l.SetColorBars(true);
         }},
        {"text object on a coloured background",
         [](ArtisticLayer& l) {
             auto text = std::make_shared<ArtisticTextObject>();
             // Parentheses and the backslash have a meaning inside PostScript strings, so
             // unescaped they would break the page. The double brackets look like a merge field,
             // but no merge fields are given.
             text->SetText(QStringLiteral("Lot (7) \\ [[lot]]"));
             text->SetSide(2);
             l.TextObjects().push_back(text);
             auto back = std::make_shared<ZephralColor>(ZephralColor::ColorModels::CMYK);
             back->SetBlack(0);
             back->SetYellow(0.3);
             l.GetBase()->SetColorBack(back);
         }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new layer for each case keeps the finishings of one from carrying over into the next.
        auto layer = Layer(QStringLiteral("TESSALY-26"));
        c.finish(*layer);
        for (const bool withSettings : {true, false}) {
            const QString file = Path(QStringLiteral("case%1.eps").arg(n++));
            Write(file, BarcodeOutput::GeneratePostScript(layer, withSettings));
            const auto decoded = RenderAndDecode(file);
            EXPECT_TRUE(decoded.valid);
            EXPECT_EQ(decoded.text, QStringLiteral("TESSALY-26"));
        }
    }
}

// Follows one target file through a successful replacement, a failed write, a cancelled dialog and
// a missing layer. The order matters, because the dialogs are counted across all of them.
TEST_F(OutputTest, SaveEPSReplacesAtomicallyAndReportsWriteErrors)
{
    TESSALY_SKIP_WITHOUT_PROGRAM("gs");
    ScriptedDialogsInUse scripted;
    auto layer = Layer(QStringLiteral("REPLACE"));
    const QString target = Path(QStringLiteral("label.eps"));
    // Old content that the save has to replace completely: any of these bytes left behind would
    // break the comparison with GetEPSData below.
    Write(target, QByteArray(100000, 'x'));

    scripted.dialogs->AnswerFile(target);
    // An empty folder argument makes SaveEPS ask for the file. The extension of the suggested name
    // is normalised, so "Label.EPS" is offered as "Label.eps".
    ASSERT_TRUE(BarcodeOutput::SaveEPS(layer, QStringLiteral("Label.EPS"), QString()));
    ASSERT_EQ(scripted.dialogs->FileDialogs().size(), 1u);
    EXPECT_EQ(scripted.dialogs->FileDialogs()[0].SuggestedFileName, QStringLiteral("Label.eps"));
    const QByteArray written = Read(target);
    EXPECT_EQ(written, BarcodeOutput::GetEPSData(layer));
    EXPECT_EQ(BarcodeOutput::InitialDirectory(), mDir.path());
    EXPECT_EQ(RenderAndDecode(target).text, QStringLiteral("REPLACE"));
    // The settings block restores the symbol.
    ArtisticLayer restored(std::make_shared<ZephralCode128>());
    restored.SetSettings(BarcodeSettings::FromString(SettingsBlock(written)));
    EXPECT_EQ(std::dynamic_pointer_cast<ZephralCode128>(restored.GetBarcode())->Value(), QStringLiteral("REPLACE"));

    // A folder that cannot be written: an error, never a half-made file.
    const QString unwritable = Path(QStringLiteral("gone/label.eps"));
    scripted.dialogs->AnswerFile(unwritable);
    EXPECT_THROW(BarcodeOutput::SaveEPS(layer, QStringLiteral("x"), QString()), Platform::IOException);
    EXPECT_FALSE(QFileInfo::exists(unwritable));

    // Cancelled, and no layer.
    EXPECT_FALSE(BarcodeOutput::SaveEPS(layer, QStringLiteral("x"), QString()));
    EXPECT_FALSE(BarcodeOutput::SaveEPS(nullptr, QStringLiteral("x"), QString()));
    // Three dialogs: the successful save, the unwritable folder and the cancelled one. Without a
    // layer the call returns before asking.
    EXPECT_EQ(scripted.dialogs->FileDialogs().size(), 3u);
    // The second pattern would find a temporary file left beside the target, named after it with a
    // suffix as QSaveFile does.
    EXPECT_EQ(QDir(mDir.path()).entryList({QStringLiteral("*.eps"), QStringLiteral("*.eps.*")}, QDir::Files),
              QStringList{QStringLiteral("label.eps")});
}

TEST_F(OutputTest, SavingIntoAFolderProbesFreeNames)
{
    TESSALY_SKIP_WITHOUT_PROGRAM("gs");
    ScriptedDialogsInUse scripted;
    auto layer = Layer(QStringLiteral("FREE"));
    // The suggested name ".eps" has nothing before its extension, so "barcode" is used. Each save
    // leaves its file in place, and the next has to move on to the following number, starting at
    // 2.
    for (const char* expected : {"barcode.eps", "barcode 2.eps", "barcode 3.eps"}) {
        ASSERT_TRUE(BarcodeOutput::SaveEPS(layer, QStringLiteral(".eps"), mDir.path()));
        EXPECT_EQ(RenderAndDecode(Path(QString::fromLatin1(expected))).text, QStringLiteral("FREE")) << expected;
    }
    // With a folder given, the file is saved without asking.
    EXPECT_TRUE(scripted.dialogs->FileDialogs().empty());
}

// Puts all finishings on one symbol at once and reads it back by two routes, the EPS through
// Ghostscript and the layer's own picture.
TEST_F(OutputTest, EAN13WithEveryFinishingReadsBackFromEPSAndPicture)
{
    TESSALY_SKIP_WITHOUT_PROGRAM("gs");
    auto symbol = std::make_shared<ZephralEAN13>();
    // The check digit is added by the symbol: (5+0+2+4+2+4) + 3 x (9+1+3+1+3+5) = 83, so it is 7.
    symbol->SetValue(QStringLiteral("590123412345"));
    symbol->SetDPI(300);
    auto layer = std::make_shared<ArtisticLayer>(symbol);
    layer->SetMargins(true);
    layer->SetBorder(true);
    layer->SetTrimMarks(true);
    layer->SetColorBars(true);
    auto text = std::make_shared<ArtisticTextObject>();
    text->SetText(QStringLiteral("Best before [[date]]"));
    // The field is named DATE while the text says [[date]]: the names must match regardless of
    // case.
    text->SetMergeFields(std::make_shared<ArtisticTextObject::MergeFieldList>(
        ArtisticTextObject::MergeFieldList{{QStringLiteral("DATE"), QStringLiteral("2027-01-31")}}));
    layer->TextObjects().push_back(text);

    const QString eps = Path(QStringLiteral("ean13.eps"));
    Write(eps, BarcodeOutput::GetEPSData(layer));
    // The settings carry the text with the field already filled in, not the placeholder.
    EXPECT_TRUE(Read(eps).contains("% Text Object Text: Best before 2027-01-31\n"));
    const auto fromEps = RenderAndDecode(eps);
    EXPECT_EQ(fromEps.text, QStringLiteral("5901234123457"));
    EXPECT_EQ(fromEps.format, QStringLiteral("EAN-13"));
    const auto picture = layer->GeneratePicture();
    // Fatal, as the picture is dereferenced in the next check.
    ASSERT_TRUE(picture);
    EXPECT_EQ(TestSupport::DecodeOne(picture->Image()).text, QStringLiteral("5901234123457"));
}
