#include "platform/SharedLibrary.h"

#include <QFileInfo>
#include <QStringList>
#include <bzlib.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

using Platform::SharedLibrary;

namespace {

QStringList gLines;

void Capture(QtMsgType, const QMessageLogContext&, const QString& message)
{
    gLines << message;
}

// The soname of the bzip2 library this program is linked to, as the loader
// found it.
QByteArray LinkedBzip2Soname()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&BZ2_bzlibVersion), &info) == 0 || !info.dli_fname) return {};
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).fileName().toLocal8Bit();
}

} // namespace

// A library opened by its soname gives the same functions as the one linked;
// a function it lacks, or a library the loader cannot find, is refused with
// the loader's own reason, written to the log.
TEST(SharedLibrary, OpensByTheLoadersSearchAndReportsWhatIsMissing)
{
    const QByteArray soname = LinkedBzip2Soname();
    ASSERT_TRUE(soname.startsWith("libbz2.so")) << soname.constData();
    gLines.clear();
    const QtMessageHandler previous = qInstallMessageHandler(Capture);

    SharedLibrary bzip2(soname.constData());
    decltype(&BZ2_bzlibVersion) version = nullptr;
    EXPECT_TRUE(bzip2.Resolve("BZ2_bzlibVersion", version));
    ASSERT_NE(version, nullptr);
    EXPECT_STREQ(version(), BZ2_bzlibVersion());
    EXPECT_TRUE(bzip2.Problem().isEmpty());
    EXPECT_TRUE(gLines.isEmpty());

    void (*missing)() = nullptr;
    EXPECT_FALSE(bzip2.Resolve("BZ2_noSuchFunction", missing));
    EXPECT_EQ(missing, nullptr);
    EXPECT_TRUE(bzip2.Problem().contains("BZ2_noSuchFunction")) << bzip2.Problem().toStdString();
    // The first missing function stays the reason.
    EXPECT_FALSE(bzip2.Resolve("BZ2_anotherMissingOne", missing));
    EXPECT_TRUE(bzip2.Problem().contains("BZ2_noSuchFunction")) << bzip2.Problem().toStdString();
    // A function it has is still found.
    EXPECT_TRUE(bzip2.Resolve("BZ2_bzlibVersion", version));

    SharedLibrary absent("libtessaly-absent.so.1");
    EXPECT_FALSE(absent.Resolve("BZ2_bzlibVersion", version));
    EXPECT_EQ(version, nullptr);
    EXPECT_TRUE(absent.Problem().contains("libtessaly-absent.so.1")) << absent.Problem().toStdString();

    qInstallMessageHandler(previous);
    ASSERT_EQ(gLines.size(), 2) << gLines.join('\n').toStdString();
    EXPECT_TRUE(gLines[0].contains("BZ2_noSuchFunction"));
    EXPECT_TRUE(gLines[1].contains("libtessaly-absent.so.1"));
}
