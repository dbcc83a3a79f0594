#pragma once
// Finds the application's resources folder (fonts, pictures, data) from the
// executable's location, never from the working directory.

#include <QString>
#include <QStringList>

namespace Platform {

class ResourceLocator {
public:
    // The resources folder: the one set with SetResourcesFolder, else the first
    // of <exe dir>/resources, <exe dir>/../resources and
    // <exe dir>/../share/tessaly/resources that exists; empty when none does.
    static QString ResourcesFolder();
    // The same search beside an executable in that folder: the build tree
    // (<build>/app/tessaly with <build>/resources) and an installed tree
    // (<prefix>/bin/tessaly with <prefix>/share/tessaly/resources).
    static QString ResourcesFolderFor(const QString& executableFolder);

    // Where ResourcesFolder looks: the folder set with SetResourcesFolder, else
    // the candidates beside the executable, as absolute paths.
    static QStringList SearchedFolders();
    // One line naming where the search looked, when there is no resources
    // folder (a folder set with SetResourcesFolder that is not one counts as
    // none); empty when there is one.
    static QString MissingFolderMessage();

    // Points the locator at a folder of one's own (tests, portable layouts);
    // an empty text returns to the search beside the executable.
    static void SetResourcesFolder(const QString& folder);

    // Path of an item (file or folder) inside the resources folder, whether or not
    // it exists; empty when there is no resources folder.
    static QString Item(const QString& relativePath);
};

} // namespace Platform
