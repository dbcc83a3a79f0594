#pragma once
// One line of custom text set beside a barcode: the side it stands on, where it
// sits along that side, its distance from the symbol, a half turn, font, size
// and colour, and printable-ASCII text whose "[[name]]" tags are filled from
// merge fields while a batch value is drawn.

#include "engine/Limits.h"

#include <QString>
#include <QStringView>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class ZephralColor;
class ZephralFont;

class ArtisticTextObject {
public:
    // Field name and value, applied in this order.
    using MergeFieldList = std::vector<std::pair<QString, QString>>;

    enum Sides : std::int64_t { Top = 1, Bottom = 2, Left = 3, Right = 4 };
    enum Justifications : std::int64_t { JustifyLeft = 1, JustifyCenter = 2, JustifyRight = 3 };

    // The characters the text keeps: space to tilde.
    static constexpr char32_t FirstKeptCharacter = 32, LastKeptCharacter = 126;

    // Top side, left justified, 5 mm away, 9 pt opaque black RGB text in
    // ArialMT, or OCR-B where that face is missing.
    ArtisticTextObject();
    virtual ~ArtisticTextObject();

    // An independent copy with its own colour; font and merge fields shared.
    virtual std::shared_ptr<ArtisticTextObject> Clone() const;

    // The stored text with every "[[name]]" of the merge fields replaced by its
    // value, names matched ignoring case, the first field of a name winning.
    // Values are put in as they are: a tag inside a value stays a tag.
    QString Text() const;
    // The same filled from fields, whatever the object holds; each field put
    // in is told to filled by its place in fields.
    QString TextFilledFrom(const MergeFieldList& fields,
                           const std::function<void(std::size_t field)>& filled = nullptr) const;
    // Why a text is not kept as written: "\"Café\" holds \"é\", which a text
    // object does not keep: it takes the characters from space to tilde";
    // nullopt when every character is kept.
    static std::optional<QString> TextFault(QStringView text);
    // Keeps the characters from FirstKeptCharacter to LastKeptCharacter.
    void SetText(const QString& text);
    // The text as stored, tags unfilled.
    const QString& RawText() const { return mText; }

    bool Flip() const { return mFlip; }
    void SetFlip(bool value) { mFlip = value; }
    // 1 left, 2 centre, 3 right.
    std::int64_t Justification() const { return mJustification; }
    void SetJustification(std::int64_t value) { mJustification = value; }
    const std::shared_ptr<const MergeFieldList>& MergeFields() const { return mMergeFields; }
    void SetMergeFields(std::shared_ptr<const MergeFieldList> fields) { mMergeFields = std::move(fields); }
    // Distance from the symbol's edge, mm.
    double Offset() const { return mOffset; }
    void SetOffset(double value) { mOffset = Limits::Distance(value); }
    // Shift along the side, mm.
    double PositionAdjustment() const { return mPositionAdjustment; }
    void SetPositionAdjustment(double value) { mPositionAdjustment = Limits::Distance(value); }
    // 1 top, 2 bottom, 3 left, 4 right.
    std::int64_t Side() const { return mSide; }
    void SetSide(std::int64_t value) { mSide = value; }
    const std::shared_ptr<ZephralColor>& TextColor() const { return mTextColor; }
    void SetTextColor(std::shared_ptr<ZephralColor> color) { mTextColor = std::move(color); }
    const std::shared_ptr<ZephralFont>& TextFont() const { return mTextFont; }
    void SetTextFont(std::shared_ptr<ZephralFont> font) { mTextFont = std::move(font); }
    // Points.
    double TextSize() const { return mTextSize; }
    void SetTextSize(double value) { mTextSize = Limits::TextSize(value); }

private:
    bool mFlip = false;
    std::int64_t mJustification = 1;
    std::shared_ptr<const MergeFieldList> mMergeFields;
    QString mText;
    double mOffset = 5.0;
    double mPositionAdjustment = 0;
    std::int64_t mSide = 1;
    std::shared_ptr<ZephralColor> mTextColor;
    std::shared_ptr<ZephralFont> mTextFont;
    double mTextSize = 9.0;
};
