#include "page_profile.h"

#include "app_scheme.h"
#include "page_scheme_handler.h"
#include "page_token_interceptor.h"

#include <QWebEnginePage>
#include <QWebEngineProfile>

namespace lumikin {

PageProfile::PageProfile(Host& host, QThreadPool& commands, QObject* parent)
    : QObject(parent), tokens_(system_random_128), profile_(new QWebEngineProfile(this)) {
    // Off the record: nothing of a page is kept on disk, so nothing carries over between pages
    // or runs through storage.
    profile_->installUrlSchemeHandler(APP_SCHEME, new PageSchemeHandler(host, tokens_, commands, profile_));
}

void PageProfile::bind(QWebEnginePage& page, const std::string& label) {
    page.setUrlRequestInterceptor(new PageTokenInterceptor(tokens_.issue(label), &page));
}

} // namespace lumikin
