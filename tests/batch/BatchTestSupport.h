#pragma once
// What the batch tests share: a folder of their own, icons kept out of the
// user's cache, scripted dialogs (and ones that nest an event loop, as a
// real message box does), EAN-13 artwork, and readers for the files.

#include "batch/BarcodeVantrelWindow.h"
#include "batch/Naming.h"
#include "batch/Writers.h"
#include "engine/ArtisticLayer.h"
#include "engine/BarcodeBase.h"
#include "platform/DescriptorLimit.h"
#include "platform/MessageText.h"
#include "platform/Picture.h"
#include "platform/forms/Dialogs.h"
#include "support/Oracles.h"
#include "support/TestSupport.h"
#include "symbologies/eanupc/ZephralEAN13.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <tiffio.h>

#include <functional>
#include <string>
#include <sys/resource.h>

namespace BatchTests {

// A path as a message names it, between its quotes.
inline QString Inner(const QString& path)
{
    return Platform::PathInMessage(QFile::encodeName(path)).mid(1).chopped(1);
}

// The descriptors this process has open.
inline long long OpenDescriptors()
{
    return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size() - 1;
}

// While it lives, the soft limit on open descriptors gives the pool threads
// (threads) or none, whose work then runs on the calling thread: raised to
// the least that gives it one where the current limit gives none, lowered
// to the most that gives none. Refusal() says why the limit could not be
// set so (a hard limit this process cannot raise, or more descriptors open
// than the lower limit holds), where it could not.
class PoolLimit {
public:
    PoolLimit(Platform::DescriptorPool pool, bool threads)
    {
        if (::getrlimit(RLIMIT_NOFILE, &mBefore) != 0) {
            mRefusal = "the limit of open files cannot be read";
            return;
        }
        const long long hard = mBefore.rlim_max == RLIM_INFINITY ? 1 << 20 : (long long)mBefore.rlim_max;
        const long long soft = mBefore.rlim_cur == RLIM_INFINITY ? hard : (long long)mBefore.rlim_cur;
        const auto given = [pool](long long limit) { return Platform::ThreadsForDescriptorLimit(pool, limit, 1); };
        long long limit = soft;
        if (threads) {
            while (limit <= hard && given(limit) == 0) ++limit;
            if (limit > hard) {
                mRefusal = "the hard limit of " + std::to_string(hard) + " open files leaves the pool no thread";
                return;
            }
        } else {
            limit = std::min(limit, hard);
            while (limit > 0 && given(limit) > 0) --limit;
            // A few for what the test opens meanwhile.
            const long long open = OpenDescriptors();
            if (open + 4 > limit) {
                mRefusal = "this program holds " + std::to_string(open) + " descriptors, too many for the " +
                           std::to_string(limit) + " open files at which the pool has no thread";
                return;
            }
        }
        if (limit == soft) return;
        rlimit set = mBefore;
        set.rlim_cur = rlim_t(limit);
        if (::setrlimit(RLIMIT_NOFILE, &set) != 0) {
            mRefusal = "the limit of open files cannot be set to " + std::to_string(limit);
            return;
        }
        mSet = true;
    }
    ~PoolLimit()
    {
        if (mSet) ::setrlimit(RLIMIT_NOFILE, &mBefore);
    }
    PoolLimit(const PoolLimit&) = delete;
    PoolLimit& operator=(const PoolLimit&) = delete;
    const std::string& Refusal() const { return mRefusal; }

private:
    rlimit mBefore{};
    bool mSet = false;
    std::string mRefusal;
};

inline std::shared_ptr<ArtisticLayer> EAN13Layer(const QString& value, std::int64_t dpi = 300)
{
    auto symbol = std::make_shared<ZephralEAN13>();
    symbol->SetValue(value);
    symbol->SetDPI(dpi);
    return std::make_shared<ArtisticLayer>(symbol);
}

// The layer's file written as a run writes it: into the folder at the path,
// opened as a run opens its folder.
inline QString WriteInto(const std::shared_ptr<ArtisticLayer>& layer, const QString& folder, const QString& name,
                         const QString& format, BarcodeVantrel::WriteFailure* failure = nullptr,
                         const BarcodeOutput::FileSystemCalls& calls = {})
{
    return BarcodeVantrel::WriteFile(layer, BarcodeVantrel::RunFolder(folder, calls), name, format, failure);
}

inline QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A TIFF read by libtiff itself, as 32-bit RGBA.
inline QImage ReadTIFF(const QString& path)
{
    TIFF* tiff = TIFFOpen(QFile::encodeName(path).constData(), "r");
    if (!tiff) return {};
    uint32_t width = 0;
    uint32_t height = 0;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    QImage image(int(width), int(height), QImage::Format_RGBA8888);
    const bool read = TIFFReadRGBAImageOriented(tiff, width, height, reinterpret_cast<uint32_t*>(image.bits()),
                                                ORIENTATION_TOPLEFT, 0) == 1;
    TIFFClose(tiff);
    return read ? image : QImage();
}

// The text zxing-cpp reads from a picture file of any of the batch formats.
inline QString DecodeFile(const QString& path)
{
    QImage image;
    if (path.endsWith(".tif")) {
        image = ReadTIFF(path);
    } else if (path.endsWith(".pdf") || path.endsWith(".eps")) {
        image = TestSupport::GhostscriptPicture(path, 300);
    } else {
        image = QImage(path);
    }
    if (image.isNull()) return QStringLiteral("<unreadable>");
    return TestSupport::DecodeOne(TestSupport::OnWhite(image, 20)).text;
}

// A message box that runs the event loop inside the step, as a real one does,
// and lets a test act while it is open.
class NestedDialogs : public Platform::ScriptedDialogs {
public:
    std::function<void()> whileOpen;
    Platform::MessageDialogButton ShowMessage(const Platform::MessageDialogRequest& request, QWidget* parent) override
    {
        const auto answer = ScriptedDialogs::ShowMessage(request, parent);
        if (whileOpen) {
            const auto action = std::move(whileOpen);
            whileOpen = nullptr;
            action();
        }
        QCoreApplication::processEvents();
        return answer;
    }
};

class BatchFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mCache = qgetenv("XDG_CACHE_HOME");
        mRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
        // The writers' private folder is this test's own.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    }
    void TearDown() override
    {
        if (mCache.isEmpty()) {
            qunsetenv("XDG_CACHE_HOME");
        } else {
            qputenv("XDG_CACHE_HOME", mCache);
        }
        if (mRuntime.isEmpty()) {
            qunsetenv("XDG_RUNTIME_DIR");
        } else {
            qputenv("XDG_RUNTIME_DIR", mRuntime);
        }
    }
    // What is left in the writers' private folder, but the lock of a live
    // work folder.
    QStringList PrivateFiles() const
    {
        QStringList left;
        QDirIterator it(runtime.path(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            if (it.fileName() != QLatin1String(BarcodeOutput::WorkFolderLock)) left << file;
        }
        return left;
    }
    QStringList Files() const
    {
        return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }

    // The output folder and the private folder, which messages name.
    TestSupport::ShortTemporaryDir dir;
    QTemporaryDir cache;
    TestSupport::ShortTemporaryDir runtime;
    std::shared_ptr<Platform::ScriptedDialogs> dialogs = std::make_shared<Platform::ScriptedDialogs>();
    Platform::DialogsOverride dialogsInUse{dialogs};

private:
    QByteArray mCache;
    QByteArray mRuntime;
};

// The value window on screen, the last shown when there are several; null without one.
inline BarcodeVantrelWindow* ShownVantrelWindow()
{
    BarcodeVantrelWindow* window = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* candidate = qobject_cast<BarcodeVantrelWindow*>(w); candidate && candidate->isVisible())
            window = candidate;
    }
    return window;
}

} // namespace BatchTests
