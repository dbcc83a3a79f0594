#pragma once
// The guide's tests: a small catalogue whose collections carry the sidebar's
// row names, pictures for the sidebar's icons, preferences in a temporary file,
// and palettes for the light and dark appearance.

#include "catalogue/CatalogueTables.h"
#include "catalogue/Symbology.h"
#include "catalogue/SymbologyCollection.h"
#include "catalogue/SymbologyType.h"
#include "guide/GuidePictures.h"
#include "platform/DataTable.h"
#include "platform/UserDefaultsFile.h"
#include "platform/UserDefaultsStore.h"
#include "settings/NSUserDefaults.h"
#include "settings/Preferences.h"

#include <QApplication>
#include <QByteArrayList>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QString>
#include <QTemporaryDir>

namespace GuideTests {

inline const QByteArray kKey = Platform::DataTable::KeyFromHex("00112233445566778899aabbccddeeff");

inline QByteArray Record(const char* name, const char* generator)
{
    return QByteArray("{\"name\": \"") + name + "\", \"displayName\": \"" + name +
           "\", \"alternateNames\": [], \"shortDescription\": \"\", \"description\": \"About " + name +
           ".\", \"applications\": [], \"previewValue\": \"\", \"previewSettings\": \"\", \"generatorName\": \"" +
           generator + "\"}";
}

inline QByteArray Collection(const char* name, const QByteArrayList& members)
{
    QByteArrayList quoted;
    for (const QByteArray& member : members) {
        quoted << "\"" + member + "\"";
    }
    return QByteArray("{\"name\": \"") + name + "\", \"symbologies\": [" + quoted.join(", ") + "], \"keywords\": []}";
}

// Eight symbologies; every category row but "Inventory" names a collection.
class FixtureCatalogue {
public:
    FixtureCatalogue()
    {
        const QByteArrayList records = {
            Record("EAN-13", "EAN-13"),   Record("UPC-A", "UPC-A"),     Record("EAN-8", "EAN-8"),
            Record("ISBN", "ISBN"),       Record("QR Code", "QR Code"), Record("Code 128", "Code 128"),
            Record("Code 39", "Code 39"), Record("GS1-128", "GS1-128"),
        };
        const QByteArrayList collections = {
            Collection("Retail", {"UPC-A", "EAN-13", "EAN-8"}),
            Collection("Books & Periodicals", {"ISBN", "EAN-13"}),
            Collection("Selling Online", {"QR Code", "UPC-A"}),
            Collection("Shipping & Logistics", {"GS1-128", "Code 128"}),
            Collection("QR Codes", {"QR Code"}),
            Collection("Coupons & DataBar", {"GS1-128"}),
            Collection("Specialty", {"Code 39", "Code 128"}),
        };
        Zephral::UseCatalogue({{Platform::DataTable::Pack("[" + records.join(",") + "]", kKey), kKey},
                               {Platform::DataTable::Pack("[" + collections.join(",") + "]", kKey), kKey},
                               Zephral::CatalogueTables::BuiltIn(Zephral::CatalogueTables::TypeTable)});
    }
    ~FixtureCatalogue()
    {
        Zephral::Symbology::SetSymbologyTable(Zephral::CatalogueTables::SymbologyTable,
                                              Platform::DataTable::BuiltInKey());
        Zephral::UseCatalogue(Zephral::CatalogueTables::BuiltInSources());
    }
    FixtureCatalogue(const FixtureCatalogue&) = delete;
    FixtureCatalogue& operator=(const FixtureCatalogue&) = delete;
};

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
