/*
 * Keeps one process-wide table of file types and looks them up by lower-case name. The functions
 * in FileTypes fill the table on first use through Initialize, while FileType::ToString adds the
 * object it is called on if its name is still free. NameFilters relies on Registered to turn
 * joined names into dialog patterns.
 */
#include "app/FileTypes.h"

#include <QMap>

namespace {

struct Registry {
    std::vector<std::shared_ptr<FileType>> all;
    // Holds bare addresses and nothing removes them, so a type converted to text has to outlive
    // its entry here.
    QMap<QString, const FileType*> byName;
    bool filled = false;
};

Registry& TheRegistry()
{
    static Registry registry;
    return registry;
}

} // namespace

QString FileType::ToString() const
{
    Registry& registry = TheRegistry();
    const QString key = Name.toLower();
    // The first object with a name keeps it; a later one, even a copy, leaves the entry alone.
    if (!registry.byName.contains(key)) {
        registry.byName.insert(key, this);
    }
    return Name;
}

bool FileType::Registered() const
{
    // Compares addresses, so a copy of a registered type reports false.
    return TheRegistry().byName.value(Name.toLower()) == this;
}

QString operator+(const FileType& a, const FileType& b)
{
    return QString(a.ToString() + QLatin1Char(';') + b.ToString()).replace(QStringLiteral(";;"), QStringLiteral(";"));
}

QString operator+(const FileType& a, const QString& b)
{
    // A string that brings its own separator would double it: "image/png" and ";image/bmp" give
    // "image/png;image/bmp".
    return QString(a.ToString() + QLatin1Char(';') + b).replace(QStringLiteral(";;"), QStringLiteral(";"));
}

namespace FileTypes {

void Initialize()
{
    Registry& registry = TheRegistry();
    if (registry.filled) {
        return;
    }
    registry.filled = true;
    struct Row {
        const char* name;
        const char* description;
        const char* extensions;
        const char* macType;
        const char* macCreator;
        const char* uti;
        const char* conformsTo;
    };
    // In the order of Kind.
    static const Row rows[] = {
        {"application/postscript", "EPS files", ".eps;.epsf", "EPSF", "vgrd", "com.adobe.encapsulated-postscript",
         "public.data, public.composite-content"},
        {"image/bmp", "BMP pictures", ".bmp", "BMP ", "????", "com.microsoft.bmp", "public.data"},
        {"image/tiff", "TIFF pictures", ".tif;.tiff;.jfx", "TIFF", "????", "public.tiff", "public.data"},
        {"application/pdf", "PDF documents", ".pdf", "PDF ", "????", "com.adobe.pdf",
         "public.data, public.composite-content"},
        {"text/plain", "Text files",
         ".asc;.ascii;.bas;.c;.class;.cp;.cpp;.h;.hp;.hpp;.i3;.java;.m2;.m3;.mak;.text;.txt", "TEXT", "????",
         "public.text", "public.data, public.content"},
        {"Windows TrueType font", "TrueType fonts", ".ttf", "????", "????", "", "public.data"},
        {"vCard", "Contact cards", ".vcf", "vCrd", "????", "", "public.data"},
        {"image/png", "PNG pictures", ".png", "PNGf", "", "public.png", "public.image, public.data"},
        {"text/tab-separated-values", "Tab-separated text", ".tsv;.tab", "TEXT", "", "public.tab-separated-values-text",
         "public.delimited-values-text, public.data"},
    };
    for (const Row& row : rows) {
        // Each type has its own heap object, so the addresses in byName stay good while the vector
        // grows.
        auto type = std::make_shared<FileType>();
        type->Name = QString::fromLatin1(row.name);
        type->Description = QString::fromLatin1(row.description);
        type->Extensions = QString::fromLatin1(row.extensions);
        type->MacType = QString::fromLatin1(row.macType);
        type->MacCreator = QString::fromLatin1(row.macCreator);
        type->MIMEType.clear();
        type->Imported = true;
        type->ConformsTo = QString::fromLatin1(row.conformsTo);
        type->UTI = QString::fromLatin1(row.uti);
        registry.all.push_back(type);
        // Called for its registration; the returned text is not needed.
        type->ToString();
    }
}

const FileType& Of(Kind kind)
{
    Initialize();
    // Kind is the index into the rows: ImagePng is 7, the eighth row. A value outside the table
    // makes at() throw.
    return *TheRegistry().all.at(static_cast<std::size_t>(kind));
}

const std::vector<std::shared_ptr<FileType>>& AllFileTypes()
{
    Initialize();
    return TheRegistry().all;
}

const FileType* Registered(const QString& name)
{
    Initialize();
    return TheRegistry().byName.value(name.trimmed().toLower(), nullptr);
}

QStringList NameFilters(const QString& filter)
{
    QStringList filters;
    // Skipping empty parts makes stray separators harmless. The result follows the filter's order,
    // and a repeated name gives a repeated entry.
    for (const QString& name : filter.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const FileType* type = Registered(name);
        if (!type) {
            continue;
        }
        QStringList patterns;
        for (const QString& extension : type->Extensions.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            patterns << QLatin1Char('*') + extension;
        }
        // For "image/tiff" this gives "TIFF pictures (*.tif *.tiff *.jfx)".
        filters << type->Description + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return filters;
}

} // namespace FileTypes
