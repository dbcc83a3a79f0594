#pragma once
// The GS1 application-identifier (AI) table: one record per AI, the four
// shared patterns that recognise AIs and element strings, and the questions
// asked of an AI's data field, with built-in answers for AIs the table lacks.

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QString>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

namespace Zephral {

class ApplicationIdentifierMetadata {
public:
    // From one table record; a missing key raises KeyNotFoundException.
    explicit ApplicationIdentifierMetadata(const QJsonObject& record);
    ApplicationIdentifierMetadata(QString ai, QString description, QString format, QString dataTitle, bool fnc1Required,
                                  QString regEx, QString notes);

    const QString& AI() const { return mAI; }
    const QString& DataTitle() const { return mDataTitle; }
    const QString& Description() const { return mDescription; }
    const QString& Format() const { return mFormat; }
    bool FNC1Required() const { return mFNC1Required; }
    const QString& Notes() const { return mNotes; }
    const QString& RegExExpression() const { return mRegExExpression; }
    // The data field's components with the value checks each must pass, in
    // the syntax dictionary's notation ("N14,csum,gcppos2 N4,pieceoftotal");
    // empty when the record names none. Optional in the stored record.
    const QString& Checks() const { return mChecks; }

    // Derived from Format on first read of any of them.
    QString DisplayFormatDescription() const;
    bool FixedLength() const;
    bool IsNumeric() const;
    std::int64_t MaximumFieldLength() const;
    std::int64_t MinimumFieldLength() const;

    // The whole text is this AI followed by a data field that RegEx accepts,
    // letter case ignored. Any fault (an invalid RegEx text) gives false.
    bool MatchesElementString(const QString& elementString) const;
    bool MatchesDataField(const QString& data) const;

    // The built-in table, loaded once per process on first use.
    static void Load();
    // Starts loading the built-in table on a pool thread; a first use before
    // it is done waits for it.
    static void LoadInBackground();
    static std::shared_ptr<ApplicationIdentifierMetadata> Lookup(const QString& ai);
    static bool HasMetadata(const QString& ai);
    static QString RegExApplicationIdentifierFormatted();
    static QString RegExApplicationIdentifierRaw();
    static QString RegExElementStringFormatted();
    static QString RegExElementStringRaw();

    // Questions by AI; an AI outside the table gets the built-in answers.
    static bool DataFixedLength(const QString& ai);
    static bool DataMatchesFormat(const QString& ai, const QString& data);
    static std::int64_t DataMaximumLength(const QString& ai);
    static std::int64_t DataMinimumLength(const QString& ai);
    static bool DataMustBeNumeric(const QString& ai);
    static bool DataRequiresFNC1Delimiter(const QString& ai);

private:
    void ComputeDerivedProperties() const;

    mutable bool mComputedDerivedProperties = false;
    QString mAI;
    QString mChecks;
    QString mDataTitle;
    QString mDescription;
    mutable QString mDisplayFormatDescription;
    mutable bool mFixedLength = false;
    bool mFNC1Required = false;
    QString mFormat;
    mutable bool mIsNumeric = false;
    mutable std::int64_t mMaximumFieldLength = 0;
    mutable std::int64_t mMinimumFieldLength = 0;
    QString mNotes;
    QString mRegExExpression;
};

// One AI table read from its two stored documents (the records and the
// patterns). The application's table is BuiltIn(); others serve tests.
class ApplicationIdentifierTable {
public:
    // Largest decompressed size of each document, in bytes.
    static constexpr std::int64_t kTableLimit = 400000;
    static constexpr std::int64_t kPatternLimit = 20000;

    ApplicationIdentifierTable(QByteArray storedTable, QByteArray storedPatterns, QByteArray key);
    static ApplicationIdentifierTable& BuiltIn();

    // Reads both documents the first time; later calls do nothing, also
    // after a failure. The records are all or nothing. Faults go to the log.
    // Safe from any thread: a call while another reads waits for it.
    void Load();

    std::shared_ptr<ApplicationIdentifierMetadata> Lookup(const QString& ai);
    bool HasMetadata(const QString& ai);
    QString RegExApplicationIdentifierFormatted();
    QString RegExApplicationIdentifierRaw();
    QString RegExElementStringFormatted();
    QString RegExElementStringRaw();

    bool DataFixedLength(const QString& ai);
    bool DataMatchesFormat(const QString& ai, const QString& data);
    std::int64_t DataMaximumLength(const QString& ai);
    std::int64_t DataMinimumLength(const QString& ai);
    bool DataMustBeNumeric(const QString& ai);
    bool DataRequiresFNC1Delimiter(const QString& ai);

private:
    using Dictionary = QHash<QString, std::shared_ptr<ApplicationIdentifierMetadata>>;

    void LoadRecords();
    void LoadPatterns();
    QString Pattern(const QString& stored);

    static std::int64_t DataMaximumLengthLegacy(const QString& ai);
    static std::int64_t DataMinimumLengthLegacy(const QString& ai);
    static bool DataMustBeNumericLegacy(const QString& ai);

    QByteArray mStoredTable;
    QByteArray mStoredPatterns;
    QByteArray mKey;
    std::mutex mLoading;
    std::optional<Dictionary> mDictionary;
    QString mRegExApplicationIdentifierFormatted;
    QString mRegExApplicationIdentifierRaw;
    QString mRegExElementStringFormatted;
    QString mRegExElementStringRaw;
};

} // namespace Zephral
