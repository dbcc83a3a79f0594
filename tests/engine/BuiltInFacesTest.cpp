// The fontconfig configuration for documents drawn with the built-in faces
// only: the same rendering options as the system's configuration gives those
// faces, and no system fonts.

#include "engine/BarcodeSettings.h"
#include "engine/BuiltInFaces.h"
#include "engine/OCRFonts.h"
#include "support/TestSupport.h"

#include <QDir>
#include <gtest/gtest.h>

#include <fontconfig/fontconfig.h>

#include <string>

namespace {

// The path is encoded to the file system's bytes because fontconfig takes byte strings.
// RenderOptions later compares these same bytes with FC_FILE, so registration and lookup must both
// use this result.
QByteArray FaceFile(const QString& name)
{
    return QFile::encodeName(QDir(TestSupport::SourceDir()).filePath(QStringLiteral("resources/Fonts/") + name));
}

// The font options Qt's font engine reads from a match, as a text per property.
std::string RenderOptions(FcConfig* config, const QByteArray& file, double pixelSize, int weight, int slant)
{
    // Faces added with FcConfigAppFontAddFile are in the application set, so the file must be
    // registered in this config before the call. The set belongs to the config and is not freed
    // here; it may be null, which the loop condition handles.
    FcFontSet* fonts = FcConfigGetFonts(config, FcSetApplication);
    FcPattern* face = nullptr;
    for (int i = 0; fonts && i < fonts->nfont && !face; ++i) {
        FcChar8* path = nullptr;
        // The path points into the face's own pattern and is not freed either.
        if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &path) == FcResultMatch && file == (const char*)path) {
            face = fonts->fonts[i];
        }
    }
    if (!face) return "face not registered";
    // The request Qt makes for a face it has chosen: its family, file, index and size.
    FcChar8* family = nullptr;
    // Index 0 asks for the first family name the face lists. The pointer stays owned by the face,
    // and adding it to the request makes a copy.
    FcPatternGetString(face, FC_FAMILY, 0, &family);
    FcPattern* request = FcPatternCreate();
    FcPatternAddString(request, FC_FAMILY, family);
    FcPatternAddString(request, FC_FILE, reinterpret_cast<const FcChar8*>(file.constData()));
    FcPatternAddInteger(request, FC_INDEX, 0);
    FcPatternAddDouble(request, FC_PIXEL_SIZE, pixelSize);
    FcPatternAddInteger(request, FC_WEIGHT, weight);
    FcPatternAddInteger(request, FC_SLANT, slant);
    // The order matters: the config's pattern rules edit the request first, then the defaults fill
    // in only what is still unset. With the steps swapped, rules that test for an unset property
    // would find the default already there.
    FcConfigSubstitute(config, request, FcMatchPattern);
    FcDefaultSubstitute(request);
    // The prepared pattern merges the request with the face and runs the config's font rules on
    // the result. It is a new pattern, so the request can be destroyed at once and the match needs
    // its own destroy.
    FcPattern* match = FcFontRenderPrepare(config, request, face);
    FcPatternDestroy(request);
    std::string options;
    for (const char* property : {FC_ANTIALIAS, FC_HINTING, FC_HINT_STYLE, FC_AUTOHINT, FC_LCD_FILTER, FC_RGBA,
                                 FC_EMBOLDEN, FC_MATRIX, FC_EMBEDDED_BITMAP, FC_WEIGHT, FC_SLANT, FC_PIXEL_SIZE}) {
        options += property;
        options += '=';
        // A property can hold several values, so the index runs until fontconfig reports no
        // further match. A property with no value still leaves its bare name and an equals sign,
        // so a difference in presence shows up in the comparison too.
        for (int i = 0;; ++i) {
            FcValue value;
            if (FcPatternGet(match, property, i, &value) != FcResultMatch) break;
            // Wrapping the value in a pattern of its own lets FcNameUnparse format a bool, number
            // or matrix alike. The value read above is borrowed from the match; the pattern and
            // the text made here are new and are freed on every pass.
            FcPattern* one = FcPatternCreate();
            FcPatternAdd(one, property, value, FcTrue);
            FcChar8* text = FcNameUnparse(one);
            options += std::string(reinterpret_cast<const char*>(text)) + ' ';
            FcStrFree(text);
            FcPatternDestroy(one);
        }
        options += '\n';
    }
    FcPatternDestroy(match);
    return options;
}

