/*
 * Fetches an XML release feed, picks the highest version it lists, compares that with the running
 * one and tells the user through a dialog. UpdateChecker does the transfer and the parsing and
 * reports through its Finished signal; the functions in Sparkle hold one shared checker and decide
 * when it runs and whether its outcome is shown. The delayed automatic check and the user's
 * command both go through StartCheck, whose flags last until CheckFinished clears them. Initialize
 * has to succeed before a check can start or the automatic setting can be changed, and Cleanup
 * undoes it.
 */
#include "app/Updater.h"

#include "app/WebSite.h"
#include "editor/menus/MenuCommands.h"
#include "platform/Timer.h"
#include "platform/forms/Dialogs.h"
#include "settings/Preferences.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRegularExpression>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QXmlStreamReader>

namespace {

constexpr qsizetype kMaxNotes = 4000;
constexpr int kAutomaticCheckDelayMs = 5000;
constexpr qint64 kAutomaticCheckIntervalSecs = 24 * 3600;

// Reduces the feed's HTML to plain text, since the notes are appended to a dialog's message.
// Longer notes are cut to kMaxNotes UTF-16 units plus an ellipsis, so the result has at most 4001.
QString PlainNotes(const QString& html)
{
    QString text = QTextDocumentFragment::fromHtml(html).toPlainText().trimmed();
    if (text.size() > kMaxNotes) {
        text = text.left(kMaxNotes) + QChar(0x2026);
    }
    return text;
}

// Limits what a feed can have opened to web pages: a file or custom-scheme link is refused. QUrl
// keeps schemes in lower case, so the plain comparison is enough.
bool SafeLink(const QUrl& link)
{
    return link.isValid() && (link.scheme() == QLatin1String("https") || link.scheme() == QLatin1String("http"));
}

} // namespace

UpdateChecker::UpdateChecker(QObject* parent) : QObject(parent), mNetwork(new QNetworkAccessManager(this)) {}

bool UpdateChecker::AcceptableAddress(const QUrl& address)
{
    if (!address.isValid() || address.host().isEmpty()) {
        return false;
    }
    if (address.scheme() == QLatin1String("https")) {
        return true;
    }
    if (address.scheme() != QLatin1String("http")) {
        return false;
    }
    const QHostAddress host(address.host());
    return address.host() == QLatin1String("localhost") || (!host.isNull() && host.isLoopback());
}

// Starts one transfer, or does nothing while another is running. The outcome arrives later through
// Finished: the two early refusals are posted with a zero timer, so a caller is not called back
// from inside Check.
void UpdateChecker::Check(const QUrl& address)
{
    if (mReply) {
        return;
    }
    // Tested before the address is judged, so that a reserved host is reported as NotConfigured
    // rather than as a failed check.
    if (MainMenu::IsReservedHost(address.host())) {
        QTimer::singleShot(
            0, this, [this] { Done(Outcome::NotConfigured, {}, QStringLiteral("No update address is configured.")); });
        return;
    }
    if (!AcceptableAddress(address)) {
        QTimer::singleShot(0, this, [this] { Done(Outcome::Failed, {}, QStringLiteral("Unsafe feed address.")); });
        return;
    }
    QNetworkRequest request(address);
    request.setTransferTimeout(mTimeoutMs);
    // Redirects are followed, at most five, but an https feed cannot be redirected to plain http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    mData.clear();
    mReply = mNetwork->get(request);
    QPointer<QNetworkReply> reply = mReply;
    connect(mReply, &QNetworkReply::metaDataChanged, this, [this, reply] {
        if (!reply) {
            return;
        }
        // Refuses an oversized feed by its declared length, before its body is gathered. The
        // header may be absent, so the bytes received are counted as well.
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > mMaximumBytes) {
            // Set before abort, because abort emits finished at once and the handler there reads
            // this property to tell an oversized feed from a network error.
            reply->setProperty("tooLarge", true);
            reply->abort();
        }
    });
    connect(mReply, &QNetworkReply::readyRead, this, [this, reply] {
        if (!reply) {
            return;
        }
        // Reads at most one byte past the limit, which is enough to prove the feed too large
        // without buffering the rest. With a limit of 100 and 90 bytes held, up to 11 are read,
        // and a total of 101 stops the transfer.
        mData += reply->read(mMaximumBytes + 1 - mData.size());
        if (mData.size() > mMaximumBytes) {
            reply->setProperty("tooLarge", true);
            reply->abort();
        }
    });
    connect(mReply, &QNetworkReply::finished, this, [this, reply] {
        if (!reply) {
            return;
        }
        // The reply is still emitting its signal, so it is deleted later. Clearing mReply before
        // Done lets a receiver of Finished start another check.
        reply->deleteLater();
        mReply = nullptr;
        if (reply->property("tooLarge").toBool()) {
            Done(Outcome::Failed, {}, QStringLiteral("The update feed is too large."));
            return;
        }
        if (reply->error() != QNetworkReply::NoError) {
            Done(Outcome::Failed, {}, reply->errorString());
            return;
        }
        // Takes whatever arrived since the last readyRead, under the same limit.
        mData += reply->read(mMaximumBytes + 1 - mData.size());
        if (mData.size() > mMaximumBytes) {
            Done(Outcome::Failed, {}, QStringLiteral("The update feed is too large."));
            return;
        }
        QString error;
        const std::optional<FeedItem> item = ParseFeed(mData, &error);
        mData.clear();
        if (!item) {
            Done(Outcome::Failed, {}, error);
            return;
        }
        // The comparison is strict: a feed whose best version equals the running one means
        // UpToDate. The item is passed along in both cases.
        const bool newer = item->Version > NimbiVersionNumber::FromApplication();
        Done(newer ? Outcome::Newer : Outcome::UpToDate, *item, QString());
    });
}

