#pragma once
// What the tables that fail a writer's calls in turn share: the ways the
// machine fails, the bytes of a file written in place, and a message handler
// that keeps the sweeps' lines about what they keep out of the output.

#include <QByteArray>
#include <QFile>
#include <QMessageLogContext>
#include <QString>
#include <QStringList>

#include <cerrno>
#include <iostream>
#include <string>
#include <sys/stat.h>

namespace TestSupport {

// No descriptor left to the process or to the system, no memory, a failing
// disk, a refusal, a signal.
inline const int kFailingCallErrors[] = {EMFILE, ENFILE, ENOMEM, EIO, EACCES, EINTR};

// More than one buffer of a copy in place, so that a claim records the file
// between two of them.
inline QByteArray InPlaceBytes()
{
    QByteArray bytes((1 << 20) + 4099, '\0');
    for (qsizetype i = 0; i < bytes.size(); ++i) bytes[i] = char('a' + i % 23);
    return bytes;
}

// The lines the sweeps said of what they kept (see QuietLeftovers), for the
// table to judge (KeptLinesProblems) and clear.
inline QStringList& KeptLines()
{
    static QStringList lines;
    return lines;
}

// A message handler for the run of a write: what a sweep keeps goes to
// KeptLines, every other line is written out.
inline void QuietLeftovers(QtMsgType, const QMessageLogContext& context, const QString& message)
{
    if (QLatin1String(context.category) == QLatin1String("tessaly.output.leftovers")) {
        KeptLines() << message;
    } else {
        std::cerr << message.toStdString() << '\n';
    }
}

// The paths a line names, each as the bytes it stands for: the text between
// each pair of double quotes, read as printf's %b reads an escape (a
// backslash doubled, "\n", "\t", "\r", and "\0" with three octal digits for
// a byte).
inline QList<QByteArray> PathsNamedIn(const QString& line)
{
    QList<QByteArray> paths;
    const QStringList parts = line.split(u'"');
    for (qsizetype i = 1; i + 1 < parts.size(); i += 2) {
        const QByteArray shown = parts[i].toUtf8();
        QByteArray path;
        for (qsizetype at = 0; at < shown.size(); ++at) {
            if (shown[at] != '\\' || at + 1 >= shown.size()) {
                path += shown[at];
                continue;
            }
            const char next = shown[++at];
            if (next == '0' && at + 3 < shown.size()) {
                path += char(shown.mid(at + 1, 3).toInt(nullptr, 8));
                at += 3;
            } else {
                path += next == 'n' ? '\n' : next == 't' ? '\t' : next == 'r' ? '\r' : next;
            }
        }
        paths << path;
    }
    return paths;
}

// What does not hold of the lines a sweep of folder said of what it kept,
// the file system the oracle: each line is whole sentences (a capital first,
// a full stop last, nothing cut short with "…"); each path it names is the
// folder or one in it (never a path of a process's descriptors, /proc/...),
// stands now and is named once over all the lines; each leftover (a name in
// folder) is named, unless a line keeps whatever is in the folder. named is
// given the names in folder named.
inline std::string KeptLinesProblems(const QString& folder, const QStringList& lines, const QStringList& leftovers,
                                     QStringList& named)
{
    std::string problems;
    const QByteArray root = QFile::encodeName(folder);
    bool wholeFolder = false;
    QList<QByteArray> seen;
    for (const QString& line : lines) {
        std::string wrong;
        if (line.isEmpty() || !line.front().isUpper() || !line.endsWith(u'.') || line.contains(QChar(0x2026)))
            wrong += "no whole sentence; ";
        const QList<QByteArray> paths = PathsNamedIn(line);
        if (paths.isEmpty()) wrong += "names nothing; ";
        for (const QByteArray& path : paths) {
            const std::string shown = path.toStdString();
            if (path.startsWith("/proc/")) wrong += "names a descriptor's path " + shown + "; ";
            if (path != root && !path.startsWith(root + '/')) {
                wrong += "names " + shown + ", outside the folder; ";
                continue;
            }
            struct stat info {};
            if (::lstat(path.constData(), &info) != 0) wrong += "names " + shown + ", which does not stand; ";
            if (seen.contains(path)) wrong += "names " + shown + " again; ";
            seen << path;
            if (path == root) {
                wholeFolder = true;
            } else {
                named << QFile::decodeName(path.mid(root.size() + 1));
            }
        }
        if (!wrong.empty()) problems += wrong + "said \"" + line.toStdString() + "\"\n";
    }
    for (const QString& leftover : leftovers) {
        if (!wholeFolder && !named.contains(leftover)) problems += "kept " + leftover.toStdString() + " unnamed\n";
    }
    return problems;
}

} // namespace TestSupport
