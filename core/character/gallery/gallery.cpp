/*
 * Runs the gallery from a character's menu: a background task fetches the catalogue into shared
 * state, the submenu is built from a copy of it, and a chosen entry is applied from disk or
 * downloaded. Between menu and choice only the id travels, so the entry is looked up again when it
 * is chosen. Shared state is touched only under its own lock, and no lock is held across a fetch,
 * a disk check or the start of a task.
 */
#include "gallery.h"

#include "catalogue.h"
#include "model_files.h"
#include "character/models/model_choice.h"
#include "ground/text/bidi_controls.h"

#include <charconv>
#include <set>
#include <string_view>
#include <vector>

namespace lumikin {
namespace {

// to_chars, unlike printf, ignores the C locale, which Qt sets from the user's settings on
// Unix: a German locale must not turn 11.8 into 11,8.
std::string download_size_text(uint64_t bytes) {
    char text[32];
    // Counts in units of 1048576 bytes, so 12582912 gives "12.0". The largest uint64_t gives 14
    // digits, a point and one decimal, which fits the buffer.
    auto end = std::to_chars(text, text + sizeof text, double(bytes) / 1048576.0, std::chars_format::fixed, 1).ptr;
    return std::string(text, end);
}

MenuItem entry_item(CharacterHost& host, const GalleryModel& model, const std::optional<std::string>& current,
                    const std::set<std::string>& downloading) {
    const std::optional<std::string> source = model_source(host, model.id);
    const bool is_current = current && source && *current == *source;
    std::string label;
    // The order matters: an id on its way shows as such even when a file for it is already on
    // disk.
    if (is_current) label = model.name + " ✓";
    else if (downloading.count(model.id)) label = model.name + " (받는 중…)";
    else if (is_downloaded(host, model)) label = model.name;
    else label = model.name + " (받기 " + download_size_text(model.size) + "MB)";
    // An entry being downloaded stays enabled; choosing it again starts no second download.
    return MenuItem::plain("gal:" + model.id, std::move(label), !is_current);
}

void fetch_catalogue(CharacterHost& host) {
    const std::string url = gallery_base_url(host.updater_endpoint) + "models.json";
    const Result<Bytes> body = host.network.fetch_limited(url, CATALOGUE_TIMEOUT, CATALOGUE_LIMIT);
    Result<std::vector<GalleryModel>> parsed =
        body ? parse_catalogue(as_chars(body.value())) : Result<std::vector<GalleryModel>>::failure(body.error());
    if (parsed) {
        std::lock_guard guard(host.gallery_state.catalogue.lock);
        host.gallery_state.catalogue.value = std::move(parsed.value());
        return;
    }
    // The catalogue of an earlier fetch stays, so a failed refresh does not empty the submenu.
    host.diagnostics.diagnostic("캐릭터 모음 목록을 받을 수 없습니다: " + parsed.error());
    std::lock_guard guard(host.gallery_state.catalogue_fetched_at.lock);
    host.gallery_state.catalogue_fetched_at.value.reset();
}

} // namespace

Status refresh_catalogue(CharacterHost& host) {
    const Instant now = host.process.now();
    {
        std::lock_guard guard(host.gallery_state.catalogue_fetched_at.lock);
        auto& started = host.gallery_state.catalogue_fetched_at.value;
        if (started && now - *started < CATALOGUE_REFRESH_INTERVAL) return {};
        // Set under the same lock as the test and before the task starts, so two calls at once
        // cannot both fetch.
        started = now;
    }
    Status fetching = host.tasks.run([&host] { fetch_catalogue(host); });
    if (!fetching) {
        std::lock_guard guard(host.gallery_state.catalogue_fetched_at.lock);
        // A task that never started cannot clear the time itself.
        host.gallery_state.catalogue_fetched_at.value.reset();
    }
    return fetching;
}

MenuItem build_gallery_submenu(CharacterHost& host, const std::optional<std::string>& current_model) {
    std::vector<GalleryModel> catalogue;
    {
        std::lock_guard guard(host.gallery_state.catalogue.lock);
        catalogue = host.gallery_state.catalogue.value;
    }
    std::set<std::string> downloading;
    {
        std::lock_guard guard(host.gallery_state.downloading.lock);
        downloading = host.gallery_state.downloading.value;
    }
    std::vector<MenuItem> items;
    if (catalogue.empty())
        items.push_back(MenuItem::plain("gal-wait", "목록을 받는 중… (잠시 뒤 다시 열어 주세요)", false));
    for (const GalleryModel& model : catalogue) items.push_back(entry_item(host, model, current_model, downloading));
    return MenuItem::submenu("캐릭터 모음", std::move(items));
}

void choose_gallery_model(CharacterHost& host, const std::string& label, const std::string& id) {
    std::optional<GalleryModel> entry;
    {
        std::lock_guard guard(host.gallery_state.catalogue.lock);
        for (const GalleryModel& m : host.gallery_state.catalogue.value)
            if (m.id == id) {
                entry = m;
                break;
            }
    }
    if (!entry) return; // the catalogue changed since the menu was built
    const std::optional<std::string> source = model_source(host, id);
    if (!source) return;
    if (is_downloaded(host, *entry)) {
        apply_model(host, label, *source);
        return;
    }
    {
        std::lock_guard guard(host.gallery_state.downloading.lock);
        // The insert is test and claim in one step. download_model gives the claim back when it
        // ends, the branch below when no task starts.
        if (!host.gallery_state.downloading.value.insert(id).second) return; // already on its way
    }
    // Sent before the task starts, so the empty notice that ends a download cannot overtake it and
    // leave this text standing.
    host.windows.emit_event(label, "notice", "'" + without_bidi_controls(entry->name) + "' 받는 중…");
    // The task may outlive this call, so it owns copies of all but the host, which must outlive
    // the task.
    Status started = host.tasks.run(
        [&host, label, model = *entry, destination = *source] { download_model(host, label, model, destination); });
    if (!started) {
        {
            std::lock_guard guard(host.gallery_state.downloading.lock);
            host.gallery_state.downloading.value.erase(id);
        }
        host.windows.emit_event(label, "notice", "");
        host.diagnostics.diagnostic(started.error());
    }
}

} // namespace lumikin
