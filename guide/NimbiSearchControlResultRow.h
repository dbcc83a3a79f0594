#pragma once
// One row of the search field's result list: a name drawn on one line in the
// system font, shortened with an ellipsis when it does not fit, 9 points from
// the row's left and centred vertically; Tag carries the caller's payload.

#include "guide/NimbiOverlayMenuRow.h"

#include <QVariant>

class NimbiSearchControlResultRow : public NimbiOverlayMenuRow {
public:
    explicit NimbiSearchControlResultRow(QString name);

    QVariant Tag;

    std::shared_ptr<NimbiOverlayMenuRow> Clone() const override;
    // Stored as given; 0 or less makes the row use its fitting size.
    std::int64_t Height() const override { return mHeight; }
    void SetHeight(std::int64_t height) override { mHeight = height; }
    std::int64_t Width() const override { return mWidth; }
    void SetWidth(std::int64_t width) override { mWidth = width; }
    // One line of the system font and 3 points above and below, at least 22;
    // measured once for every row.
    std::int64_t HeightToFit() const override;
    // 99, or 24 more than the name's width when that is over 75.
    std::int64_t WidthToFit() const override;
    std::int64_t MinimumWidth() const override { return 99; }
    QString Name() const override { return mName; }
    double ScaleFactor() const override { return mScaleFactor; }
    // Values below 1 (or not a number) are ignored.
    void SetScaleFactor(double scale) override;
    OverlayMenuRows::RowTypes Type() const override { return OverlayMenuRows::RowTypes::Normal; }
    // (9, 3, width - 24, height - 6).
    QRectF MenuRowPictureRect() const override;
    // The name in black on transparency, the size of MenuRowPictureRect at
    // the scale factor; none for a row too small for a picture.
    std::shared_ptr<Platform::Picture> MenuRowAsPicture(bool opaque, bool flag) const override;

    // The row's size: its own width and height, or the fitting ones.
    QSizeF RowSize() const;
    // Where the name goes inside the picture (points).
    static QRectF TextRect(const QSizeF& pictureSize);
    // The system font's line height and a text's width in it, in points.
    static double TextHeight();
    static double TextWidth(const QString& text);

private:
    std::int64_t mHeight = 0;
    QString mName;
    double mScaleFactor = 1.0;
    std::int64_t mWidth = 0;
};
