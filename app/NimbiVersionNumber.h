#pragma once
// A version: major, minor, bug and non-release numbers and an optional tag.
// Text form "26.2", "26.2.3", "26.2.0.527", "26.2-beta"; the tag takes no
// part in comparisons.

#include <QString>
#include <cstdint>
#include <memory>

class NimbiVersionNumber {
public:
    NimbiVersionNumber() = default;
    // Negative numbers are an InvalidArgumentException "Values must be non-negative.".
    NimbiVersionNumber(std::int64_t major, std::int64_t minor, std::int64_t bug, std::int64_t nonRelease,
                       const QString& description);

    // The running application's version data.
    static NimbiVersionNumber FromApplication();
    // Text of the wrong shape is an InvalidArgumentException "Invalid version string.".
    static NimbiVersionNumber FromString(const QString& text);

    std::int64_t MajorVersion() const { return mMajor; }
    std::int64_t MinorVersion() const { return mMinor; }
    std::int64_t BugVersion() const { return mBug; }
    std::int64_t NonReleaseVersion() const { return mNonRelease; }
    QString Description() const { return mDescription; }

    // Fills this value from text (numbers not given become 0).
    void SetFromString(const QString& text);
    QString ToString() const;

    // The difference of the first numbers that differ; 0 when all are equal;
    // 1 against an absent value.
    std::int64_t Compare(const NimbiVersionNumber* other) const;
    std::int64_t Compare(const NimbiVersionNumber& other) const { return Compare(&other); }
    static std::int64_t SortCompare(const NimbiVersionNumber* a, const NimbiVersionNumber* b);

    bool operator<(const NimbiVersionNumber& o) const { return Compare(o) < 0; }
    bool operator>(const NimbiVersionNumber& o) const { return Compare(o) > 0; }
    bool operator==(const NimbiVersionNumber& o) const { return Compare(o) == 0; }

private:
    std::int64_t mMajor = 0;
    std::int64_t mMinor = 0;
    std::int64_t mBug = 0;
    std::int64_t mNonRelease = 0;
    QString mDescription;
};
