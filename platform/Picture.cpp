#include "platform/Picture.h"

#include "platform/Errors.h"
#include "platform/Graphics.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <deque>
#include <mutex>
#include <new>
#include <vector>

namespace Platform {

namespace {
int DotsPerMeter(double dpi)
{
    return int(std::lround(std::min(dpi / 0.0254, 2147483647.0)));
}

// The pixel memory of large pictures, kept when their last image goes for
// the next picture of the same size. Pictures of one size follow each other
// (each keystroke of an editor draws the sizes of the last one), and memory
// fresh from the system costs a page fault for each page first written.
class PixelMemory {
public:
    // Memory of fewer bytes is left to the allocator; at most this much is kept.
    static constexpr std::size_t SmallestKept = std::size_t(1) << 20;
    static constexpr std::size_t MostKept = std::size_t(48) << 20;

    // An image over kept or new memory; null when there is no memory.
    static QImage Image(int width, int height, QImage::Format format)
    {
        const qsizetype bytesPerLine = ((qsizetype(width) * QImage::toPixelFormat(format).bitsPerPixel() + 31) >> 5)
                                       << 2;
        const std::size_t bytes = std::size_t(bytesPerLine) * std::size_t(height);
        if (bytes < SmallestKept) return QImage(width, height, format);
        Block* block = Shared().Take(bytes);
        if (!block) return {};
        QImage image(block->Pixels(), width, height, bytesPerLine, format, &PixelMemory::Release, block);
        if (image.isNull()) Free(block);
        return image;
    }

private:
    // A block's size, then its pixels, aligned for the vector units.
    struct alignas(64) Block {
        std::size_t bytes;
        uchar* Pixels() { return reinterpret_cast<uchar*>(this + 1); }
    };

    static PixelMemory& Shared()
    {
        static auto* memory = new PixelMemory; // outlives the pictures that return to it at exit
        return *memory;
    }

    static void Release(void* block) { Shared().Give(static_cast<Block*>(block)); }

    static void Free(Block* block) { ::operator delete(block, std::align_val_t(alignof(Block))); }

    Block* Take(std::size_t bytes)
    {
        {
            const std::lock_guard lock(mMutex);
            const auto same = std::find_if(mKept.begin(), mKept.end(), [bytes](Block* b) { return b->bytes == bytes; });
            if (same != mKept.end()) {
                Block* block = *same;
                mKept.erase(same);
                mKeptBytes -= bytes;
                return block;
            }
        }
        void* memory = ::operator new(sizeof(Block) + bytes, std::align_val_t(alignof(Block)), std::nothrow);
        if (!memory) return nullptr;
        return new (memory) Block{bytes};
    }

    // Kept while it fits, the longest kept going first to make room.
    void Give(Block* block)
    {
        std::vector<Block*> dropped;
        {
            const std::lock_guard lock(mMutex);
            if (block->bytes > MostKept) {
                dropped.push_back(block);
            } else {
                while (mKeptBytes + block->bytes > MostKept) {
                    dropped.push_back(mKept.front());
                    mKeptBytes -= mKept.front()->bytes;
                    mKept.pop_front();
                }
                mKept.push_back(block);
                mKeptBytes += block->bytes;
            }
        }
        for (Block* b : dropped) Free(b);
    }

