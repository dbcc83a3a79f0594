#include "engine/ArtisticTextObject.h"

#include "engine/StringParsing.h"
#include "engine/ZephralColor.h"
#include "engine/ZephralFont.h"
#include "platform/Errors.h"

ArtisticTextObject::ArtisticTextObject()
    : mTextColor(std::make_shared<ZephralColor>(ZephralColor::ColorModels::RGB))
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
    copy->mTextColor = mTextColor ? mTextColor->Clone() : nullptr;
    return copy;
}

QString ArtisticTextObject::Text() const
{
    QString result = mText;
    if (!mMergeFields) return result;
    for (const auto& [name, value] : *mMergeFields) {
        if (name.isEmpty()) continue;
        result.replace(QStringLiteral("[[") + name + QStringLiteral("]]"), value, Qt::CaseInsensitive);
    }
    return result;
}

void ArtisticTextObject::SetText(const QString& text)
{
    mText = StringParsing::FilterCharset(text, 32, 126);
}
