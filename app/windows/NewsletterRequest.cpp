/*
 * Takes a subscription in three steps that the caller runs in order: test the typed text, build
 * the URL, send it. SubscriptionAddress gives no value for a base it rejects, and the caller must
 * then not call Send. Send blocks in a local event loop and reports nothing back, so an answer, a
 * failure and a timeout look alike to the caller.
 */
#include "app/windows/NewsletterRequest.h"

#include "app/WebSite.h"
#include "editor/menus/MenuCommands.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QTimer>

namespace Newsletter {

bool AddressAccepted(const QString& text)
{
    // Only the form is tested: "a@b" and even "a@" pass, "@b" and "ab" do not.
    return text.contains(QLatin1Char('@')) && !text.startsWith(QLatin1Char('@'));
}

std::optional<QUrl> SubscriptionAddress(const QString& base, const QString& email)
{
    const QUrl baseUrl(base, QUrl::StrictMode);
    if (!baseUrl.isValid() || baseUrl.scheme() != QLatin1String("https") || baseUrl.host().isEmpty() ||
        baseUrl.hasQuery() || baseUrl.hasFragment()) {
        return std::nullopt;
    }
    // The reserved name of an unconfigured site: not even a name lookup leaves the machine.
    if (MainMenu::IsReservedHost(baseUrl.host())) {
        return std::nullopt;
    }
    QByteArray encoded = baseUrl.toEncoded();
    // The path added next begins with a slash, so a base ending in one or more loses them all
    // first.
    while (encoded.endsWith('/')) {
        encoded.chop(1);
    }
    encoded += "/app/subscribe/subscribe.php?email=";
    // Everything but letters, digits and "-._~" is encoded, so nothing in the
    // address can end the value or start another key.
    encoded += QUrl::toPercentEncoding(email);
    // Parsed as already encoded, so the escapes made above are kept and not encoded twice: a plus
    // sign travels as %2B.
    const QUrl url = QUrl::fromEncoded(encoded, QUrl::StrictMode);
    if (!url.isValid()) {
        return std::nullopt;
    }
    return url;
}

void Send(const QUrl& address, std::chrono::milliseconds limit)
{
    if (address.scheme() != QLatin1String("https")) {
        return;
    }
    QNetworkAccessManager manager;
    QNetworkRequest request(address);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    request.setSslConfiguration(tls);

    QNetworkReply* reply = manager.get(request);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    // Aborting makes the reply emit finished, so a timeout leaves the loop by the same way as an
    // answer.
    QObject::connect(&timer, &QTimer::timeout, reply, &QNetworkReply::abort);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    timer.start(limit);
    // A reply that has already finished has no signal left to end the loop.
    if (!reply->isFinished()) {
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    timer.stop();
    reply->readAll();
    // The reply is a child of the manager; deleting it here takes it off the manager's list, so it
    // is not deleted twice.
    delete reply;
}

} // namespace Newsletter
