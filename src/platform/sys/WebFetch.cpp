/*
 * Runs one asynchronous Qt request as a blocking call: a local event loop spins until the reply
 * finishes, and the body is handed back on success.
 */
#include "platform/sys/WebFetch.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

namespace platform::sys {

// Goes by the scheme alone, so a drive path such as C:/data.txt, which parses with scheme "c", is
// refused.
bool IsWebAddress(const QString& text) {
    const QString scheme = QUrl(text.trimmed()).scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("ftp");
}

std::optional<QByteArray> FetchWebAddress(const QString& address, int timeoutMs) {
    const QUrl url(address.trimmed());
    if (!url.isValid() || !IsWebAddress(address))
        return std::nullopt;
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(timeoutMs);
    QNetworkReply* reply = manager.get(request);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Aborting finishes the reply with an error, which ends the loop. With the loop as context,
    // the timer cannot fire after this function returns.
    QTimer::singleShot(timeoutMs, &loop, [reply] { reply->abort(); });
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    std::optional<QByteArray> body;
    if (reply->error() == QNetworkReply::NoError)
        body = reply->readAll();
    reply->deleteLater();
    return body;
}

} // namespace platform::sys
