#pragma once
// Built-in data tables. A table is stored as Base64 text of AES-128-CBC
// enciphered bytes (zero initialisation vector, PKCS#7 filling) of a bzip2
// stream that holds a JSON text. Unpacking checks every stage and refuses a
// document that decompresses to more than the caller's limit; each refusal
// is written to the log and raised, never answered with an empty table.

#include <QByteArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QString>
#include <cstdint>

Q_DECLARE_LOGGING_CATEGORY(lcDataTable)

namespace Platform::DataTable {

// Largest decompressed size a table may have: a fixed number of bytes, or
// the larger of a minimum and ten times the size of the deciphered data.
struct OutputLimit {
    OutputLimit(std::int64_t bytes) : Bytes(bytes) {} // NOLINT: a plain number is a fixed limit
    static OutputLimit AtLeast(std::int64_t minimum)
    {
        OutputLimit limit(minimum);
        limit.TenfoldInput = true;
        return limit;
    }

    std::int64_t Bytes;
    bool TenfoldInput = false;
};

// The 16-byte key of the built-in tables, put together from the build setting.
QByteArray BuiltInKey();

// The JSON text held by a stored table. name only labels log lines.
// Raises UnsupportedFormatException (not Base64, not deciphered, not bzip2),
// OutOfBoundsException (more than the limit allows) or InvalidArgumentException
// (a key that is not 16 bytes).
QByteArray Unpack(const QString& name, const QByteArray& stored, OutputLimit outputLimit,
                  const QByteArray& key = BuiltInKey());

// Unpack, then parse as JSON; text that is not JSON raises UnsupportedFormatException.
QJsonDocument UnpackJson(const QString& name, const QByteArray& stored, OutputLimit outputLimit,
                         const QByteArray& key = BuiltInKey());

// The stored form of a document: the reverse of Unpack.
QByteArray Pack(const QByteArray& document, const QByteArray& key = BuiltInKey());

// A key written as 32 hexadecimal digits, as 16 bytes; anything else raises
// InvalidArgumentException.
QByteArray KeyFromHex(const QByteArray& hex);

} // namespace Platform::DataTable
