#include "engine/OCRFonts.h"

#include "engine/OCRGlyphSources.h"
#include "platform/FontSource.h"
#include "platform/NameBytes.h"
#include "platform/ResourceLocator.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QStringList>
#include <QtDebug>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
// After fontconfig.h and FreeType, whose types it uses.
#include <fontconfig/fcfreetype.h>

#include <array>

namespace OCRFonts {

namespace {

struct FaceState {
    bool activated = false;
    QString fontFile;
    QString problem; // why Load left it unregistered
};

struct State {
    bool loaded = false;
    FaceState faceA;
    FaceState faceB;
    QHash<QString, int> qtFontIds; // font file -> Qt application font id
    bool fontconfigUsed = false;
};

State& S()
{
    static State state;
    return state;
}

FaceState& StateOf(Face face)
{
    return face == Face::A ? S().faceA : S().faceB;
}

const QString& Empty()
{
    static const QString empty;
    return empty;
}

static_assert(Sources::TableSize == std::size_t(LastCode + 1));

// Returns an empty text on success, else why the face stays unregistered: a
// file the resource locator cannot use as the face is not registered.
QString LoadFace(Face face, const QString& resources)
{
    FaceState& state = StateOf(face);
    state.activated = false;
    if (resources.isEmpty()) {
        state.fontFile.clear();
        return QStringLiteral("no resources folder beside the executable");
    }
    const QString item = FontItem(face);
    state.fontFile = QDir(resources).filePath(item);
    const Platform::ResourceLocator::ItemContents contents = Platform::ResourceLocator::ReadItem(resources, item);
    if (!contents.problem.isEmpty()) {
        return QStringLiteral("%1 %2").arg(Platform::NameInMessage(state.fontFile), contents.problem);
    }
    state.activated = FontActivate(state.fontFile, contents.bytes);
    return state.activated ? QString()
                           : QStringLiteral("%1 could not be registered").arg(Platform::NameInMessage(state.fontFile));
}

// Adds the face in bytes to fontconfig's application set, listed under a
// name that is no path (name given after ":memory/"), as Qt lists the faces
// it holds in memory; nothing draws from fontconfig's set without Qt.
bool AddToFontconfig(const QByteArray& bytes, const QString& name)
{
    FcConfig* config = FcConfigGetCurrent();
    // fontconfig makes its application set with the first file added to it,
    // even one that is not there.
    if (!FcConfigGetFonts(config, FcSetApplication)) {
        FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(":/no-file"));
    }
    FcFontSet* set = FcConfigGetFonts(config, FcSetApplication);
    if (!set) return false;
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return false;
    FT_Face face = nullptr;
    bool added = false;
    if (FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(bytes.constData()), FT_Long(bytes.size()), 0,
                           &face) == 0) {
        const QByteArray listed = QByteArrayLiteral(":memory/") + QFile::encodeName(name);
        FcPattern* pattern =
            FcFreeTypeQueryFace(face, reinterpret_cast<const FcChar8*>(listed.constData()), 0, nullptr);
        added = pattern && FcFontSetAdd(set, pattern);
        if (pattern && !added) FcPatternDestroy(pattern);
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return added;
}

bool FontDeactivate(const QString& fontFile)
{
    State& s = S();
    const auto it = s.qtFontIds.constFind(fontFile);
    if (it != s.qtFontIds.constEnd()) {
        if (!QFontDatabase::removeApplicationFont(it.value())) {
            return false;
        }
        s.qtFontIds.erase(it);
    }
    return true;
}

} // namespace

void Load()
{
    if (S().loaded) {
        return;
    }
    LoadFonts();
    LoadGlyphs();
    S().loaded = true;
}

void LoadFonts()
{
    const QString resources = Platform::ResourceLocator::ResourcesFolder();
    QStringList problems;
    for (Face face : {Face::A, Face::B}) {
        const QString problem = LoadFace(face, resources);
        StateOf(face).problem = problem;
        if (!problem.isEmpty()) {
            problems << QStringLiteral("%1 (%2)").arg(FamilyName(face), problem);
        }
    }
    if (!problems.isEmpty()) {
        // PostScript output keeps working from the built-in glyph tables; only
        // raster text and the font catalogue lose these faces.
        qWarning().noquote() << "OCR fonts not registered:" << problems.join(QStringLiteral("; "));
    }
}

void LoadGlyphs()
{
    // The tables come from the build in their final form.
    Sources::GlyphsA();
    Sources::GlyphsB();
}

bool FontActivate(const QString& fontFile, const QByteArray& bytes)
{
    State& s = S();
    // Qt keeps a font database of its own, which needs a GUI application; a
    // face registered there also joins fontconfig's application font set,
    // which the font catalogue lists. Without one, fontconfig's set alone.
    // Either holds the bytes: a face mapped from its file would be lost, and
    // the process with it, should the file be emptied while it runs.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        const int id = QFontDatabase::addApplicationFontFromData(bytes);
        if (id < 0) {
            return false;
        }
        s.qtFontIds.insert(fontFile, id);
        for (const QString& family : QFontDatabase::applicationFontFamilies(id)) {
            Platform::RegisterFaceBytes(family, QString(), bytes);
        }
        s.fontconfigUsed = true;
        return true;
    }
    if (!AddToFontconfig(bytes, QFileInfo(fontFile).fileName())) {
        return false;
    }
    s.fontconfigUsed = true;
    return true;
}

void Unload()
{
    State& s = S();
    for (Face face : {Face::A, Face::B}) {
        FaceState& state = StateOf(face);
        if (state.activated && !state.fontFile.isEmpty() && FontDeactivate(state.fontFile)) {
            state.activated = false;
            state.fontFile.clear();
        }
    }
    // fontconfig cannot drop one file from the application set, only the whole
    // set; clear it once nothing of ours is left in it.
    if (s.fontconfigUsed && !s.faceA.activated && !s.faceB.activated) {
        FcConfigAppFontClear(FcConfigGetCurrent());
        s.fontconfigUsed = false;
    }
}

const QString& A(std::int64_t code)
{
    return Glyph(Face::A, code);
}
const QString& B(std::int64_t code)
{
    return Glyph(Face::B, code);
}

const QString& Glyph(Face face, std::int64_t code)
{
    if (code < 0 || code > LastCode) {
        return Empty();
    }
    return (face == Face::A ? Sources::GlyphsA() : Sources::GlyphsB())[static_cast<std::size_t>(code)];
}

std::optional<Extent> HorizontalExtent(Face face, std::int64_t code)
{
    if (Glyph(face, code).isEmpty()) return std::nullopt;
    return (face == Face::A ? Sources::ExtentsA() : Sources::ExtentsB())[static_cast<std::size_t>(code)];
}

double Advance(Face face)
{
    return face == Face::A ? Sources::AdvanceA : Sources::AdvanceB;
}

const QString& FamilyName(Face face)
{
    return face == Face::A ? FamilyNameA : FamilyNameB;
}

const QString& PostScriptName(Face face)
{
    return face == Face::A ? PostScriptNameA : PostScriptNameB;
}

bool Loaded()
{
    return S().loaded;
}

bool Activated(Face face)
{
    return StateOf(face).activated;
}

QString FontFile(Face face)
{
    return StateOf(face).fontFile;
}

QString Problem(Face face)
{
    return StateOf(face).problem;
}

} // namespace OCRFonts
