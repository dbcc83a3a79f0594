/*
 * Hands out one shared object for each outside application and finds that application on the
 * machine when asked. The Application overloads taking a type or a number, and AllApplications,
 * all end in the overload taking a number, which checks the range and fills a process-wide slot at
 * first request. ExecutableFile, Exists, IconSmall and OpenDocument each start from Entry(), so
 * they follow installs and removals made while the process runs. Only the finished icons are kept,
 * in a second process-wide store under the text of ToString().
 */
#include "output/LocalApplication.h"

#include "platform/DesktopApplications.h"
#include "platform/Errors.h"
#include "platform/Picture.h"

#include <QFileInfo>
#include <QHash>
#include <QPainter>
#include <array>

namespace BarcodeOutput {

namespace {

// The type values run from 0 without gaps and serve directly as indexes into the slots, the
// identifier table and the display names. A new type needs this count raised and a row added in
// both tables; a missing row would still compile.
constexpr std::int64_t kTypeCount = 11;

std::array<std::shared_ptr<LocalApplication>, kTypeCount>& Slots()
{
    static std::array<std::shared_ptr<LocalApplication>, kTypeCount> objects;
    return objects;
}

QHash<QString, std::shared_ptr<Platform::Picture>>& IconCache()
{
    static QHash<QString, std::shared_ptr<Platform::Picture>> cache;
    return cache;
}

// The icon side asked of the theme, in pixels.
constexpr int kIconSide = 32;

} // namespace

LocalApplication::LocalApplication(ApplicationTypes type) : mApplicationType(type)
{
    LoadIdentifiers();
}

LocalApplication::~LocalApplication() = default;

void LocalApplication::LoadIdentifiers()
{
    struct Identifiers {
        QStringList bundles;
        const char* creator;
        const char* bundleName;
    };
    static const Identifiers table[kTypeCount] = {
        {{QStringLiteral("com.adobe.Acrobat.Pro"), QStringLiteral("com.adobe.Reader")}, "CARO", "Adobe Acrobat.app"},
        {{QStringLiteral("com.adobe.distiller")}, "DIST", "Acrobat Distiller.app"},
        {{QStringLiteral("com.adobe.illustrator")}, "ART5", "Adobe Illustrator.app"},
        {{QStringLiteral("com.adobe.InDesign")}, "InDn", "Adobe InDesign.app"},
        {{QStringLiteral("com.adobe.Photoshop")}, "8BIM", "Adobe Photoshop.app"},
        {{QStringLiteral("com.canva.affinity")}, "", "Affinity.app"},
        {{QStringLiteral("com.seriflabs.affinitydesigner2"), QStringLiteral("com.seriflabs.affinitydesigner"),
          QStringLiteral("com.seriflabs.affinitydesigner3")},
         "",
         "Affinity Designer 2.app"},
        {{QStringLiteral("com.figma.Desktop")}, "", "Figma.app"},
        {{}, "", ""},
        {{QStringLiteral("com.apple.Preview")}, "prvw", "Preview.app"},
        {{QStringLiteral("com.bohemiancoding.sketch3"), QStringLiteral("com.bohemiancoding.sketch3.appstore")},
         "",
         "Sketch.app"},
    };
    // The index needs no check here: the constructor is private, and the one place that calls it
    // has already refused values outside the table.
    const Identifiers& ids = table[std::int64_t(mApplicationType)];
    mMacBundleIdentifiers = ids.bundles;
    mMacCreatorCode = QLatin1String(ids.creator);
    mExecutableNameMac = QLatin1String(ids.bundleName);
}

std::vector<std::shared_ptr<LocalApplication>> LocalApplication::AllApplications()
{
    std::vector<std::shared_ptr<LocalApplication>> all;
    for (std::int64_t type = 0; type < kTypeCount; ++type) all.push_back(Application(type));
    return all;
}

std::shared_ptr<LocalApplication> LocalApplication::Application(ApplicationTypes type)
{
    return Application(std::int64_t(type));
}

std::shared_ptr<LocalApplication> LocalApplication::Application(std::int64_t type)
{
    if (type < 0 || type >= kTypeCount) throw Platform::InvalidArgumentException(QString());
    auto& slot = Slots()[std::size_t(type)];
    // The constructor is private, so std::make_shared could not reach it; the object is made with
    // new inside a member instead.
    if (!slot) slot.reset(new LocalApplication(ApplicationTypes(type)));
    return slot;
}

std::shared_ptr<LocalApplication> LocalApplication::Application(const QString& name)
{
    // Walks the types in order, creating objects not yet asked for, and compares without regard to
    // case: "SKETCH" gives type 10.
    for (const auto& application : AllApplications()) {
        if (application->ToString().compare(name, Qt::CaseInsensitive) == 0) return application;
    }
    throw Platform::InvalidArgumentException(QString());
}

QString LocalApplication::DisplayName() const
{
    static const char* const names[kTypeCount] = {"Acrobat",   "Distiller", "Illustrator", "InDesign",
                                                  "Photoshop", "Affinity",  "Designer",    "Figma",
                                                  "Paint",     "Preview",   "Sketch"};
    return QLatin1String(names[std::int64_t(mApplicationType)]);
}

Platform::DesktopEntry LocalApplication::Entry() const
{
    for (const QString& identifier : mMacBundleIdentifiers) {
        const auto entry = Platform::DesktopApplications::FindById(identifier);
        // The first identifier with a valid entry wins, so the order of a table row is the order
        // of preference. An empty list goes straight to the search by name.
        if (entry.IsValid()) return entry;
    }
    QString name = mExecutableNameMac;
    if (name.endsWith(QLatin1String(".app"), Qt::CaseInsensitive)) name.chop(4);
    return Platform::DesktopApplications::FindByName(name);
}

QString LocalApplication::ExecutableFile() const
{
    return Entry().File;
}

bool LocalApplication::Exists() const
{
    const QString file = ExecutableFile();
    // An entry may name a file that is gone, so the file itself is checked too.
    return !file.isEmpty() && QFileInfo::exists(file);
}

std::shared_ptr<Platform::Picture> LocalApplication::IconSmall() const
{
    try {
        // The entry is looked up before the cache, so an application removed since its icon was
        // made gives none.
        const auto entry = Entry();
        if (!entry.IsValid()) return nullptr;
        auto& cache = IconCache();
        const QString key = ToString();
        // Callers share this one picture, so a change made through the returned pointer shows for
        // all of them.
        if (const auto found = cache.constFind(key); found != cache.constEnd()) return found.value();
        const QImage source = Platform::DesktopApplications::IconImage(entry, kIconSide);
        // A smaller image is refused rather than enlarged. A larger one is scaled to the square,
        // so 64 x 48 would come out as 32 x 32. Refusals are not cached, and the next call tries
        // again.
        if (source.isNull() || source.width() < 32 || source.height() < 32) return nullptr;
        auto icon = std::make_shared<Platform::Picture>(32, 32);
        icon->SetHorizontalResolution(144);
        icon->SetVerticalResolution(144);
        // The source is blended over what is already there, so the ground must be clear for its
        // transparent parts to stay transparent.
        icon->Image().fill(Qt::transparent);
        {
            QPainter painter(&icon->Image());
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            // Lets the target be given in points: 16 x 16 doubled covers the 32 x 32 pixels.
            painter.scale(2, 2);
            painter.drawImage(QRectF(0, 0, 16, 16), source, QRectF(0, 0, source.width(), source.height()));
        }
        // Stored only once the painter has ended and the icon is complete.
        cache.insert(key, icon);
        return icon;
    } catch (const Platform::RuntimeException&) {
        return nullptr;
    }
}

bool LocalApplication::OpenDocument(const QString& file)
{
    const QFileInfo info(file);
    if (file.isEmpty() || !info.exists() || info.isDir()) return false;
    const auto entry = Entry();
    if (!entry.IsValid()) return false;
    // An absolute path does not depend on the current folder of the application that receives it.
    return Platform::DesktopApplications::Open(entry, info.absoluteFilePath());
}

} // namespace BarcodeOutput
