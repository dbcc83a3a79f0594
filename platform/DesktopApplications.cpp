#include "platform/DesktopApplications.h"

#include "platform/DescriptorLimit.h"
#include "platform/MessageText.h"
#include "platform/NameBytes.h"
#include "platform/ProcessSignals.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ;

namespace Platform {

namespace {

std::function<bool(const QString&)>& DefaultOpener()
{
    static std::function<bool(const QString&)> opener;
    return opener;
}

// A watched child is looked at again after this many milliseconds at first,
// then each time twice as long, up to the last: its failure is told within
// moments of its end however long it ran.
constexpr int kFirstLook = 10;
constexpr int kLastLook = 1000;

// In the child, before exec: the signals and the limit of open files as a
// shell would hand them on.
void PrepareChild()
{
    RestoreDefaultSignalsInChild();
    RestoreDescriptorLimitInChild();
}

// Starts program with arguments in a child. Detached: in a session of its
// own, not this process's child (its end is no concern of this one), as
// QProcess::startDetached, which runs no child modifier. Else as this
// process's child, reading nothing, to be watched by its process id. The
// child's process id (0 when detached), or -1 when the program could not be
// run.
pid_t Start(const QString& program, const QStringList& arguments, bool detached)
{
    // Everything the child needs is made before the fork, after which it
    // makes only calls that are safe there.
    std::vector<QByteArray> words{QFile::encodeName(program)};
    for (const QString& argument : arguments) words.push_back(argument.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    // The program's exec failure comes back as its errno; a pipe closed
    // unwritten means it runs.
    int ends[2] = {-1, -1};
    if (::pipe2(ends, O_CLOEXEC) != 0) return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ends[0]);
        if (detached) {
            ::setsid();
            const pid_t grandchild = ::fork();
            if (grandchild != 0) ::_exit(grandchild < 0 ? 1 : 0);
        } else if (const int nothing = ::open("/dev/null", O_RDONLY | O_CLOEXEC); nothing == STDIN_FILENO) {
            ::fcntl(nothing, F_SETFD, 0);
        } else if (nothing > 0) {
            ::dup2(nothing, STDIN_FILENO);
        }
        ::signal(SIGPIPE, SIG_DFL);
        PrepareChild();
        ::execve(argv[0], argv.data(), environ);
        const int error = errno;
        [[maybe_unused]] const ssize_t written = ::write(ends[1], &error, sizeof error);
        ::_exit(127);
    }
    ::close(ends[1]);
    bool started = child > 0;
    if (started && detached) {
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        started = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    int error = 0;
    ssize_t got = 0;
    while (started && (got = ::read(ends[0], &error, sizeof error)) < 0 && errno == EINTR) {
    }
    ::close(ends[0]);
    if (started && got > 0 && !detached) {
        // It ends at once: its status is taken here.
        while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    if (!started || got != 0) return -1;
    return detached ? 0 : child;
}

bool StartDetached(const QString& program, const QStringList& arguments)
{
    return Start(program, arguments, true) == 0;
}

// Looks at the child by its process id, which holds no descriptor, until it
// has ended, on the event loop of this thread; then calls ended with whether
// it ended with success. Where another took its status first, its end is not
// known and ended is not called.
void Watch(pid_t child, std::function<void(bool succeeded)> ended)
{
    // The application's on its thread, so that a look still due when it
    // ends goes with it.
    QCoreApplication* application = QCoreApplication::instance();
    auto* look = new QTimer(application && application->thread() == QThread::currentThread() ? application : nullptr);
    look->setSingleShot(true);
    QObject::connect(look, &QTimer::timeout, look, [look, child, ended = std::move(ended)] {
        int status = 0;
        pid_t got = 0;
        while ((got = ::waitpid(child, &status, WNOHANG)) < 0 && errno == EINTR) {
        }
        if (got == 0) {
            look->start(std::min(look->interval() * 2, kLastLook));
            return;
        }
        look->deleteLater();
        if (got == child) ended(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    });
    look->start(kFirstLook);
}

// The escapes of a string value: \s \n \t \r \\.
QString Unescaped(const QString& value)
{
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c != QLatin1Char('\\') || i + 1 == value.size()) {
            out += c;
            continue;
        }
        const QChar next = value.at(++i);
        switch (next.unicode()) {
        case 's': out += QLatin1Char(' '); break;
        case 'n': out += QLatin1Char('\n'); break;
        case 't': out += QLatin1Char('\t'); break;
        case 'r': out += QLatin1Char('\r'); break;
        case '\\': out += QLatin1Char('\\'); break;
        default:
            out += QLatin1Char('\\');
            out += next;
            break;
        }
    }
    return out;
}

// Every entry by id, the folder that takes precedence winning.
std::vector<std::pair<QString, QString>> EntryFiles()
{
    std::vector<std::pair<QString, QString>> files;
    QStringList seen;
    for (const QString& folder : DesktopApplications::ApplicationFolders()) {
        const QDir root(folder);
        QDirIterator it(folder, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
        QStringList here;
        while (it.hasNext()) here << it.next();
        here.sort();
        for (const QString& file : here) {
            const QString id = root.relativeFilePath(file).replace(QLatin1Char('/'), QLatin1Char('-'));
            if (seen.contains(id)) continue;
            seen << id;
            files.emplace_back(id, file);
        }
    }
    return files;
}

QString FindProgram(const QString& program)
{
    if (program.isEmpty()) return {};
    if (program.contains(QLatin1Char('/'))) {
        const QFileInfo info(program);
        return info.isFile() && info.isExecutable() ? info.absoluteFilePath() : QString();
    }
    return QStandardPaths::findExecutable(program);
}

// The Exec line split into arguments; false for an unfinished quote.
bool SplitExec(const QString& line, QStringList* words, std::vector<bool>* quoted)
{
    QString word;
    bool inWord = false, inQuote = false, wasQuoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (inQuote) {
            if (c == QLatin1Char('"')) {
                inQuote = false;
            } else if (c == QLatin1Char('\\') && i + 1 < line.size() &&
                       QStringLiteral("\"`$\\").contains(line.at(i + 1))) {
                word += line.at(++i);
            } else {
                word += c;
            }
        } else if (c == QLatin1Char('"')) {
            inQuote = inWord = wasQuoted = true;
        } else if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n')) {
            if (inWord) {
                *words << word;
                quoted->push_back(wasQuoted);
            }
            word.clear();
            inWord = wasQuoted = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inQuote) return false;
    if (inWord) {
        *words << word;
        quoted->push_back(wasQuoted);
    }
    return true;
}

} // namespace

QStringList DesktopApplications::ApplicationFolders()
{
    QString home = qEnvironmentVariable("XDG_DATA_HOME");
    if (home.isEmpty() || QDir::isRelativePath(home)) home = QDir::homePath() + QStringLiteral("/.local/share");
    QStringList dirs = qEnvironmentVariable("XDG_DATA_DIRS").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    if (dirs.isEmpty()) dirs = {QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share")};
    QStringList folders{QDir(home).filePath(QStringLiteral("applications"))};
    for (const QString& dir : dirs) {
        if (!QDir::isRelativePath(dir)) folders << QDir(dir).filePath(QStringLiteral("applications"));
    }
    folders.removeDuplicates();
    return folders;
}

DesktopEntry DesktopApplications::Read(const QString& file, const QString& id)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) return {};
    DesktopEntry entry;
    QString type;
    bool hidden = false, inGroup = false;
    while (!in.atEnd()) {
        const QString line = QString::fromUtf8(in.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inGroup = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (!inGroup || line.startsWith(QLatin1Char('#'))) continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 1) continue;
        const QString key = line.left(equals).trimmed();
        const QString value = Unescaped(line.mid(equals + 1).trimmed());
        if (key == QLatin1String("Type"))
            type = value;
        else if (key == QLatin1String("Name"))
            entry.Name = value;
        else if (key == QLatin1String("Exec"))
            entry.Exec = value;
        else if (key == QLatin1String("TryExec"))
            entry.TryExec = value;
        else if (key == QLatin1String("Icon"))
            entry.Icon = value;
        else if (key == QLatin1String("Hidden"))
            hidden = value == QLatin1String("true");
    }
    if (hidden || type != QLatin1String("Application") || entry.Exec.isEmpty()) return {};
    entry.Id = id;
    entry.File = file;
    return entry;
}

