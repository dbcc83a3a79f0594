#pragma once
// The application's pictures that the guide shows (the sidebar's section and
// help icons), by resource name. The application installs where they come
// from; each is taken on its first use and kept for every later one.

#include "platform/Picture.h"

#include <QImage>
#include <QString>
#include <functional>
#include <memory>

namespace GuidePictures {

// The picture of that name; IOException when there is no source or it gives none.
std::shared_ptr<Platform::Picture> Picture(const QString& name);

// Installing a source (or none) forgets the pictures kept.
void SetPictureSource(std::function<QImage(const QString& name)> source);

} // namespace GuidePictures
