#pragma once
// Where a settings file lives, and the name its replacement is written under.

#include "settings/FolderItem.h"

#include <QString>

namespace Defaults {

// The file <application data>/<folder>/<name>[.<extension>], making both
// folders when they are missing (never the file). One leading "." of the
// extension is dropped; the name gets "." and the extension unless its last
// "."-separated field already is the extension (ignoring case). The folder and
// the file name must each name one entry: ".", ".." and names holding "/" or
// NUL are refused, as is any other failure, with IOException "Cannot create
// <EXT> file "<name>" in folder "<folder>".". An item that is not a folder in
// the folder's place gives IOException "Cannot create the folder <path>: a
// file that is no folder is in its place.", the folder named whole.
FolderItemRef PreferencesFile(const QString& folderName, const QString& fileName, const QString& extension);

// A file beside the target that does not exist yet: the target's name, "." and
// six random letters or digits; nothing is created. NilObjectException for no
// target or a target without a folder; IOException "Could not create temporary
// output file for JSON defaults." when 100 names are all taken.
FolderItemRef TemporaryOutputFile(const FolderItemRef& target);

} // namespace Defaults
