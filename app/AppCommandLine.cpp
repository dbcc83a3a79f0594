// The command line: the arguments of this run and the splitting of a command
// line into them.

#include "app/App.h"

#include <QCoreApplication>

QStringList App::CommandLineArguments() const
{
    return QCoreApplication::arguments();
}

QStringList App::SplitCommandLine(const QString& commandLine)
{
    QStringList parts;
    qsizetype i = 0;
    const qsizetype n = commandLine.size();
    while (i < n) {
        // Each branch moves i forward, which is what ends the loop.
        const QChar c = commandLine[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('"')) {
            qsizetype j = i + 1;
            QString text;
            bool closed = false;
            while (j < n) {
                // A backslash and the character after it are taken as a pair, so \" does not close
                // the argument.
                if (commandLine[j] == QLatin1Char('\\') && j + 1 < n) {
                    text += commandLine[j];
                    text += commandLine[j + 1];
                    j += 2;
                    continue;
                }
                if (commandLine[j] == QLatin1Char('"')) {
                    closed = true;
                    break;
                }
                text += commandLine[j];
                ++j;
            }
            if (!closed) {
                // An unmatched quote is skipped.
                ++i;
                continue;
            }
            // Only \" loses its backslash; other pairs stay whole. An empty pair of quotes still
            // adds an empty argument.
            parts << text.replace(QStringLiteral("\\\""), QStringLiteral("\""));
            i = j + 1;
        } else {
            qsizetype j = i;
            // A quote also ends a bare word: x"y z" gives x and y z.
            while (j < n && !commandLine[j].isSpace() && commandLine[j] != QLatin1Char('"')) {
                ++j;
            }
            parts << commandLine.mid(i, j - i);
            i = j;
        }
    }
    return parts;
}
