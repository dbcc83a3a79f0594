/*
 * Checks GS1 element strings in two written forms, with the AI in parentheses or bare, and records
 * for a faulty one what is wrong and where. ValidateText walks a text, skips separators, has
 * FormattedStep or RawStep measure the next element and hands that stretch with its offset to
 * ValidateElementString. A stretch that matches the whole element pattern goes on to the value
 * checks; any other goes to AnalyseFormatted or AnalyseRaw, which look for the part at fault. The
 * AI table's patterns are compiled on first use into function-local statics, so the table must be
 * loaded before the first call.
 */
#include "gs1/GS1ElementStringValidator.h"

#include "engine/StringParsing.h"
#include "engine/ValueCalculations.h"
#include "gs1/ApplicationIdentifierMetadata.h"
#include "gs1/DataFieldChecks.h"
#include "platform/Errors.h"

#include <algorithm>
#include <mutex>
#include <optional>

namespace Zephral {

namespace {

using Metadata = ApplicationIdentifierMetadata;

// An expression built on the first call of its operation and kept, safe to
// share between threads: the first call builds it under the lock while any
// other waits, and the expression is compiled before it is handed out
// (CreateRegEx), so matching only reads it. When the first build fails, that
// call fails with its own error and every later one with a RegExException.
class Retained {
public:
    // The returned reference outlives the lock. That holds because mExpression is assigned at most
    // once and the Retained objects here are statics.
    template <typename Build>
    const QRegularExpression& Get(Build build)
    {
        const std::lock_guard lock(mBuilding);
        if (!mInitialised) {
            // Set before build() runs, so that a build that throws is not tried again: the flag
            // stays up, mExpression stays empty and later calls end in the throw below.
            mInitialised = true;
            mExpression = build();
        }
        if (!mExpression) {
            throw Platform::RegExException(QStringLiteral("The element-string expression could not be built."));
        }
        return *mExpression;
    }

private:
    std::mutex mBuilding;
    bool mInitialised = false;
    std::optional<QRegularExpression> mExpression;
};

// Leaves the pattern as it is, so that a search without an anchor can be passed wherever an
// anchoring function is expected.
QString Anywhere(const QString& pattern)
{
    return pattern;
}
QString StartAnchored(const QString& pattern)
{
    // The group makes the anchor hold for the whole pattern. Without it, "\Aa|b" would anchor the
    // first alternative and let "b" match anywhere.
    return QStringLiteral("\\A(?:") + pattern + QLatin1Char(')');
}
QString WholeAnchored(const QString& pattern)
{
    // \z accepts the very end of the text alone, where "$" would also match before a final line
    // feed.
    return QStringLiteral("\\A(?:") + pattern + QStringLiteral(")\\z");
}

QRegularExpression CreateRegEx(const QString& pattern)
{
    // Case counts, "." stops at line ends, and the callers anchor with \A and
    // \z so that only the very start and end of the text count.
    QRegularExpression expression(pattern);
    if (!expression.isValid()) {
        throw Platform::RegExException(expression.errorString());
    }
    // Compiles the expression now, while Retained still holds its lock, instead of during some
    // later match.
    expression.optimize();
    return expression;
}

QString SharedPattern(QString (*getter)())
{
    const QString pattern = getter();
    // An empty pattern is a valid expression that matches everywhere with length 0, so it is
    // refused here instead of being kept as a useless expression.
    if (pattern.isEmpty()) {
        throw Platform::RegExException(QStringLiteral("The application-identifier patterns are not loaded."));
    }
    return pattern;
}

// The whole match, or nothing; an empty match counts as none.
std::optional<QString> Search(const QRegularExpression& expression, const QString& text)
{
    const QRegularExpressionMatch match = expression.match(text);
    // Dropping empty matches lets the Match... functions return an empty string for "no match"
    // without ambiguity.
    if (!match.hasMatch() || match.capturedLength(0) == 0) {
        return std::nullopt;
    }
    return match.captured(0);
}

// The match of one of the AI table's patterns, anchored as given, in the
// text; the caller keeps the expression.
std::optional<QString> Find(Retained& expression, QString (*pattern)(), QString (*anchored)(const QString&),
                            const QString& text)
{
    // The lambda runs just on the first call for this Retained. Later calls ignore pattern and
    // anchored, so one Retained must always be used with the same pair.
    return Search(expression.Get([&] { return CreateRegEx(anchored(SharedPattern(pattern))); }), text);
}

// The same for a pattern and anchoring fixed at compile time, each pair
// keeping its own expression.
template <QString (*Pattern)(), QString (*Anchored)(const QString&)>
std::optional<QString> Match(const QString& text)
{
    // Each instantiation of the template has its own static, so the start-anchored and
    // whole-anchored versions of one pattern do not share an expression.
    static Retained expression;
    return Find(expression, Pattern, Anchored, text);
}

bool IsLineEnd(QChar c)
{
    return c == QLatin1Char('\r') || c == QLatin1Char('\n');
}
// The same character as \x{1D} in the raw separators of TextIsValid; the two must stay in step.
constexpr char16_t kGroupSeparator = 29;

} // namespace

// ---------------------------------------------------------------------------
// Validator record

GS1ElementStringValidator::GS1ElementStringValidator(std::int64_t offset, std::int64_t length)
    : mErrorLength(length), mLength(length), mOffset(offset)
{
}

// start counts from the beginning of the element, not of the whole text; the element's place in
// the text is kept apart in mOffset. Success is recorded here too, as None with start and length
// 0, which empties the error text.
void GS1ElementStringValidator::SetError(ValidationErrors kind, const QString& text, std::int64_t start,
                                         std::int64_t length)
{
    mValidationError = kind;
    mErrorStart = start;
    mErrorLength = length;
    mErrorText = text.mid(start, length);
}

// ---------------------------------------------------------------------------
// Pattern layer

QString GS1ElementStringValidator::MatchApplicationIdentifierFormatted(const QString& text)
{
    // Start-anchored, so this returns a prefix of the text, and the caller works out what follows
    // from its length.
    return Match<&Metadata::RegExApplicationIdentifierFormatted, StartAnchored>(text).value_or(QString());
}

QString GS1ElementStringValidator::MatchApplicationIdentifierRaw(const QString& text)
{
    return Match<&Metadata::RegExApplicationIdentifierRaw, StartAnchored>(text).value_or(QString());
}

QString GS1ElementStringValidator::MatchElementStringFormatted(const QString& text)
{
    return Match<&Metadata::RegExElementStringFormatted, StartAnchored>(text).value_or(QString());
}

QString GS1ElementStringValidator::MatchElementStringRaw(const QString& text)
{
    return Match<&Metadata::RegExElementStringRaw, StartAnchored>(text).value_or(QString());
}

bool GS1ElementStringValidator::StringContainsApplicationIdentifierFormatted(const QString& text)
{
    return Match<&Metadata::RegExApplicationIdentifierFormatted, Anywhere>(text).has_value();
}

bool GS1ElementStringValidator::StringContainsApplicationIdentifierRaw(const QString& text)
{
    return Match<&Metadata::RegExApplicationIdentifierRaw, Anywhere>(text).has_value();
}

bool GS1ElementStringValidator::StringContainsElementStringFormatted(const QString& text)
{
    return Match<&Metadata::RegExElementStringFormatted, Anywhere>(text).has_value();
}

bool GS1ElementStringValidator::StringContainsElementStringRaw(const QString& text)
{
    return Match<&Metadata::RegExElementStringRaw, Anywhere>(text).has_value();
}

bool GS1ElementStringValidator::StringContainsElementString(const QString& text)
{
    // One form is enough, and the raw pattern is searched just when the formatted one is not
    // found.
    return StringContainsElementStringFormatted(text) || StringContainsElementStringRaw(text);
}

bool GS1ElementStringValidator::StringIsElementStringFormatted(const QString& text)
{
    return Match<&Metadata::RegExElementStringFormatted, WholeAnchored>(text).has_value();
}

bool GS1ElementStringValidator::StringIsElementStringFormatted(const QString& text, QString& ai, QString& dataField)
{
    static Retained element;
    static Retained parts;
    // The table's pattern decides whether the text is an element; the second expression merely
    // cuts it up. "(10)ABC" gives AI "10" and data "ABC". ai and dataField are written after both
    // have matched, so they keep their old values on a false return.
    if (!Find(element, &Metadata::RegExElementStringFormatted, WholeAnchored, text)) {
        return false;
    }
    const auto& partsRe = parts.Get([] { return CreateRegEx(QStringLiteral("\\A\\((\\d+)\\)(.+)\\z")); });
    const QRegularExpressionMatch match = partsRe.match(text);
    if (!match.hasMatch() || match.lastCapturedIndex() != 2) {
        return false;
    }
    ai = match.captured(1);
    dataField = match.captured(2);
    return true;
}

bool GS1ElementStringValidator::StringIsElementStringRaw(const QString& text)
{
    return Match<&Metadata::RegExElementStringRaw, WholeAnchored>(text).has_value();
}

bool GS1ElementStringValidator::StringIsElementStringRaw(const QString& text, QString& ai, QString& dataField)
{
    static Retained expression;
    if (!Find(expression, &Metadata::RegExElementStringRaw, WholeAnchored, text)) {
        return false;
    }
    // A raw element has no mark between AI and data, so the AI pattern is run again at the start
    // and its length gives the cut: "10ABC" with AI "10" leaves "ABC". At least one character of
    // data must remain, and the outputs are untouched on false.
    const QString found = MatchApplicationIdentifierRaw(text);
    if (found.isEmpty() || !text.startsWith(found, Qt::CaseInsensitive) || text.size() - found.size() < 1) {
        return false;
    }
    ai = found;
    dataField = text.mid(found.size());
    return true;
}

// ---------------------------------------------------------------------------
// One element

// The syntax dictionary's value checks of the AI, check digits among them;
// a record without checks gets the check-digit test of AIs 00, 01 and 02.
void GS1ElementStringValidator::ValueTest(const QString& text)
{
    const auto record = Metadata::Lookup(mApplicationIdentifier);
    if (!record || record->Checks().isEmpty()) {
        CheckDigitTest(text);
        return;
    }
    const auto failure = DataFieldChecks::Run(record->Checks(), mDataField);
    if (!failure) {
        SetError(ValidationErrors::None, text, 0, 0);
        return;
    }
    // Counting back from the end serves both forms: "(10)ABC" gives 7 - 3 = 4 and "10ABC" gives 5
    // - 3 = 2. Failure positions count within the data field, so this is added to place them in
    // the element.
    const qsizetype dataStart = text.size() - mDataField.size();
    if (failure->checkDigit) {
        mCheckDigitActual = failure->actual;
        mCheckDigitExpected = failure->expected;
        SetError(ValidationErrors::IncorrectCheckDigit, text, dataStart + failure->start, failure->length);
        return;
    }
    mFailedCheck = failure->check;
    // A failure that names no stretch marks the whole data field.
    if (failure->length > 0) {
        SetError(ValidationErrors::DataFieldFormat, text, dataStart + failure->start, failure->length);
    } else {
        SetError(ValidationErrors::DataFieldFormat, text, dataStart, mDataField.size());
    }
}

void GS1ElementStringValidator::CheckDigitTest(const QString& text)
{
    // 0 means that the AI has no check digit to test here, and the element passes as it stands.
    qsizetype required = 0;
    if (mApplicationIdentifier == QLatin1String("00")) {
        required = 18;
    } else if (mApplicationIdentifier == QLatin1String("01") || mApplicationIdentifier == QLatin1String("02")) {
        required = 14;
    }
    if (required > 0 && mDataField.size() == required) {
        const QString digits = mDataField.left(required - 1);
        // The check digit is worked out from plain digits alone; anything else skips the test.
        if (StringParsing::IsDigits(digits)) {
            // For 09506000134352 the first 13 digits give 2, which equals the last digit. With a
            // final 1 instead, "(01)09506000134351" is marked at position 17 for one character,
            // with 2 expected and 1 found.
            const QString expected = QString::number(ValueCalculations::GS1CheckDigit(digits));
            const QString actual = mDataField.right(1);
            if (actual != expected) {
                mCheckDigitActual = actual;
                mCheckDigitExpected = expected;
                SetError(ValidationErrors::IncorrectCheckDigit, text, text.size() - 1, 1);
                return;
            }
        }
    }
    SetError(ValidationErrors::None, text, 0, 0);
}

// Reached when the text as a whole is no formatted element. The tests run from left to right, and
// the first fault found is the one recorded.
void GS1ElementStringValidator::AnalyseFormatted(const QString& text)
{
    const qsizetype length = text.size();
    const qsizetype close = text.indexOf(QLatin1Char(')'));
    if (!text.startsWith(QLatin1Char('('))) {
        // Marks the text through the first ")", where the AI seems to end: for "10)ABC" that is
        // "10)". Without a ")" the whole text is marked.
        SetError(ValidationErrors::NoApplicationIdentifier, text, 0, close >= 0 ? close + 1 : length);
        return;
    }
    if (close < 0) {
        // With no ")" to end the AI, the raw pattern is tried behind the "(". In "(10ABC" it can
        // find "10", and the mark covers "(10", one character more than the AI.
        const QString ai = MatchApplicationIdentifierRaw(text.mid(1));
        SetError(ValidationErrors::MissingRightParenthesis, text, 0, ai.isEmpty() ? length : ai.size() + 1);
        return;
    }
    mApplicationIdentifier = text.mid(1, close - 1);
    const qsizetype dataStart = close + 1;
    mDataField = text.mid(dataStart);
    if (mApplicationIdentifier.isEmpty() || !Metadata::HasMetadata(mApplicationIdentifier)) {
        // The mark starts at 1, behind the "(". For "()ABC" it is empty.
        SetError(ValidationErrors::UnrecognizedApplicationIdentifier, text, 1, mApplicationIdentifier.size());
    } else {
        DataFieldTest(text, dataStart);
    }
}

void GS1ElementStringValidator::AnalyseRaw(const QString& text)
{
    const qsizetype length = text.size();
    const QString found = MatchApplicationIdentifierRaw(text);
    // When no AI is found, both fields stay as they were, and the empty AI leads to the error over
    // the whole text below.
    if (!found.isEmpty() && text.startsWith(found, Qt::CaseInsensitive)) {
        mApplicationIdentifier = found;
        mDataField = text.mid(found.size());
    }
    // Without parentheses the data begins right behind the AI.
    const qsizetype dataStart = mApplicationIdentifier.size();
    if (mApplicationIdentifier.isEmpty()) {
        SetError(ValidationErrors::UnrecognizedApplicationIdentifier, text, 0, length);
    } else if (!Metadata::HasMetadata(mApplicationIdentifier)) {
        SetError(ValidationErrors::UnrecognizedApplicationIdentifier, text, 0, mApplicationIdentifier.size());
    } else {
        DataFieldTest(text, dataStart);
    }
}

// The data field of a known AI, from dataStart in the element: present, of
// the AI's length and format. A field that passes leaves the state as it is.
void GS1ElementStringValidator::DataFieldTest(const QString& text, qsizetype dataStart)
{
    if (mDataField.isEmpty()) {
        // An empty data field has no stretch of its own to mark, so the whole element is marked.
        SetError(ValidationErrors::DataFieldTooShort, text, 0, text.size());
    } else if (mDataField.size() < Metadata::DataMinimumLength(mApplicationIdentifier)) {
        SetError(ValidationErrors::DataFieldTooShort, text, dataStart, mDataField.size());
    } else if (Metadata::DataMaximumLength(mApplicationIdentifier) < mDataField.size()) {
        SetError(ValidationErrors::DataFieldTooLong, text, dataStart, mDataField.size());
    } else if (!Metadata::DataMatchesFormat(mApplicationIdentifier, mDataField)) {
        SetError(ValidationErrors::DataFieldFormat, text, dataStart, mDataField.size());
    }
}

std::shared_ptr<GS1ElementStringValidator> GS1ElementStringValidator::ValidateElementString(const QString& text,
                                                                                            std::int64_t offset,
                                                                                            Form form)
{
    // Made outside the try block, so that the caller still gets a validator when a pattern or
    // lookup raises below.
    std::shared_ptr<GS1ElementStringValidator> validator(new GS1ElementStringValidator(offset, text.size()));
    try {
        if (text.isEmpty()) {
            validator->SetError(ValidationErrors::NoValue, text, 0, 0);
            return validator;
        }
        QString ai;
        QString data;
        // The pattern settles the shape of the element in one step. When it matches, just the
        // values remain to be checked; when it does not, the Analyse functions go through the
        // parts to find the reason.
        const bool whole = form == Form::Raw ? StringIsElementStringRaw(text, ai, data)
                                             : StringIsElementStringFormatted(text, ai, data);
        if (whole) {
            validator->mApplicationIdentifier = ai;
            validator->mDataField = data;
            validator->ValueTest(text);
        } else if (form == Form::Raw) {
            validator->AnalyseRaw(text);
        } else {
            validator->AnalyseFormatted(text);
        }
    } catch (const std::exception&) {
        // the validator keeps the state it reached
    }
    return validator;
}

std::shared_ptr<GS1ElementStringValidator> GS1ElementStringValidator::ValidateElementStringFormatted(
    const QString& text, std::int64_t offset)
{
    return ValidateElementString(text, offset, Form::Formatted);
}

std::shared_ptr<GS1ElementStringValidator> GS1ElementStringValidator::ValidateElementStringRaw(const QString& text,
                                                                                               std::int64_t offset)
{
    return ValidateElementString(text, offset, Form::Raw);
}

// ---------------------------------------------------------------------------
// Whole texts

namespace {

// How far an element reaches in rest, which starts with no separator, and
// where the walk goes on.
struct Step {
    // The characters handed to the validator. This is less than next when FormattedStep leaves
    // line ends out of an element.
    qsizetype length;
    qsizetype next;
};

// A formatted element is the element-string pattern's match; failing that,
// the text up to the next "(", or from a leading "(" up to the one after it
// less the line ends before that, or else the rest.
Step FormattedStep(const QString& rest)
{
    // Each return below covers at least one character of a non-empty rest, so the walk in
    // ValidateText moves on.
    if (const QString element = GS1ElementStringValidator::MatchElementStringFormatted(rest); !element.isEmpty()) {
        return {element.size(), element.size()};
    }
    const qsizetype open = rest.indexOf(QLatin1Char('('));
    const qsizetype next = open >= 0 ? rest.indexOf(QLatin1Char('('), open + 1) : -1;
    // Stray text before a "(" becomes an element of its own: "AB(10)C" yields "AB" first, and the
    // walk goes on at the "(".
    if (open > 0) {
        return {open, open};
    }
    if (open == 0 && next > 0) {
        // For "(99X\r\n(10)A" next is 6 and end falls back to 4, so "(99X" is validated without
        // its line end while the walk goes on at the second "(". The loop stops at position 1 at
        // the latest, since position 0 holds the "(".
        qsizetype end = next;
        while (end > 0 && IsLineEnd(rest.at(end - 1))) {
            --end;
        }
        return {end, next};
    }
    return {rest.size(), rest.size()};
}

bool IsRawSeparator(QChar c)
{
    return IsLineEnd(c) || c == QChar(kGroupSeparator);
}

// A raw element runs from its AI to the next separator, or ends sooner when
// the AI has a predefined length; without a known AI it is the rest.
Step RawStep(const QString& rest)
{
    const QString ai = GS1ElementStringValidator::MatchApplicationIdentifierRaw(rest);
    // Without a known AI there is no telling where the element ends, so the rest of the text is
    // taken as one faulty element.
    if (ai.isEmpty() || !rest.startsWith(ai) || !Metadata::HasMetadata(ai)) {
        return {rest.size(), rest.size()};
    }
    qsizetype end = ai.size();
    while (end < rest.size() && !IsRawSeparator(rest.at(end))) {
        ++end;
    }
    if (!Metadata::DataRequiresFNC1Delimiter(ai)) {
        // An AI of predefined length needs no separator behind it, so the next element may follow
        // directly. For AI 01 with 14 digits, "01095060001343521 0ABC" without the space is cut at
        // 2 + 14 = 16. An earlier separator wins through std::min, and the short field then shows
        // up as an error.
        end = std::min<qsizetype>(end, ai.size() + Metadata::DataMaximumLength(ai));
    }
    return {end, end};
}

} // namespace

GS1ElementStringValidator::Validators GS1ElementStringValidator::ValidateText(const QString& text, Form form)
{
    Validators result;
    try {
        const qsizetype length = text.size();
        qsizetype offset = 0;
        while (offset < length) {
            const QChar first = text.at(offset);
            // Separators are skipped one at a time, so runs of them and those at either end of the
            // text yield no element. The group separator counts in the raw form alone.
            if (form == Form::Raw ? IsRawSeparator(first) : IsLineEnd(first)) {
                ++offset;
                continue;
            }
            const QString rest = text.mid(offset);
            const Step step = form == Form::Raw ? RawStep(rest) : FormattedStep(rest);
            // offset is the element's place in the whole text, so it must be passed before it is
            // moved on below.
            result.push_back(ValidateElementString(rest.left(step.length), offset, form));
            offset += step.next;
        }
    } catch (const std::exception&) {
        // the validators made so far
    }
    return result;
}

GS1ElementStringValidator::Validators GS1ElementStringValidator::ValidateFormattedString(const QString& text)
{
    return ValidateText(text, Form::Formatted);
}

GS1ElementStringValidator::Validators GS1ElementStringValidator::ValidateRawString(const QString& text)
{
    return ValidateText(text, Form::Raw);
}

namespace {

bool AllValid(const GS1ElementStringValidator::Validators& validators)
{
    // A text that yields no elements, such as an empty one or bare line ends, does not count as
    // valid.
    if (validators.empty()) {
        return false;
    }
    for (const auto& validator : validators) {
        if (validator->HasError()) {
            return false;
        }
    }
    return true;
}

} // namespace

bool GS1ElementStringValidator::TextIsValid(const QString& text, Form form)
{
    try {
        // Atomic groups: each element is taken as the splitter takes it, and
        // a failing text is refused without backtracking through its elements.
        static Retained expressions[2];
        const bool raw = form == Form::Raw;
        const auto& re = expressions[raw ? 1 : 0].Get([raw] {
            // These are the separators that ValidateText skips; change both together, or the
            // pattern and the walk will disagree on where elements begin.
            const QString separators = raw ? QStringLiteral("[\\r\\n\\x{1D}]*") : QStringLiteral("[\\r\\n]*");
            return CreateRegEx(
                QStringLiteral("\\A(?>") + separators + QStringLiteral("(?>") +
                SharedPattern(raw ? &Metadata::RegExElementStringRaw : &Metadata::RegExElementStringFormatted) +
                QStringLiteral(")") + separators + QStringLiteral(")+\\z"));
        });
        // The expression settles the shape of the whole text cheaply, before any validators are
        // made.
        if (text.isEmpty() || !Search(re, text)) {
            return false;
        }
        // The expression knows nothing of check digits or other value checks, so a text of the
        // right shape must still pass the walk.
        return AllValid(ValidateText(text, form));
    } catch (const std::exception&) {
        return false;
    }
}

bool GS1ElementStringValidator::StringIsValidFormatted(const QString& text)
{
    return TextIsValid(text, Form::Formatted);
}

bool GS1ElementStringValidator::StringIsValidRaw(const QString& text)
{
    return TextIsValid(text, Form::Raw);
}

bool GS1ElementStringValidator::StringIsValid(const QString& text)
{
    // The formatted form is tried first. Each form must hold for the whole text, so a mix of the
    // two is refused.
    return StringIsValidFormatted(text) || StringIsValidRaw(text);
}

QString GS1ElementStringValidator::FormatRawString(const QString& text)
{
    try {
        // Nothing is converted unless the whole text is valid, so a caller never gets a partly
        // formatted result.
        if (!StringIsValidRaw(text)) {
            throw Platform::InvalidArgumentException();
        }
        const Validators validators = ValidateRawString(text);
        // ValidateRawString swallows exceptions and may return a short or empty list, so its
        // result is checked again here.
        if (validators.empty()) {
            throw Platform::InvalidArgumentException();
        }
        QString result;
        for (const auto& validator : validators) {
            if (validator->HasError()) {
                throw Platform::InvalidArgumentException();
            }
            // Separators are not carried over, as the parentheses now part the elements: "10ABC",
            // a group separator and "21XY" become "(10)ABC(21)XY".
            result += QLatin1Char('(') + validator->ApplicationIdentifier() + QLatin1Char(')') + validator->DataField();
        }
        return result;
    } catch (const Platform::InvalidArgumentException&) {
        // Passed on as it is. The handler below turns other standard exceptions, such as a failed
        // pattern build, into the same type, so callers have one kind to catch.
        throw;
    } catch (const std::exception&) {
        throw Platform::InvalidArgumentException();
    }
}

} // namespace Zephral
