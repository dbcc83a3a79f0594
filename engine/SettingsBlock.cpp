#include "engine/SettingsBlock.h"

namespace SettingsBlock {

Found Read(const QByteArray& data, bool complete)
{
    Found found;
    const qsizetype end = data.size();
    const auto tooLarge = [&found] {
        found.text.clear();
        found.fault = QStringLiteral("The settings block is too large.");
        return found;
    };
    qsizetype position = 0;
    while (position < end) {
        qsizetype stop = position;
        while (stop < end && data[stop] != '\n' && data[stop] != '\r') {
            ++stop;
        }
        if (stop >= end && !complete) {
            // The scan ran out inside a line: nothing complete is known past it.
            return found.opened ? tooLarge() : found;
        }
        const QByteArrayView line(data.constData() + position, stop - position);
        position = stop;
        if (position < end && data[position] == '\r') {
            ++position;
            if (position < end && data[position] == '\n') {
                ++position;
            }
        } else if (position < end) {
            ++position;
        }
        if (!found.opened) {
            found.opened = line.size() >= 9 && qstrnicmp(line.data(), "%SETTINGS", 9) == 0;
            continue;
        }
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

} // namespace SettingsBlock
