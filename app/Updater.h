#pragma once
// Update checking: reads the update feed (an appcast) from the web site,
// compares the newest release it lists with the running version and tells
// the user about a newer one, with its notes and a link to its page. Nothing
// is downloaded or run. The switches and the date of the last check are kept
// in the user-defaults store.

#include "app/NimbiVersionNumber.h"
#include "platform/Sparkle.h"

#include <QMetaType>
#include <QObject>
#include <QString>
#include <QUrl>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

struct FeedItem {
    NimbiVersionNumber Version;
    QString Title;
    QString Notes;
    QUrl Link;
};
Q_DECLARE_METATYPE(FeedItem)

class UpdateChecker : public QObject {
    Q_OBJECT
public:
    // NotConfigured: the address is the reserved name of an unconfigured site,
    // refused without a name lookup.
    enum class Outcome { Newer, UpToDate, Failed, NotConfigured };
    Q_ENUM(Outcome)

    static constexpr qint64 DefaultMaximumFeedBytes = 1 << 20;
    static constexpr int DefaultTimeoutMs = 15000;

    explicit UpdateChecker(QObject* parent = nullptr);

    // Fetches the feed at address; Finished follows, once.
    void Check(const QUrl& address);
    bool Busy() const { return mReply != nullptr; }

    void SetMaximumFeedBytes(qint64 bytes) { mMaximumBytes = bytes; }
    void SetTimeoutMs(int ms) { mTimeoutMs = ms; }

    // The newest release of a feed; none, with the reason, when the feed is
    // not an appcast or lists no release with a version.
    static std::optional<FeedItem> ParseFeed(const QByteArray& feed, QString* error = nullptr);
    // An address the checker may fetch: https, or http to this computer.
    static bool AcceptableAddress(const QUrl& address);

signals:
    void Finished(UpdateChecker::Outcome outcome, const FeedItem& item, const QString& error);

private:
    void Done(Outcome outcome, const FeedItem& item, const QString& error);

    QNetworkAccessManager* mNetwork = nullptr;
    QNetworkReply* mReply = nullptr;
    QByteArray mData;
    qint64 mMaximumBytes = DefaultMaximumFeedBytes;
    int mTimeoutMs = DefaultTimeoutMs;
};

namespace Sparkle {

// Makes the one checker and schedules the automatic check; true when ready.
bool Initialize();
// A check asked for by the user: its outcome is always shown. Asked while a
// check runs (the automatic one), it joins that check.
void CheckForUpdates();
// Drops the checker and the initialised state; Initialize starts afresh.
void Cleanup();
bool AutomaticChecks();
void SetAutomaticChecks(bool value);
// Downloads are never made: always false; writes are ignored.
bool AutomaticUpdatesMac();
void SetAutomaticUpdatesMac(bool value);
bool UpdateInProgressMac();
bool WillInstallUpdateOnQuitMac();

// The checker, null before Initialize and after Cleanup.
UpdateChecker* Checker();

inline const QString AutomaticChecksKey = QStringLiteral("SUEnableAutomaticChecks");
inline const QString LastCheckKey = QStringLiteral("SULastCheckTime");

} // namespace Sparkle
