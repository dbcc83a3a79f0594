#pragma once
// The engine's font: one object per installed face with a PostScript name,
// recognising the application's own OCR-A and OCR-B faces, and the
// process-wide catalogue of them with a fallback face for a missing OCR face.

#include "engine/NimbiFont.h"
#include "engine/SettingsText.h"

#include <QFont>
#include <QList>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class ZephralFont {
public:
    using Ptr = std::shared_ptr<ZephralFont>;

    explicit ZephralFont(NimbiFont::Ptr font);

    const NimbiFont::Ptr& Font() const { return mFont; }

    bool Bold() const { return mFont->Bold(); }
    bool Italic() const { return mFont->Italic(); }
    QString FamilyName() const { return mFont->FamilyName(); }
    QString FontName() const { return mFont->FontName(); }
    QString FullName() const { return mFont->FullName(); }
    QString StyleName() const { return mFont->StyleName(); }
    // The face's PostScript name; the fixed name for an OCR face that has none.
    QString PostScriptName() const;
    bool IsOCRA() const { return mIsOCRA; }
    bool IsOCRB() const { return mIsOCRB; }

    // A Qt font that selects exactly this face (no glyph substitution), at no
    // particular size.
    QFont DrawingFont() const;

    // 1 when other is none, else Compare(this, other).
    std::int64_t Operator_Compare(const ZephralFont* other) const;

    // Font-menu order of the wrapped entries; none raises NilObjectException.
    static std::int64_t Compare(const ZephralFont* a, const ZephralFont* b);

    static bool Loaded();
    static void Reload();
    // Forgets the catalogue, the fallback face with it, and the engine's
    // catalogue with the names its faces were registered under, as before
    // the first load: the next use loads them afresh.
    static void Unload();
    // Runs once, just before the catalogue is first read: a process that
    // registers its own faces only when some text needs a font sets it.
    static void SetBeforeFirstLoad(std::function<void()> setUp);
    static QList<Ptr> Fonts();
    // Exact (byte-for-byte) name lookups; InvalidArgumentException when none.
    static Ptr FontWithPostScriptName(const QString& name);
    static Ptr FontWithFullName(const QString& name);
    // Names compared ignoring case; does not load the catalogue.
    static Ptr FontWithFamilyAndStyle(const QString& family, const QString& style);
    static Ptr Match(const QString& postScriptName, const QString& fullName);
    // How the settings name a face: "OCR-A", "OCR-B" or
    // "<full name> (PostScript: <PostScript name>)".
    QString SettingsName() const;
    // The face such a name stands for, matched as Match does;
    // InvalidArgumentException when it is not installed.
    static Ptr FromSettingsName(const QString& name);
    // Why a settings name stands for no face here, which its reader would
    // replace by another, beginning with the name quoted; nullopt when it
    // names "OCR-A", "OCR-B" (in any letter case) or an installed face.
    static std::optional<QString> SettingsNameFault(const QString& name);
    // The same, and why the face named is not the one drawn, an option
    // choosing another: named by the option's key and number.
    static std::optional<SettingsText::EntryFault> SettingsNameFault(const QString& name, const Ptr& drawn,
                                                                     const QString& optionKey, std::int64_t option);
    // The OCR faces, or the fallback face when one is missing; may be none.
    static Ptr OCRA();
    static Ptr OCRB();
    // OCR-B standing in for a face the settings name that is not installed
    // here: drawn as OCR-B, and named by SettingsName as the settings wrote
    // it, so that the face is written back; none when OCRB is none.
    static Ptr OCRBStandingFor(const QString& settingsName);

private:
    static void EnsureLoaded();

    NimbiFont::Ptr mFont;
    bool mIsOCRA = false;
    bool mIsOCRB = false;
    // The settings name of the face OCR-B stands in for; none for a face itself.
    std::optional<QString> mStandsFor;
};
