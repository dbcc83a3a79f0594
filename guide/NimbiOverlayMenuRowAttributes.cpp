/*
 * Serves a row's tinted picture from one of two slots, chosen by the selected state, and goes to
 * the row and the tinting only when the slot does not match the request.
 */
#include "guide/NimbiOverlayMenuRowAttributes.h"

#include "guide/OverlayPictures.h"
#include "platform/Errors.h"

NimbiOverlayMenuRowAttributes::NimbiOverlayMenuRowAttributes(std::shared_ptr<NimbiOverlayMenuRow> row)
    : mRow(std::move(row))
{
}

// Needed when something the lookup does not compare has changed, such as the background colour or
// the row's size.
void NimbiOverlayMenuRowAttributes::CacheClear()
{
    mNormal = Entry();
    mSelected = Entry();
}

std::shared_ptr<Platform::Picture> NimbiOverlayMenuRowAttributes::MenuRowAsPicture(bool selected, bool opaque,
                                                                                   const QColor& background,
                                                                                   const QColor& tint)
{
    Entry& entry = EntryFor(selected);
    const QRgb key = tint.rgba();
    // The picture is tested first because an empty slot's flag and tint could match a request for
    // a transparent tint.
    if (entry.picture && entry.opaque == opaque && entry.tint == key) {
        return entry.picture;
    }
    if (!mRow) {
        throw Platform::NilObjectException(QStringLiteral("The menu row is missing."));
    }
    ++mRowRenders;
    const auto picture = mRow->MenuRowAsPicture(opaque, false);
    // The slot keeps its earlier picture and key, and the next unmatched request asks the row
    // again.
    if (!picture) {
        return nullptr;
    }
    auto tinted = OverlayPictures::ImageWithTintColor(picture.get(), background, tint);
    entry.picture = tinted;
    entry.opaque = opaque;
    entry.tint = key;
    return tinted;
}
