// Text objects in named fonts print the letters they hold: Ghostscript's text
// extraction reads back every Latin-1 letter from the EPS and from the PDF.
#include "OutputFixture.h"

#include "engine/ArtisticTextObject.h"
#include "output/PostScriptToPDF.h"
#include "support/Oracles.h"

TEST_F(OutputTest, EveryLatin1LetterReadsBackFromTheEPSAndThePDF)
{
    TESSALY_SKIP_WITHOUT_PROGRAM("gs");
    QString letters;
    // The range holds 64 codes; the multiplication sign (D7) and the division sign (F7) are no
    // letters, which leaves 62.
    for (char16_t code = 0xC0; code <= 0xFF; ++code) {
        if (code != 0xD7 && code != 0xF7) letters += QChar(code);
    }
    // The last case holds characters outside that range and ASCII ones that are easily swapped: in
    // PostScript's standard encoding the codes of the straight apostrophe and the backtick stand
    // for curly quotes.
    const struct {
        const char* font;
        QString text;
    } cases[] = {
        {"NimbusSans-Bold", QStringLiteral("Book \u00dcn\u00efc\u00f8d\u00e9")},
        {"NimbusSans-Bold", letters},
        {"NimbusRoman-Regular", QStringLiteral("it's 4-5 `x` \u00aa\u00b5\u00ba")},
    };
    ASSERT_TRUE(BarcodeOutput::PostScriptToPDF::Available());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        auto layer = Layer(QStringLiteral("TEXT"));
        auto text = std::make_shared<ArtisticTextObject>();
        text->SetTextFont(ZephralFont::FontWithPostScriptName(QString::fromLatin1(c.font)));
        text->SetTextSize(6);
        // The text reaches the page through a merge field, so the letters pass the replacement
        // step as well. The placeholder and the field differ in case and still have to match.
        text->SetText(QStringLiteral("[[name]]"));
        text->SetMergeFields(std::make_shared<ArtisticTextObject::MergeFieldList>(
            ArtisticTextObject::MergeFieldList{{QStringLiteral("NAME"), c.text}}));
        layer->TextObjects().push_back(text);

        const QString eps = Path(QStringLiteral("text.eps"));
        // Each case writes over the files of the one before, so the text read back belongs to the
        // current case.
        Write(eps, BarcodeOutput::GetEPSData(layer));
        EXPECT_EQ(TestSupport::GhostscriptText(eps).toStdString(), c.text.toStdString());
        const QString pdf = Path(QStringLiteral("text.pdf"));
        Write(pdf, BarcodeOutput::GetPDFData(layer));
        EXPECT_EQ(TestSupport::GhostscriptText(pdf).toStdString(), c.text.toStdString());
    }
}
