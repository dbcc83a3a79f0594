#include "support/TestSupport.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QProcess>
#include <QTest>

#include <csignal>
#include <sys/resource.h>
#include <time.h>

namespace TestSupport {

QString SourceDir()
{
    const QByteArray dir = qgetenv("TESSALY_SOURCE_DIR");
    // ctest passes only the first of the test environment's variables, so the
    // build's own source folder is the fallback.
    return dir.isEmpty() ? QStringLiteral(TESSALY_SOURCE_DIR_DEFAULT) : QString::fromLocal8Bit(dir);
}

QImage OnWhite(const QImage& picture, int margin)
{
    QImage out(picture.width() + 2 * margin, picture.height() + 2 * margin, QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter painter(&out);
    painter.drawImage(margin, margin, picture);
    return out;
}

double ThreadCpuMilliseconds()
{
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000 + double(t.tv_nsec) / 1e6;
}

double CpuBound(double milliseconds)
{
#if defined(__SANITIZE_ADDRESS__)
    return 4 * milliseconds;
#else
    return milliseconds;
#endif
}

QByteArray RecordProcessIdLine(const QString& pidFile)
{
    const QByteArray file = QFile::encodeName(pidFile);
    return "echo $$ > \"" + file + ".tmp\" && mv \"" + file + ".tmp\" \"" + file + "\"\n";
}

bool WaitForRecordedProcessEnd(const QString& pidFile)
{
    if (!QTest::qWaitFor([&] { return QFileInfo::exists(pidFile); }, 10000)) return false;
    QFile pid(pidFile);
    if (!pid.open(QIODevice::ReadOnly)) return false;
    const QString process = QStringLiteral("/proc/") + QString::fromLatin1(pid.readAll().trimmed());
    if (!QTest::qWaitFor([&] { return !QFileInfo::exists(process); }, 10000)) return false;
    QCoreApplication::processEvents();
    return true;
}

qint64 EndedProcessId()
{
    QProcess gone;
    gone.setProgram(QStringLiteral("true"));
    gone.start();
    const qint64 id = gone.processId();
    return gone.waitForFinished(10000) ? id : 0;
}

LiveProcess::LiveProcess() : mProcess(std::make_unique<QProcess>())
{
    mProcess->start(QStringLiteral("sleep"), {QStringLiteral("3600")});
    mProcess->waitForStarted(10000);
}

LiveProcess::~LiveProcess()
{
    mProcess->kill();
    mProcess->waitForFinished(10000);
}

qint64 LiveProcess::Id() const
{
    return mProcess->state() == QProcess::Running ? mProcess->processId() : 0;
}

FileSizeLimit::FileSizeLimit(long long bytes)
{
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    mOldSoft = static_cast<long long>(limit.rlim_cur);
    // A write beyond the limit then fails instead of ending the process.
    mOldHandler = std::signal(SIGXFSZ, SIG_IGN);
    limit.rlim_cur = static_cast<rlim_t>(bytes);
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit()
{
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = static_cast<rlim_t>(mOldSoft);
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, mOldHandler);
}

void FileSizeLimit::ApplyInChild(long long bytes)
{
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = static_cast<rlim_t>(bytes);
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

} // namespace TestSupport
