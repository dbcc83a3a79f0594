#pragma once
// Names that come as bytes (command-line arguments, environment variables) as
// text. A name is its bytes: a leading U+FEFF is a character of the name, not
// a byte order mark, where QString::fromUtf8 and fromLocal8Bit drop it.

#include <QByteArrayView>
#include <QString>

#include <optional>

namespace Platform {

// The name decoded as UTF-8, every character kept; nullopt when the bytes are
// not UTF-8, so that no other name is made of them.
std::optional<QString> ExactName(QByteArrayView bytes);

// The same, each byte sequence that is not UTF-8 read as U+FFFD, as Qt reads
// the command line.
QString NameText(QByteArrayView bytes);

// The name for a message, one line whatever its bytes: UTF-8 as its
// characters, and each byte that is not part of a UTF-8 character, each
// control character (C0, DEL and C1) and each backslash as "\xHH" (a name
// "bad<FF>.eps" shows as "bad\xFF.eps"), so that no two names show alike.
QString EscapedName(QByteArrayView bytes);

// A file or folder name, or a path, as a message quotes it: whole, escaped
// without loss as PathInMessage escapes it, so that the file can be found
// from the line whatever its length and bytes. Every message that names a
// file goes through it. A name given as text stands for its bytes in the
// file system's encoding.
QString NameInMessage(QByteArrayView bytes);
QString NameInMessage(const QString& name);

// Whether a path given as text (as a file dialog gives the file chosen) may
// stand for a name that is not UTF-8, and so name another file: its last
// part reads as that of an entry of its folder whose bytes are not UTF-8
// (each sequence that is not read as U+FFFD), or its folder, with a U+FFFD
// in the path, is not there by the path's bytes.
bool LookAlikeName(const QString& path);

} // namespace Platform
