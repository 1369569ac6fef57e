/*
 * Runs the gallery from catalogue to shown character against a fake shell, network and clock, with
 * real files in a temporary folder. The fixture opens one window, fenn-1, and its helpers write
 * model files, choose a model and read back labels and events. A test sets the catalogue in the
 * state or fetches it, then checks what was requested, stored, announced and loaded. Work is
 * queued as tasks, so results are checked after the tasks have gone idle.
 */
#include "fake_shell.h"
#include "glb_bytes.h"
#include "character/gallery/gallery.h"
#include "character/gallery/model_files.h"
#include "ground/host/settings_access.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace lumikin {
namespace {

using namespace std::chrono_literals;

constexpr const char* BASE = "https://gallery.test/lumikin/";
const std::string WARNING_TEXT = "캐릭터를 받지 못했습니다.\n인터넷 연결을 확인한 뒤 다시 시도해 주세요.";

Bytes bytes(const std::string& text) { return Bytes(text.begin(), text.end()); }
std::string read(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class Gallery : public ::testing::Test {
protected:
    // The settings file and the models folder share the temporary folder. The models folder is
    // only named here, not created; put_file creates it where a test needs it.
    Gallery() : t(dir.path() / "config" / "config.json") {
        t.host.updater_endpoint = std::string(BASE) + "latest.json";
        t.shell.models_path = dir.path() / "models";
        t.shell.add_window("fenn-1", {0, 0, 288, 384});
    }
    // Builds the submenu afresh on each call, so it shows the disk, the catalogue and `current` as
    // they are at that moment.
    std::vector<std::string> labels() {
        std::vector<std::string> out;
        for (const MenuItem& i : build_gallery_submenu(t.host, current).children) out.push_back(i.label);
        return out;
    }
    std::filesystem::path model_file(const std::string& id) { return dir.path() / "models" / (id + ".vrm"); }
    // The last diagnostic line, or a note that there was none: a case that prints nothing fails
    // with a message instead of reading past the end.
    std::string last_diagnostic() const {
        return t.shell.diagnostics.empty() ? "(no diagnostic)" : t.shell.diagnostics.back();
    }
    void put_file(const std::string& id, const std::string& contents) {
        std::filesystem::create_directories(dir.path() / "models");
        std::ofstream(model_file(id), std::ios::binary) << contents;
    }
    // Payloads of the events called `name`, in the order they were sent. Each must be a JSON
    // string, or get throws.
    std::vector<std::string> events(const std::string& name) {
        std::vector<std::string> out;
        for (const auto& e : t.shell.events)
            if (e.name == name) out.push_back(e.payload.get<std::string>());
        return out;
    }
    // Waits for the download and what follows it, so the checks after this call see the finished
    // state.
    void choose(const std::string& id) {
        choose_gallery_model(t.host, "fenn-1", id);
        t.tasks.wait_until_idle();
    }

    // Declared before `t`, whose constructor argument uses its path; members are destroyed in
    // reverse, so the folder also outlives the host.
    testing::TempDir dir;
    testing::TestHost t;
    std::optional<std::string> current;
};

TEST_F(Gallery, TheCatalogueIsFetchedAtMostEveryTenMinutesAndAgainAtOnceAfterAFailure) {
    const std::string url = std::string(BASE) + "models.json";
    t.network.answers.emplace(url, bytes(R"([{"id":"rin","name":"린","size":3}])"));
    // Sets the clock to `at` after the epoch, asks for a refresh and returns the number of fetches
    // so far, not the number this call made. An unchanged number means the list was still fresh.
    auto refresh = [&](Clock::duration at) {
        t.clock_now = Instant{} + at;
        EXPECT_TRUE(refresh_catalogue(t.host));
        t.tasks.wait_until_idle();
        return t.network.fetch_count();
    };
    EXPECT_EQ(refresh(0s), 1u);
    ASSERT_EQ(t.state.gallery.catalogue.value.size(), 1u);
    EXPECT_EQ(t.network.fetches[0].url, url);
    EXPECT_EQ(t.network.fetches[0].timeout, 15s);
    EXPECT_EQ(t.network.fetches[0].limit, 524288u);
    // One second short of ten minutes keeps the list; at exactly 600 the next fetch is made.
    EXPECT_EQ(refresh(599s), 1u);
    EXPECT_EQ(refresh(600s), 2u);

    t.network.answers.erase(url); // the server goes away
    // The last good fetch was at 600, so at 1200 the list is due again.
    EXPECT_EQ(refresh(1200s), 3u);
    EXPECT_EQ(last_diagnostic(), "캐릭터 모음 목록을 받을 수 없습니다: Couldn't connect to server");
    EXPECT_EQ(t.state.gallery.catalogue.value.size(), 1u) << "a failed fetch keeps the list it had";
    EXPECT_EQ(refresh(1201s), 4u) << "after a failure the next opening tries again";

    // An answer that arrives but is no array counts as a failure too: the next refresh, one second
    // later, fetches again.
    t.network.answers.emplace(url, bytes(R"({"id":"rin"})"));
    EXPECT_EQ(refresh(1202s), 5u);
    EXPECT_EQ(last_diagnostic(), "캐릭터 모음 목록을 받을 수 없습니다: 목록이 배열이 아닙니다");
    // emplace would leave the existing answer in place, so the new one has to be assigned.
    t.network.answers.insert_or_assign(url, bytes("[]"));
    EXPECT_EQ(refresh(1203s), 6u);
    EXPECT_TRUE(t.state.gallery.catalogue.value.empty()) << "a good list without entries replaces the old one";
}

TEST_F(Gallery, EntriesAreLabelledByWhatIsOnDisk) {
    // The catalogue gives 5 bytes for the first three, and only the file with exactly 5 counts as
    // downloaded; one byte fewer or more offers the download again.
    put_file("match", "glTF!");
    put_file("short", "glTF");
    put_file("long", "glTF!!");
    put_file("any", testing::glb());
    put_file("broken", "glTF" + std::string(23, '\x7F')); // without a size, its own header must fit
    put_file("empty", "");
    // A size of 0 means unknown, so the file's own structure decides. The label divides by 1024 ×
    // 1024: 12345678 bytes give 11.77, shown as 11.8MB, and 5 bytes show as 0.0MB.
    t.state.gallery.catalogue.value = {{"match", "맞음", 5},        {"short", "모자람", 5}, {"long", "넘침", 5},
                                       {"any", "크기 모름", 0},     {"broken", "깨짐", 0},  {"empty", "빈 파일", 0},
                                       {"absent", "없음", 12345678}};
    EXPECT_EQ(labels(), (std::vector<std::string>{"맞음", "모자람 (받기 0.0MB)", "넘침 (받기 0.0MB)", "크기 모름",
                                                  "깨짐 (받기 0.0MB)", "빈 파일 (받기 0.0MB)", "없음 (받기 11.8MB)"}));
    current = model_file("match").string();
    EXPECT_EQ(labels().at(0), "맞음 ✓");
    // The character already shown cannot be chosen again.
    EXPECT_FALSE(build_gallery_submenu(t.host, current).children.at(0).enabled);

    t.shell.models_path.reset(); // no data folder: nothing is on disk, nothing is current
    EXPECT_EQ(labels().at(0), "맞음 (받기 0.0MB)");
    EXPECT_FALSE(is_downloaded(t.host, {"match", "맞음", 5}));
    // The built-in model needs no file, so it counts as downloaded even without a models folder.
    EXPECT_TRUE(is_downloaded(t.host, {"nimbi", "님비", 5}));
}

TEST_F(Gallery, AModelOnDiskIsShownAtOnceWithoutTheNetwork) {
    put_file("rin", "glTF!");
    t.state.gallery.catalogue.value = {{"rin", "린", 5}, {"nimbi", "님비", 0}};
    choose("rin");
    choose("nimbi");
    EXPECT_EQ(t.network.fetch_count(), 0u);
    EXPECT_TRUE(events("notice").empty());
    // A downloaded model is loaded by its file path, the built-in one by the BUILTIN_MODEL
    // constant.
    EXPECT_EQ(events("load-model"), (std::vector<std::string>{model_file("rin").string(), BUILTIN_MODEL}));
    EXPECT_EQ(config_for(t.state, "fenn-1").model_path, BUILTIN_MODEL);
}

TEST_F(Gallery, ADownloadIsStoredWholeAndShownOnTheCharacterItWasChosenFor) {
    t.state.gallery.catalogue.value = {{"rin", "린", 0}};
    put_file("rin", ""); // an empty file counts as not downloaded
    // Opening this file relies on put_file above having created the folder. None of its text may
    // end up in the stored model.
    std::ofstream(dir.path() / "models" / "rin.vrm.part") << "left over from an interrupted run, and longer";
    const std::string url = std::string(BASE) + "models/rin.vrm";
    const std::string model = testing::glb(testing::VRM1_JSON, 2000);
    t.network.answers.emplace(url, bytes(model));
    // Runs in the middle of the fetch, when the id is marked as downloading. The second choice
    // must start nothing, which the single fetch and the single pair of notices below confirm.
    t.network.while_fetching = [&] {
        EXPECT_EQ(labels(), (std::vector<std::string>{"린 (받는 중…)"}));
        choose_gallery_model(t.host, "fenn-1", "rin"); // the same choice again while it runs
    };
    choose("rin");

    ASSERT_EQ(t.network.fetch_count(), 1u);
    EXPECT_EQ(t.network.fetches[0].url, url);
    EXPECT_EQ(t.network.fetches[0].timeout, 600s);
    EXPECT_EQ(t.network.fetches[0].limit, 209715200u);
    // The empty notice takes the first one down once the download is over.
    EXPECT_EQ(events("notice"), (std::vector<std::string>{"'린' 받는 중…", ""}));
    EXPECT_EQ(read(model_file("rin")), model);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "models" / "rin.vrm.part"));
    EXPECT_EQ(events("load-model"), (std::vector<std::string>{model_file("rin").string()}));
    // Reads the settings back from disk, which shows that the choice was saved and not only held
    // in memory.
    EXPECT_EQ(load_settings(t.state.settings_path).fenns.at("fenn-1").model_path, model_file("rin").string());
    EXPECT_TRUE(t.state.gallery.downloading.value.empty());
    EXPECT_TRUE(t.shell.messages.empty());
}

