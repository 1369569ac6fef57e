/*
 * Holds the wanderers' last told places and mirrors them in a small text file that a later start
 * reads back. Each telling replaces latest_, and the file is rewritten from it when the set of
 * characters changes or the period has passed; kept_ remembers what was last written, so unchanged
 * places cost no write. One mutex covers both maps, the write time and the file work.
 */
#include "wander_places.h"

#include <charconv>
#include <fstream>
#include <sstream>
#include <system_error>

namespace lumikin {
namespace {

namespace fs = std::filesystem;

bool same_characters(const Places& a, const Places& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](const auto& x, const auto& y) { return x.first == y.first; });
}

// The whole word must be a number that fits: "-20" reads, "20px" and "+20" do not.
bool read_int32(std::string_view word, int32_t& out) {
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), out);
    return error == std::errc{} && end == word.data() + word.size();
}

} // namespace

std::string wander_places_text(const Places& places) {
    std::string text;
    for (const auto& [label, p] : places) text += label + " " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n";
    return text;
}

Places read_wander_places(std::string_view text) {
    Places places;
    std::istringstream lines{std::string(text)};
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string label, x, y, more;
        Position p;
        // Exactly three words count, so a cut-off "fenn-1 300" is left out; of two lines for one
        // label the later wins.
        if (words >> label >> x >> y && !(words >> more) && read_int32(x, p.x) && read_int32(y, p.y)) places[label] = p;
    }
    return places;
}

void WanderPlaces::keep(const Places& places, Instant now) {
    std::lock_guard hold(lock_);
    // Compared before latest_ is overwritten. A label dropped by saved() counts as new when it is
    // told again, so it is written without waiting for the period.
    const bool changed_characters = !same_characters(places, latest_);
    latest_ = places;
    if (latest_ == kept_) return;
    if (changed_characters || now - written_at_ >= WANDER_PLACES_PERIOD) {
        written_at_ = now;
        write_locked();
    }
}

void WanderPlaces::saved(const std::string& label) {
    std::lock_guard hold(lock_);
    latest_.erase(label);
    if (kept_.contains(label)) write_locked();
}

Places WanderPlaces::take_left() {
    std::lock_guard hold(lock_);
    if (file_.empty()) return {};
    std::ostringstream text;
    {
        // Closed before the removal, which an open file would stop on Windows.
        std::ifstream in(file_, std::ios::binary);
        text << in.rdbuf();
    }
    std::error_code error;
    fs::remove(file_, error);
    return read_wander_places(text.str());
}

// A plain write, never flushed to the disk: it has to outlive a crash of the program, not of the computer.
void WanderPlaces::write_locked() {
    // The caller already holds lock_; taking it again here would deadlock.
    kept_ = latest_;
    if (file_.empty()) return;
    std::error_code error;
    if (kept_.empty()) {
        fs::remove(file_, error);
        return;
    }
    fs::create_directories(file_.parent_path(), error);
    fs::path part = file_;
    part += ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        if (!(out << wander_places_text(kept_))) return;
    }
    // The new text takes the old file's place only here, so a crash during the write leaves the
    // earlier places readable.
    fs::rename(part, file_, error);
}

void put_kept_places(Settings& settings, const Places& places) {
    for (const auto& [label, p] : places)
        if (auto it = settings.fenns.find(label); it != settings.fenns.end()) it->second.position = p;
}

} // namespace lumikin
