#pragma once
// Fixtures shared by the settings store tests.

#include "settings/DictDefaults.h"
#include "settings/NSUserDefaults.h"

#include "platform/MessageText.h"
#include "platform/UserDefaultsStore.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <gtest/gtest.h>
#include <thread>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <sys/wait.h>

// Readable QString values in test failures.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace SettingsTest {

// A path as a message names it, in its quotes: whatever it holds.
inline QString InMessage(const QString& path)
{
    return Platform::PathInMessage(QFile::encodeName(path));
}

// Equal, a real to its bits (NaN to NaN), a date to its millisecond.
inline bool SameValue(const Platform::UserDefaultsValue& a, const Platform::UserDefaultsValue& b)
{
    using K = Platform::UserDefaultsValue::Kind;
    if (a.ValueKind() != b.ValueKind()) {
        return false;
    }
    switch (a.ValueKind()) {
    case K::Real: {
        const double x = a.RealValue();
        const double y = b.RealValue();
        return (std::isnan(x) && std::isnan(y)) || std::memcmp(&x, &y, sizeof x) == 0;
    }
    case K::Date:
        return a.DateValue().isValid() && b.DateValue().isValid() &&
               a.DateValue().toMSecsSinceEpoch() == b.DateValue().toMSecsSinceEpoch();
    case K::Array:
        return a.Elements().size() == b.Elements().size() &&
               std::equal(a.Elements().cbegin(), a.Elements().cend(), b.Elements().cbegin(), SameValue);
    case K::Dictionary:
        return a.DictionaryEntries().size() == b.DictionaryEntries().size() &&
               std::equal(
                   a.DictionaryEntries().cbegin(), a.DictionaryEntries().cend(), b.DictionaryEntries().cbegin(),
                   [](const auto& x, const auto& y) { return x.first == y.first && SameValue(x.second, y.second); });
    default: return a == b;
    }
}

// Equal values under equal keys, each as SameValue has it.
inline bool SameValues(const QMap<QString, Platform::UserDefaultsValue>& a,
                       const QMap<QString, Platform::UserDefaultsValue>& b)
{
    return a.keys() == b.keys() && std::all_of(a.keyValueBegin(), a.keyValueEnd(), [&b](const auto& entry) {
               return SameValue(entry.second, b.value(entry.first));
           });
}

// The children a test's cases are shared among, run side by side.
inline int ChildParts()
{
    return int(std::clamp(std::thread::hardware_concurrency(), 2u, 6u));
}

// Runs the test again in parts children side by side, each judging its part
// of the cases and telling its counts in folder, and waits for every one:
// a child that does not end with 0 fails the test.
inline void RunInParts(int parts, const QString& folder)
{
    std::vector<std::unique_ptr<TestSupport::TestChild>> children;
    for (int p = 0; p < parts; ++p) children.push_back(std::make_unique<TestSupport::TestChild>(p, folder));
    for (int p = 0; p < parts; ++p) {
        const int status = children[std::size_t(p)]->Wait();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child " << p << ": " << status;
    }
}

// Points the user's configuration folder at a fresh temporary folder for the
// life of the object; given the bytes a test writes there, in a folder with
// room for them (TestSupport::FolderWithRoom), where there is one.
class TemporaryConfig {
public:
    explicit TemporaryConfig(qint64 room = 0)
        : mBase(room > 0 ? TestSupport::FolderWithRoom(room) : QDir::tempPath()),
          mDir((mBase.isEmpty() ? QDir::tempPath() : mBase) + QStringLiteral("/config-XXXXXX")),
          mOld(qgetenv("XDG_CONFIG_HOME")), mHadOld(qEnvironmentVariableIsSet("XDG_CONFIG_HOME")), mRoom(room)
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(mDir.path()));
    }
    ~TemporaryConfig()
    {
        if (mHadOld) {
            qputenv("XDG_CONFIG_HOME", mOld);
        } else {
            qunsetenv("XDG_CONFIG_HOME");
        }
    }
    QString Path() const { return mDir.path(); }
    QString StoreFile() const { return Platform::UserDefaultsFile::DefaultPath(); }
    // Whether the folder has the room asked for; else why not.
    bool HasRoom() const { return !mBase.isEmpty(); }
    std::string NoRoom() const { return TestSupport::NoFolderWithRoom(mRoom); }

private:
    QString mBase;
    QTemporaryDir mDir;
    QByteArray mOld;
    bool mHadOld;
    qint64 mRoom;
};

