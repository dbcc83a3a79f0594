#pragma once
// The overlay menu's record of one row: the row, its rectangle in the menu's
// content coordinates, and its tinted pictures, one for the normal and one for
// the selected state, each kept while the opaque flag and tint colour it was
// made with are asked for again (the background colour is not compared).

#include "guide/NimbiOverlayMenuRow.h"

#include <QColor>
#include <QRectF>
#include <memory>

class NimbiOverlayMenuRowAttributes {
public:
    explicit NimbiOverlayMenuRowAttributes(std::shared_ptr<NimbiOverlayMenuRow> row);

    std::shared_ptr<NimbiOverlayMenuRow> Row() const { return mRow; }
    QRectF ContentRectForRow;

    // Forgets both pictures, their flags and tints.
    void CacheClear();
    // The row's picture in the tint colour, from the cache when it matches;
    // none, and nothing kept, when the row gives no picture.
    std::shared_ptr<Platform::Picture> MenuRowAsPicture(bool selected, bool opaque, const QColor& background,
                                                        const QColor& tint);
    // How many pictures the row was asked for (tests of the cache).
    int RowRenders() const { return mRowRenders; }

private:
    struct Entry {
        std::shared_ptr<Platform::Picture> picture;
        bool opaque = false;
        QRgb tint = 0; // fully transparent black
    };
    Entry& EntryFor(bool selected) { return selected ? mSelected : mNormal; }

    std::shared_ptr<NimbiOverlayMenuRow> mRow;
    Entry mNormal;
    Entry mSelected;
    int mRowRenders = 0;
};
