#pragma once
// The settings block of a document: the lines after the first line that opens
// with "%SETTINGS" (any letter case) that begin with "%", each ended by LF.
// Lines end at LF, CR or CR LF. The lines before the opener are skipped
// whatever bytes they hold (a DOS EPS binary header included); a NUL in a line
// of the block makes the document no text file.

#include <QByteArray>
#include <QString>

#include <optional>

namespace SettingsBlock {

struct Found {
    // Whether an opener was found.
    bool opened = false;
    // The block's lines, each followed by LF; empty when there are none.
    QByteArray text;
    // Why the block cannot be read: "The file is not a text file." or "The
    // settings block is too large."; nullopt when it can.
    std::optional<QString> fault;
};

// The block in bytes, the beginning of a document; complete tells whether
// they are the whole document. A block that runs to the end of an incomplete
// beginning is too large.
Found Read(const QByteArray& bytes, bool complete);

} // namespace SettingsBlock