// A backing file that counts its writes and can be told to refuse them.
class CountingBacking : public Platform::UserDefaultsFile {
public:
    using UserDefaultsFile::UserDefaultsFile;
    QString Write(const QByteArray& bytes) override
    {
        ++writes;
        return refuse ? QStringLiteral("refused") : UserDefaultsFile::Write(bytes);
    }
    int writes = 0;
    bool refuse = false;
};

// The dictionary store is a base class; this one only opens its constructor
// and its key lookup to the tests.
class TestDictDefaults : public Defaults::DictDefaults {
public:
    explicit TestDictDefaults(Defaults::FolderItemRef file) : DictDefaults(std::move(file)) {}
    TestDictDefaults()
        : DictDefaults(std::make_shared<Defaults::FolderItem>(QStringLiteral("/nonexistent/defaults.xml")))
    {
    }
    using DictDefaults::DefaultsValue;
    using DictDefaults::SetDefaultsValue;
};

// Collects the warnings logged while it lives.
class LogCapture {
public:
    LogCapture()
    {
        mPrevious = qInstallMessageHandler(&LogCapture::Handler);
        Current() = this;
    }
    ~LogCapture()
    {
        qInstallMessageHandler(mPrevious);
        Current() = nullptr;
    }
    QStringList warnings;

private:
    static LogCapture*& Current()
    {
        static LogCapture* current = nullptr;
        return current;
    }
    static void Handler(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        if (Current() && type == QtWarningMsg) {
            Current()->warnings.append(message);
        }
    }
    QtMessageHandler mPrevious = nullptr;
};

// Runs the process in the named time zone (TZ, as the C library reads it)
// for the life of the object, the one before given back after.
class TimeZoneScope {
public:
    explicit TimeZoneScope(const char* zone) : mOld(qgetenv("TZ")), mHadOld(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~TimeZoneScope()
    {
        if (mHadOld) {
            qputenv("TZ", mOld);
        } else {
            qunsetenv("TZ");
        }
        tzset();
    }
    TimeZoneScope(const TimeZoneScope&) = delete;
    TimeZoneScope& operator=(const TimeZoneScope&) = delete;

private:
    QByteArray mOld;
    bool mHadOld;
};

// The text as Qt writes it in JSON.
inline QByteArray QtText(const QString& text)
{
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

// The pieces a store on one line is made of, as its lines are in the
// indented form: each ends after a comma or an opening bracket, or before a
// closing one, outside the texts.
inline std::vector<std::pair<qsizetype, qsizetype>> Pieces(const QByteArray& bytes, bool lines)
{
    std::vector<std::pair<qsizetype, qsizetype>> pieces;
    qsizetype start = 0;
    bool inText = false;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (lines) {
            if (c == '\n') {
                pieces.emplace_back(start, i + 1);
                start = i + 1;
            }
            continue;
        }
        if (inText) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inText = false;
            }
            continue;
        }
        if (c == '"') {
            inText = true;
        } else if ((c == '}' || c == ']') && i > start) {
            pieces.emplace_back(start, i);
            start = i;
        } else if (c == ',' || c == '{' || c == '[') {
            pieces.emplace_back(start, i + 1);
            start = i + 1;
        }
    }
    if (start < bytes.size()) {
        pieces.emplace_back(start, bytes.size());
    }
    return pieces;
}

// Whether the key stands in the bytes as an entry's key does: its text, a
// colon and a brace. (A pair's value and the document's values stand so
// too: those two names tell nothing.)
inline bool KeyStands(const QByteArray& bytes, const QString& key)
{
    if (key == QStringLiteral("value") || key == QStringLiteral("values")) {
        return false;
    }
    const QByteArray text = QtText(key);
    const auto blanks = [&bytes](qsizetype at) {
        while (at < bytes.size() && QByteArrayView(" \t\r\n").contains(bytes[at])) {
            ++at;
        }
        return at;
    };
    for (qsizetype at = bytes.indexOf(text); at >= 0; at = bytes.indexOf(text, at + 1)) {
        const qsizetype colon = blanks(at + text.size());
        if ((at == 0 || bytes[at - 1] != '\\') && colon < bytes.size() && bytes[colon] == ':' &&
            blanks(colon + 1) < bytes.size() && bytes[blanks(colon + 1)] == '{') {
            return true;
        }
    }
    return false;
}

} // namespace SettingsTest
