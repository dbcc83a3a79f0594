/*
 * Checks, parses, prints and orders version values. Both ways of filling a value, the constructor
 * and SetFromString, admit only non-negative numbers, and Compare relies on that for its
 * subtractions. The static factories build on these two.
 */
#include "app/NimbiVersionNumber.h"

#include "app/AppVersion.h"
#include "platform/Errors.h"

#include <QRegularExpression>

NimbiVersionNumber::NimbiVersionNumber(std::int64_t major, std::int64_t minor, std::int64_t bug,
                                       std::int64_t nonRelease, const QString& description)
{
    // Tested before any member is set; zero is allowed.
    if (major < 0 || minor < 0 || bug < 0 || nonRelease < 0) {
        throw Platform::InvalidArgumentException(QStringLiteral("Values must be non-negative."));
    }
    mMajor = major;
    mMinor = minor;
    mBug = bug;
    mNonRelease = nonRelease;
    mDescription = description;
}

NimbiVersionNumber NimbiVersionNumber::FromApplication()
{
    return NimbiVersionNumber(AppVersion::MajorVersion, AppVersion::MinorVersion, AppVersion::BugVersion,
                              AppVersion::NonReleaseVersion, QString());
}

NimbiVersionNumber NimbiVersionNumber::FromString(const QString& text)
{
    NimbiVersionNumber value;
    value.SetFromString(text);
    return value;
}

void NimbiVersionNumber::SetFromString(const QString& text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d+)(?:\\.(\\d+))?(?:\\.(\\d+))?(?:\\.(\\d+))?(?:-([a-zA-Z0-9-]+))?$"));
    const QRegularExpressionMatch match = pattern.match(text.trimmed());
    if (!match.hasMatch()) {
        throw Platform::InvalidArgumentException(QStringLiteral("Invalid version string."));
    }
    // Parsing fills this local array first, so text that throws leaves the old value untouched.
    std::int64_t numbers[4] = {0, 0, 0, 0};
    for (int group = 1; group <= 4; ++group) {
        const QString digits = match.captured(group);
        if (digits.isEmpty()) {
            continue;
        }
        bool ok = false;
        numbers[group - 1] = digits.toLongLong(&ok);
        if (!ok) {
            // More digits than a 64-bit number holds.
            throw Platform::InvalidArgumentException(QStringLiteral("Invalid version string."));
        }
    }
    mMajor = numbers[0];
    mMinor = numbers[1];
    mBug = numbers[2];
    mNonRelease = numbers[3];
    mDescription = match.captured(5);
}

QString NimbiVersionNumber::ToString() const
{
    QString text = QString::number(mMajor) + QLatin1Char('.') + QString::number(mMinor);
    if (mBug != 0 || mNonRelease != 0) {
        text += QLatin1Char('.') + QString::number(mBug);
    }
    if (mNonRelease != 0) {
        text += QLatin1Char('.') + QString::number(mNonRelease);
    }
    if (!mDescription.isEmpty()) {
        text += QLatin1Char('-') + mDescription;
    }
    return text;
}

std::int64_t NimbiVersionNumber::Compare(const NimbiVersionNumber* other) const
{
    if (!other) {
        return 1;
    }
    // The first differing number decides: 26.2 against 25.9 gives 1. Differences of non-negative
    // 64-bit numbers cannot overflow.
    if (mMajor != other->mMajor) {
        return mMajor - other->mMajor;
    }
    if (mMinor != other->mMinor) {
        return mMinor - other->mMinor;
    }
    if (mBug != other->mBug) {
        return mBug - other->mBug;
    }
    return mNonRelease - other->mNonRelease;
}

// Orders absent values before present ones and treats two absent values as equal.
std::int64_t NimbiVersionNumber::SortCompare(const NimbiVersionNumber* a, const NimbiVersionNumber* b)
{
    if (!a && !b) {
        return 0;
    }
    if (!a) {
        return -1;
    }
    if (!b) {
        return 1;
    }
    return a->Compare(b);
}
