/*
 * Answers GET requests to the app origin: a path under /ipc/ is a command, another path an asset.
 * A command runs on the thread pool for the window its token maps to, and its encoded answer is
 * posted back to the main thread for the reply. A missing or unknown token still gets a normal
 * reply whose body is a failure, while a wrong origin or method fails the request itself.
 */
#include "page_scheme_handler.h"

#include "app_scheme.h"
#include "brotli_assets.h"
#include "page_document.h"
#include "doors/page_interface/commands.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QPointer>
#include <QWebEngineUrlRequestJob>

namespace lumikin {
namespace {

const QString IPC_PREFIX = QStringLiteral("/ipc/");

// The answer's first byte says what follows: JSON, raw bytes or a failure text.
QByteArray encode_answer(const CommandAnswer& answer) {
    switch (answer.kind) {
    case CommandAnswer::Kind::Json:
        // Invalid UTF-8 in a string is replaced; the library's default handler would throw
        // instead.
        return "J" +
               QByteArray::fromStdString(answer.json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    case CommandAnswer::Kind::Bytes: {
        QByteArray out;
        out.reserve(qsizetype(answer.bytes.size() + 1));
        out.append('B');
        out.append(reinterpret_cast<const char*>(answer.bytes.data()), qsizetype(answer.bytes.size()));
        return out;
    }
    case CommandAnswer::Kind::Failure: return "E" + QByteArray::fromStdString(answer.failure);
    }
    return "E";
}

std::optional<QByteArray> header(const QWebEngineUrlRequestJob* job, const QByteArray& name) {
    const auto headers = job->requestHeaders();
    // Compared entry by entry because header names ignore case, which a lookup by key would not.
    for (auto it = headers.begin(); it != headers.end(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0) return it.value();
    return std::nullopt;
}

void reply(QWebEngineUrlRequestJob* job, const QByteArray& mime, QByteArray body) {
    // The buffer belongs to the job: it is read after this function returns, so it must live as
    // long as the job does.
    auto* buffer = new QBuffer(job);
    buffer->setData(std::move(body));
    buffer->open(QIODevice::ReadOnly);
    job->reply(mime, buffer);
}

} // namespace

PageSchemeHandler::PageSchemeHandler(Host& host, const WindowTokens& tokens, QThreadPool& commands, QObject* parent)
    : QWebEngineUrlSchemeHandler(parent), host_(host), tokens_(tokens), commands_(commands) {}

void PageSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job) {
    const QUrl url = job->requestUrl();
    if (!is_app_origin(url) || job->requestMethod() != "GET") {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    const QString path = url.path();
    if (path.startsWith(IPC_PREFIX)) {
        // Only the page itself may call commands, not some other document it was made to load.
        if (!is_app_origin(job->initiator())) {
            job->fail(QWebEngineUrlRequestJob::RequestDenied);
            return;
        }
        const auto token = header(job, WINDOW_TOKEN_HEADER);
        const auto label = token ? tokens_.label_for(*token) : std::nullopt;
        if (!label) {
            reply(job, "application/octet-stream", encode_answer(caller_refused()));
            return;
        }
        // For /ipc/show the five characters of the prefix are cut off and the command is show.
        run_command(job, *label, path.mid(IPC_PREFIX.size()));
        return;
    }
    serve_asset(job, path);
}

void PageSchemeHandler::serve_asset(QWebEngineUrlRequestJob* job, const QString& path) {
    std::optional<QByteArray> body = page_asset(path);
    if (!body) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    if (path == QLatin1String("/index.html")) *body = complete_index_html(*body, fresh_nonce());
    reply(job, mime_type_for(path), std::move(*body));
}

void PageSchemeHandler::run_command(QWebEngineUrlRequestJob* job, const std::string& label, const QString& name) {
    // The worker must not touch the job, so all it needs is read here and it carries just this
    // guarded pointer back.
    QPointer<QWebEngineUrlRequestJob> pending(job);
    const std::string command = name.toStdString();
    // Taken still encoded so that it is decoded exactly once: %7B%22x%22%3A1%7D becomes {"x":1}.
    const std::string arguments =
        QUrl::fromPercentEncoding(job->requestUrl().query(QUrl::FullyEncoded).toUtf8()).toStdString();
    // The host is captured by reference and must outlive the commands in the pool.
    commands_.start([&host = host_, label, pending, command, arguments] {
        QByteArray body =
            encode_answer(lumikin::run_command(host, label, command, arguments.empty() ? "{}" : arguments));
        // Jobs live on the main thread; a page that went away meanwhile has dropped its job.
        QMetaObject::invokeMethod(qApp, [pending, body = std::move(body)]() mutable {
            if (pending) reply(pending, "application/octet-stream", std::move(body));
        });
    });
}

} // namespace lumikin
