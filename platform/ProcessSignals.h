#pragma once
// The process's signal set-up for the file-size limit: this process's writes
// beyond it fail, and the programs it starts meet it as they would started
// from a shell.

namespace Platform {

// Makes this process's writes beyond the file-size limit fail with EFBIG
// rather than end it: SIGXFSZ is caught and let pass, so that every program
// it starts, by any means, gets the signal's default as from a shell (an
// ignored signal would stay ignored there).
void FailWritesBeyondFileSizeLimit();

// In a child about to run a program (a QProcess child modifier): puts SIGXFSZ,
// which this process may ignore, back to its default. Only calls that are
// safe between fork and exec. (QProcess itself does the same for SIGPIPE.)
void RestoreDefaultSignalsInChild();

} // namespace Platform
