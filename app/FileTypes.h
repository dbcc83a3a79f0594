#pragma once
// The file types the application names in its file dialogs. A type's text
// form is its name; a filter is one name or several joined by ";", and
// NameFilters turns such a filter into the patterns a file dialog takes.

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class FileType {
public:
    QString Name;
    // What file dialogs show for the type ("EPS files").
    QString Description;
    // Extensions with their leading dot, separated by ";".
    QString Extensions;
    QString MacType;
    QString MacCreator;
    QString MIMEType;
    bool Imported = false;
    QString ConformsTo;
    QString UTI;

    // The name; the first conversion registers the type.
    QString ToString() const;
    bool Registered() const;
};

QString operator+(const FileType& a, const FileType& b);
QString operator+(const FileType& a, const QString& b);

namespace FileTypes {

// Fills and registers the nine types, once per process.
void Initialize();

// The nine types, in the order they are made.
enum class Kind {
    ApplicationPostscript,
    ImageBmp,
    ImageTiff,
    ApplicationPdf,
    TextPlain,
    WindowsTrueTypeFont,
    vCard,
    ImagePng,
    TSV
};
const FileType& Of(Kind kind);

// Every type, in the order they were made.
const std::vector<std::shared_ptr<FileType>>& AllFileTypes();
// The registered type of that name, ignoring letter case; null when none is.
const FileType* Registered(const QString& name);
// Dialog patterns for a filter of registered names, under each type's
// description: "EPS files (*.eps *.epsf)"; names not registered are left out.
QStringList NameFilters(const QString& filter);

} // namespace FileTypes
