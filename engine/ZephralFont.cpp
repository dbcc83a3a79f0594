/*
 * Keeps one process-wide catalogue of installed faces, wrapped from NimbiFont entries, and finds
 * them by PostScript name, full name, family and style, or the name stored in settings. Reload
 * builds the catalogue, Unload empties it, and EnsureLoaded calls Reload when it is not loaded. A
 * settings name leads either to one of the two OCR faces, for which a common fallback can stand
 * in, or through Match to a face by its names. A name that finds nothing raises
 * InvalidArgumentException, which Match, Reload and the fault checks catch in order to try the
 * next possibility or to word a message.
 */
#include "engine/ZephralFont.h"

#include "platform/Errors.h"
#include "platform/FontSource.h"
#include "platform/MessageText.h"

#include <algorithm>
#include <utility>

namespace {

const QString kOCRAName = QStringLiteral("Tessaly OCR-A");
const QString kOCRBName = QStringLiteral("Tessaly OCR-B");
const QString kOCRAPostScript = QStringLiteral("TessalyOCRA");
const QString kOCRBPostScript = QStringLiteral("TessalyOCRB");

// Loaded is kept apart from Fonts so that a system with no usable face is not searched again at
// each call. OCRA and OCRB share ownership of faces that are also in Fonts.
struct Catalogue {
    bool Loaded = false;
    std::function<void()> BeforeFirstLoad;
    QList<ZephralFont::Ptr> Fonts;
    ZephralFont::Ptr OCRA;
    ZephralFont::Ptr OCRB;
    ZephralFont::Ptr OCRFallback;
};

Catalogue& Shared()
{
    // Built on the first call, so it is ready even for code that runs during static
    // initialisation.
    static Catalogue catalogue;
    return catalogue;
}

bool EqualText(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The first font whose name of the given kind is exactly name, byte for byte
// in UTF-8; InvalidArgumentException when none. The name is converted once,
// each face's own short name beside it, so that a long name costs a reading.
ZephralFont::Ptr FontNamed(const QList<ZephralFont::Ptr>& fonts, QString (ZephralFont::*kind)() const,
                           const QString& name)
{
    const QByteArray wanted = name.toUtf8();
    for (const ZephralFont::Ptr& font : fonts) {
        const QString faceName = ((*font).*kind)();
        // Each UTF-16 unit takes one to three bytes of UTF-8: a face whose
        // name cannot convert to the wanted length is passed unconverted.
        if (faceName.size() > wanted.size() || faceName.size() * 3 < wanted.size()) continue;
        if (faceName.toUtf8() == wanted) return font;
    }
    throw Platform::InvalidArgumentException();
}

// An empty style and "Regular" count as the same, whatever the letter case.
bool IsRegularStyle(const QString& style)
{
    static const QStringList regularStyles = {QString(), QStringLiteral("Regular")};
    return std::any_of(regularStyles.begin(), regularStyles.end(),
                       [&](const QString& s) { return EqualText(s, style); });
}

} // namespace

// The font must not be null, as its names are read at once. One match among the four names marks
// an OCR face, and the flags are settled here for the life of the object.
ZephralFont::ZephralFont(NimbiFont::Ptr font) : mFont(std::move(font))
{
    const QString fontName = mFont->FontName();
    const QString postScriptName = mFont->PostScriptName();
    const QString fullName = mFont->FullName();
    const QString familyName = mFont->FamilyName();
    mIsOCRA = EqualText(fontName, kOCRAName) || EqualText(postScriptName, kOCRAPostScript) ||
              EqualText(fullName, kOCRAName) || EqualText(familyName, kOCRAName);
    mIsOCRB = EqualText(fontName, kOCRBName) || EqualText(postScriptName, kOCRBPostScript) ||
              EqualText(fullName, kOCRBName) || EqualText(familyName, kOCRBName);
}

QString ZephralFont::PostScriptName() const
{
    const QString name = mFont->PostScriptName();
    if (!name.isEmpty()) {
        return name;
    }
    if (mIsOCRA) {
        return kOCRAPostScript;
    }
    if (mIsOCRB) {
        return kOCRBPostScript;
    }
    return {};
}

QFont ZephralFont::DrawingFont() const
{
    return Platform::FontForFaceName(FontName());
}

std::int64_t ZephralFont::Operator_Compare(const ZephralFont* other) const
{
    // A face ranks after a null one here, while the static Compare raises for null.
    if (!other) {
        return 1;
    }
    return Compare(this, other);
}

std::int64_t ZephralFont::Compare(const ZephralFont* a, const ZephralFont* b)
{
    if (!a || !b) {
        throw Platform::NilObjectException();
    }
    return NimbiFont::Compare(*a->mFont, *b->mFont);
}

bool ZephralFont::Loaded()
{
    return Shared().Loaded;
}

// The function is kept until the next Reload, which runs it once; to affect the first load it must
// be set before anything asks for a font.
void ZephralFont::SetBeforeFirstLoad(std::function<void()> setUp)
{
    Shared().BeforeFirstLoad = std::move(setUp);
}

void ZephralFont::Reload()
{
    Catalogue& catalogue = Shared();
    // The hook is taken out before it is called, so it runs once, even if it leads to another
    // Reload itself.
    if (auto setUp = std::exchange(catalogue.BeforeFirstLoad, nullptr)) {
        setUp();
    }
    catalogue.Fonts.clear();
    catalogue.Loaded = false;
    for (const NimbiFont::Ptr& entry : NimbiFont::Fonts(false, false)) {
        auto font = std::make_shared<ZephralFont>(entry);
        if (!font->PostScriptName().isEmpty()) {
            catalogue.Fonts.append(font);
        }
    }
    // Sorted before the search for OCR faces, so the first match taken below is the lowest in
    // Compare's order.
    std::sort(catalogue.Fonts.begin(), catalogue.Fonts.end(),
              [](const Ptr& a, const Ptr& b) { return Compare(a.get(), b.get()) < 0; });
    // Must be set before the fallback search below: FontWithPostScriptName calls EnsureLoaded,
    // which would otherwise start Reload again without end.
    catalogue.Loaded = true;

    catalogue.OCRA = nullptr;
    catalogue.OCRB = nullptr;
    for (const Ptr& font : catalogue.Fonts) {
        // The first face of each kind is kept and the loop stops once both are found. A face
        // flagged as both serves as OCR-A first.
        if (!catalogue.OCRA && font->mIsOCRA) {
            catalogue.OCRA = font;
            if (catalogue.OCRB) {
                break;
            }
        } else if (!catalogue.OCRB && font->mIsOCRB) {
            catalogue.OCRB = font;
            if (catalogue.OCRA) {
                break;
            }
        }
    }
    if (catalogue.OCRA && catalogue.OCRB) {
        return;
    }
    // Reached when at least one OCR face is missing. The first of these names that is installed
    // serves for either; a name not found raises, and the empty catch moves on to the next.
    for (const char* name : {"ArialMT", "Helvetica", "Courier", "Times-Roman"}) {
        try {
            catalogue.OCRFallback = FontWithPostScriptName(QLatin1String(name));
            break;
        } catch (const Platform::InvalidArgumentException&) {
        }
    }
}

void ZephralFont::Unload()
{
    // Faces already handed out stay alive through their shared pointers; the next EnsureLoaded
    // builds new objects.
    Catalogue& catalogue = Shared();
    catalogue.Loaded = false;
    catalogue.Fonts.clear();
    catalogue.OCRA = nullptr;
    catalogue.OCRB = nullptr;
    catalogue.OCRFallback = nullptr;
    NimbiFont::Unload();
}

void ZephralFont::EnsureLoaded()
{
    if (!Shared().Loaded) {
        Reload();
    }
}

QList<ZephralFont::Ptr> ZephralFont::Fonts()
{
    EnsureLoaded();
    // Returned by value, so a later Reload or Unload does not alter the caller's list.
    return Shared().Fonts;
}

ZephralFont::Ptr ZephralFont::FontWithPostScriptName(const QString& name)
{
    EnsureLoaded();
    return FontNamed(Shared().Fonts, &ZephralFont::PostScriptName, name);
}

ZephralFont::Ptr ZephralFont::FontWithFullName(const QString& name)
{
    EnsureLoaded();
    return FontNamed(Shared().Fonts, &ZephralFont::FullName, name);
}

ZephralFont::Ptr ZephralFont::FontWithFamilyAndStyle(const QString& family, const QString& style)
{
    if (family.isEmpty()) {
        throw Platform::InvalidArgumentException(QStringLiteral("Family name cannot be blank."));
    }
    // Lets a request for "Regular" find a face whose style is empty, and the reverse. Other styles
    // must match by name, ignoring case.
    const bool plainFace = IsRegularStyle(style);
    for (const Ptr& font : Shared().Fonts) {
        if (!EqualText(font->FamilyName(), family)) {
            continue;
        }
        const QString fontStyle = font->StyleName();
        if (EqualText(fontStyle, style) || (plainFace && IsRegularStyle(fontStyle))) {
            return font;
        }
    }
    throw Platform::InvalidArgumentException(QStringLiteral("Font not found."));
}

ZephralFont::Ptr ZephralFont::Match(const QString& postScriptName, const QString& fullName)
{
    // The PostScript name is tried first and the full name only when that fails; the exception
    // leaves here only after both have failed.
    try {
        return FontWithPostScriptName(postScriptName);
    } catch (const Platform::InvalidArgumentException&) {
    }
    try {
        return FontWithFullName(fullName);
    } catch (const Platform::InvalidArgumentException&) {
    }
    throw Platform::InvalidArgumentException();
}

QString ZephralFont::SettingsName() const
{
    // Comes first so that a copy made by OCRBStandingFor, itself an OCR-B face, gives the name it
    // stands for and not "OCR-B".
    if (mStandsFor) return *mStandsFor;
    if (IsOCRA()) return QStringLiteral("OCR-A");
    if (IsOCRB()) return QStringLiteral("OCR-B");
    return FullName() + QStringLiteral(" (PostScript: ") + PostScriptName() + QLatin1Char(')');
}

ZephralFont::Ptr ZephralFont::FromSettingsName(const QString& name)
{
    if (name.compare(QLatin1String("OCR-A"), Qt::CaseInsensitive) == 0) return OCRA();
    if (name.compare(QLatin1String("OCR-B"), Qt::CaseInsensitive) == 0) return OCRB();
    // Takes the text after the last space: "Arial Bold (PostScript: Arial-BoldMT)" gives
    // "Arial-BoldMT)", and the bracket is cut below. A name without spaces is taken whole, as
    // lastIndexOf gives -1 and the start becomes 0.
    QString postScriptName = name.mid(name.lastIndexOf(QLatin1Char(' ')) + 1);
    const qsizetype tag = postScriptName.indexOf(QLatin1String("(PostScript:"));
    // Needed when no space follows the colon: "Arial (PostScript:ArialMT)" leaves the 12-character
    // tag in front of the name.
    if (tag >= 0) postScriptName.remove(tag, 12);
    if (postScriptName.endsWith(QLatin1Char(')'))) postScriptName.chop(1);
    postScriptName = postScriptName.trimmed();
    const qsizetype open = name.indexOf(QLatin1String(" (PostScript:"));
    // The full name is what precedes the tag, or the whole text when there is no tag, so a bare
    // full name is found too.
    return Match(postScriptName, open >= 0 ? name.left(open) : name);
}

std::optional<QString> ZephralFont::SettingsNameFault(const QString& name)
{
    // The OCR faces are the application's own: no catalogue is read for them.
    if (name.compare(QLatin1String("OCR-A"), Qt::CaseInsensitive) == 0 ||
        name.compare(QLatin1String("OCR-B"), Qt::CaseInsensitive) == 0) {
        return std::nullopt;
    }
    try {
        if (FromSettingsName(name)) return std::nullopt;
    } catch (const Platform::InvalidArgumentException&) {
    }
    return QStringLiteral("%1 is no face installed here: it takes \"OCR-A\", \"OCR-B\" or a face of the font "
                          "menu as \"<full name> (PostScript: <PostScript name>)\"")
        .arg(Platform::QuotedInMessage(name));
}

std::optional<SettingsText::EntryFault> ZephralFont::SettingsNameFault(const QString& name, const Ptr& drawn,
                                                                       const QString& optionKey, std::int64_t option)
{
    // A name that cannot be resolved is reported first; what follows asks whether a valid name is
    // the face really drawn.
    if (auto fault = SettingsNameFault(name)) return fault;
    if (!drawn || drawn->SettingsName().compare(name, Qt::CaseInsensitive) == 0) return std::nullopt;
    try {
        // The same face may be written in another way, such as a bare PostScript name, so the
        // faces themselves are compared. This compares pointers, which agree for faces of one
        // catalogue load.
        if (FromSettingsName(name) == drawn) return std::nullopt;
    } catch (const Platform::InvalidArgumentException&) {
    }
    return SettingsText::EntryFault{QStringLiteral("%1 is not drawn: %2 %3 draws %4")
                                        .arg(Platform::QuotedInMessage(name), Platform::QuotedInMessage(optionKey))
                                        .arg(option)
                                        .arg(Platform::QuotedInMessage(drawn->SettingsName())),
                                    {optionKey}};
}

ZephralFont::Ptr ZephralFont::OCRA()
{
    EnsureLoaded();
    // Null when neither the face nor a fallback was found, so the result needs a test, as in
    // OCRBStandingFor.
    return Shared().OCRA ? Shared().OCRA : Shared().OCRFallback;
}

ZephralFont::Ptr ZephralFont::OCRB()
{
    EnsureLoaded();
    return Shared().OCRB ? Shared().OCRB : Shared().OCRFallback;
}

ZephralFont::Ptr ZephralFont::OCRBStandingFor(const QString& settingsName)
{
    const Ptr ocrb = OCRB();
    if (!ocrb) return nullptr;
    // A copy, because setting mStandsFor on the shared face would change the settings name of
    // OCR-B for every holder. The copy is a different pointer from the catalogue's face, so
    // SettingsNameFault recognises it by its name.
    auto standIn = std::make_shared<ZephralFont>(*ocrb);
    standIn->mStandsFor = settingsName;
    return standIn;
}