DesktopEntry DesktopApplications::FindById(const QString& id)
{
    if (id.isEmpty()) return {};
    const QString wanted = id.endsWith(QLatin1String(".desktop")) ? id : id + QStringLiteral(".desktop");
    for (const auto& [entryId, file] : EntryFiles()) {
        if (entryId != wanted) continue;
        const DesktopEntry entry = Read(file, entryId);
        return CanRun(entry) ? entry : DesktopEntry();
    }
    return {};
}

DesktopEntry DesktopApplications::FindByName(const QString& name)
{
    if (name.isEmpty()) return {};
    for (const auto& [entryId, file] : EntryFiles()) {
        const DesktopEntry entry = Read(file, entryId);
        if (entry.IsValid() && entry.Name.compare(name, Qt::CaseInsensitive) == 0 && CanRun(entry)) return entry;
    }
    return {};
}

bool DesktopApplications::CanRun(const DesktopEntry& entry)
{
    if (!entry.IsValid()) return false;
    if (!entry.TryExec.isEmpty() && FindProgram(entry.TryExec).isEmpty()) return false;
    const QStringList command = CommandLine(entry, QString());
    return !command.isEmpty() && !FindProgram(command.first()).isEmpty();
}

QStringList DesktopApplications::CommandLine(const DesktopEntry& entry, const QString& file)
{
    QStringList words;
    std::vector<bool> quoted;
    if (!SplitExec(entry.Exec, &words, &quoted) || words.isEmpty()) return {};
    QStringList arguments;
    bool fileGiven = false;
    for (qsizetype w = 0; w < words.size(); ++w) {
        const QString& word = words.at(w);
        if (quoted[size_t(w)]) {
            // No field code stands in a quoted argument; its %% is still a literal %.
            arguments << QString(word).replace(QStringLiteral("%%"), QStringLiteral("%"));
            continue;
        }
        if (word == QLatin1String("%i")) {
            if (!entry.Icon.isEmpty()) arguments << QStringLiteral("--icon") << entry.Icon;
            continue;
        }
        if (word == QLatin1String("%F") || word == QLatin1String("%U")) {
            if (!file.isEmpty()) arguments << file;
            fileGiven = true;
            continue;
        }
        QString out;
        bool literal = false;
        for (qsizetype i = 0; i < word.size(); ++i) {
            if (word.at(i) != QLatin1Char('%') || i + 1 == word.size()) {
                out += word.at(i);
                literal = true;
                continue;
            }
            switch (word.at(++i).unicode()) {
            case '%':
                out += QLatin1Char('%');
                literal = true;
                break;
            case 'f':
            case 'F':
            case 'u':
            case 'U':
                out += file;
                fileGiven = true;
                break;
            case 'c': out += entry.Name; break;
            case 'k': out += entry.File; break;
            default: break; // deprecated or unknown codes go
            }
        }
        if (literal || !out.isEmpty()) arguments << out;
    }
    if (!fileGiven && !file.isEmpty()) arguments << file;
    return arguments;
}

