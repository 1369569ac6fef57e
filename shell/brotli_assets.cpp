/*
 * Serves page files from a table of Brotli streams and picks a MIME type by suffix. A lookup
 * converts the path to UTF-8, tries the cache, and on a miss scans the table for an exact match
 * and decodes it. A path outside the table, or a stream that fails to decode, gives none.
 */
#include "brotli_assets.h"

#include "page_assets.h"

#include <brotli/decode.h>

#include <map>
#include <mutex>

namespace lumikin {
namespace {

std::optional<QByteArray> decompress(const QByteArray& wanted) {
    for (std::size_t i = 0; i < PAGE_ASSET_COUNT; ++i) {
        const PageAsset& asset = PAGE_ASSETS[i];
        if (wanted != asset.path) continue;
        QByteArray out;
        BrotliDecoderState* state = BrotliDecoderCreateInstance(nullptr, nullptr, nullptr);
        size_t available_in = asset.size;
        const uint8_t* next_in = asset.data;
        BrotliDecoderResult result = BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT;
        // The starting value lets the first pass run. A 150000-byte file takes three passes,
        // yielding 65536, 65536 and 18928 bytes. All input is supplied up front, so a request for
        // more means a truncated stream, which ends the loop and counts as failure.
        while (result == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) {
            uint8_t chunk[65536];
            size_t available_out = sizeof chunk;
            uint8_t* next_out = chunk;
            result = BrotliDecoderDecompressStream(state, &available_in, &next_in, &available_out, &next_out, nullptr);
            out.append(reinterpret_cast<const char*>(chunk), int(sizeof chunk - available_out));
        }
        BrotliDecoderDestroyInstance(state);
        if (result != BROTLI_DECODER_RESULT_SUCCESS) return std::nullopt;
        return out;
    }
    return std::nullopt;
}

} // namespace

std::optional<QByteArray> page_asset(const QString& path) {
    // Every character's page loads the same files: each is decompressed once and then shared
    // (QByteArray copies share their bytes).
    static std::mutex lock;
    static std::map<QByteArray, QByteArray> cache; // only the table's own files, so it stays small
    const QByteArray wanted = path.toUtf8();
    // Held through the decoding too, so two threads asking for the same new file cannot both
    // decompress it.
    std::lock_guard guard(lock);
    if (const auto it = cache.find(wanted); it != cache.end()) return it->second;
    std::optional<QByteArray> body = decompress(wanted);
    // Failures are not cached: an unknown path scans the table again each time.
    if (body) cache.emplace(wanted, *body);
    return body;
}

QByteArray mime_type_for(const QString& path) {
    if (path.endsWith(".html")) return "text/html";
    if (path.endsWith(".js")) return "text/javascript";
    if (path.endsWith(".json")) return "application/json";
    return "application/octet-stream";
}

} // namespace lumikin
