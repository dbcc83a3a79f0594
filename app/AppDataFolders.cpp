// The application's folders in the user's data folder.

#include "app/App.h"

#include "platform/DataFolders.h"

#include <QStandardPaths>

QString App::ApplicationDataLocal() const
{
    // This location is shared between applications, and asking for it does not create it.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString App::ApplicationDataFolder(bool) const
{
    // The flag is ignored: local or not, the folder is the same.
    return Platform::ApplicationDataFolder();
}

QString App::ApplicationDataSubfolder(const QString& name, bool) const
{
    return Platform::ApplicationDataFolder(name);
}
