/*
 * Extracts the "%SETTINGS" block from the start of a document and checks sizes for a block to be
 * written against the same limit. ReadBeginning decides whether its bytes are the whole document
 * and hands at most MaximumScanBytes to Read, which skips lines up to the opener, then collects
 * lines until one lacks "%".
 */
#include "engine/SettingsBlock.h"

namespace SettingsBlock {

Found Read(const QByteArray& data, bool complete)
{
    Found found;
    const qsizetype end = data.size();
    const auto tooLarge = [&found] {
        found.text.clear();
        found.fault = TooLargeText();
        found.tooLarge = true;
        return found;
    };
    qsizetype position = 0;
    while (position < end) {
        qsizetype stop = position;
        while (stop < end && data[stop] != '\n' && data[stop] != '\r') {
            ++stop;
        }
        // In a complete document, a last line with no line end still counts.
        if (stop >= end && !complete) {
            // The scan ran out inside a line: nothing complete is known past it.
            return found.opened ? tooLarge() : found;
        }
        const QByteArrayView line(data.constData() + position, stop - position);
        position = stop;
        // CR LF must go as one end: a leftover LF would read as an empty line and end the block.
        if (position < end && data[position] == '\r') {
            ++position;
            if (position < end && data[position] == '\n') {
                ++position;
            }
        } else if (position < end) {
            ++position;
        }
        if (!found.opened) {
            // The size test comes first because the view has no terminator to stop the comparison
            // at the line's end.
            found.opened = line.size() >= 9 && qstrnicmp(line.data(), "%SETTINGS", 9) == 0;
            continue;
        }
        // Tested before the NUL check, so a NUL in the line that ends the block is no fault.
        if (!line.startsWith('%')) {
            return found;
        }
        if (line.contains('\0')) {
            found.text.clear();
            found.fault = QStringLiteral("The file is not a text file.");
            return found;
        }
        found.text += line;
        found.text += '\n';
    }
    return found.opened && !complete ? tooLarge() : found;
}

Found ReadBeginning(const QByteArray& beginning)
{
    // 16777216 bytes are complete; with 16777217, the last is cut off.
    const bool complete = beginning.size() <= MaximumScanBytes;
    return Read(complete ? beginning : beginning.left(MaximumScanBytes), complete);
}

QString TooLargeText()
{
    return QStringLiteral("The settings block does not end within the first %1 bytes (%2 MB) of the file, which is "
                          "all of it that Tessaly reads.")
        .arg(MaximumScanBytes)
        .arg(MaximumScanBytes / (1024 * 1024));
}

std::optional<QString> WriteFault(qsizetype before, qsizetype block, Before measured)
{
    const qsizetype end = before + block;
    // An end exactly at the limit still fits.
    if (end <= MaximumScanBytes) return std::nullopt;
    // Where the settings end, the lines before them counted, as the limit is.
    return QStringLiteral("The barcode's settings would end at byte %1%2 of the EPS file, past its first %3 bytes "
                          "(%4 MB): Tessaly opens an EPS file only when its settings end within them.")
        .arg(end)
        .arg(measured == Before::AtLeast ? QStringLiteral(" or later") : QString())
        .arg(MaximumScanBytes)
        .arg(MaximumScanBytes / (1024 * 1024));
}

} // namespace SettingsBlock
