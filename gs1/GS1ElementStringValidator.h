#pragma once
// Validation of GS1 element strings. Formatted form: "(" + AI + ")" + data
// field; raw form: the AI directly followed by its data field. A validator is
// the outcome for one element; class operations recognise elements with the
// AI table's patterns, cut whole texts into elements and validate them.

#include <QRegularExpression>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace Zephral {

class GS1ElementStringValidator {
public:
    // Callers compare the numbers: they are fixed.
    enum class ValidationErrors : std::int64_t {
        None = 0,
        Unvalidated = 1,
        NoValue = 2,
        NoApplicationIdentifier = 3,
        MissingRightParenthesis = 4,
        UnrecognizedApplicationIdentifier = 5,
        DataFieldTooShort = 6,
        DataFieldTooLong = 7,
        DataFieldFormat = 8,
        IncorrectCheckDigit = 9,
    };

    using Validators = std::vector<std::shared_ptr<GS1ElementStringValidator>>;

    const QString& ApplicationIdentifier() const { return mApplicationIdentifier; }
    const QString& CheckDigitActual() const { return mCheckDigitActual; }
    const QString& CheckDigitExpected() const { return mCheckDigitExpected; }
    const QString& DataField() const { return mDataField; }
    // For DataFieldFormat from one of the syntax dictionary's value checks:
    // the check's name ("yymmd0"); empty otherwise.
    const QString& FailedCheck() const { return mFailedCheck; }
    // The faulty stretch, relative to the element.
    std::int64_t ErrorLength() const { return mErrorLength; }
    std::int64_t ErrorStart() const { return mErrorStart; }
    const QString& ErrorText() const { return mErrorText; }
    bool HasError() const { return mValidationError != ValidationErrors::None; }
    std::int64_t Length() const { return mLength; }
    // Position of the element in the whole text that was validated.
    std::int64_t Offset() const { return mOffset; }
    ValidationErrors ValidationError() const { return mValidationError; }

    // One element; never nil and never raises on account of the text.
    static std::shared_ptr<GS1ElementStringValidator> ValidateElementStringFormatted(const QString& text,
                                                                                     std::int64_t offset);
    static std::shared_ptr<GS1ElementStringValidator> ValidateElementStringRaw(const QString& text,
                                                                               std::int64_t offset);

    // What stands at the start of the text, or an empty text.
    static QString MatchApplicationIdentifierFormatted(const QString& text);
    static QString MatchApplicationIdentifierRaw(const QString& text);
    static QString MatchElementStringFormatted(const QString& text);
    static QString MatchElementStringRaw(const QString& text);

    // Whether the pattern matches anywhere in the text.
    static bool StringContainsApplicationIdentifierFormatted(const QString& text);
    static bool StringContainsApplicationIdentifierRaw(const QString& text);
    static bool StringContainsElementStringFormatted(const QString& text);
    static bool StringContainsElementStringRaw(const QString& text);
    static bool StringContainsElementString(const QString& text);

    // Whether the whole text is one element; the splitting forms also give
    // its AI and data field (left untouched on false).
    static bool StringIsElementStringFormatted(const QString& text);
    static bool StringIsElementStringFormatted(const QString& text, QString& ai, QString& dataField);
    static bool StringIsElementStringRaw(const QString& text);
    static bool StringIsElementStringRaw(const QString& text, QString& ai, QString& dataField);

    // Whole texts: one validator per element, in text order. Line ends
    // separate elements; in raw text so does the group separator (FNC1, 29).
    // In raw text an AI of predefined length takes that many characters and
    // any other runs to the next separator or the end of the text.
    static Validators ValidateFormattedString(const QString& text);
    static Validators ValidateRawString(const QString& text);
    static bool StringIsValidFormatted(const QString& text);
    static bool StringIsValidRaw(const QString& text);
    static bool StringIsValid(const QString& text);
    // The formatted form of a valid raw text; InvalidArgumentException otherwise.
    static QString FormatRawString(const QString& text);

private:
    // The two forms differ in how an element's AI is found and where an
    // element ends; one walk serves both.
    enum class Form { Formatted, Raw };

    GS1ElementStringValidator(std::int64_t offset, std::int64_t length);
    void SetError(ValidationErrors kind, const QString& text, std::int64_t start, std::int64_t length);
    void CheckDigitTest(const QString& text);
    void ValueTest(const QString& text);
    void AnalyseFormatted(const QString& text);
    void AnalyseRaw(const QString& text);
    void DataFieldTest(const QString& text, qsizetype dataStart);

    static std::shared_ptr<GS1ElementStringValidator> ValidateElementString(const QString& text, std::int64_t offset,
                                                                            Form form);
    static Validators ValidateText(const QString& text, Form form);
    static bool TextIsValid(const QString& text, Form form);

    QString mApplicationIdentifier;
    QString mCheckDigitActual;
    QString mCheckDigitExpected;
    QString mDataField;
    QString mFailedCheck;
    std::int64_t mErrorLength;
    std::int64_t mErrorStart = 0;
    QString mErrorText;
    std::int64_t mLength;
    std::int64_t mOffset;
    ValidationErrors mValidationError = ValidationErrors::Unvalidated;
};

} // namespace Zephral
