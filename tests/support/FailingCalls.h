#pragma once
// What the tables that fail a writer's calls in turn share: the ways the
// machine fails, the bytes of a file written in place, and a message handler
// that keeps the sweeps' lines about what they keep out of the output.

#include <QByteArray>
#include <QMessageLogContext>
#include <QString>

#include <cerrno>
#include <iostream>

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

// A message handler for the run of a write: what a sweep keeps is another
// table's (the failing sweeps'), every other line is written out.
inline void QuietLeftovers(QtMsgType, const QMessageLogContext& context, const QString& message)
{
    if (QLatin1String(context.category) != QLatin1String("tessaly.output.leftovers"))
        std::cerr << message.toStdString() << '\n';
}

} // namespace TestSupport
