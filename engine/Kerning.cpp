/*
 * Works out where the pieces of a text belong when only text widths can be measured. A text is cut
 * into characters, each gets its own width and its kerning against the one before, and characters
 * with no kerning between them are joined into runs. Placing a text then means adding a run's
 * kerning, drawing the run and adding its width. The font object supplies and caches the
 * measurements, and uses the same runs to draw a pair piece by piece and compare it with the pair
 * drawn whole.
 */
#include "engine/Kerning.h"

#include "platform/Errors.h"
#include "platform/Graphics.h"
#include "platform/Picture.h"

#include <QCryptographicHash>
#include <cmath>

namespace Kerning {

namespace {

constexpr qsizetype kTextWidthCacheLimit = 255;
constexpr qsizetype kPairCacheLimit = 9999;

// The characters of a text, one code point each.
QStringList Characters(const QString& text)
{
    QStringList characters;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair stays together as one two-unit character; an unpaired surrogate counts
        // as a character by itself.
        const qsizetype length =
            (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ? 2 : 1;
        characters.append(text.mid(i, length));
        i += length - 1;
    }
    return characters;
}

// The value cached under the key, or else compute()'s, cached; a cache past
// its limit is emptied first.
template <typename Hash, typename Compute>
typename Hash::mapped_type Cached(Hash& cache, const typename Hash::key_type& key, qsizetype limit, Compute compute)
{
    const auto found = cache.constFind(key);
    if (found != cache.constEnd()) return found.value();
    const typename Hash::mapped_type value = compute();
    // The check comes before the insertion, so a limit of 255 lets the cache reach 256 entries.
    // Going past it drops all entries, not just the oldest, and they are computed again when next
    // asked for.
    if (cache.size() > limit) cache.clear();
    cache.insert(key, value);
    return value;
}

} // namespace

// The one-pixel picture is not drawn on; it provides a graphics object to measure with. Its font
// is set here and not changed afterwards, which keeps the cached widths valid.
KerningFont::KerningFont(const QString& fontName, float fontSize, bool bold, bool italic, bool underline)
    : mFontName(fontName), mFontSize(fontSize), mBold(bold), mItalic(italic), mUnderline(underline),
      mPicture(std::make_unique<Platform::Picture>(1, 1))
{
    Configure(mPicture->Graphics(), mFontName, mFontSize);
    mPicture->Graphics().SetBold(mBold);
    mPicture->Graphics().SetItalic(mItalic);
    mPicture->Graphics().SetUnderline(mUnderline);
}

KerningFont::~KerningFont() = default;

void KerningFont::Configure(Platform::Graphics& graphics, const QString& name, float size) const
{
    graphics.SetFontName(name);
    graphics.SetFontUnit(Platform::Graphics::FontUnits::Point);
    graphics.SetFontSize(size);
}

double KerningFont::TextWidth(const QString& text)
{
    // The digest keeps the keys at 16 bytes however long the text is.
    const QByteArray key = QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5);
    return Cached(mTextWidthCache, key, kTextWidthCacheLimit, [&] {
        const double width = mPicture->Graphics().TextWidth(text);
        ++mWidthsMeasured;
        return width;
    });
}

double KerningFont::KerningPair(const QString& first, const QString& second)
{
    const QString key = first + second;
    return Cached(mKerningPairCache, key, kPairCacheLimit, [&] {
        const double joined = TextWidth(key);
        const double a = TextWidth(first);
        const double b = TextWidth(second);
        const double d = joined - a - b;
        // Rounding in the subtraction can leave a tiny remainder, and KerningString starts a new
        // run at any kerning other than exactly 0. A joined width of 19 with 10 and 10 apart gives
        // -1.
        return std::abs(d) <= 1e-6 ? 0.0 : d;
    });
}

