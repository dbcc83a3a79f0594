#pragma once
// The newsletter subscription request: the form test of the typed address,
// the address of the request, and the one GET that carries it. The e-mail
// address is sent only over HTTPS with the peer verified, percent-encoded in
// the query, never logged and never stored.

#include <QString>
#include <QUrl>
#include <chrono>
#include <optional>

namespace Newsletter {

// Whether a typed address is sent: it holds "@" and does not begin with it.
bool AddressAccepted(const QString& text);

// The request's address: the base (an https address with a host and neither
// query nor fragment), "/app/subscribe/subscribe.php?email=", then the
// address percent-encoded as a query value. None for any other base, and for
// a host under the reserved top-level name "invalid" (a site not yet
// configured): no connection is made at all.
std::optional<QUrl> SubscriptionAddress(const QString& base, const QString& email);

// The usual limit on the whole request (connection, TLS, answer).
inline constexpr std::chrono::milliseconds kTimeLimit{10000};

// Sends one GET to the address and waits, in an event loop that takes no user
// input, until it is answered, fails or the limit aborts it. The answer is
// dropped unread; redirects are not followed.
void Send(const QUrl& address, std::chrono::milliseconds limit = kTimeLimit);

} // namespace Newsletter
