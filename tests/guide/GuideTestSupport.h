#pragma once
// The guide's tests: the built-in catalogue and its readable sources,
// pictures for the sidebar's icons, preferences in a temporary file, and
// palettes for the light and dark appearance.

#include "catalogue/Symbology.h"
#include "catalogue/SymbologyCollection.h"
#include "catalogue/SymbologyType.h"
#include "guide/GuidePictures.h"
#include "platform/UserDefaultsFile.h"
#include "platform/UserDefaultsStore.h"
#include "settings/NSUserDefaults.h"
#include "settings/Preferences.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>
#include <QPalette>
#include <QString>
#include <QTemporaryDir>
#include <algorithm>

namespace GuideTests {

// The built-in catalogue, read whole before a test makes an encoder
// unavailable, so that every symbology stays in it.
class BuiltInCatalogue {
public:
    BuiltInCatalogue()
    {
        Zephral::Symbology::LoadSymbologies();
        Zephral::SymbologyCollection::LoadCollections();
        Zephral::SymbologyType::LoadTypes();
    }
    BuiltInCatalogue(const BuiltInCatalogue&) = delete;
    BuiltInCatalogue& operator=(const BuiltInCatalogue&) = delete;
};

// A readable source of the built-in catalogue, as Qt's JSON reader reads it.
inline QJsonArray CatalogueSource(const char* file)
{
    QFile source(TestSupport::SourceDir() + QStringLiteral("/resources/data/catalogue/") + QLatin1String(file));
    if (!source.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QJsonDocument::fromJson(source.readAll()).array();
}

// The internal names of a collection's members as its source lists them.
inline QStringList SourceMembers(const QString& collection)
{
    for (const QJsonValue& element : CatalogueSource("Collections.json")) {
        if (element[QLatin1String("name")].toString() == collection) {
            QStringList names;
            for (const QJsonValue& name : element[QLatin1String("symbologies")].toArray()) {
                names << name.toString();
            }
            return names;
        }
    }
    return {};
}

// The internal names of the source's symbologies (or of those named) in the
// order of their display names, ignoring letter case.
inline QStringList SourceNamesByDisplayName(const QStringList& only = {})
{
    QList<std::pair<QString, QString>> records;
    for (const QJsonValue& element : CatalogueSource("Symbologies.json")) {
        const QString name = element[QLatin1String("name")].toString();
        if (only.isEmpty() || only.contains(name)) {
            records.append({element[QLatin1String("displayName")].toString(), name});
        }
    }
    std::sort(records.begin(), records.end(),
              [](const auto& a, const auto& b) { return a.first.compare(b.first, Qt::CaseInsensitive) < 0; });
    QStringList names;
    for (const auto& record : records) {
        names << record.second;
    }
    return names;
}

// Every icon is a grey disc on transparency.
class FixturePictures {
public:
    FixturePictures()
    {
        GuidePictures::SetPictureSource([](const QString&) {
            QImage image(24, 24, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            painter.setBrush(QColor(96, 96, 96));
            painter.setPen(Qt::NoPen);
            painter.drawEllipse(4, 4, 16, 16);
            return image;
        });
    }
    ~FixturePictures() { GuidePictures::SetPictureSource({}); }
    FixturePictures(const FixturePictures&) = delete;
    FixturePictures& operator=(const FixturePictures&) = delete;
};

// Preferences in a file of their own, loaded, for the life of the object.
class TemporaryPreferences {
public:
    TemporaryPreferences()
    {
        const QString file = mFolder.filePath(QStringLiteral("preferences.json"));
        Preferences::Load(std::make_shared<Defaults::NSUserDefaults>(
            std::make_shared<Platform::UserDefaultsStore>(std::make_shared<Platform::UserDefaultsFile>(file))));
    }
    ~TemporaryPreferences() { Preferences::Release(); }
    TemporaryPreferences(const TemporaryPreferences&) = delete;
    TemporaryPreferences& operator=(const TemporaryPreferences&) = delete;

private:
    QTemporaryDir mFolder;
};

// The application palette of one appearance while the object lives.
class AppearancePalette {
public:
    explicit AppearancePalette(bool dark) : mSaved(QApplication::palette())
    {
        QPalette palette;
        if (dark) {
            palette.setColor(QPalette::Window, QColor(0x32, 0x32, 0x32));
            palette.setColor(QPalette::WindowText, Qt::white);
            palette.setColor(QPalette::Base, QColor(0x1E, 0x1E, 0x1E));
            palette.setColor(QPalette::Text, Qt::white);
            palette.setColor(QPalette::Highlight, QColor(0x0A, 0x84, 0xFF));
        } else {
            palette.setColor(QPalette::Window, QColor(0xEF, 0xEF, 0xEF));
            palette.setColor(QPalette::WindowText, Qt::black);
            palette.setColor(QPalette::Base, Qt::white);
            palette.setColor(QPalette::Text, Qt::black);
            palette.setColor(QPalette::Highlight, QColor(0x00, 0x7A, 0xFF));
        }
        QApplication::setPalette(palette);
    }
    ~AppearancePalette() { QApplication::setPalette(mSaved); }
    AppearancePalette(const AppearancePalette&) = delete;
    AppearancePalette& operator=(const AppearancePalette&) = delete;

private:
    QPalette mSaved;
};

} // namespace GuideTests