bool KerningFont::LigaturePair(const QString& first, const QString& second)
{
    const QString key = first + second;
    try {
        // An exception leaves Cached before anything is inserted, so the pair is tested again on
        // the next call.
        return Cached(mLigaturePairCache, key, kPairCacheLimit, [&] {
            const auto together = TextToPictureWithLigatures(key);
            const auto apart = TextToPictureWithoutLigatures(key);
            return together->Image() != apart->Image();
        });
    } catch (const Platform::RuntimeException&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

KerningFont::Ptr KerningFont::SetBold(bool value) const
{
    // Like the other setters, this builds a new font with empty caches and leaves the present one
    // as it is.
    return std::make_shared<KerningFont>(mFontName, mFontSize, value, mItalic, mUnderline);
}

KerningFont::Ptr KerningFont::SetFontSize(float value) const
{
    return std::make_shared<KerningFont>(mFontName, value, mBold, mItalic, mUnderline);
}

KerningFont::Ptr KerningFont::SetItalic(bool value) const
{
    return std::make_shared<KerningFont>(mFontName, mFontSize, mBold, value, mUnderline);
}

KerningFont::Ptr KerningFont::SetUnderline(bool value) const
{
    return std::make_shared<KerningFont>(mFontName, mFontSize, mBold, mItalic, value);
}

double KerningFont::TextHeight() const
{
    return mPicture->Graphics().TextHeight();
}

KerningFont::Ptr KerningFont::TextToPictureFont() const
{
    if (mFontSize >= 24) {
        return std::make_shared<KerningFont>(mFontName, mFontSize, mBold, mItalic, mUnderline);
    }
    return SetFontSize(24);
}

std::shared_ptr<Platform::Picture> KerningFont::TextToPictureTemplate(const QString& text) const
{
    const auto sizing = TextToPictureFont();
    // Both sizes are rounded up and held to at least 1, so a text without width still gets a
    // picture.
    const auto width = static_cast<std::int64_t>(std::max(1.0, std::ceil(sizing->TextWidth(text))));
    const auto height = static_cast<std::int64_t>(std::max(1.0, std::ceil(sizing->TextHeight())));
    auto picture = std::make_shared<Platform::Picture>(width, height);
    Platform::Graphics& g = picture->Graphics();
    Configure(g, mFontName, mFontSize);
    g.SetDrawingColor(Platform::MakeColorValue(0xFF, 0xFF, 0xFF));
    g.FillRectangle(0, 0, g.Width(), g.Height());
    g.SetDrawingColor(Platform::MakeColorValue(0, 0, 0));
    return picture;
}

std::shared_ptr<Platform::Picture> KerningFont::TextToPictureWithLigatures(const QString& text) const
{
    auto picture = TextToPictureTemplate(text);
    Platform::Graphics& g = picture->Graphics();
    g.DrawText(text, 0, g.TextAscent());
    return picture;
}

std::shared_ptr<Platform::Picture> KerningFont::TextToPictureWithoutLigatures(const QString& text)
{
    auto picture = TextToPictureTemplate(text);
    Platform::Graphics& g = picture->Graphics();
    // The runs are measured by this font; it is not owned here.
    const KerningFont::Ptr self(std::shared_ptr<void>(), this);
    const double ascent = g.TextAscent();
    double x = 0;
    // The runs copy the non-owning pointer, so they must not outlive this call; the temporary
    // holding them lasts only until the loop ends.
    for (const KerningSubString& run : KerningString::MetricKerning(self, text)) {
        x += run.Kerning();
        g.DrawText(run.Text(), x, ascent);
        x += run.Width();
    }
    return picture;
}

std::vector<KerningCharacter> KerningCharacter::MetricKerning(const KerningFont::Ptr& font, const QString& text)
{
    std::vector<KerningCharacter> result;
    QString previous;
    for (const QString& c : Characters(text)) {
        // The font is checked per character, so an empty text gives an empty result even without a
        // font.
        if (!font) throw Platform::NilObjectException(QStringLiteral("No kerning font."));
        const double width = font->TextWidth(c);
        const double kerning = font->KerningPair(previous, c);
        result.emplace_back(c, width, kerning);
        previous = c;
    }
    return result;
}

const KerningSubString& KerningString::SubStringAt(std::int64_t index) const
{
    // With no runs the last index is -1, so every index is refused.
    if (index < 0 || index > LastSubStringIndex()) {
        throw Platform::OutOfBoundsException(QStringLiteral("Run index %1 is out of bounds.").arg(index));
    }
    return mSubString[static_cast<std::size_t>(index)];
}

// Say T, o and H are 10, 8 and 12 wide, with kerning 0 on T, -1 between T and o, and 0 between o
// and H. The runs are T with kerning 0 and width 10, then oH with kerning -1 and width 20.
KerningString KerningString::MetricKerning(const KerningFont::Ptr& font, const QString& text)
{
    const std::vector<KerningCharacter> chars = KerningCharacter::MetricKerning(font, text);
    std::vector<KerningSubString> runs;
    QString runText;
    double runWidth = 0;
    double runKerning = 0;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        if (runText.isEmpty()) runKerning = chars[i].Kerning();
        runText += chars[i].Character();
        runWidth += chars[i].Width();
        if (i + 1 == chars.size() || chars[i + 1].Kerning() != 0) {
            runs.emplace_back(font, runText, runWidth, runKerning);
            runText.clear();
            runWidth = 0;
            runKerning = 0;
        }
    }
    return KerningString(runs);
}

bool KerningStringIterator::MoveNext()
{
    // The index starts at -1, so the first call moves to run 0. It also moves on past the last
    // run, where Value throws.
    ++mIndex;
    if (mIndex < mOperand.FirstSubStringIndex()) return false;
    return mIndex <= mOperand.LastSubStringIndex();
}

} // namespace Kerning
