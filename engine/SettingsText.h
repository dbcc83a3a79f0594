#pragma once
// Value forms of settings keys: key comparison, Yes/No switches, lengths and leading numbers.

#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>

namespace SettingsText {

// Why an entry is not drawn as written, beginning with its value quoted, with
// the keys of the other entries the reason names (the one that draws it
// otherwise, the typed text it should follow); a reason naming none is its
// text alone.
struct EntryFault {
    QString reason;
    QStringList names;
    EntryFault(QString text, QStringList named = {}) : reason(std::move(text)), names(std::move(named)) {}
};

// Keys and the switch text are compared without regard to letter case.
bool SameKey(const QString& key, const QString& expected);
// The text held for the rest of the run, as a literal is: its copies share
// it without counting references, so threads copying a table's keys all at
// once do not contend for one count. One holding for each distinct text.
QString Lasting(const QString& text);
bool IsYes(const QString& value);
QString YesNo(bool on);
// Why a yes-or-no entry is neither "Yes" nor "No" (in any letter case, as
// they are read); nullopt when it is one of them.
std::optional<QString> YesNoNotWritten(const QString& value);
// The two as a message names them: "Yes" or "No".
QString YesNoWords();

// A number with the given decimals and no digit before the point when the
// whole part is 0 (".500", "-.25"), as the settings text writes fractions.
QString Fraction(double value, std::int64_t decimals);
// The same text written at `at`, which has PostScriptNumbers::MaxLength
// bytes of room; gives its end.
char* WriteFraction(char* at, double value, std::int64_t decimals);

// A length in mm with 8 decimals and " mm".
QString Millimetres(double value);

// The number at the start of the text ("0.254 mm" gives 0.254); 0 when there is none.
double LeadingNumber(const QString& text);
// Its whole part ("300 dpi" gives 300, "2.9" gives 2); 0 when there is none.
std::int64_t LeadingInteger(const QString& text);

// How the settings text writes a number: digits after an optional minus
// sign, with a point and more digits unless it is whole ("300", "-2",
// "0.33000000", ".500"), then its unit as written ("" for none, " mm", "X").
struct NumberForm {
    bool whole = false;
    QString unit;
};
// The number of a text written in that form and nothing else; none for any
// other text (a comma, an exponent, a sign "+", another unit, blanks around
// it), nor for one beyond a double's range, or a whole number beyond 64 bits,
// which no entry holds as written.
std::optional<double> WrittenNumber(QStringView text, const NumberForm& form);
// A whole number written in that form as QString::number writes its digits,
// then the unit: its leading zeros dropped and "-0" as "0", every digit kept
// (a double keeps only 53 bits of them); empty for any other text.
QString WholeNumberText(QStringView text, const NumberForm& form);
// The form in words, for a message: "a whole number as settings files write
// it: digits after an optional minus sign".
QString NumberFormWords(const NumberForm& form);
// Why a text is not a number written in that form, beginning with the text
// quoted; nullopt when it is one.
std::optional<QString> NumberNotWritten(QStringView text, const NumberForm& form);
// Why a text is not a whole number as settings files write it that the
// allowed function takes, beginning with the text quoted: "... is not one
// the editor gives: it takes <words>"; nullopt when it is one.
std::optional<QString> WholeNumberNotTaken(const QString& text, const std::function<bool(std::int64_t)>& allowed,
                                           const QString& words);
// The same for the numbers listed.
std::optional<QString> WholeNumberNotOneOf(const QString& text, std::initializer_list<std::int64_t> numbers,
                                           const QString& words);
// The text font options the font menus give, in words: 0 to 3.
QString FontOptionWords();
// The unit a writer of numbers writes after its number: what follows the
// number in its text of 0.
QString WrittenUnit(const QString& zero);

// The value of a plain decimal in C notation (a sign, digits with at most one
// point, an exponent; nothing before or after it), correctly rounded as Qt
// reads it, without Qt's locale machinery. None for any other text, for a
// value out of range and for one that would round to a subnormal or to zero:
// the caller reads those as it always has.
std::optional<double> PlainDecimal(QStringView text);

// A value as the encoders that keep it in Base64 write it: its UTF-8 bytes in
// standard Base64 with its "=" padding, on one line.
QString Base64Value(const QString& value);
// The value such a text holds, byte for byte: a byte order mark at its
// beginning is the character U+FEFF of the value, not a mark to skip. The
// reading is lenient, as stored files rely on: what is no Base64 is skipped,
// and bytes that are not UTF-8 read as U+FFFD.
QString FromBase64Value(const QString& text);
// The text of UTF-8 bytes, byte for byte as FromBase64Value reads them;
// none when they are not UTF-8.
std::optional<QString> ExactUTF8(const QByteArray& bytes);

} // namespace SettingsText