TEST_F(Gallery, AFailedDownloadLeavesTheOldFileAndWarns) {
    struct Case {
        std::string name;
        std::optional<Bytes> answer;
        std::string diagnostic;
    };
    const std::string not_a_vrm = "캐릭터를 받을 수 없습니다 (rin): VRM 파일이 아닙니다";
    const std::string whole = testing::glb(testing::VRM1_JSON, 100);
    std::string longer_than_said = whole, chunk_past_the_end = whole;
    // Byte 8 is the lowest byte of the header's length field. The file has 124 bytes, so the field
    // now says 125 while the size stays the same.
    longer_than_said[8] = char(whole.size() + 1);
    chunk_past_the_end[12] += 4; // the JSON chunk runs into the next one, which then ends past the file
    const Case cases[] = {
        {"html page", bytes("<!doctype html>"), not_a_vrm},
        {"three bytes", bytes("glT"), not_a_vrm},
        {"short header", bytes(whole.substr(0, 10)), not_a_vrm},
        {"27 bytes starting with glTF", bytes("glTF" + std::string(23, 'x')), not_a_vrm},
        {"a length other than the size", bytes(longer_than_said), not_a_vrm},
        {"cut short", bytes(whole.substr(0, 60)), not_a_vrm},
        {"a chunk past the end", bytes(chunk_past_the_end), not_a_vrm},
        {"JSON without VRM", bytes(testing::glb(R"({"asset":{"version":"2.0"}})", 100)), not_a_vrm},
        {"refused", std::nullopt, "캐릭터를 받을 수 없습니다 (rin): Couldn't connect to server"},
    };
    t.state.gallery.catalogue.value = {{"rin", "린", 100}};
    put_file("rin", "glTF old"); // wrong size: downloaded again
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without an answer for the URL the fake network refuses the connection, which is what the
        // case without bytes needs.
        t.network.answers.clear();
        if (c.answer) t.network.answers.emplace(std::string(BASE) + "models/rin.vrm", *c.answer);
        // Messages and events are cleared so that each case counts only its own. Diagnostics pile
        // up, and only the last is read.
        t.shell.messages.clear();
        t.shell.events.clear();
        choose("rin");
        EXPECT_EQ(last_diagnostic(), c.diagnostic);
        ASSERT_EQ(t.shell.messages.size(), 1u);
        EXPECT_EQ(t.shell.messages[0].kind, MessageKind::Warning);
        EXPECT_EQ(t.shell.messages[0].title, "캐릭터 모음");
        EXPECT_EQ(t.shell.messages[0].text, WARNING_TEXT);
        EXPECT_EQ(read(model_file("rin")), "glTF old");
        // Counts the folder's entries: one means that just the old model is there and no partial
        // file was left behind.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path() / "models"), {}), 1);
        EXPECT_EQ(events("notice"), (std::vector<std::string>{"'린' 받는 중…", ""}));
        EXPECT_TRUE(events("load-model").empty());
        // The following cases depend on this too: an id still marked as downloading would make
        // their choice do nothing.
        EXPECT_TRUE(t.state.gallery.downloading.value.empty()) << "the id is free for another try";
    }
}

