#pragma once
// The value checks of GS1's syntax dictionary: each AI names, per component
// of its data field, the checks the component's text must pass beyond its
// character set and length (dates, country and currency codes, check digits,
// coupon structures...). Checks are run on a data field whose characters and
// length already match the AI's format.

#include <QString>
#include <QStringView>
#include <optional>

namespace Zephral {

struct DataFieldCheckFailure {
    // A wrong check digit or check-character pair, or any other failed check.
    bool checkDigit = false;
    // The check's name as the dictionary writes it ("yymmd0", "iso3166").
    QString check;
    // The faulty stretch within the data field.
    qsizetype start = 0;
    qsizetype length = 0;
    // For a check digit: the characters expected and those found.
    QString expected;
    QString actual;
};

class DataFieldChecks {
public:
    // Runs the checks written in dictionary notation ("N14,csum,gcppos2
    // N4,pieceoftotal") over the data field: the field is cut into its
    // components, each taking as many characters as it may, and every
    // component's checks run in order. The first failure, or nothing.
    static std::optional<DataFieldCheckFailure> Run(const QString& checks, const QString& data);

    // One named check over one component's text. A name this code does not
    // know passes.
    static std::optional<DataFieldCheckFailure> RunCheck(const QString& name, QStringView component);

    // Whether the name is a check this code runs.
    static bool IsKnown(const QString& name);
    // A few words for the user: "ISO 3166 country code".
    static QString Description(const QString& name);
};

} // namespace Zephral
