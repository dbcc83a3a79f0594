#pragma once
// Rows, displays and contents for the overlay menu's tests.

#include "guide/NimbiOverlayMenu.h"
#include "platform/Picture.h"

#include <QPainter>

namespace SearchTests {

// A row of a fixed size whose picture is a black bar across its middle; it
// counts the pictures it was asked for.
class FixedRow : public NimbiOverlayMenuRow {
public:
    FixedRow(std::int64_t width, std::int64_t height,
             OverlayMenuRows::RowTypes type = OverlayMenuRows::RowTypes::Normal)
        : mWidth(width), mHeight(height), mType(type)
    {
    }
    std::shared_ptr<NimbiOverlayMenuRow> Clone() const override { return std::make_shared<FixedRow>(*this); }
    std::int64_t Height() const override { return mHeight; }
    void SetHeight(std::int64_t h) override { mHeight = h; }
    std::int64_t HeightToFit() const override { return mHeight; }
    std::int64_t Width() const override { return mWidth; }
    void SetWidth(std::int64_t w) override { mWidth = w; }
    std::int64_t WidthToFit() const override { return mWidth; }
    std::int64_t MinimumWidth() const override { return 0; }
    QString Name() const override { return QString(); }
    double ScaleFactor() const override { return mScale; }
    void SetScaleFactor(double s) override { mScale = s; }
    OverlayMenuRows::RowTypes Type() const override { return mType; }
    QRectF MenuRowPictureRect() const override { return QRectF(0, 0, double(mWidth), double(mHeight)); }
    std::shared_ptr<Platform::Picture> MenuRowAsPicture(bool, bool) const override
    {
        ++renders;
        if (!givesPicture) {
            return nullptr;
        }
        auto picture = std::make_shared<Platform::Picture>(std::int64_t(double(mWidth) * mScale),
                                                           std::int64_t(double(mHeight) * mScale));
        QPainter painter(&picture->Image());
        painter.fillRect(QRectF(0, picture->Height() / 4.0, picture->Width(), picture->Height() / 2.0), Qt::black);
        return picture;
    }
    bool givesPicture = true;
    mutable int renders = 0;

private:
    std::int64_t mWidth, mHeight;
    OverlayMenuRows::RowTypes mType;
    double mScale = 1;
};

// The display list of the menu's placement while the object lives.
class InjectedDisplays {
public:
    explicit InjectedDisplays(std::vector<NimbiOverlayMenu::DesktopDisplay> displays)
    {
        NimbiOverlayMenu::SetDisplaySource([displays] { return displays; });
    }
    ~InjectedDisplays() { NimbiOverlayMenu::SetDisplaySource({}); }
    InjectedDisplays(const InjectedDisplays&) = delete;
    InjectedDisplays& operator=(const InjectedDisplays&) = delete;
};

// The display of the placement table: top 0, 900 high, available from 25 for 800.
inline NimbiOverlayMenu::DesktopDisplay TableDisplay()
{
    return {0, 0, 1440, 900, 0, 25, 800};
}

// Rows of 20 points, the last one shorter, making a content of that height.
inline void AddRowsForContent(NimbiOverlayMenu& menu, std::int64_t contentHeight, std::int64_t width = 280)
{
    std::int64_t rows = contentHeight - 12;
    while (rows >= 20) {
        menu.AddRow(std::make_shared<FixedRow>(width, 20));
        rows -= 20;
    }
    if (rows > 0) {
        menu.AddRow(std::make_shared<FixedRow>(width, rows));
    }
}

} // namespace SearchTests