TEST_F(Gallery, ADownloadForACharacterClosedMeanwhileBringsNoRecordBack) {
    t.state.gallery.catalogue.value = {{"rin", "린", 0}};
    t.network.answers.emplace(std::string(BASE) + "models/rin.vrm", bytes(testing::glb()));
    // Closes the window while the download runs. The file is still stored for later use, but
    // nothing is loaded and no settings entry is made for the closed character.
    t.network.while_fetching = [&] { t.shell.windows.erase("fenn-1"); };
    choose("rin");
    EXPECT_TRUE(std::filesystem::exists(model_file("rin")));
    EXPECT_TRUE(events("load-model").empty());
    EXPECT_EQ(t.state.settings.value.fenns.count("fenn-1"), 0u);
}

TEST_F(Gallery, NothingHappensForAnEntryNoLongerListedOrWithoutADataFolder) {
    t.state.gallery.catalogue.value = {{"rin", "린", 0}};
    // "sol" is not in the catalogue, and "rin" afterwards has no folder to go to. Both stop before
    // the first notice, so no event is sent at all.
    choose("sol");
    t.shell.models_path.reset();
    choose("rin");
    EXPECT_EQ(t.network.fetch_count(), 0u);
    EXPECT_TRUE(t.shell.events.empty());
}

} // namespace
} // namespace lumikin