TEST(BuiltInFaces, RenderingOptionsAreTheSystemConfigurationsAndNoSystemFontIsListed)
{
    // This returns a separate configuration without making it the current one, so the test owns it
    // and destroys it at the end.
    FcConfig* system = FcInitLoadConfigAndFonts();
    FcConfig* builtIn = OCRFonts::NewBuiltInFacesConfig();
    ASSERT_TRUE(system && builtIn);
    const QByteArray files[] = {FaceFile(OCRFonts::FontFileNameA), FaceFile(OCRFonts::FontFileNameB)};
    for (const QByteArray& file : files) {
        // Both configurations need the files, since RenderOptions looks the face up in the one it
        // is given.
        for (FcConfig* config : {system, builtIn}) {
            ASSERT_TRUE(FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(file.constData())));
        }
    }
    // A null set and an empty one both mean that no system font is listed.
    FcFontSet* listed = FcConfigGetFonts(builtIn, FcSetSystem);
    EXPECT_TRUE(!listed || listed->nfont == 0);
    FcFontSet* systemListed = FcConfigGetFonts(system, FcSetSystem);
    ASSERT_TRUE(systemListed && systemListed->nfont > 0) << "the machine lists no system fonts to compare with";

    // Bold and slanted requests matter because rules can answer them by setting FC_EMBOLDEN or
    // FC_MATRIX on a face that lacks the style; an upright regular request alone would not reach
    // such rules.
    const struct {
        int weight;
        int slant;
    } requests[] = {
        {FC_WEIGHT_REGULAR, FC_SLANT_ROMAN},
        {FC_WEIGHT_BOLD, FC_SLANT_ROMAN},
        {FC_WEIGHT_REGULAR, FC_SLANT_ITALIC},
        {FC_WEIGHT_BLACK, FC_SLANT_OBLIQUE},
    };
    // Two files, four requests and three sizes give 24 comparisons, and the message names the
    // combination that differs.
    for (const QByteArray& file : files) {
        for (const auto& request : requests) {
            for (double size : {8.0, 33.3, 150.0}) {
                EXPECT_EQ(RenderOptions(builtIn, file, size, request.weight, request.slant),
                          RenderOptions(system, file, size, request.weight, request.slant))
                    << file.constData() << " size " << size << " weight " << request.weight << " slant "
                    << request.slant;
            }
        }
    }
    FcConfigDestroy(builtIn);
    FcConfigDestroy(system);
}

TEST(BuiltInFaces, SettingsThatNameOnlyTheBuiltInFaces)
{
    // The expected answers fix these rules: font names match in any letter case, an empty font
    // name does not count as built-in, and a text object with text gives false even when its font
    // is OCR-B.
    const struct {
        const char* entries;
        bool builtInOnly;
    } cases[] = {
        {"Symbology=EAN-13;Value=4006381333931", true},
        {"Symbology=EAN-13;Text Font=OCR-B;Text Font Automatic Option=0", true},
        {"Symbology=ISBN;ISBN Text Font=ocr-a;ISSN Text Font=OCR-B", true},
        {"Symbology=EAN-13;Text Font=DejaVu Sans (PostScript: DejaVuSans)", false},
        {"Symbology=ISBN;ISBN Text Font=Tessaly OCR-A (PostScript: TessalyOCRA)", false},
        {"Symbology=EAN-13;TEXT FONT=", false},
        {"Symbology=EAN-13;Text Object Text=Batch 7", false},
        {"Symbology=EAN-13;Text Object Text Font=OCR-B;Text Object Text=Batch 7", false},
    };
    for (const auto& c : cases) {
        BarcodeSettings settings;
        for (const QString& entry : QString::fromLatin1(c.entries).split(u';')) {
            // The key is the part before the first equals sign and the value is everything after
            // it, so "TEXT FONT=" adds that key with an empty value.
            settings.Add(entry.section(u'=', 0, 0), entry.section(u'=', 1));
        }
        EXPECT_EQ(OCRFonts::DrawsWithBuiltInFacesOnly(settings), c.builtInOnly) << c.entries;
    }
}

} // namespace
