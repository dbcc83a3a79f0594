#pragma once
// Batch value files: UTF-8 text, one list row per line, cells separated by
// one TAB. Reading refuses what a batch list cannot hold before it takes much
// memory: a file over the size limit, a line of too many fields, a cell too
// long (in characters as a user sees them, or in code units beyond four
// times that), too many lines or cells in all,
// or text that is not UTF-8. Only a regular file is read, opened without
// waiting (a FIFO never blocks). The file's byte-order mark is dropped (a
// U+FEFF after it is a character); LF, CR LF and CR end lines. Writing
// refuses, before a byte is written, what reading the file would refuse.

#include "batch/ValueList.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace BarcodeVantrel::ValueFiles {

// The one limit of a value file, which Export keeps to and Import takes.
struct Limits {
    qint64 fileBytes = 16 * 1024 * 1024;
    // The most rows a list holds and the header line naming its columns.
    qsizetype lines = MaximumListRows + 1;
    qsizetype fields = 256;
    // The most characters any editor's value holds (QR Code's 7,089
    // digits): a longer value is refused by its editor, at its line.
    qsizetype cellCharacters = 7089;
    // Cells of all the lines together: what the list can show at once.
    qsizetype cells = 500000;
};

struct Contents {
    // Empty when the file was read; else why it was refused, as a sentence.
    QString refusal;
    // The lines as read, each split at every TAB (blank lines included).
    std::vector<QStringList> lines;
};

// The explanation a refused file is reported with, for the limits.
QString LimitsText(const Limits& limits);

// Reads the file; refusal says why a file cannot be opened (as the platform's
// reading explains it), is kNotUTF8 for one that is not UTF-8, and LimitsText
// for one beyond the limits.
Contents Read(const QString& path, const Limits& limits = {});
// The same for bytes already in memory.
Contents Parse(const QByteArray& bytes, const Limits& limits = {});

struct Written {
    // Empty when the bytes were made; else why Read would refuse them, as
    // sentences naming the limit, and no bytes.
    QString refusal;
    QByteArray bytes;
};

// The file's bytes: the header line (when given), then every row, cells
// joined by TAB, LF between lines and none after the last. Refused when Read
// with the same limits would refuse them, or would read a cell holding a TAB,
// CR or LF as more than one.
Written Write(const QStringList& header, const std::vector<QStringList>& rows, const Limits& limits = {});

inline const QString kNotUTF8 = QStringLiteral("The file is not UTF-8 text.");

} // namespace BarcodeVantrel::ValueFiles