bool DesktopApplications::Open(const DesktopEntry& entry, const QString& file)
{
    if (!CanRun(entry)) return false;
    QStringList command = CommandLine(entry, file);
    if (command.isEmpty()) return false;
    const QString program = FindProgram(command.takeFirst());
    return !program.isEmpty() && StartDetached(program, command);
}

QImage DesktopApplications::IconImage(const DesktopEntry& entry, int size)
{
    if (entry.Icon.isEmpty() || size < 1) return {};
    const QIcon icon = QDir::isAbsolutePath(entry.Icon) ? QIcon(entry.Icon) : QIcon::fromTheme(entry.Icon);
    if (icon.isNull()) return {};
    return icon.pixmap(size, size).toImage();
}

bool DesktopApplications::OpenWithDefault(const QString& file, std::function<void()> notOpened)
{
    if (DefaultOpener()) return DefaultOpener()(file);
    return OpenUrlWithDefault(QUrl::fromLocalFile(file), std::move(notOpened));
}

bool DesktopApplications::OpenUrlWithDefault(const QUrl& address, std::function<void()> notOpened)
{
    if (address.isLocalFile() && DefaultOpener()) return DefaultOpener()(address.toLocalFile());
    // Only through the desktop's xdg-open, started as every program this one
    // starts, with the signals and the limit of open files a shell would hand
    // it: without it nothing takes the address.
    const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (xdgOpen.isEmpty()) return false;
    const QString argument = QString::fromUtf8(address.toEncoded());
    // Watched, however many run: xdg-open ends with a failure status when no
    // application took it. Its own process, so that quitting does not end it
    // (and the viewer it may be waiting on).
    const pid_t child = Start(xdgOpen, {argument}, false);
    if (child < 0) return false;
    Watch(child, [notOpened = std::move(notOpened)](bool succeeded) {
        if (notOpened && !succeeded) notOpened();
    });
    return true;
}

DesktopApplications::NotOpenedText DesktopApplications::NotOpened(const QUrl& address)
{
    if (address.isLocalFile()) {
        const QFileInfo file(address.toLocalFile());
        return {QStringLiteral("Unable to open the file."),
                QStringLiteral("No application could be found to open %1. It is in %2.")
                    .arg(NameInMessage(file.fileName()), NameInMessage(file.absolutePath()))};
    }
    return {
        QStringLiteral("Unable to open the page."),
        QStringLiteral("No application could be found to open %1.").arg(QuotedInMessage(address.toDisplayString()))};
}

void DesktopApplications::SetDefaultOpener(std::function<bool(const QString&)> opener)
{
    DefaultOpener() = std::move(opener);
}

} // namespace Platform
