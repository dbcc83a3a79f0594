// Reading files whose paths come from outside: only regular files, never more
// than the limit, and never waiting on a FIFO or a device.
#include "platform/RegularFile.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using Platform::RegularFile::Status;

namespace {

// The helpers put something at a path, and the tests read it back through Read and ReadBeginning,
// comparing status, bytes and wording. A table pairs each kind of path with what both calls must
// give, and a separate test covers a file whose permissions forbid reading. A failed ASSERT in a
// helper returns from that helper alone, so the caller goes on and its own checks then run against
// a path that may not be as intended.
void Write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// A socket's name at the path, left once its descriptor is closed.
void BindSocket(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Strictly less, so that at least one zero byte of the cleared address remains after the name
    // and ends it; memcpy copies no terminator. The table test uses a short temporary folder
    // because sun_path is small.
    ASSERT_LT(std::size_t(name.size()), sizeof address.sun_path) << name.constData();
    std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(fd, 0) << std::strerror(errno);
    // EXPECT rather than ASSERT, so a failed bind still reaches the close below.
    EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << std::strerror(errno);
    ::close(fd);
}

} // namespace

TEST(RegularFile, ReadsOnlyRegularFilesWithinTheLimit)
{
    // Captured by reference in the table's lambdas, so it has to outlive the cases. Its length
    // equals the limit of 10, which makes the first case a file exactly at the limit.
    const QByteArray ten = "0123456789";
    struct Case {
        const char* what;
        std::function<void(const QString& path)> make;
        qint64 limit;
        Status whole;                 // Read
        QByteArray wholeBytes;        // what Read gives
        Status beginning;             // ReadBeginning
        QByteArray beginningBytes;    // what ReadBeginning gives
        const char* explanation = ""; // Read's explanation of a refusal
    };
    // At the limit of 10, the 11 bytes "0123456789A" are refused by Read, which gives no bytes,
    // while ReadBeginning succeeds with the first ten. A dangling link counts as Missing, like an
    // absent file, but a link to itself is Failed, since the system reports a loop instead of an
    // absent file.
    const Case cases[] = {
        {"a regular file", [&](const QString& p) { Write(p, ten); }, 10, Status::Read, ten, Status::Read, ten},
        {"an empty file", [](const QString& p) { Write(p, {}); }, 10, Status::Read, {}, Status::Read, {}},
        {"one byte above the limit",
         [&](const QString& p) { Write(p, ten + "A"); },
         10,
         Status::TooLarge,
         {},
         Status::Read,
         ten,
         "The file is larger than 10 bytes."},
        {"a link to a regular file",
         [&](const QString& p) {
             Write(p + ".target", ten);
             ASSERT_TRUE(QFile::link(p + ".target", p));
         },
         10, Status::Read, ten, Status::Read, ten},
        {"nothing", [](const QString&) {}, 10, Status::Missing, {}, Status::Missing, {}, "The file does not exist."},
        {"a link that leads nowhere",
         [](const QString& p) { ASSERT_TRUE(QFile::link(p + ".gone", p)); },
         10,
         Status::Missing,
         {},
         Status::Missing,
         {},
         "The file does not exist."},
        {"a folder",
         [](const QString& p) { ASSERT_TRUE(QDir().mkpath(p)); },
         10,
         Status::NotRegular,
         {},
         Status::NotRegular,
         {},
         "The file is a folder."},
        // Opening a FIFO for reading would wait for a writer for good.
        {"a FIFO",
         [](const QString& p) { ASSERT_EQ(::mkfifo(QFile::encodeName(p).constData(), 0600), 0); },
         10,
         Status::NotRegular,
         {},
         Status::NotRegular,
         {},
         "The file is a FIFO, not a regular file."},
        // An endless device behind a link.
        {"a link to /dev/zero",
         [](const QString& p) { ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), p)); },
         10,
         Status::NotRegular,
         {},
         Status::NotRegular,
         {},
         "The file is a device, not a regular file."},
        // A socket is never opened: told as what it is, also through a link.
        {"a socket",
         [](const QString& p) { BindSocket(p); },
         10,
         Status::NotRegular,
         {},
         Status::NotRegular,
         {},
         "The file is a socket, not a regular file."},
        {"a link to a socket",
         [](const QString& p) {
             // The suffix adds 7 bytes to the socket's name, and they count towards the length
             // BindSocket can take.
             BindSocket(p + ".target");
             ASSERT_TRUE(QFile::link(p + ".target", p));
         },
         10,
         Status::NotRegular,
         {},
         Status::NotRegular,
         {},
         "The file is a socket, not a regular file."},
        // A link that leads to itself cannot be opened at all.
        {"a link to itself",
         [](const QString& p) { ASSERT_TRUE(QFile::link(p, p)); },
         10,
         Status::Failed,
         {},
         Status::Failed,
         {},
         "The file cannot be read: Too many levels of symbolic links."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case, since they all use the name "file".
        TestSupport::ShortTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("file"));
        c.make(path);
        // No time-out guards this call: a read that waited on the FIFO would hang the test instead
        // of failing an expectation.
        const auto whole = Platform::RegularFile::Read(path, c.limit);
        EXPECT_EQ(whole.status, c.whole);
        EXPECT_EQ(whole.bytes, c.wholeBytes);
        EXPECT_EQ(whole.Ok(), c.whole == Status::Read);
        // A refusal must carry some error text; its exact words are left open here, while the
        // explanation is compared in full.
        if (!whole.Ok()) {
            EXPECT_FALSE(whole.error.isEmpty());
        }
        // A successful read must leave the explanation empty, which is the table's default.
        EXPECT_EQ(whole.explanation.toStdString(), c.explanation);
        const auto beginning = Platform::RegularFile::ReadBeginning(path, c.limit);
        EXPECT_EQ(beginning.status, c.beginning);
        EXPECT_EQ(beginning.bytes, c.beginningBytes);
    }
}

TEST(RegularFile, AFileThatCannotBeOpenedIsAFailureWithTheSystemsWords)
{
    // The superuser opens every file: as root, the check runs as a user.
    if (TestSupport::RunAsUnprivilegedChild()) return;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("closed"));
    Write(path, "secret");
    // Taken away only after Write has filled the file. With write permission alone the owner can't
    // open it for reading, yet the folder can still be removed, as that depends on the folder's
    // permissions.
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::WriteOwner));
    // The limit is well above the 6 bytes written, so size can't be the cause of the refusal.
    const auto read = Platform::RegularFile::Read(path, 100);
    EXPECT_EQ(read.status, Status::Failed);
    // The error holds the system's words alone; the explanation wraps the same words in a
    // sentence.
    EXPECT_EQ(read.error.toStdString(), "Permission denied");
    EXPECT_EQ(read.explanation.toStdString(), "The file cannot be read: Permission denied.");
}
