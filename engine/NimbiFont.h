#pragma once
// One installed font face, and the process-wide catalogue of all of them,
// sorted in font-menu order.

#include "platform/FontSource.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>

class NimbiFont {
public:
    using Ptr = std::shared_ptr<NimbiFont>;

    NimbiFont(const QString& familyName, const QString& styleName, const QString& fullName);

    QString FamilyName() const { return mFamilyName; }
    QString StyleName() const { return mStyleName; }
    QString FullName() const { return mFullName; }
    QString FontName() const { return mFullName; }
    QString PostScriptName() const { return mPostScriptName; }
    QString FilePath() const { return mFilePath; }
    bool HasFile() const { return mFile.has_value(); }
    std::shared_ptr<const Platform::FontFace> NSFont() const { return mNSFont; }
    std::int64_t WeightApple() const { return mWeightApple; }
    std::int64_t WeightOpenType() const { return mWeightOpenType; }
    std::int64_t Traits() const { return mTraitsNSFont; }

    bool Bold();
    bool Italic();

    // Derived values, as stored (LoadProperties computes them once).
    bool PropertiesLoaded() const { return mLoadedProperties; }
    bool Compressed() const { return mCompressed; }
    bool Condensed() const { return mCondensed; }
    bool Expanded() const { return mExpanded; }
    std::int64_t ComparisonStyle() const { return mComparisonStyle; }
    std::int64_t ComparisonWeight() const { return mComparisonWeight; }
    std::int64_t ComparisonWidth() const { return mComparisonWidth; }

    void LoadProperties();

    // Font-menu order: family, width, weight, upright before italic, style.
    static std::int64_t Compare(const NimbiFont& a, const NimbiFont& b);
    static std::int64_t WeightAppleToOpenType(std::int64_t weight, std::int64_t traits);

    // Whether a name can stand as a PostScript literal name in a document:
    // printable ASCII without white space, delimiters or "%", at most 127 long.
    static bool IsUsablePostScriptName(const QString& name);

    // The catalogue.
    static bool Loaded();
    static void Reload();
    // Whether a colour emoji face is installed (asked of the font source each time).
    static bool HasEmojiFont();
    static QStringList FamilyNames();
    static QList<Ptr> Fonts(bool requirePostScriptName, bool requireExistingFile);
    static QList<Ptr> FontsWithFamilyName(const QString& familyName);
    static QStringList StyleNames(const QString& familyName);

    // Where the catalogue reads the installed faces from (fontconfig unless set).
    // Setting a source empties the catalogue; the next demand loads from it.
    static void SetFontSource(std::shared_ptr<Platform::FontSource> source);
    // Empties the catalogue, withdrawing the names and files its faces were
    // registered under for drawing; the next demand loads it again.
    static void Unload();

private:
    static void LoadFontSource();
    static void LoadFontProperties();
    static void Sort();

    bool mLoadedProperties = false;
    bool mBold = false;
    std::int64_t mComparisonStyle = 0;
    std::int64_t mComparisonWeight = 0;
    std::int64_t mComparisonWidth = 0;
    bool mCompressed = false;
    bool mCondensed = false;
    bool mExpanded = false;
    QString mFamilyName;
    std::optional<QString> mFile;
    QString mFilePath;
    QString mFullName;
    bool mItalic = false;
    std::shared_ptr<const Platform::FontFace> mNSFont;
    QString mPostScriptName;
    QString mStyleName;
    QStringList mStyleNameKeywords;
    std::int64_t mTraitsNSFont = 0;
    std::int64_t mWeightApple = -1;
    std::int64_t mWeightOpenType = 0;
};
