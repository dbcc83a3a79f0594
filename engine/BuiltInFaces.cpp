/*
 * Decides whether a process may swap fontconfig's system configuration for a small in-memory one,
 * and makes the swap. UseOnlyBuiltInFaces runs its checks first (both face files usable, no user
 * or environment configuration, system rule files matching kRules) and returns at the first that
 * fails, before the current configuration is touched. DrawsWithBuiltInFacesOnly judges the
 * settings entries alone. Neither calls the other, so the caller combines the two answers.
 */
#include "engine/BuiltInFaces.h"

#include "engine/BarcodeSettings.h"
#include "engine/OCRFonts.h"
#include "platform/ResourceLocator.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <fontconfig/fontconfig.h>

namespace OCRFonts {

namespace {

// The rules of the system's 10-hinting-slight, 10-yes-antialias,
// 11-lcdfilter-default and 90-synthetic files that reach an outline face.
constexpr char kRules[] = R"(<?xml version="1.0"?>
<fontconfig>
  <match target="pattern">
    <edit name="hintstyle" mode="append"><const>hintslight</const></edit>
    <edit name="antialias" mode="append"><bool>true</bool></edit>
    <edit name="lcdfilter" mode="append"><const>lcddefault</const></edit>
  </match>
  <match target="font">
    <test name="slant"><const>roman</const></test>
    <test target="pattern" name="slant" compare="not_eq"><const>roman</const></test>
    <edit name="matrix" mode="assign">
      <times><name>matrix</name>
        <matrix><double>1</double><double>0.2</double><double>0</double><double>1</double></matrix>
      </times>
    </edit>
    <edit name="slant" mode="assign"><const>oblique</const></edit>
    <edit name="embeddedbitmap" mode="assign"><bool>false</bool></edit>
  </match>
  <match target="font">
    <test name="weight" compare="less_eq"><const>medium</const></test>
    <test target="pattern" name="weight" compare="more_eq"><const>bold</const></test>
    <edit name="embolden" mode="assign"><bool>true</bool></edit>
    <edit name="weight" mode="assign"><const>bold</const></edit>
  </match>
</fontconfig>
)";

// The system's rule files that set rendering options (10-*, 11-*) are the
// ones kRules copies, and its synthetic styles are on.
bool SystemRulesAreTheCopiedOnes()
{
    const QDir rules(QStringLiteral("/etc/fonts/conf.d"));
    if (!rules.exists()) return false;
    // The "*.conf" files, their ending in any case as a name filter takes it
    // (compared here: a name filter would compile a regular expression).
    QStringList names = rules.entryList(QDir::Files | QDir::System);
    names.removeIf([](const QString& name) { return !name.endsWith(QLatin1String(".conf"), Qt::CaseInsensitive); });
    QSet<QString> options;
    for (const QString& name : names) {
        // Files of other number groups do not enter the comparison, so a system may add, say, a
        // 60-*.conf without changing the answer.
        if (name.startsWith(QLatin1String("10-")) || name.startsWith(QLatin1String("11-"))) options.insert(name);
    }
    // Files are recognised by name, not content, so this set and kRules have to change together.
    // The bitmap scaling file is expected too, though kRules has no rule for it, since it does not
    // concern outline faces.
    static const QSet<QString> copied = {
        QStringLiteral("10-hinting-slight.conf"), QStringLiteral("10-scale-bitmap-fonts.conf"),
        QStringLiteral("10-yes-antialias.conf"), QStringLiteral("11-lcdfilter-default.conf")};
    // Equality works both ways: one extra 10-* or 11-* file, or one of the four absent, gives
    // false.
    return options == copied && names.contains(QStringLiteral("90-synthetic.conf"));
}

// A configuration of the user's, the machine's own or the environment's
// would be read with the system's.
bool OtherConfigurationApplies()
{
    for (const char* variable : {"FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT"}) {
        // A variable set to an empty text counts as unset.
        if (!qEnvironmentVariableIsEmpty(variable)) return true;
    }
    const QString home = QDir::homePath();
    QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    // The XDG default when the variable is unset or empty.
    if (xdg.isEmpty()) xdg = QDir(home).filePath(QStringLiteral(".config"));
    const QStringList places = {
        QDir(xdg).filePath(QStringLiteral("fontconfig/fonts.conf")),
        QDir(xdg).filePath(QStringLiteral("fontconfig/conf.d")),
        QDir(home).filePath(QStringLiteral(".fonts.conf")),
        QDir(home).filePath(QStringLiteral(".fonts.conf.d")),
        QStringLiteral("/etc/fonts/local.conf"),
    };
    for (const QString& place : places) {
        // Existence is enough; even an empty conf.d folder gives true, which merely keeps the
        // system's configuration.
        if (QFileInfo::exists(place)) return true;
    }
    return false;
}

// " ocr-b " matches, while "OCR-B Bold" and an empty value do not.
bool IsBuiltInFaceName(const QString& value)
{
    const QString name = value.trimmed();
    return name.compare(QLatin1String("OCR-A"), Qt::CaseInsensitive) == 0 ||
           name.compare(QLatin1String("OCR-B"), Qt::CaseInsensitive) == 0;
}

} // namespace

FcConfig* NewBuiltInFacesConfig()
{
    FcConfig* config = FcConfigCreate();
    // A failed parse releases the configuration here, so a null result leaves the caller nothing
    // to destroy.
    if (config && !FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(kRules), FcTrue)) {
        FcConfigDestroy(config);
        return nullptr;
    }
    return config;
}

bool UseOnlyBuiltInFaces()
{
    const QString resources = Platform::ResourceLocator::ResourcesFolder();
    if (resources.isEmpty()) return false;
    for (const Face face : {Face::A, Face::B}) {
        if (!Platform::ResourceLocator::ItemProblem(resources, FontItem(face)).isEmpty()) {
            return false;
        }
    }
    if (OtherConfigurationApplies() || !SystemRulesAreTheCopiedOnes()) return false;
    FcConfig* config = NewBuiltInFacesConfig();
    if (!config) return false;
    // The result is kept rather than returned at once, so that our own reference is released
    // whether or not the call succeeds.
    const bool made = FcConfigSetCurrent(config);
    // The current configuration holds its own reference.
    FcConfigDestroy(config);
    return made;
}

bool DrawsWithBuiltInFacesOnly(const BarcodeSettings& settings)
{
    // Walks by index because keys may repeat: looking up by key would see only the first entry's
    // value.
    for (std::int64_t i = 0; i < settings.Count(); ++i) {
        const QString key = settings.Key(i).trimmed();
        if (key.startsWith(QLatin1String("Text Object"), Qt::CaseInsensitive)) return false;
        // The key must end in "Font": "Text Font" is tested, "Text Font Size" is not.
        if (key.endsWith(QLatin1String("Font"), Qt::CaseInsensitive) && !IsBuiltInFaceName(settings.Value(i))) {
            return false;
        }
    }
    // Settings without entries, or without a font entry or text object, also end here.
    return true;
}

} // namespace OCRFonts
