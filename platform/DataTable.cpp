/*
 * Turns stored table text back into its document, and packs documents into that form. Unpack
 * checks the key and the text, deciphers, works out the output limit from the deciphered size,
 * then decompresses; UnpackJson parses the result, and Pack runs the stages in the opposite order.
 * Both directions share RunCipher and two process-wide sets of library functions. The Problem text
 * of a set must be found empty before its pointers are called, which is why each caller checks it
 * first.
 */
#include "platform/DataTable.h"

#include "platform/Errors.h"
#include "platform/SharedLibrary.h"

#include <QJsonParseError>
#include <bzlib.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <algorithm>
#include <limits>
#include <memory>

Q_LOGGING_CATEGORY(lcDataTable, "tessaly.datatable")

namespace Platform::DataTable {

namespace {

constexpr int kKeyLength = 16;
constexpr int kBlockLength = 16;

// OpenSSL's cipher functions, from its library opened the first time a table
// is unpacked or packed: most runs of a tool read no table, and the library's
// loading and set-up would cost each of them.
struct Crypto {
    // decltype takes the types from OpenSSL's header without using the functions themselves, so
    // these members create no link-time need for the library.
    decltype(&EVP_CIPHER_CTX_new) ContextNew = nullptr;
    decltype(&EVP_CIPHER_CTX_free) ContextFree = nullptr;
    decltype(&EVP_CipherInit_ex) CipherInit = nullptr;
    decltype(&EVP_CipherUpdate) CipherUpdate = nullptr;
    decltype(&EVP_CipherFinal_ex) CipherFinal = nullptr;
    decltype(&EVP_aes_128_cbc) Aes128Cbc = nullptr;
    QString Problem; // why the library is not usable; empty when it is
};

const Crypto& CryptoLibrary()
{
    // The initialiser runs once, even when several threads arrive together. A failure is kept in
    // Problem for the rest of the process and not tried again.
    static const Crypto crypto = [] {
        static SharedLibrary library(TESSALY_CRYPTO_LIBRARY);
        Crypto c;
        decltype(&OPENSSL_init_crypto) initialize = nullptr;
        if (!library.Resolve("OPENSSL_init_crypto", initialize, "EVP_CIPHER_CTX_new", c.ContextNew,
                             "EVP_CIPHER_CTX_free", c.ContextFree, "EVP_CipherInit_ex", c.CipherInit,
                             "EVP_CipherUpdate", c.CipherUpdate, "EVP_CipherFinal_ex", c.CipherFinal, "EVP_aes_128_cbc",
                             c.Aes128Cbc)) {
            c.Problem = library.Problem();
            return c;
        }
        // No clean-up at exit: OpenSSL's would run before the static objects
        // and threads that outlive it are gone, and one of them unpacking a
        // table then would set up the library's per-thread state again, never
        // to be freed. The process's end frees everything.
        if (initialize(OPENSSL_INIT_NO_ATEXIT, nullptr) != 1) {
            c.Problem = QStringLiteral("OpenSSL could not be initialised");
        }
        return c;
    }();
    return crypto;
}

// bzip2's functions, from its library opened with the cipher's: only a run
// that reads or packs a table needs them.
struct Bzip2 {
    decltype(&BZ2_bzBuffToBuffDecompress) Decompress = nullptr;
    decltype(&BZ2_bzBuffToBuffCompress) Compress = nullptr;
    QString Problem; // why the library is not usable; empty when it is
};

const Bzip2& Bzip2Library()
{
    static const Bzip2 bzip2 = [] {
        // Static, because the pointers taken from the library are used long after this lambda has
        // returned.
        static SharedLibrary library(TESSALY_BZIP2_LIBRARY);
        Bzip2 b;
        if (!library.Resolve("BZ2_bzBuffToBuffDecompress", b.Decompress, "BZ2_bzBuffToBuffCompress", b.Compress)) {
            b.Problem = QStringLiteral("the compression library cannot be loaded (%1).").arg(library.Problem());
        }
        return b;
    }();
    return bzip2;
}

// unique_ptr skips its deleter for null, so ContextFree is reached only with a context that
// ContextNew returned, and therefore only after the library has loaded.
struct CipherContextFree {
    void operator()(EVP_CIPHER_CTX* context) const { CryptoLibrary().ContextFree(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

// Logs, then throws the exception type the caller picks. The table's name goes into the log line
// only; the exception carries the bare message. Pack does not come through here, so its failures
// are raised without a log line.
template <typename Error>
[[noreturn]] void Fail(const QString& name, const QString& message)
{
    qCWarning(lcDataTable).noquote() << "Data table" << name << "not loaded:" << message;
    throw Error(message);
}

// The cipher is given only a pointer to the key and reads 16 bytes from it, so a shorter key has
// to be stopped before RunCipher.
void CheckKey(const QByteArray& key)
{
    if (key.size() != kKeyLength) {
        throw InvalidArgumentException(QStringLiteral("The data-table key must be 16 bytes."));
    }
}

// Why the cipher cannot run at all; empty when it can.
QString CipherProblem()
{
    const QString& problem = CryptoLibrary().Problem;
    return problem.isEmpty() ? QString() : QStringLiteral("the cipher library cannot be loaded (%1).").arg(problem);
}

// Runs the cipher over input; false when OpenSSL refuses (a bad final block).
// CipherProblem must be empty.
bool RunCipher(bool encrypt, const QByteArray& key, const QByteArray& input, QByteArray& output)
{
    const Crypto& crypto = CryptoLibrary();
    CipherContext context(crypto.ContextNew());
    if (!context) {
        return false;
    }
    // Pack and Unpack both get their starting vector here. A change would make tables already
    // stored decipher with a wrong first block.
    const unsigned char iv[kBlockLength] = {};
    const auto* keyBytes = reinterpret_cast<const unsigned char*>(key.constData());
    if (crypto.CipherInit(context.get(), crypto.Aes128Cbc(), nullptr, keyBytes, iv, encrypt ? 1 : 0) != 1) {
        return false;
    }
    // One spare block, because the filling lengthens the data: enciphering 20 bytes reserves 36,
    // CipherUpdate writes 16, CipherFinal 16 more, and the last resize cuts the array to 32.
    output.resize(input.size() + kBlockLength);
    auto* out = reinterpret_cast<unsigned char*>(output.data());
    int written = 0;
    if (crypto.CipherUpdate(context.get(), out, &written, reinterpret_cast<const unsigned char*>(input.constData()),
                            static_cast<int>(input.size())) != 1) {
        return false;
    }
    int last = 0;
    // When deciphering, this step checks and removes the filling, so damaged data or a wrong key
    // usually shows up here.
    if (crypto.CipherFinal(context.get(), out + written, &last) != 1) {
        return false;
    }
    output.resize(written + last);
    return true;
}

// The value of one hexadecimal digit in either case, or -1 for any other character, which
// KeyFromHex turns into an exception.
int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

QByteArray KeyFromHex(const QByteArray& hex)
{
    if (hex.size() != 2 * kKeyLength) {
        throw InvalidArgumentException(QStringLiteral("The data-table key must be 32 hexadecimal digits."));
    }
    QByteArray key;
    key.reserve(kKeyLength);
    // The length check above makes hex[i + 1] valid for every i. Each pair gives one byte, high
    // digit first: "7f" becomes 7 * 16 + 15 = 127.
    for (int i = 0; i < hex.size(); i += 2) {
        const int high = HexValue(hex[i]);
        const int low = HexValue(hex[i + 1]);
        if (high < 0 || low < 0) {
            throw InvalidArgumentException(QStringLiteral("The data-table key must be 32 hexadecimal digits."));
        }
        key.append(static_cast<char>(high * 16 + low));
    }
    return key;
}

// The setting is parsed on each call, so a malformed one raises InvalidArgumentException when a
// table is used, not when the program is built.
QByteArray BuiltInKey()
{
    return KeyFromHex(QByteArrayLiteral(TESSALY_DATA_TABLE_KEY));
}

QByteArray Unpack(const QString& name, const QByteArray& stored, OutputLimit outputLimit, const QByteArray& key)
{
    CheckKey(key);

    // Without the abort option Qt skips characters that are not Base64, and damaged text would go
    // on to the cipher.
    const auto decoded = QByteArray::fromBase64Encoding(stored, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty()) {
        Fail<UnsupportedFormatException>(name, QStringLiteral("the stored text is not Base64."));
    }
    // Filled CBC data is a multiple of 16 bytes: 48 passes, 50 does not. Checked before either
    // library is opened.
    if (decoded.decoded.size() % kBlockLength != 0) {
        Fail<UnsupportedFormatException>(name, QStringLiteral("the enciphered data is not whole blocks."));
    }

    if (const QString problem = CipherProblem(); !problem.isEmpty()) {
        Fail<IOException>(name, problem);
    }
    QByteArray compressed;
    // A wrong key can by chance leave a valid filling and pass; the bzip2 stage then meets
    // meaningless bytes.
    if (!RunCipher(false, key, decoded.decoded, compressed)) {
        Fail<UnsupportedFormatException>(name, QStringLiteral("the data does not decipher with the key."));
    }

    // With AtLeast(1000), 300 deciphered bytes allow 3000 bytes of output, while 50 still allow
    // 1000. A plain number is used as it stands.
    std::int64_t limit = outputLimit.Bytes;
    if (outputLimit.TenfoldInput) {
        limit = std::max<std::int64_t>(limit, 10 * static_cast<std::int64_t>(compressed.size()));
    }
    // bzip2 counts its output in an unsigned int, so a larger limit would be cut off by the cast
    // below.
    if (limit <= 0 || limit > std::numeric_limits<unsigned int>::max()) {
        Fail<OutOfBoundsException>(name, QStringLiteral("the output limit %1 is out of range.").arg(limit));
    }
    const Bzip2& bzip2 = Bzip2Library();
    if (!bzip2.Problem.isEmpty()) {
        Fail<IOException>(name, bzip2.Problem);
    }
    // The whole limit is allocated at once, whatever the document's real size, so a generous limit
    // costs memory on every call. length goes in as the capacity and comes back as the bytes
    // written.
    QByteArray document(static_cast<qsizetype>(limit), Qt::Uninitialized);
    auto length = static_cast<unsigned int>(limit);
    const int result = bzip2.Decompress(document.data(), &length, compressed.data(),
                                        static_cast<unsigned int>(compressed.size()), 0, 0);
    if (result == BZ_OUTBUFF_FULL) {
        Fail<OutOfBoundsException>(name,
                                   QStringLiteral("the document is larger than its limit of %1 bytes.").arg(limit));
    }
    if (result != BZ_OK) {
        Fail<UnsupportedFormatException>(name,
                                         QStringLiteral("the data is not a bzip2 stream (error %1).").arg(result));
    }
    document.resize(static_cast<qsizetype>(length));
    return document;
}

QJsonDocument UnpackJson(const QString& name, const QByteArray& stored, OutputLimit outputLimit, const QByteArray& key)
{
    const QByteArray text = Unpack(name, stored, outputLimit, key);
    QJsonParseError error;
    QJsonDocument document = QJsonDocument::fromJson(text, &error);
    // fromJson answers bad text with a null document; checking the error keeps that from reaching
    // the caller as an empty table.
    if (error.error != QJsonParseError::NoError) {
        Fail<UnsupportedFormatException>(
            name, QStringLiteral("the document is not JSON (%1 at %2).").arg(error.errorString()).arg(error.offset));
    }
    return document;
}

QByteArray Pack(const QByteArray& document, const QByteArray& key)
{
    // Checked first, so that a bad key is refused before any time goes into compressing.
    CheckKey(key);
    const Bzip2& bzip2 = Bzip2Library();
    if (!bzip2.Problem.isEmpty()) {
        throw IOException(bzip2.Problem);
    }
    // bzip2 never grows its input by more than 1 % plus 600 bytes.
    auto capacity = static_cast<unsigned int>(document.size() + document.size() / 100 + 601);
    // For a document of 1000 bytes the capacity is 1000 + 10 + 601 = 1611; Compress replaces it
    // with the size it really used.
    QByteArray compressed(static_cast<qsizetype>(capacity), Qt::Uninitialized);
    // bzip2 takes its source as a non-const pointer, hence a copy whose data() can be handed over.
    QByteArray input = document;
    const int result =
        bzip2.Compress(compressed.data(), &capacity, input.data(), static_cast<unsigned int>(input.size()), 9, 0, 0);
    if (result != BZ_OK) {
        throw IOException(QStringLiteral("bzip2 compression failed (error %1).").arg(result));
    }
    compressed.resize(static_cast<qsizetype>(capacity));

    if (const QString problem = CipherProblem(); !problem.isEmpty()) {
        throw IOException(problem);
    }
    QByteArray enciphered;
    if (!RunCipher(true, key, compressed, enciphered)) {
        throw IOException(QStringLiteral("AES enciphering failed."));
    }
    return enciphered.toBase64();
}

} // namespace Platform::DataTable
