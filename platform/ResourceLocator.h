#pragma once
// Finds the application's resources folder (fonts, pictures, data) from the
// executable's location, never from the working directory, and judges it by
// the files drawing reads from it.

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

#include <vector>

namespace Platform {

class ResourceLocator {
public:
    // A folder of the search that exists but lacks some of RequiredItems.
    struct IncompleteFolder {
        QString folder;      // as SearchedFolders names it
        QStringList missing; // the RequiredItems it lacks, in their order
        // Why each item of missing that is there cannot be used ("is empty").
        QMap<QString, QString> reasons = {};
        bool operator==(const IncompleteFolder&) const = default;
    };

    // The files, relative to the resources folder, without which drawing goes
    // wrong: the OCR faces. The colour-bar labels are set in OCR-A, the
    // human-readable text and text objects in OCR-B unless told otherwise.
    // Each counts only when it loads as a face of its family with a glyph for
    // every printable ASCII character, as the built-in glyph tables have.
    static const QStringList& RequiredItems();
    // Those of RequiredItems the folder lacks or cannot use: all of them when
    // it is no folder.
    static QStringList MissingItems(const QString& folder);
    // Why one of RequiredItems in the folder cannot be used, to follow its
    // path: "is missing", "is empty", "is not a font", ...; empty when it can.
    static QString ItemProblem(const QString& folder, const QString& item);
    // One of RequiredItems in the folder as it was judged: why it cannot be
    // used, as ItemProblem words it, else the bytes it was judged on, which
    // the face is loaded from, so that a file changed afterwards changes
    // nothing drawn.
    struct ItemContents {
        QString problem;
        QByteArray bytes; // empty unless problem is
    };
    static ItemContents ReadItem(const QString& folder, const QString& item);
    // The folder's missing items as a message lists them, each that is there
    // with its reason: "Fonts/TessalyOCRB.ttf (it is empty)".
    static QStringList Lacking(const IncompleteFolder& folder);

    // The resources folder: the one set with SetResourcesFolder, else the first
    // of <exe dir>/resources, <exe dir>/../resources and
    // <exe dir>/../share/tessaly/resources that holds every required item,
    // else the first of them that exists (so that what it holds is used);
    // empty when none exists.
    static QString ResourcesFolder();
    // The same search beside an executable in that folder: the build tree
    // (<build>/app/tessaly with <build>/resources) and an installed tree
    // (<prefix>/bin/tessaly with <prefix>/share/tessaly/resources).
    static QString ResourcesFolderFor(const QString& executableFolder);

    // Where ResourcesFolder looks: the folder set with SetResourcesFolder, else
    // the candidates beside the executable, as absolute paths.
    static QStringList SearchedFolders();
    // The searched folders that exist, each with what it lacks, when none holds
    // every required item; empty when one does or when none exists.
    static std::vector<IncompleteFolder> IncompleteFolders();
    // One line saying why there is no complete resources folder: where the
    // search looked when it found no folder (a folder set with
    // SetResourcesFolder that is not one counts as none), else each folder it
    // found with the files it lacks or cannot use and why; empty when there
    // is a complete one.
    static QString MissingFolderMessage();

    // Points the locator at a folder of one's own (tests, portable layouts);
    // an empty text returns to the search beside the executable.
    static void SetResourcesFolder(const QString& folder);

    // Path of an item (file or folder) inside the resources folder, whether or not
    // it exists; empty when there is no resources folder.
    static QString Item(const QString& relativePath);
};

} // namespace Platform