void UpdateChecker::Done(Outcome outcome, const FeedItem& item, const QString& error)
{
    emit Finished(outcome, item, error);
}

// Walks the feed once, collecting each item's fields and keeping the item with the highest
// version, whatever the order of the items. On failure it returns nothing and writes the reason to
// error, which may be null.
std::optional<FeedItem> UpdateChecker::ParseFeed(const QByteArray& feed, QString* error)
{
    auto fail = [error](const QString& why) -> std::optional<FeedItem> {
        if (error) {
            *error = why;
        }
        return std::nullopt;
    };
    QXmlStreamReader xml(feed);
    // Entity declarations are not expanded: a feed has no use for them.
    std::optional<FeedItem> best;
    bool sawRss = false;
    FeedItem current;
    QString shortVersion;
    QString buildVersion;
    bool inItem = false;
    // Closes the item being read and keeps it if it beats the best so far. Of two items with equal
    // versions the first in the feed stays.
    auto finishItem = [&] {
        inItem = false;
        // The short version is preferred, and the build version stands in where there is none.
        QString text = shortVersion.isEmpty() ? buildVersion : shortVersion;
        try {
            NimbiVersionNumber version = NimbiVersionNumber::FromString(text);
            static const QRegularExpression digits(QStringLiteral("^\\d{1,9}$"));
            // A purely numeric build refines a release that has no fourth number: short version
            // 1.4.2 with build 57 compares as 1.4.2 with 57 in fourth place. A build that merely
            // repeats the short version adds nothing. Nine digits at most keep the conversion
            // within range.
            if (!shortVersion.isEmpty() && version.NonReleaseVersion() == 0 &&
                digits.match(buildVersion.trimmed()).hasMatch() && buildVersion.trimmed() != shortVersion.trimmed()) {
                version = NimbiVersionNumber(version.MajorVersion(), version.MinorVersion(), version.BugVersion(),
                                             buildVersion.trimmed().toLongLong(), version.Description());
            }
            current.Version = version;
        } catch (const Platform::InvalidArgumentException&) {
            // An item whose version cannot be read is passed over, and the others still count.
            return;
        }
        if (!best || current.Version > best->Version) {
            best = current;
        }
    };
    while (!xml.atEnd()) {
        xml.readNext();
        // Any document type declaration ends the parse, even one that declares nothing. The
        // entities built into XML, such as the one for an ampersand, arrive as ordinary text and
        // are unaffected.
        if (xml.isDTD() || xml.isEntityReference()) {
            return fail(QStringLiteral("The update feed declares entities."));
        }
        if (xml.isStartElement()) {
            // This is the local name, without its namespace prefix, so sparkle:version in a feed
            // matches as version.
            const QStringView name = xml.name();
            if (name == QLatin1String("rss")) {
                sawRss = true;
            } else if (name == QLatin1String("item")) {
                inItem = true;
                // Starts each item empty, so that a field it lacks is not inherited from the item
                // before.
                current = FeedItem();
                shortVersion.clear();
                buildVersion.clear();
            } else if (inItem && name == QLatin1String("enclosure")) {
                const QXmlStreamAttributes attributes = xml.attributes();
                for (const QXmlStreamAttribute& attribute : attributes) {
                    // The enclosure's attributes only fill versions still empty, while the child
                    // elements below overwrite them, so an element wins whichever comes first.
                    if (attribute.name() == QLatin1String("shortVersionString") && shortVersion.isEmpty()) {
                        shortVersion = attribute.value().toString();
                    } else if (attribute.name() == QLatin1String("version") && buildVersion.isEmpty()) {
                        buildVersion = attribute.value().toString();
                    }
                }
            } else if (inItem && name == QLatin1String("shortVersionString")) {
                shortVersion = xml.readElementText(QXmlStreamReader::SkipChildElements);
            } else if (inItem && name == QLatin1String("version")) {
                buildVersion = xml.readElementText(QXmlStreamReader::SkipChildElements);
            } else if (inItem && name == QLatin1String("title")) {
                current.Title = xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
            } else if (inItem && name == QLatin1String("description")) {
                current.Notes = PlainNotes(xml.readElementText(QXmlStreamReader::IncludeChildElements));
            } else if (inItem && (name == QLatin1String("link") || name == QLatin1String("releaseNotesLink"))) {
                const QUrl link(xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed());
                // A link element replaces a release notes link already stored, whereas a release
                // notes link is taken only when nothing is stored yet. Refused links leave the
                // earlier value in place.
                if (SafeLink(link) && (current.Link.isEmpty() || name == QLatin1String("link"))) {
                    current.Link = link;
                }
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("item") && inItem) {
            finishItem();
        }
    }
    // Checked after the loop, since a broken document also ends it: a feed cut off midway is
    // refused even if complete items were read before the break.
    if (xml.hasError()) {
        return fail(QStringLiteral("The update feed is not well-formed: ") + xml.errorString());
    }
    if (!sawRss) {
        return fail(QStringLiteral("The update feed is not an appcast."));
    }
    if (!best) {
        return fail(QStringLiteral("The update feed lists no release."));
    }
    return best;
}

namespace Sparkle {

namespace {

bool sInitialized = false;
// Owned by the application object once Initialize has run; the guarded pointer turns null if the
// checker is destroyed with it.
QPointer<UpdateChecker> sChecker;
// A check runs, from its start to its outcome.
bool sChecking = false;
// The user asked for the running check, at its start or while it ran: its
// outcome is shown whatever it is.
bool sUserCheck = false;

std::shared_ptr<Defaults::IDefaults> Store()
{
    return Preferences::Prefs();
}

// Shows a newer version whoever asked, and the other outcomes only to a user who asked, so an
// automatic check that finds nothing stays silent.
void ShowOutcome(UpdateChecker::Outcome outcome, const FeedItem& item, bool userInitiated)
{
    using Platform::MessageDialogRequest;
    MessageDialogRequest request;
    request.Title = QStringLiteral("Software Update");
    const QString running = NimbiVersionNumber::FromApplication().ToString();
    switch (outcome) {
    case UpdateChecker::Outcome::Newer: {
        request.Message = QStringLiteral("A new version of Tessaly is available!");
        request.Explanation = QStringLiteral("Tessaly ") + item.Version.ToString() +
                              QStringLiteral(" is available. You have ") + running + QStringLiteral(".");
        if (!item.Notes.isEmpty()) {
            request.Explanation += QStringLiteral("\n\n") + item.Notes;
        }
        // Without a usable link the dialog keeps its default buttons, and its answer then opens
        // nothing.
        const bool hasLink = SafeLink(item.Link);
        if (hasLink) {
            request.ActionCaption = QStringLiteral("Open Release Page");
            request.CancelVisible = true;
            request.CancelCaption = QStringLiteral("Later");
        }
        const auto answer = Platform::Dialogs::Current().ShowMessage(request, nullptr);
        if (hasLink && answer == Platform::MessageDialogButton::Action) {
            Platform::OpenWithDefaultTelling(item.Link);
        }
        return;
    }
    case UpdateChecker::Outcome::UpToDate:
        if (!userInitiated) {
            return;
        }
        request.Message = QStringLiteral("You") + QChar(0x2019) + QStringLiteral("re up to date!");
        request.Explanation =
            QStringLiteral("Tessaly ") + running + QStringLiteral(" is currently the newest version available.");
        break;
    case UpdateChecker::Outcome::Failed:
        if (!userInitiated) {
            return;
        }
        request.Message = QStringLiteral("Update Error!");
        request.Explanation =
            QStringLiteral("An error occurred in retrieving update information. Please try again later.");
        request.Icon = MessageDialogRequest::IconTypes::Caution;
        break;
    case UpdateChecker::Outcome::NotConfigured:
        if (!userInitiated) {
            return;
        }
        request.Message = QStringLiteral("Update Error!");
        request.Explanation = QStringLiteral("No update address is configured.");
        request.Icon = MessageDialogRequest::IconTypes::Caution;
        break;
    }
    Platform::Dialogs::Current().ShowMessage(request, nullptr);
}

// Every check starts here, one at a time: a user who asks while one runs
// joins it and is shown its outcome.
void StartCheck(bool userInitiated)
{
    if (!sInitialized || !sChecker) {
        return;
    }
    // The flag is used because a check refused for its address has an outcome pending but no
    // network reply to show for it.
    if (sChecking) {
        sUserCheck = sUserCheck || userInitiated;
        return;
    }
    sChecking = true;
    sUserCheck = userInitiated;
    sChecker->Check(QUrl(WebSite::FeedAddress()));
}

void CheckFinished(UpdateChecker::Outcome outcome, const FeedItem& item)
{
    // The flags are copied and cleared before the dialog appears, so a request made while it is
    // open starts a new check instead of joining one that has ended.
    const bool shown = sUserCheck;
    sChecking = false;
    sUserCheck = false;
    if (auto store = Store()) {
        // Recorded for every outcome, so a failed check or one the user asked for also puts off
        // the next automatic one.
        store->SetStringValue(LastCheckKey, QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
    }
    ShowOutcome(outcome, item, shown);
}

} // namespace

bool Initialize()
{
    if (sInitialized) {
        return true;
    }
    try {
        sChecker = new UpdateChecker(QCoreApplication::instance());
        QObject::connect(
            sChecker, &UpdateChecker::Finished,
            [](UpdateChecker::Outcome outcome, const FeedItem& item, const QString&) { CheckFinished(outcome, item); });
        // Has to be set before AutomaticChecks is called below, which answers false until then.
        sInitialized = true;
        auto store = Store();
        QDateTime last;
        if (store) {
            last = QDateTime::fromString(store->StringValue(LastCheckKey), Qt::ISODate);
            // Automatic checks start on until the user chooses, whether or not a check has run since.
            if (!store->DictionaryRepresentation()->HasKey(AutomaticChecksKey)) {
                store->SetBooleanValue(AutomaticChecksKey, true);
            }
        }
        // A missing or unreadable date counts as due. Otherwise more than 86400 seconds must have
        // passed: a check 25 hours ago is repeated, one 23 hours ago is not.
        if (AutomaticChecks() &&
            (!last.isValid() || last.secsTo(QDateTime::currentDateTimeUtc()) > kAutomaticCheckIntervalSecs)) {
            // The timer belongs to the checker, so Cleanup within the five seconds also cancels
            // the pending check.
            auto* delay = new Platform::Timer(sChecker);
            delay->SetPeriod(kAutomaticCheckDelayMs);
            QObject::connect(delay, &Platform::Timer::Action, delay, [delay] {
                delay->deleteLater();
                // The user may have turned automatic checks off meanwhile.
                if (AutomaticChecks()) {
                    StartCheck(false);
                }
            });
            delay->SetRunMode(Platform::Timer::RunModes::Single);
        }
        return true;
    } catch (const Platform::RuntimeException&) {
        sInitialized = false;
        delete sChecker;
        return false;
    }
}

void CheckForUpdates()
{
    StartCheck(true);
}

void Cleanup()
{
    // Deleting the checker drops its connections and nulls the pointer. With the flags reset too,
    // Initialize can run again and no check is taken to be still running.
    delete sChecker;
    sInitialized = false;
    sChecking = false;
    sUserCheck = false;
}

// Reads false before Initialize and after Cleanup, whatever the stored setting says.
bool AutomaticChecks()
{
    auto store = Store();
    return sInitialized && store && store->BooleanValue(AutomaticChecksKey);
}

void SetAutomaticChecks(bool value)
{
    if (auto store = Store(); sInitialized && store) {
        store->SetBooleanValue(AutomaticChecksKey, value);
        Preferences::SaveLater();
    }
}

bool AutomaticUpdatesMac()
{
    return false;
}

void SetAutomaticUpdatesMac(bool) {}

bool UpdateInProgressMac()
{
    return sInitialized && sChecker && sChecker->Busy();
}

bool WillInstallUpdateOnQuitMac()
{
    return false;
}

UpdateChecker* Checker()
{
    return sChecker;
}

} // namespace Sparkle
