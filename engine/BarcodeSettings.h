#pragma once
// Ordered list of (key, value) texts describing a barcode. Keys may repeat
// and are compared ignoring letter case.
//
// Text form, ISO 8859-1, every line ended by LF:
//   %SETTINGS
//   % <key>: <value>          (one line per entry)
// Keys and values are kept exactly. Only LF, FF and CR could end a PostScript
// comment line, so those three are written as "&#10;", "&#12;" and "&#13;";
// NUL, which would make the file binary to a text reader, as "&#0;"; a
// character that ISO 8859-1 cannot hold is written as "&#N;" with N its
// decimal code point (always above 255); an "&" that would read as one of
// these escapes is written as "&#38;". Every other character, control
// characters included, is written as it is. FromString turns the escapes
// back; any other "&#N;" (N of 255 or less, or not in the writer's exact
// form for NUL, LF, FF, CR and "&") stays plain text, as in older files.
// Base64 form: the text form as standard Base64 on one line.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class BarcodeSettings {
public:
    BarcodeSettings() = default;
    virtual ~BarcodeSettings() = default;

    // Appends an entry without looking for an existing key.
    virtual void Add(const QString& key, const QString& value);
    virtual std::int64_t Count() const;
    virtual bool HasKey(const QString& key) const;
    // Key of the entry at index; empty when out of range.
    virtual QString Key(std::int64_t index) const;
    // Removes every entry with that key.
    virtual void Remove(const QString& key);
    virtual void RemoveAll();
    virtual QByteArray ToBase64() const;
    virtual QByteArray ToString() const;
    // Value of the entry at index; empty when out of range.
    virtual QString Value(std::int64_t index) const;
    // Value of the first entry with that key; empty when there is none.
    virtual QString Value(const QString& key) const;
    // Replaces every entry with that key in place by (key, value), or appends
    // (key, value) when there is none.
    virtual void SetValue(const QString& key, const QString& value);

    // Parses a text form (any text: every "%... key: value" line counts).
    // Never fails on content; nullptr only when parsing itself failed.
    static std::shared_ptr<BarcodeSettings> FromString(const QByteArray& text);
    // Decodes Base64 leniently and parses the result.
    static std::shared_ptr<BarcodeSettings> FromBase64(const QByteArray& base64);

private:
    std::vector<std::pair<QString, QString>> mEntries;
};
