/*
 * Turns GS1 format notation such as "N4+N6[+N6]" into component objects that hold a type, a length
 * range and an optional mark. ComponentsFromString cuts the format at its plus signs and passes
 * the pieces to FromString, which reads the brackets, then the type letter, then the length.
 * FromString raises on a piece it cannot read, while ComponentsFromString swallows that and goes
 * on with the next piece.
 */
#include "gs1/DataFieldComponent.h"

#include "platform/Errors.h"

#include <QStringList>
#include <optional>

namespace Zephral {

namespace {

// A length is a run of decimal digits that fits a 64-bit integer.
std::optional<std::int64_t> Number(const QString& text)
{
    // toLongLong would also take a sign or surrounding spaces, so the text is first held to the
    // digits 0 to 9. Its ok flag then catches runs too long for 64 bits, such as twenty nines.
    if (text.isEmpty()) {
        return std::nullopt;
    }
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            return std::nullopt;
        }
    }
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    if (!ok) {
        return std::nullopt;
    }
    return value;
}

} // namespace

// A length of 0 to 0 does not count as fixed, though both ends are equal.
DataFieldComponent::DataFieldComponent(Types type, std::int64_t minimumLength, std::int64_t maximumLength,
                                       bool isOptional)
    : mType(type), mMinimumLength(minimumLength), mMaximumLength(maximumLength), mIsOptional(isOptional),
      mFixedLength(minimumLength == maximumLength && minimumLength > 0)
{
}

QString DataFieldComponent::DisplayDescription() const
{
    if (!mDisplayDescription.isEmpty()) {
        return mDisplayDescription;
    }
    QStringList words;
    if (mIsOptional) {
        words << QStringLiteral("Optional");
    }
    // A minimum of 0 gives no length word even when a maximum is set: 0 to 5 digits reads
    // "Digits". A maximum below the minimum is shown as open-ended, so 4 and 0 give "4+".
    if (mMinimumLength < 1) {
        // no length word
    } else if (mMaximumLength < mMinimumLength) {
        words << QString::number(mMinimumLength) + QLatin1Char('+');
    } else if (mMinimumLength < mMaximumLength) {
        // U+2013 is the en dash between the two lengths, as in "4–8".
        words << QString::number(mMinimumLength) + QChar(0x2013) + QString::number(mMaximumLength);
    } else {
        words << QString::number(mMinimumLength);
    }
    words << (mType == Types::Numeric ? QStringLiteral("Digits") : QStringLiteral("Characters"));
    mDisplayDescription = words.join(QLatin1Char(' '));
    return mDisplayDescription;
}

std::shared_ptr<DataFieldComponent> DataFieldComponent::FromString(const QString& componentText)
{
    QString text = componentText;
    // Lets a lone optional piece be read with its plus sign still inside: "[+N6]" becomes "[N6]".
    const qsizetype openPlus = text.indexOf(QLatin1String("[+"));
    if (openPlus >= 0) {
        text.replace(openPlus, 2, QLatin1String("["));
    }
    // One bracket is enough, because a split at "+" can part the opening bracket from its closing
    // one: "[N4+N6]" arrives as "[N4" and "N6]", and both are optional. This must be read before
    // the brackets are removed.
    const bool optional = text.startsWith(QLatin1Char('[')) || text.endsWith(QLatin1Char(']'));
    text.remove(QLatin1Char('['));
    text.remove(QLatin1Char(']'));
    if (text.isEmpty()) {
        throw Platform::InvalidArgumentException();
    }

    Types type;
    const QChar letter = text.at(0).toUpper();
    if (letter == QLatin1Char('N')) {
        type = Types::Numeric;
    } else if (letter == QLatin1Char('X') || letter == QLatin1Char('Y')) {
        type = Types::Alphanumeric;
    } else {
        throw Platform::InvalidArgumentException();
    }

    const QString lengths = text.mid(1);
    std::int64_t minimum = 0;
    std::int64_t maximum = 0;
    if (const auto value = Number(lengths)) {
        minimum = maximum = *value;
    } else if (lengths.contains(QLatin1String(".."))) {
        const QStringList pieces = lengths.split(QLatin1String(".."));
        if (pieces.size() != 2) {
            throw Platform::InvalidArgumentException();
        }
        // "..20" gives 1 to 20 and "4..8" gives 4 to 8. An upper bound under the written lower
        // one, as in "8..4", is refused.
        std::int64_t lowerValue = 0;
        if (pieces[0].isEmpty()) {
            minimum = 1;
        } else if (const auto lower = Number(pieces[0])) {
            minimum = lowerValue = *lower;
        } else {
            throw Platform::InvalidArgumentException();
        }
        const auto upper = Number(pieces[1]);
        if (!upper || *upper < lowerValue) {
            throw Platform::InvalidArgumentException();
        }
        maximum = *upper;
    } else {
        throw Platform::InvalidArgumentException();
    }
    return std::make_shared<DataFieldComponent>(type, minimum, maximum, optional);
}

std::vector<std::shared_ptr<DataFieldComponent>> DataFieldComponent::ComponentsFromString(const QString& format)
{
    QString text = format;
    // Moves the bracket behind the plus so that the split leaves it with its own component:
    // "N4+N6[+N6]" becomes "N4+N6+[N6]" and yields "N4", "N6" and "[N6]".
    text.replace(QLatin1String("[+"), QLatin1String("+["));
    std::vector<std::shared_ptr<DataFieldComponent>> components;
    for (const QString& piece : text.split(QLatin1Char('+'))) {
        // The try block sits inside the loop so that a bad piece costs just itself. An empty
        // piece, as from a leading plus, raises in FromString and is dropped the same way.
        try {
            components.push_back(FromString(piece));
        } catch (const std::exception&) {
            // a piece that does not read is left out
        }
    }
    return components;
}

} // namespace Zephral
