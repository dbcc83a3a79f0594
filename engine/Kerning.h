#pragma once
// Pair kerning measured from the platform's own text widths, so PostScript text
// can be placed as the raster text layout places it.

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace Platform {
class Picture;
class Graphics;
} // namespace Platform

namespace Kerning {

// A measuring font: widths, pair kerning and ligature tests, each cached.
// Every length is in points.
class KerningFont {
public:
    using Ptr = std::shared_ptr<KerningFont>;

    KerningFont(const QString& fontName, float fontSize, bool bold, bool italic, bool underline);
    virtual ~KerningFont();

    // Width of the text; cached by the text's digest (at most 256 entries).
    virtual double TextWidth(const QString& text);
    // Width of first + second less their widths apart; exactly 0 when that is
    // within 1e-6. Cached (at most 10,000 entries).
    virtual double KerningPair(const QString& first, const QString& second);
    // Whether the two drawn as one run look different from their kerned runs.
    // Never raises: a failed test gives false and is not cached.
    virtual bool LigaturePair(const QString& first, const QString& second);

    Ptr SetBold(bool value) const;
    Ptr SetFontSize(float value) const;
    Ptr SetItalic(bool value) const;
    Ptr SetUnderline(bool value) const;

    bool Bold() const { return mBold; }
    QString FontName() const { return mFontName; }
    float FontSize() const { return mFontSize; }
    bool Italic() const { return mItalic; }
    bool Underline() const { return mUnderline; }
    // Height of one line in this font; measured on every call.
    double TextHeight() const;

    // How many widths have been measured rather than taken from the cache.
    std::int64_t WidthsMeasured() const { return mWidthsMeasured; }

    // Used by the ligature test; public for tests.
    Ptr TextToPictureFont() const;
    std::shared_ptr<Platform::Picture> TextToPictureTemplate(const QString& text) const;
    std::shared_ptr<Platform::Picture> TextToPictureWithLigatures(const QString& text) const;
    std::shared_ptr<Platform::Picture> TextToPictureWithoutLigatures(const QString& text);

private:
    void Configure(Platform::Graphics& graphics, const QString& name, float size) const;

    QString mFontName;
    float mFontSize;
    bool mBold;
    bool mItalic;
    bool mUnderline;
    std::unique_ptr<Platform::Picture> mPicture;
    QHash<QString, double> mKerningPairCache;
    QHash<QString, bool> mLigaturePairCache;
    QHash<QByteArray, double> mTextWidthCache;
    std::int64_t mWidthsMeasured = 0;
};

// One measured character.
class KerningCharacter {
public:
    KerningCharacter(QString character, double width, double kerning)
        : mCharacter(std::move(character)), mWidth(width), mKerning(kerning)
    {
    }
    const QString& Character() const { return mCharacter; }
    double Width() const { return mWidth; }
    double Kerning() const { return mKerning; }

    // Every character of the text with its width and its kerning against the
    // character before it (the empty text before the first).
    static std::vector<KerningCharacter> MetricKerning(const KerningFont::Ptr& font, const QString& text);

private:
    QString mCharacter;
    double mWidth;
    double mKerning;
};

// One run of characters drawn in one piece, after its kerning.
class KerningSubString {
public:
    KerningSubString(KerningFont::Ptr font, QString text, double width, double kerning)
        : mFont(std::move(font)), mText(std::move(text)), mWidth(width), mKerning(kerning)
    {
    }
    const KerningFont::Ptr& Font() const { return mFont; }
    const QString& Text() const { return mText; }
    double Width() const { return mWidth; }
    double Kerning() const { return mKerning; }

private:
    KerningFont::Ptr mFont;
    QString mText;
    double mWidth;
    double mKerning;
};

// The runs of one text: a new run begins at every character whose kerning
// against the one before it is not 0.
class KerningString {
public:
    explicit KerningString(const std::vector<KerningSubString>& runs = {}) : mSubString(runs) {}

    std::int64_t FirstSubStringIndex() const { return 0; }
    std::int64_t LastSubStringIndex() const { return static_cast<std::int64_t>(mSubString.size()) - 1; }
    std::int64_t SubStringCount() const { return LastSubStringIndex() + 1; }
    // OutOfBoundsException outside the runs.
    const KerningSubString& SubStringAt(std::int64_t index) const;

    auto begin() const { return mSubString.begin(); }
    auto end() const { return mSubString.end(); }

    static KerningString MetricKerning(const KerningFont::Ptr& font, const QString& text);

private:
    std::vector<KerningSubString> mSubString;
};

// Walks a KerningString: MoveNext, then Value.
class KerningStringIterator {
public:
    explicit KerningStringIterator(const KerningString& operand) : mOperand(operand) {}
    bool MoveNext();
    // OutOfBoundsException before the first MoveNext or past the last run.
    const KerningSubString& Value() const { return mOperand.SubStringAt(mIndex); }

private:
    std::int64_t mIndex = -1;
    const KerningString& mOperand;
};

} // namespace Kerning
