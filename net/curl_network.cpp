/*
 * Fetches HTTPS resources into memory through libcurl, holding each body to the caller's limit.
 * The constructor prepares the certificates once: it joins the system store and the extra
 * authority in memory, or keeps the reason it could not. Each fetch then uses a handle of its own,
 * reports that reason if there is one, and collects the body through take_chunk.
 */
#include "curl_network.h"

#include <curl/curl.h>

#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>

namespace lumikin {
namespace {

std::optional<std::string> read_text_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return text.str();
}

struct CurlDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
using CurlHandle = std::unique_ptr<CURL, CurlDeleter>;

// The store curl would use by itself, as a file path.
std::optional<std::string> system_ca_file() {
    CurlHandle curl(curl_easy_init());
    if (!curl) return std::nullopt;
    char* path = nullptr;
    // The path belongs to the handle, so it is copied into a string before the handle is cleaned
    // up.
    if (curl_easy_getinfo(curl.get(), CURLINFO_CAINFO, &path) != CURLE_OK || !path) return std::nullopt;
    return std::string(path);
}

struct Transfer {
    uint64_t limit;
    Bytes body;
    bool too_large = false;
    CURL* curl;
};

size_t take_chunk(char* data, size_t size, size_t count, void* context) {
    auto& t = *static_cast<Transfer*>(context);
    const size_t n = size * count;
    // A body of exactly the limit passes: with a limit of 10 and 8 bytes held, a chunk of 2 is
    // taken and one of 3 is refused.
    if (t.body.size() + n > t.limit) {
        t.too_large = true;
        return 0; // stops the transfer
    }
    // Reserves once, on the first chunk, and only for an announced length within the limit, so a
    // server's claim cannot cause a larger allocation.
    if (t.body.empty()) {
        curl_off_t announced = -1;
        if (curl_easy_getinfo(t.curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced) == CURLE_OK && announced > 0 &&
            uint64_t(announced) <= t.limit)
            t.body.reserve(size_t(announced));
    }
    t.body.insert(t.body.end(), data, data + n);
    return n;
}

} // namespace

CurlNetwork::CurlNetwork(const std::string& extra_ca_file) {
    static std::once_flag initialised;
    // Global set-up runs once per process, however many CurlNetwork objects are made.
    std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    if (extra_ca_file.empty()) return;
    const std::optional<std::string> extra = read_text_file(extra_ca_file);
    if (!extra) {
        // A constructor has no result to return, so the reason is kept and every fetch fails with
        // it.
        ca_failure_ = "인증서 파일을 읽을 수 없습니다: " + extra_ca_file;
        return;
    }
    std::string bundle;
    // The blob given to curl replaces its default store, so the system's certificates have to be
    // in it too. The newline keeps the two PEM texts apart when the first lacks a final one.
    if (const auto system = system_ca_file())
        if (const auto text = read_text_file(*system)) bundle = *text + "\n";
    ca_bundle_ = bundle + *extra;
}

Result<Bytes> CurlNetwork::fetch_limited(const std::string& url, std::chrono::milliseconds timeout, uint64_t limit) {
    if (ca_failure_) return Result<Bytes>::failure(*ca_failure_);
    CurlHandle curl(curl_easy_init());
    if (!curl) return Result<Bytes>::failure("HTTP 클라이언트를 만들 수 없습니다");
    Transfer transfer{limit, {}, false, curl.get()};
    char error[CURL_ERROR_SIZE] = {};
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_USERAGENT, "lumikin");
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, long(timeout.count()));
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    // Redirects are followed, so the HTTPS restriction is set for them as well.
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);
    // Refuses a too large announced length early; take_chunk catches bodies that announce none.
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(limit));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, take_chunk);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error);
    if (ca_bundle_) {
        // With NOCOPY curl reads these bytes in place, so ca_bundle_ must stay unchanged until the
        // transfer ends.
        curl_blob blob{ca_bundle_->data(), ca_bundle_->size(), CURL_BLOB_NOCOPY};
        curl_easy_setopt(c, CURLOPT_CAINFO_BLOB, &blob);
    }
    const CURLcode code = curl_easy_perform(c);
    // Checked before the general failure, because a chunk refused by take_chunk reaches here as a
    // plain write error.
    if (transfer.too_large || code == CURLE_FILESIZE_EXCEEDED) return Result<Bytes>::failure(TOO_LARGE_TEXT);
    // The buffer starts zeroed, so an empty one means curl wrote no detail and the general text
    // for the code is used.
    if (code != CURLE_OK) return Result<Bytes>::failure(error[0] ? error : curl_easy_strerror(code));
    return std::move(transfer.body);
}

} // namespace lumikin
