/*
 * Measures a result's name and draws it as an untinted row picture. Layout is in points and runs
 * from RowSize to MenuRowPictureRect to TextRect; only MenuRowAsPicture turns it into pixels with
 * the scale factor. Nothing is cached per row, so a new size or scale takes effect at the next
 * picture.
 */
#include "guide/NimbiSearchControlResultRow.h"

#include "platform/Picture.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <exception>

namespace {

QFont SystemFont()
{
    return QApplication::font();
}

} // namespace

NimbiSearchControlResultRow::NimbiSearchControlResultRow(QString name) : mName(std::move(name)) {}

// Members are copied one by one, so a member added to the class has to be added here too.
std::shared_ptr<NimbiOverlayMenuRow> NimbiSearchControlResultRow::Clone() const
{
    auto copy = std::make_shared<NimbiSearchControlResultRow>(mName);
    copy->mHeight = mHeight;
    copy->mScaleFactor = mScaleFactor;
    copy->mWidth = mWidth;
    copy->Tag = Tag;
    return copy;
}

void NimbiSearchControlResultRow::SetScaleFactor(double scale)
{
    if (scale >= 1.0 && scale != mScaleFactor) {
        mScaleFactor = scale;
    }
}

double NimbiSearchControlResultRow::TextHeight()
{
    return QFontMetricsF(SystemFont()).height();
}

double NimbiSearchControlResultRow::TextWidth(const QString& text)
{
    return QFontMetricsF(SystemFont()).horizontalAdvance(text);
}

// A line height of 18 gives 24, while 14 gives 20 and is raised to 22. The static keeps the first
// result, so a later change of the application font does not alter it.
std::int64_t NimbiSearchControlResultRow::HeightToFit() const
{
    static const std::int64_t result = static_cast<std::int64_t>(std::ceil(std::max(TextHeight() + 3 + 3, 22.0)));
    return result;
}

// A name 120.2 wide rounds up to 121 and gives 46 + 99 = 145; one 60 wide gives 99.
std::int64_t NimbiSearchControlResultRow::WidthToFit() const
{
    const auto c = static_cast<std::int64_t>(std::ceil(TextWidth(mName)));
    return std::max<std::int64_t>(0, c - 75) + MinimumWidth();
}

QSizeF NimbiSearchControlResultRow::RowSize() const
{
    return QSizeF(double(mWidth > 0 ? mWidth : WidthToFit()), double(mHeight > 0 ? mHeight : HeightToFit()));
}

// A row of 188 by 24 has a picture of 164 by 18.
QRectF NimbiSearchControlResultRow::MenuRowPictureRect() const
{
    const QSizeF size = RowSize();
    return QRectF(9, 3, size.width() - 24, size.height() - 6);
}

// The left 9 counts inside the picture, which itself starts 9 into the row, so the name begins 18
// from the row's edge. A picture 18 high with a line of 15 puts the text at y 1.5; a lower picture
// than the line gives the text its whole height. The width stops at 0 instead of turning negative.
QRectF NimbiSearchControlResultRow::TextRect(const QSizeF& pictureSize)
{
    static const double lineHeight = TextHeight();
    const double height = std::min(pictureSize.height(), lineHeight);
    return QRectF(9, (pictureSize.height() - height) * 0.5, std::max(0.0, pictureSize.width() - 9), height);
}

// Both flags are ignored, so a row gives the same picture for either value.
std::shared_ptr<Platform::Picture> NimbiSearchControlResultRow::MenuRowAsPicture(bool, bool) const
{
    try {
        const QSizeF pictureSize = MenuRowPictureRect().size();
        const QRectF text = TextRect(pictureSize);
        // Pixel sizes are cut to whole numbers: 17 points at scale factor 1.5 make 25 pixels, not
        // 25.5.
        auto picture =
            std::make_shared<Platform::Picture>(static_cast<std::int64_t>(pictureSize.width() * mScaleFactor),
                                                static_cast<std::int64_t>(pictureSize.height() * mScaleFactor));
        const double dpi = std::trunc(mScaleFactor * 72);
        picture->SetHorizontalResolution(dpi);
        picture->SetVerticalResolution(dpi);
        // An empty name, or too little room for text, still returns a picture, only a blank one;
        // null is for a failure.
        if (!mName.isEmpty() && text.width() >= 1 && text.height() >= 1) {
            QPainter painter(&picture->Image());
            painter.setRenderHint(QPainter::TextAntialiasing, true);
            painter.scale(mScaleFactor, mScaleFactor);
            QFont font = SystemFont();
            font.setBold(false);
            painter.setFont(font);
            painter.setPen(Qt::black);
            const QFontMetricsF metrics(font);
            // drawText places the baseline, not the top, so the ascent is added to the text's top.
            painter.drawText(QPointF(text.left(), text.top() + metrics.ascent()),
                             metrics.elidedText(mName, Qt::ElideRight, text.width()));
        }
        return picture;
    } catch (const std::exception&) {
        return nullptr;
    }
}
