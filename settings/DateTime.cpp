#include "settings/DateTime.h"

#include "platform/Errors.h"
#include "platform/MessageText.h"

namespace Defaults {

using Platform::InvalidArgumentException;

namespace {

QDateTime ReadSQLDateTime(const QString& text, bool retryDateAlone)
{
    const QString t = text.trimmed();
    static const char* const forms[] = {"yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm"};
    for (const char* form : forms) {
        QDateTime dt = QDateTime::fromString(t, QString::fromLatin1(form));
        if (dt.isValid()) {
            return dt; // local time
        }
    }
    if (retryDateAlone && !t.contains(QLatin1Char(' '))) {
        return ReadSQLDateTime(t + QStringLiteral(" 01:00"), false);
    }
    return {};
}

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
            dt = day.startOfDay();
        }
    }
    if (!dt.isValid()) {
        throw InvalidArgumentException(Platform::QuotedInMessage(text) + QStringLiteral(" is not an SQL date-time."));
    }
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
