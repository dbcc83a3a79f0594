#pragma once
// The application's folder in the user's data folder ($XDG_DATA_HOME/Tessaly).

#include <QString>

namespace Platform {

// The application's data folder, or a sub-folder of it named by one plain name,
// made with every missing parent. IOException when there is no data location,
// the name is not a plain name, or the folder cannot be made.
QString ApplicationDataFolder(const QString& subfolder = {});

} // namespace Platform
