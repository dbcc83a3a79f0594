/*
 * Keeps one shared catalogue of the faces a font source offers and answers questions about
 * families, styles and files from it. A load reads the source into entries, derives each entry's
 * comparison properties and only then sorts, because the ordering reads what the derivation sets.
 * Changing the source unloads the entries, and the next request through Fonts loads them again.
 * The family and style queries do not load anything; they search whatever the catalogue holds at
 * that moment.
 */
#include "engine/NimbiFont.h"

#include "platform/Errors.h"

#include <QFileInfo>
#include <QScopeGuard>

#include <algorithm>

namespace {

struct Catalogue {
    bool Loaded = false;
    QList<NimbiFont::Ptr> Fonts;
    std::shared_ptr<Platform::FontSource> Source;
    // The names and files of the faces listed, registered for drawing while they are.
    QList<Platform::FaceRegistration> Registrations;
};

Catalogue& Shared()
{
    static Catalogue catalogue;
    return catalogue;
}

bool EqualText(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Style names that mean the plain face; the position is the style rank.
const QStringList& RegularWords()
{
    static const QStringList words = {QString(),
                                      QStringLiteral("Regular"),
                                      QStringLiteral("Normal"),
                                      QStringLiteral("Book"),
                                      QStringLiteral("Text"),
                                      QStringLiteral("Roman"),
                                      QStringLiteral("Standard"),
                                      QStringLiteral("Plain"),
                                      QStringLiteral("Original"),
                                      QStringLiteral("Default")};
    return words;
}

qsizetype IndexIgnoringCase(const QStringList& list, const QString& text)
{
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (EqualText(list[i], text)) {
            return i;
        }
    }
    return -1;
}

bool ContainsIgnoringCase(const QStringList& list, const QString& text)
{
    return IndexIgnoringCase(list, text) >= 0;
}

std::int64_t Sign(int value)
{
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

} // namespace

NimbiFont::NimbiFont(const QString& familyName, const QString& styleName, const QString& fullName)
    : mFamilyName(familyName), mFullName(fullName), mStyleName(styleName)
{
    mStyleNameKeywords = styleName.split(QLatin1Char(' '));
}

bool NimbiFont::Bold()
{
    LoadProperties();
    return mBold;
}

bool NimbiFont::Italic()
{
    LoadProperties();
    return mItalic;
}

// Looks the weight up by its position in the table, so 5 gives 400 and 9 gives 700; a weight
// outside 0 to 15 counts as 400.
std::int64_t NimbiFont::WeightAppleToOpenType(std::int64_t weight, std::int64_t)
{
    if (weight < 0 || weight > 15) {
        return 400;
    }
    static const std::int64_t table[16] = {100, 100, 100, 300, 300, 400, 500, 500,
                                           600, 700, 800, 900, 900, 900, 900, 900};
    return table[weight];
}

// Derives the flags and ranks that Compare reads, once per entry. The weights and traits must be
// set before the first call, since later changes to them are not picked up.
void NimbiFont::LoadProperties()
{
    if (mLoadedProperties) {
        return;
    }
    const std::int64_t traits = mTraitsNSFont;
    // Weight 9 is the one the table maps to 700; the weights mapped to 800 and 900 count as bold
    // only with the trait.
    mBold = (traits & Platform::FontTraitBold) != 0 || mWeightApple == 9 || mWeightOpenType == 700;
    mItalic = (traits & Platform::FontTraitItalic) != 0;
    mCompressed = (traits & Platform::FontTraitCondensed) != 0 &&
                  mStyleName.contains(QLatin1String("Compressed"), Qt::CaseInsensitive);
    mCondensed = (traits & Platform::FontTraitCondensed) != 0;
    mExpanded = (traits & Platform::FontTraitExpanded) != 0;

    std::int64_t style = (mBold ? 2000 : 0) + (mItalic ? 1000 : 0);
    // Faces neither bold nor italic are ranked by style name, lower first: Book gives 3, Book
    // Condensed gives 10 + 3 = 13, and a name that does not begin with a listed word stays at
    // 1000.
    if (style == 0) {
        style = 1000;
        const qsizetype regular = IndexIgnoringCase(RegularWords(), mStyleName);
        if (regular >= 0) {
            style = regular;
        } else if (mStyleName.contains(QLatin1Char(' '))) {
            const qsizetype first = IndexIgnoringCase(RegularWords(), mStyleName.section(QLatin1Char(' '), 0, 0));
            if (first >= 0) {
                style = RegularWords().size() + first;
            }
        }
    }
    mComparisonStyle = style;

    // An OpenType weight in range wins; without one the Apple weight is converted, and a face with
    // neither gets 1001, which sorts after every known weight.
    if (mWeightOpenType >= 1 && mWeightOpenType <= 1000) {
        mComparisonWeight = mWeightOpenType;
    } else if (mWeightApple >= 0 && mWeightApple <= 15) {
        mComparisonWeight = WeightAppleToOpenType(mWeightApple, traits);
    } else {
        mComparisonWeight = 1001;
    }

    struct WidthWord {
        const char* Word;
        std::int64_t Rank;
    };
    static const WidthWord widthWords[] = {
        {"SemiExpanded", 1},  {"ExtraExpanded", 3},  {"UltraExpanded", 4},
        {"SemiCondensed", 5}, {"ExtraCondensed", 7}, {"UltraCondensed", 8},
    };
    std::int64_t width = -1;
    // A whole keyword decides the width before the trait flags do: SemiCondensed Bold is split
    // into two words and ranks 5, whatever the traits.
    for (const WidthWord& word : widthWords) {
        if (ContainsIgnoringCase(mStyleNameKeywords, QLatin1String(word.Word))) {
            width = word.Rank;
            break;
        }
    }
    if (width < 0) {
        width = mCompressed ? 3 : (mCondensed ? 2 : (mExpanded ? 1 : 0));
    }
    mComparisonWidth = width;

    mLoadedProperties = true;
}

// Orders by family, width, weight, italic, style rank and finally style name. Only the sign of the
// result has meaning, since the middle steps return plain differences. Both fonts need their
// properties loaded beforehand, as this does not load them.
std::int64_t NimbiFont::Compare(const NimbiFont& a, const NimbiFont& b)
{
    if (const int family = a.mFamilyName.compare(b.mFamilyName, Qt::CaseInsensitive)) {
        return Sign(family);
    }
    if (const std::int64_t width = a.mComparisonWidth - b.mComparisonWidth) {
        return width;
    }
    if (const std::int64_t weight = a.mComparisonWeight - b.mComparisonWeight) {
        return weight;
    }
    if (const std::int64_t italic = (a.mItalic ? 1 : 0) - (b.mItalic ? 1 : 0)) {
        return italic;
    }
    if (const std::int64_t style = a.mComparisonStyle - b.mComparisonStyle) {
        return style;
    }
    return Sign(a.mStyleName.compare(b.mStyleName, Qt::CaseInsensitive));
}

// Accepts 1 to 127 characters of visible ASCII without the listed delimiters: Sans-Bold passes,
// Sans Bold fails on the space.
bool NimbiFont::IsUsablePostScriptName(const QString& name)
{
    if (name.isEmpty() || name.size() > 127) {
        return false;
    }
    static const QString delimiters = QStringLiteral("()<>[]{}/%");
    for (const QChar c : name) {
        if (c.unicode() < 0x21 || c.unicode() > 0x7E || delimiters.contains(c)) {
            return false;
        }
    }
    return true;
}

// Catalogue loading.

void NimbiFont::SetFontSource(std::shared_ptr<Platform::FontSource> source)
{
    // The entries came from the previous source, so they are dropped and the next call to Fonts
    // reads the new one.
    Shared().Source = std::move(source);
    Unload();
}

void NimbiFont::Unload()
{
    Shared().Fonts.clear();
    Shared().Registrations.clear();
    Shared().Loaded = false;
}

bool NimbiFont::Loaded()
{
    return Shared().Loaded;
}

bool NimbiFont::HasEmojiFont()
{
    const std::shared_ptr<Platform::FontSource>& source = Shared().Source;
    return source ? source->HasColorEmojiFont() : Platform::FontconfigHasColorEmojiFont();
}

// Loaded is set last, so an exception on the way leaves the catalogue marked as not loaded and the
// next call to Fonts tries again. The old registrations are not cleared here, because
// LoadFontSource replaces them itself.
void NimbiFont::Reload()
{
    Shared().Fonts.clear();
    Shared().Loaded = false;
    LoadFontSource();
    LoadFontProperties();
    Sort();
    Shared().Loaded = true;
}

void NimbiFont::LoadFontSource()
{
    Catalogue& catalogue = Shared();
    // The system's list is read afresh on every load, so a reload sees faces
    // registered since.
    const std::shared_ptr<Platform::FontSource> sourceHolder =
        catalogue.Source ? catalogue.Source : Platform::FontconfigFontSource();
    Platform::FontSource& source = *sourceHolder;
    const std::optional<QStringList> families = source.AvailableFontFamilies();
    // The names of the faces listed before go once those listed now are registered.
    QList<Platform::FaceRegistration> registrations;
    // Runs on every way out, including the early return and an exception. Until then the old
    // registrations stay in place, so a face listed both before and now has no gap between the
    // two.
    const auto kept = qScopeGuard([&] { catalogue.Registrations = std::move(registrations); });
    if (!families) {
        return;
    }
    for (const QString& family : *families) {
        const std::optional<QList<Platform::FontMember>> members = source.AvailableMembersOfFontFamily(family);
        if (!members) {
            continue;
        }
        for (const Platform::FontMember& member : *members) {
            const QString styleName = member.StyleName.isEmpty() ? QStringLiteral("Regular") : member.StyleName;
            std::shared_ptr<const Platform::FontFace> face = source.FontWithName(member.PostScriptName);
            if (!face) {
                continue;
            }
            QString fullName = face->DisplayName;
            // Without a display name the full name is put together: family Sans with style Bold
            // gives Sans Bold, with style Regular just Sans.
            if (fullName.isEmpty()) {
                fullName = family;
                if (!EqualText(styleName, QStringLiteral("Regular"))) {
                    fullName += QLatin1Char(' ') + styleName;
                }
            }
            auto entry = std::make_shared<NimbiFont>(family, styleName, fullName);
            // An unusable name is stored as empty, which makes Fonts leave the entry out when a
            // PostScript name is required.
            entry->mPostScriptName = IsUsablePostScriptName(member.PostScriptName) ? member.PostScriptName : QString();
            entry->mWeightApple = member.Weight;
            entry->mWeightOpenType = WeightAppleToOpenType(member.Weight, member.Traits);
            entry->mTraitsNSFont = member.Traits;
            entry->mNSFont = face;
            entry->mFile = face->FilePath;
            entry->mFilePath = face->FilePath.value_or(QString());
            registrations.append(Platform::RegisterFaceName(fullName, face->DrawingFamily, face->DrawingStyle));
            if (face->FilePath) {
                registrations.append(
                    Platform::RegisterFaceFile(face->DrawingFamily, face->DrawingStyle, *face->FilePath));
            }
            catalogue.Fonts.append(entry);
        }
    }
}

void NimbiFont::LoadFontProperties()
{
    for (const Ptr& entry : Shared().Fonts) {
        entry->LoadProperties();
    }
}

void NimbiFont::Sort()
{
    // Entries that compare equal may end up in either order, as std::sort is not stable.
    std::sort(Shared().Fonts.begin(), Shared().Fonts.end(),
              [](const Ptr& a, const Ptr& b) { return Compare(*a, *b) < 0; });
}

// Catalogue queries.

QStringList NimbiFont::FamilyNames()
{
    QStringList result;
    QString previous;
    for (const Ptr& entry : Shared().Fonts) {
        const QString family = entry->mFamilyName;
        // Sorting puts a family's faces side by side, so comparing with the previous name skips
        // most repeats without searching the result. An empty family name matches the empty start
        // value and is left out.
        if (EqualText(family, previous)) {
            continue;
        }
        previous = family;
        if (!ContainsIgnoringCase(result, family)) {
            result.append(family);
        }
    }
    std::sort(result.begin(), result.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return result;
}

// Loads the catalogue first when it is not loaded. The list returned is a new one, but its entries
// are shared with the catalogue.
QList<NimbiFont::Ptr> NimbiFont::Fonts(bool requirePostScriptName, bool requireExistingFile)
{
    if (!Shared().Loaded) {
        Reload();
    }
    QList<Ptr> result;
    result.reserve(Shared().Fonts.size());
    for (const Ptr& entry : Shared().Fonts) {
        if (requirePostScriptName && entry->mPostScriptName.isEmpty()) {
            continue;
        }
        // The disk is asked on every call, so a file deleted since the load is noticed.
        if (requireExistingFile && (!entry->mFile || !QFileInfo::exists(*entry->mFile))) {
            continue;
        }
        result.append(entry);
    }
    return result;
}

// Never returns an empty list: a blank name and a name without entries both throw. While nothing
// is loaded, every name counts as not found.
QList<NimbiFont::Ptr> NimbiFont::FontsWithFamilyName(const QString& familyName)
{
    if (familyName.isEmpty()) {
        throw Platform::InvalidArgumentException(QStringLiteral("Family name cannot be blank."));
    }
    QList<Ptr> result;
    for (const Ptr& entry : Shared().Fonts) {
        if (EqualText(entry->mFamilyName, familyName)) {
            result.append(entry);
        }
    }
    if (result.isEmpty()) {
        throw Platform::InvalidArgumentException(QStringLiteral("Font family not found."));
    }
    return result;
}

// A blank or unknown family gives an empty list, since the exception from FontsWithFamilyName is
// caught here. Faces that share a style name each add it to the result.
QStringList NimbiFont::StyleNames(const QString& familyName)
{
    QStringList result;
    QList<Ptr> entries;
    try {
        entries = FontsWithFamilyName(familyName);
    } catch (const Platform::InvalidArgumentException&) {
        return result;
    }
    std::sort(entries.begin(), entries.end(), [](const Ptr& a, const Ptr& b) { return Compare(*a, *b) < 0; });
    for (const Ptr& entry : entries) {
        result.append(entry->mStyleName);
    }
    return result;
}