    std::mutex mMutex;
    std::deque<Block*> mKept;
    std::size_t mKeptBytes = 0;
};

QImage Allocated(int width, int height, QImage::Format format)
{
    QImage image = PixelMemory::Image(width, height, format);
    if (image.isNull()) {
        throw OutOfMemoryException(QStringLiteral("No memory for a picture of %1 x %2 pixels").arg(width).arg(height));
    }
    return image;
}
} // namespace

std::optional<QString> Picture::SizeFault(std::int64_t width, std::int64_t height, std::int64_t dpi)
{
    // No picture at all is the drawing's matter, not its size's.
    if (width < 1 || height < 1 || SizeAllowed(width, height)) return std::nullopt;
    return QStringLiteral("the picture of %1 x %2 pixels at %3 dpi is too large (at most %4 pixels a side and %5 "
                          "pixels in all)")
        .arg(width)
        .arg(height)
        .arg(dpi)
        .arg(MaxSide)
        .arg(MaxPixels);
}

bool Picture::SizeAllowed(std::int64_t width, std::int64_t height)
{
    return width >= 1 && width <= MaxSide && height >= 1 && height <= MaxSide && width * height <= MaxPixels;
}

Picture::Picture(std::int64_t width, std::int64_t height, Depth depth)
{
    if (width < 1 || width > MaxSide || height < 1 || height > MaxSide) {
        throw OutOfBoundsException(QStringLiteral("Width/Height needs to be in the range 1-32767"));
    }
    if (width * height > MaxPixels) {
        throw OutOfMemoryException(QStringLiteral("Picture of %1 x %2 pixels is too large").arg(width).arg(height));
    }
    if (depth == Depth::Gray) {
        mImage = Allocated(int(width), int(height), QImage::Format_Grayscale8);
        mHeld = Held::Clear;
    } else {
        mImage = Allocated(int(width), int(height), QImage::Format_ARGB32_Premultiplied);
        mImage.fill(Qt::transparent);
    }
    SetHorizontalResolution(72);
    SetVerticalResolution(72);
}

Picture::~Picture() = default;

void Picture::SetHorizontalResolution(double dpi)
{
    if (!(dpi > 0) || !std::isfinite(dpi)) {
        return;
    }
    mHorizontalResolution = dpi;
    mImage.setDotsPerMeterX(DotsPerMeter(dpi));
}

void Picture::SetVerticalResolution(double dpi)
{
    if (!(dpi > 0) || !std::isfinite(dpi)) {
        return;
    }
    mVerticalResolution = dpi;
    mImage.setDotsPerMeterY(DotsPerMeter(dpi));
}

Platform::Graphics& Picture::Graphics()
{
    MakeColour();
    return HeldGraphics();
}

Platform::Graphics& Picture::HeldGraphics()
{
    // The context paints on whatever mImage holds when it draws.
    if (!mGraphics) {
        mGraphics = std::make_unique<Platform::Graphics>(&mImage);
    }
    return *mGraphics;
}

const QImage& Picture::Image() const
{
    MakeColour();
    return mImage;
}

QImage& Picture::Image()
{
    MakeColour();
    return mImage;
}

const QImage& Picture::Pixels() const
{
    if (mHeld == Held::Clear) MakeColour();
    return mImage;
}

void Picture::FillGray(std::uint8_t level)
{
    if (mHeld == Held::Colour) return;
    mImage.fill(uint(level));
    mHeld = Held::Gray;
}

void Picture::MakeColour() const
{
    if (mHeld == Held::Colour) return;
    const int width = mImage.width(), height = mImage.height();
    const int dotsX = mImage.dotsPerMeterX(), dotsY = mImage.dotsPerMeterY();
    if (mHeld == Held::Clear) {
        mImage = QImage(); // the gray pixels mean nothing yet
        mImage = Allocated(width, height, QImage::Format_ARGB32_Premultiplied);
        mImage.fill(Qt::transparent);
    } else {
        QImage colour = Allocated(width, height, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < height; ++y) {
            const uchar* from = mImage.constScanLine(y);
            auto* to = reinterpret_cast<QRgb*>(colour.scanLine(y));
            for (int x = 0; x < width; ++x) to[x] = 0xFF000000u | (QRgb(from[x]) * 0x010101u);
        }
        mImage = std::move(colour);
    }
    mImage.setDotsPerMeterX(dotsX);
    mImage.setDotsPerMeterY(dotsY);
    mHeld = Held::Colour;
}

} // namespace Platform
