#pragma once
// The two date-and-time classes that the settings stores carry, the changeable
// Date and the unchangeable DateTime; both read and write the same SQL text.

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <memory>

namespace Defaults {

class Date;
class DateTime;
using DateRef = std::shared_ptr<Date>;
using DateTimeRef = std::shared_ptr<DateTime>;

// The changeable date-and-time object, in a fixed offset from GMT.
class Date {
public:
    Date(); // now, in the current time zone
    explicit Date(const QDateTime& moment);

    // "YYYY-MM-DD HH:MM:SS", wall-clock time, whole seconds.
    QString SQLDateTime() const;
    // Reads "YYYY-MM-DD HH:MM:SS" (or a date alone) in the current time zone,
    // a time the clocks skip as the clock before the change would go on (02:30
    // where 02:00 becomes 03:00 as 03:30); other text is an
    // InvalidArgumentException.
    void SetSQLDateTime(const QString& text);
    double GMTOffsetHours() const { return mMoment.offsetFromUtc() / 3600.0; }
    const QDateTime& Moment() const { return mMoment; }

private:
    QDateTime mMoment;
};

// The unchangeable date-and-time object, with its time zone.
class DateTime {
public:
    explicit DateTime(const QDateTime& moment);
    static DateTimeRef Now();
    // Reads "YYYY-MM-DD HH:MM[:SS[.fff]]" in the current time zone, a time the
    // clocks skip as Date does; a date alone is read again with " 01:00" added.
    // Other text is an InvalidArgumentException.
    static DateTimeRef FromString(const QString& text);

    QString SQLDateTime() const;
    std::int64_t SecondsFrom1970() const { return mMoment.toSecsSinceEpoch(); }
    const QDateTime& Moment() const { return mMoment; }

private:
    QDateTime mMoment;
};

} // namespace Defaults
