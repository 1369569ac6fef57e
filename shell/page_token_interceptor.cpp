#include "page_token_interceptor.h"

#include "app_scheme.h"
#include "window_tokens.h"

namespace lumikin {

PageTokenInterceptor::PageTokenInterceptor(QByteArray token, QObject* parent)
    : QWebEngineUrlRequestInterceptor(parent), token_(std::move(token)) {}

void PageTokenInterceptor::interceptRequest(QWebEngineUrlRequestInfo& info) {
    // Only the app origin hears the token; nothing else is ever asked for.
    if (is_app_origin(info.requestUrl())) info.setHttpHeader(WINDOW_TOKEN_HEADER, token_);
}

} // namespace lumikin
