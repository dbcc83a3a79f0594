/*
 * Cuts raw GS1 content at its group separators and formats each piece on its own, giving back the
 * untouched input as soon as one piece fails.
 */
#include "camera/GS1ReadText.h"

#include "gs1/GS1ElementStringValidator.h"
#include "platform/Errors.h"

#include <QStringList>

namespace GS1ReadText {

QString HumanReadable(const QString& raw)
{
    using Zephral::GS1ElementStringValidator;
    QString text = raw;
    if (text.startsWith(QLatin1Char(0x1D))) {
        text.remove(0, 1);
    }
    if (text.isEmpty() || text.startsWith(QLatin1Char('('))) {
        return raw;
    }
    QString formatted;
    for (const QString& part : text.split(QChar(0x1D), Qt::SkipEmptyParts)) {
        if (!GS1ElementStringValidator::StringIsValidRaw(part)) {
            return raw;
        }
        try {
            formatted += GS1ElementStringValidator::FormatRawString(part);
        } catch (const Platform::InvalidArgumentException&) {
            return raw;
        }
    }
    // Text made only of separators leaves no parts to format, so it too comes back as it was.
    return formatted.isEmpty() ? raw : formatted;
}

} // namespace GS1ReadText
