#pragma once
// The XDG base folders as the base directory rule reads them: a variable
// naming a relative path is ignored, so that the settings, the instance's
// lock and its socket are found in the same places whatever folder a launch
// starts in.

namespace BaseFolders {

// Unsets each base folder variable that names a relative path, and takes the
// relative entries out of the lists of folders. Called before any thread
// starts: it changes the process's environment.
void IgnoreRelative();

} // namespace BaseFolders
