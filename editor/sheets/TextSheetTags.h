#pragma once
// The Text sheet's row tags: a font menu row carries its engine font, a list
// row its custom text line.

#include "engine/ArtisticTextObject.h"
#include "engine/ZephralFont.h"

#include <QVariant>
#include <memory>

Q_DECLARE_METATYPE(std::shared_ptr<ZephralFont>)
Q_DECLARE_METATYPE(std::shared_ptr<ArtisticTextObject>)

namespace TextSheetTags {

inline QVariant FontTag(const std::shared_ptr<ZephralFont>& font)
{
    return QVariant::fromValue(font);
}

// The font a tag holds, or null.
inline std::shared_ptr<ZephralFont> FontOf(const QVariant& tag)
{
    return tag.metaType() == QMetaType::fromType<std::shared_ptr<ZephralFont>>()
               ? tag.value<std::shared_ptr<ZephralFont>>()
               : nullptr;
}

inline QVariant LineTag(const std::shared_ptr<ArtisticTextObject>& line)
{
    return QVariant::fromValue(line);
}

// The line a tag holds, or null.
inline std::shared_ptr<ArtisticTextObject> LineOf(const QVariant& tag)
{
    return tag.metaType() == QMetaType::fromType<std::shared_ptr<ArtisticTextObject>>()
               ? tag.value<std::shared_ptr<ArtisticTextObject>>()
               : nullptr;
}

} // namespace TextSheetTags
