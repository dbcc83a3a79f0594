/*
 * Reads and writes dates and times as SQL text for the two classes. Both parse through
 * ReadSQLDateTime, which places the wall-clock time in the current time zone through LocalMoment
 * and gives an invalid QDateTime for text it cannot read. The callers turn that into an exception,
 * and they differ in what a date without a time means.
 */
#include "settings/DateTime.h"

#include "platform/Errors.h"
#include "platform/MessageText.h"

#include <QTimeZone>

namespace Defaults {

using Platform::InvalidArgumentException;

namespace {

// The local moment a wall-clock time names. A time the clocks skip (the gap
// of a change to summer time) is read as the clock before the change would
// have gone on: that far past the gap's end, as QDateTime shifts it.
QDateTime LocalMoment(QDate day, QTime time)
{
    const QDateTime plain(day, time);
    if (plain.isValid() || !day.isValid() || !time.isValid()) {
        return plain;
    }
    const QTimeZone zone = QTimeZone::systemTimeZone();
    // The wall-clock digits held as if they were UTC, so that they can be compared with a change's
    // UTC moment plus an offset.
    const QDateTime wall(day, time, Qt::UTC);
    for (const auto& change : zone.transitions(wall.addDays(-2), wall.addDays(2))) {
        const int before = zone.offsetFromUtc(change.atUtc.addSecs(-1));
        // A gap opens where the offset grows. Going from +1 to +2 hours at 01:00 UTC skips 02:00
        // to 03:00; 02:30 less the old hour is 01:30 UTC, which is 03:30 local time.
        if (change.offsetFromUtc > before && wall >= change.atUtc.addSecs(before) &&
            wall < change.atUtc.addSecs(change.offsetFromUtc)) {
            return wall.addSecs(-before).toLocalTime();
        }
    }
    return plain;
}

QDateTime ReadSQLDateTime(const QString& text, bool retryDateAlone)
{
    const QString t = text.trimmed();
    static const char* const times[] = {"HH:mm:ss.zzz", "HH:mm:ss", "HH:mm"};
    // The text is trimmed, so a blank found here has something after it.
    const qsizetype blank = t.indexOf(QLatin1Char(' '));
    if (blank >= 0) {
        const QDate day = QDate::fromString(t.first(blank), QStringLiteral("yyyy-MM-dd"));
        for (const char* form : times) {
            const QTime time = QTime::fromString(t.sliced(blank + 1), QString::fromLatin1(form));
            if (day.isValid() && time.isValid()) {
                return LocalMoment(day, time);
            }
        }
    }
    if (retryDateAlone && !t.contains(QLatin1Char(' '))) {
        // "2024-05-01" is read as "2024-05-01 01:00"; with the blank added, the second call takes
        // the branch above.
        return ReadSQLDateTime(t + QStringLiteral(" 01:00"), false);
    }
    return {};
}

// Fractions of a second and the offset are not written, so neither survives a round trip through
// the text.
QString SQLText(const QDateTime& moment)
{
    return moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace

Date::Date() : mMoment(QDateTime::currentDateTime()) {}

Date::Date(const QDateTime& moment) : mMoment(moment) {}

QString Date::SQLDateTime() const
{
    return SQLText(mMoment);
}

void Date::SetSQLDateTime(const QString& text)
{
    QDateTime dt = ReadSQLDateTime(text, false);
    if (!dt.isValid()) {
        const QDate day = QDate::fromString(text.trimmed(), QStringLiteral("yyyy-MM-dd"));
        if (day.isValid()) {
            // The first moment of the day, which is not 00:00 where the clocks skip midnight.
            // DateTime::FromString reads the same text as 01:00.
            dt = day.startOfDay();
        }
    }
    if (!dt.isValid()) {
        throw InvalidArgumentException(Platform::QuotedInMessage(text) + QStringLiteral(" is not an SQL date-time."));
    }
    // Assigned last, so text that is refused leaves the old moment in place.
    mMoment = dt;
}

DateTime::DateTime(const QDateTime& moment) : mMoment(moment) {}

DateTimeRef DateTime::Now()
{
    return std::make_shared<DateTime>(QDateTime::currentDateTime());
}

DateTimeRef DateTime::FromString(const QString& text)
{
    const QDateTime dt = ReadSQLDateTime(text, true);
    if (!dt.isValid()) {
        throw InvalidArgumentException(Platform::QuotedInMessage(text) + QStringLiteral(" is not a date-time."));
    }
    return std::make_shared<DateTime>(dt);
}

QString DateTime::SQLDateTime() const
{
    return SQLText(mMoment);
}

} // namespace Defaults
