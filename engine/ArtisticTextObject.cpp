/*
 * Filters a line of text to a fixed character range when it is set, and fills its bracketed tags
 * only when it is read. SetText stores the filtered text, and Text fills it from the object's own
 * merge fields through TextFilledFrom, which also serves callers that bring their own list.
 * Filling leaves the stored text as it was, so one object can be read again with other values.
 * TextFault tests against the same two bounds that SetText filters by, so a caller can ask it
 * before storing.
 */
#include "engine/ArtisticTextObject.h"

#include "engine/StringParsing.h"
#include "engine/ZephralColor.h"
#include "engine/ZephralFont.h"
#include "platform/Errors.h"
#include "platform/MessageText.h"

ArtisticTextObject::ArtisticTextObject() : mTextColor(std::make_shared<ZephralColor>(ZephralColor::ColorModels::RGB))
{
    try {
        mTextFont = ZephralFont::FontWithPostScriptName(QStringLiteral("ArialMT"));
    } catch (const Platform::InvalidArgumentException&) {
        mTextFont = ZephralFont::OCRB();
    }
}

ArtisticTextObject::~ArtisticTextObject() = default;

std::shared_ptr<ArtisticTextObject> ArtisticTextObject::Clone() const
{
    auto copy = std::make_shared<ArtisticTextObject>();
    copy->mFlip = mFlip;
    copy->mJustification = mJustification;
    copy->mText = mText;
    copy->mOffset = mOffset;
    copy->mPositionAdjustment = mPositionAdjustment;
    copy->mSide = mSide;
    copy->mTextSize = mTextSize;
    copy->mTextFont = mTextFont;
    copy->mMergeFields = mMergeFields;
    // A colour can be changed through its pointer, so sharing it would let an edit of the copy
    // recolour the original. A null colour stays null.
    copy->mTextColor = mTextColor ? mTextColor->Clone() : nullptr;
    return copy;
}

QString ArtisticTextObject::Text() const
{
    if (!mMergeFields || mMergeFields->empty()) return mText;
    return TextFilledFrom(*mMergeFields);
}

QString ArtisticTextObject::TextFilledFrom(const MergeFieldList& fields,
                                           const std::function<void(std::size_t field)>& filled) const
{
    if (fields.empty()) return mText;
    // One pass over the stored text: a value that holds a tag is not filled
    // again, so the result is never more than the values of the tags it had.
    QString result;
    const QStringView text(mText);
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype open = text.indexOf(u"[[", i);
        if (open < 0) break;
        result += text.mid(i, open - i);
        i = open;
        const QStringView rest = text.mid(open + 2);
        bool done = false;
        for (std::size_t f = 0; f < fields.size(); ++f) {
            const auto& [name, value] = fields[f];
            // The closing brackets must follow the name at once: with fields "A" and "AB", the tag
            // "[[AB]]" passes over "A" and takes "AB". An empty name is skipped, which leaves
            // "[[]]" as text.
            if (name.isEmpty() || !rest.startsWith(name, Qt::CaseInsensitive) ||
                !rest.mid(name.size()).startsWith(u"]]")) {
                continue;
            }
            result += value;
            if (filled) filled(f);
            // Steps past the whole tag: in "x[[A]]y" open is 1, so i becomes 1 + 2 + 1 + 2 = 6,
            // the index of "y".
            i = open + 2 + name.size() + 2;
            done = true;
            break;
        }
        if (!done) {
            // Only one bracket is passed, so an overlapping tag is still found: "[[[A]]" fails at
            // 0 and matches from 1.
            result += u'[';
            ++i;
        }
    }
    result += text.mid(i);
    return result;
}

std::optional<QString> ArtisticTextObject::TextFault(QStringView text)
{
    // Whole code points are tested, so a character stored as two surrogates is reported as one.
    for (const char32_t c : text.toUcs4()) {
        if (c >= FirstKeptCharacter && c <= LastKeptCharacter) continue;
        return QStringLiteral("%1 holds %2, which a text object does not keep: it takes the characters from space to "
                              "tilde")
            .arg(Platform::QuotedInMessage(text), Platform::CharacterInMessage(c));
    }
    return std::nullopt;
}

void ArtisticTextObject::SetText(const QString& text)
{
    mText = StringParsing::FilterCharset(text, FirstKeptCharacter, LastKeptCharacter);
}
