#pragma once
// XML dictionary documents: a Dictionary of typed values written as XML and
// read back, in the property-list dialect (root "plist", version "1.0", the
// entries in one top "dict") and the xmldict dialect (root "xmldict", version
// "1.1", the entries directly under the root, with "null", "color" and "file").
//
// Reading streams the document (no tree is built) and refuses what could hurt
// the process: elements nested deeper than kMaxDepth, files above
// kMaxFileBytes or that are not regular files, any document type declaration
// that declares entities, text that is not UTF-8, NUL bytes and an encoding
// declaration other than UTF-8.

#include "platform/Errors.h"
#include "settings/Variant.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace Defaults::XMLDictionary {

// Deepest element nesting that is read, the root element counting 1.
inline constexpr int kMaxDepth = 256;
// Largest settings file that is written and read: some hundred times a real
// preferences file, and small enough that its import stays fast.
inline constexpr std::int64_t kMaxFileBytes = 2 * 1024 * 1024;
// Why a settings text of that many bytes is neither written nor read ("its
// text of N bytes is more than ..."); empty within kMaxFileBytes.
QString SizeRefusal(std::int64_t bytes);

// The xmldict document type line: "<!DOCTYPE xmldict PUBLIC "-//<owner>//DTD
// XMLDICT 1.1//EN" "<system identifier>">".
struct DocumentType {
    QString ownerName = QStringLiteral("Tessaly");
    QString systemIdentifier = QStringLiteral("https://tessaly.example/DTDs/xmldict-1.1.dtd");
};
DocumentType XMLDictDocumentType();
void SetXMLDictDocumentType(const DocumentType& type);

// ---------------------------------------------------------------- storage access
// A storage is a Variant holding a Dictionary or a Collection; anything else
// answers as an empty container and takes nothing. Positions run from 0.

std::int64_t StorageCount(const Variant& storage);
// The key at the position of a Dictionary; nil for anything else.
Variant StorageKey(const Variant& storage, std::int64_t position);
// The value at the position (a Collection's item position + 1); nil for no storage.
Variant StorageValue(const Variant& storage, std::int64_t position);
// The value under the key of a Dictionary that holds it; nil otherwise.
Variant StorageByKey(const Variant& storage, const Variant& key);
// Stores under a non-nil key in a Dictionary, appends to a Collection.
void StoreValue(const Variant& key, const Variant& value, const Variant& storage);

// ---------------------------------------------------------------- writing

// The whole document text, LF line ends, tab indentation, the document type
// line second. Raises NilObjectException for no dictionary, IOException for a
// text or key holding a character that XML cannot carry and for containers
// nested deeper than the reader reads.
QString ExportXMLString(const DictionaryRef& dictionary, bool propertyList);

// Writes the document as UTF-8 through the one writer of every save
// (BarcodeOutput::Support::WriteReplacing): a hidden temporary file beside it,
// locked while it lives, that replaces the file only once the whole text is
// written, and that the folder's sweep removes once a save killed meanwhile
// is gone. True once written; IOException naming the file and the system's
// reason when it cannot be created, written or put in place (a full disk, a
// folder that cannot be written), and for a text beyond kMaxFileBytes
// (SizeRefusal's words), which is refused before anything is written; the old
// file then stays as it was.
bool SaveXML(const DictionaryRef& dictionary, const FolderItemRef& file, bool propertyList);

// The "real" element text, pattern "-#.0##############".
QString RealText(double value);

// ---------------------------------------------------------------- reading

// A file that could not be opened or read: nothing is known of its content.
// Reason() gives the system's words, ErrorNumber() its errno.
class ReadFailure : public Platform::IOException {
public:
    ReadFailure(QString reason, int number)
        : IOException(QStringLiteral("Unable to read the XML settings file: %1.").arg(reason), number),
          mReason(std::move(reason))
    {
    }
    const QString& Reason() const { return mReason; }
    const char* KindName() const override { return "ReadFailure"; }

private:
    QString mReason;
};

// True when the document was recognised and its entries added to the target
// (an entry under a key the target has is replaced; a dictionary under such a
// key is filled). False for a file above kMaxFileBytes, text that is not
// well-formed or refused, and a root that is not accepted; the target is then
// unchanged. A value that does not convert (a number element's text that is
// no number of its kind, a date text not in the written form) is passed over,
// named by its key in the log, and the other entries are read. A file that
// could not be opened or read, is gone, or is no regular file (a folder, a
// FIFO, a device, also through a link; judged by the descriptor opened, never
// read) is a ReadFailure with the reason.
bool LoadXML(const DictionaryRef& target, const FolderItemRef& file);
bool LoadXML(const DictionaryRef& target, const QByteArray& utf8);
bool LoadXML(const DictionaryRef& target, const QString& text);

// The leading decimal number of a text ("." the decimal point); 0 when it
// begins with none. Beyond the double range it gives an infinity.
double Val(const QString& text);

} // namespace Defaults::XMLDictionary
