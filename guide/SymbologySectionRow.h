#pragma once
// The record each sidebar row carries as its row tag: the row's icon pictures.

#include "controls/PictureGroup.h"

#include <QMetaType>
#include <memory>

class SymbologySectionRow {
public:
    explicit SymbologySectionRow(std::shared_ptr<Controls::PictureGroup> image) : mImage(std::move(image)) {}
    std::shared_ptr<Controls::PictureGroup> Image() const { return mImage; }

private:
    std::shared_ptr<Controls::PictureGroup> mImage;
};

Q_DECLARE_METATYPE(std::shared_ptr<SymbologySectionRow>)
