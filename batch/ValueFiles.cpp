#include "batch/ValueFiles.h"

#include "platform/RegularFile.h"

#include <QStringDecoder>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <optional>

namespace BarcodeVantrel::ValueFiles {

namespace {

// The most UTF-16 code units a cell of that many characters may take: a
// character of a letter and any number of marks is one as a user sees it,
// but what a list cannot hold is refused before it is kept.
constexpr qsizetype kCodeUnitsACharacter = 4;

// Whether the text holds more characters as a user sees them (a letter with
// its combining marks, an emoji of several code points: one each) than most,
// or more code units than kCodeUnitsACharacter times that.
bool MoreCharactersThan(QStringView text, qsizetype most)
{
    if (text.size() <= most) return false;
    if (text.size() > kCodeUnitsACharacter * most) return true;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    qsizetype count = 0;
    while (graphemes.toNextBoundary() >= 0) {
        if (++count > most) return true;
    }
    return false;
}

} // namespace

QString LimitsText(const Limits& limits)
{
    return QStringLiteral("A batch value file holds at most %1 lines of %2 fields, %3 cells and %4 MB in all, and a "
                          "cell at most %5 characters (a letter with its marks, or an emoji, is one) in at most %6 "
                          "UTF-16 code units.")
        .arg(limits.lines)
        .arg(limits.fields)
        .arg(limits.cells)
        .arg(limits.fileBytes / (1024 * 1024))
        .arg(limits.cellCharacters)
        .arg(kCodeUnitsACharacter * limits.cellCharacters);
}

Contents Parse(const QByteArray& bytes, const Limits& limits)
{
    Contents contents;
    if (bytes.size() > limits.fileBytes) {
        contents.refusal = LimitsText(limits);
        return contents;
    }
    QByteArrayView data(bytes);
    if (data.startsWith("\xEF\xBB\xBF")) data = data.sliced(3);
    // A U+FEFF after the file's mark is a character of the first cell.
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    const QString text = decoder.decode(data);
    if (decoder.hasError()) {
        contents.refusal = kNotUTF8;
        return contents;
    }
    const QStringView view(text);
    qsizetype start = 0;
    qsizetype cells = 0;
    while (start < view.size()) {
        qsizetype end = start;
        while (end < view.size() && view[end] != u'\n' && view[end] != u'\r') ++end;
        const QStringView line = view.mid(start, end - start);
        const qsizetype fieldCount = line.count(u'\t') + 1;
        cells += fieldCount;
        if (qsizetype(contents.lines.size()) >= limits.lines || fieldCount > limits.fields || cells > limits.cells) {
            contents.lines.clear();
            contents.refusal = LimitsText(limits);
            return contents;
        }
        QStringList fields;
        for (const QStringView field : line.split(u'\t')) {
            if (MoreCharactersThan(field, limits.cellCharacters)) {
                contents.lines.clear();
                contents.refusal = LimitsText(limits);
                return contents;
            }
            fields << field.toString();
        }
        contents.lines.push_back(std::move(fields));
        if (end < view.size() && view[end] == u'\r' && end + 1 < view.size() && view[end + 1] == u'\n') ++end;
        start = end + 1;
    }
    return contents;
}

Contents Read(const QString& path, const Limits& limits)
{
    const auto file = Platform::RegularFile::Read(path, limits.fileBytes);
    if (file.status == Platform::RegularFile::Status::TooLarge) {
        Contents contents;
        contents.refusal = LimitsText(limits);
        return contents;
    }
    if (!file.Ok()) {
        Contents contents;
        contents.refusal = file.explanation;
        return contents;
    }
    return Parse(file.bytes, limits);
}

Written Write(const QStringList& header, const std::vector<QStringList>& rows, const Limits& limits)
{
    Written written;
    const auto refuse = [&](const QString& why) {
        written.bytes.clear();
        written.refusal = why;
        return written;
    };
    const auto overLimit = [&](const QString& why) { return why + QLatin1Char(' ') + LimitsText(limits); };
    const qsizetype lines = qsizetype(rows.size()) + (header.isEmpty() ? 0 : 1);
    if (lines > limits.lines) {
        return refuse(overLimit(QStringLiteral("The values would take %1 lines.").arg(lines)));
    }
    qsizetype cells = 0;
    bool first = true;
    // Each line is judged as Read judges it, before it is added.
    const auto line = [&](const QStringList& fields, qsizetype row) -> std::optional<QString> {
        const QString where = row < 0 ? QStringLiteral("The header line") : QStringLiteral("Row %1").arg(row + 1);
        // An empty line is read as one empty cell.
        const qsizetype count = std::max<qsizetype>(1, fields.size());
        if (count > limits.fields) return overLimit(QStringLiteral("%1 has %2 fields.").arg(where).arg(count));
        cells += count;
        if (cells > limits.cells) {
            return overLimit(QStringLiteral("The values would take more than %1 cells.").arg(limits.cells));
        }
        for (const QString& field : fields) {
            // A TAB or a line end would be read as the start of another cell or line.
            if (field.contains(u'\t') || field.contains(u'\n') || field.contains(u'\r')) {
                return QStringLiteral("%1 has a cell holding a TAB or a line break, which a batch value file cannot "
                                      "keep in a cell.")
                    .arg(where);
            }
            if (MoreCharactersThan(field, limits.cellCharacters)) {
                return overLimit(
                    QStringLiteral("%1 has a cell of more than %2 characters.").arg(where).arg(limits.cellCharacters));
            }
        }
        if (!first) written.bytes += '\n';
        first = false;
        written.bytes += fields.join(u'\t').toUtf8();
        if (written.bytes.size() > limits.fileBytes) {
            return overLimit(QStringLiteral("The values would take more than %1 bytes.").arg(limits.fileBytes));
        }
        return std::nullopt;
    };
    if (!header.isEmpty()) {
        if (const auto why = line(header, -1)) return refuse(*why);
    }
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (const auto why = line(rows[r], qsizetype(r))) return refuse(*why);
    }
    return written;
}

} // namespace BarcodeVantrel::ValueFiles
