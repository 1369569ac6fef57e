/*
 * Fetches the catalogue and models through the curl network from a loopback HTTPS server, then
 * checks what is left on disk and what the user is told. The server runs once for the whole suite,
 * while each test gets a new folder, shell, state and network. A test points the host's endpoint
 * at a path of the server, starts a refresh or chooses a model, and waits until the tasks are idle
 * before it reads files, diagnostics, messages or events.
 */
#include "curl_network.h"
#include "fake_shell.h"
#include "character/gallery/gallery.h"
#include "loopback_server.h"
#include "peak_memory.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>

namespace lumikin {
namespace {

using namespace std::chrono_literals;

// The program's network with every timeout cut short, for a server that stalls.
class ShortTimeouts : public Network {
public:
    explicit ShortTimeouts(Network& inner) : inner_(inner) {}
    // The caller's timeout is replaced by 1.5 s, while the size limit passes through unchanged.
    // The count goes up before the request, so a fetch that fails is counted too.
    Result<Bytes> fetch_limited(const std::string& url, std::chrono::milliseconds, uint64_t limit) override {
        ++fetches;
        return inner_.fetch_limited(url, 1500ms, limit);
    }
    std::atomic<int> fetches{0};

private:
    Network& inner_;
};

class GalleryOverHttps : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server = std::make_unique<testing::LoopbackServer>(); }
    static void TearDownTestSuite() { server.reset(); }
    static inline std::unique_ptr<testing::LoopbackServer> server;

    GalleryOverHttps() : t(dir.path() / "config" / "config.json") {
        t.shell.models_path = dir.path() / "models";
        t.shell.add_window("fenn-1", {0, 0, 288, 384});
        host.updater_endpoint = server->url("/g/latest.json");
    }
    // Puts a catalogue of one entry straight into the state, so no refresh has to come first; the
    // id doubles as the shown name. Returns once the tasks are idle, whether or not the download
    // worked.
    void download(const std::string& id, uint64_t listed_size = 0) {
        t.state.gallery.catalogue.value = {{id, id, listed_size}};
        choose_gallery_model(host, "fenn-1", id);
        t.tasks.wait_until_idle();
    }
    std::filesystem::path file(const std::string& name) { return dir.path() / "models" / name; }
    void put(const std::string& name, const std::string& contents) {
        std::filesystem::create_directories(dir.path() / "models");
        std::ofstream(file(name), std::ios::binary) << contents;
    }
    // Gives 0 for a missing file as well as an empty one; the error_code form keeps file_size from
    // throwing.
    uintmax_t size_of(const std::string& name) {
        std::error_code ec;
        const uintmax_t n = std::filesystem::file_size(file(name), ec);
        return ec ? 0 : n;
    }
    std::string failure() { return t.shell.diagnostics.empty() ? "" : t.shell.diagnostics.back(); }
    bool warned() {
        return !t.shell.messages.empty() && t.shell.messages.back().kind == MessageKind::Warning &&
               t.shell.messages.back().text == "캐릭터를 받지 못했습니다.\n인터넷 연결을 확인한 뒤 다시 시도해 주세요.";
    }

    // Members are built in this order and destroyed in reverse: t takes its paths from dir,
    // network reads the CA file of the running server, and short_network and host are made from
    // the members above them.
    testing::TempDir dir;
    testing::TestHost t;
    CurlNetwork network{server->ca_file};
    ShortTimeouts short_network{network};
    Host host{t.state, t.shell, t.installer, t.process, network, t.tasks};
};

TEST_F(GalleryOverHttps, ACatalogueOverHalfAMebibyteIsRefusedAndTriedAgainNextTime) {
    host.updater_endpoint = server->url("/big/latest.json");
    ASSERT_TRUE(refresh_catalogue(host));
    t.tasks.wait_until_idle();
    EXPECT_EQ(failure(), "캐릭터 모음 목록을 받을 수 없습니다: 파일이 너무 큽니다");
    // No fetch time is recorded for the refused list, and the refresh below must be able to start
    // at once.
    EXPECT_FALSE(t.state.gallery.catalogue_fetched_at.value.has_value());

    host.updater_endpoint = server->url("/g/latest.json");
    ASSERT_TRUE(refresh_catalogue(host));
    t.tasks.wait_until_idle();
    ASSERT_EQ(t.state.gallery.catalogue.value.size(), 2u);
    EXPECT_EQ(t.state.gallery.catalogue.value[1].id, "exact");
}

// An unannounced body of exactly the limit is taken by fetch_limited (its own test); one
// 200 MiB file on disk is enough here.
TEST_F(GalleryOverHttps, ModelsUpToTwoHundredMebibytesAreTakenAnnouncedOrNot) {
    struct Case {
        std::string id;
        bool ok;
    };
    for (const Case& c : {Case{"exact", true}, Case{"over", false}, Case{"over-chunked", false}}) {
        SCOPED_TRACE(c.id);
        download(c.id);
        if (c.ok) {
            // 200 * 1024 * 1024 = 209715200 bytes, the largest body that is taken.
            EXPECT_EQ(size_of(c.id + ".vrm"), 209715200u);
            EXPECT_EQ(t.shell.events.back().name, "load-model");
        } else {
            EXPECT_EQ(failure(), "캐릭터를 받을 수 없습니다 (" + c.id + "): 파일이 너무 큽니다");
            EXPECT_FALSE(std::filesystem::exists(file(c.id + ".vrm")));
            EXPECT_TRUE(warned());
        }
        // Frees the 200 MiB before the next case; removing a file that is not there is no error.
        std::filesystem::remove(file(c.id + ".vrm"));
    }
}

TEST_F(GalleryOverHttps, FailuresEndInTheWarningAndLeaveNoFile) {
    struct Case {
        std::string name, id, endpoint, diagnostic_part;
    };
    const Case cases[] = {
        {"an html page", "page", server->url("/g/latest.json"), "VRM 파일이 아닙니다"},
        {"a status of 404", "gone", server->url("/g/latest.json"), "404"},
        {"a refused connection", "small",
         "https://localhost:" + std::to_string(testing::closed_port()) + "/g/latest.json", "onnect"},
        {"a certificate from another authority", "small", server->other_url("/g/latest.json"), "certificate"},
        {"a JSON part of 20 MiB", "json-over-the-cap", server->url("/g/latest.json"),
         "VRM의 JSON 부분이 너무 큽니다 (16 MiB 초과)"},
        {"a JSON part nested 8 MiB deep", "json-too-deep", server->url("/g/latest.json"),
         "VRM의 JSON 부분이 너무 깊게 중첩되어 있습니다"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared so that warned() cannot pass on the warning of an earlier case. The diagnostics
        // stay, so the id and diagnostic_part have to tell the cases apart.
        t.shell.messages.clear();
        host.updater_endpoint = c.endpoint;
        const testing::PeakMemory peak;
        download(c.id);
        // The body itself, as it arrives and as it is checked; nothing in proportion to its JSON.
        std::printf("[ MEMORY ] %s: %.1f MiB at the peak\n", c.name.c_str(), peak.growth_mib());
        // For the 20 MiB JSON part this leaves room for five times its size.
        EXPECT_LT(peak.growth_mib(), 100.0);
        EXPECT_NE(failure().find("캐릭터를 받을 수 없습니다 (" + c.id + "): "), std::string::npos) << failure();
        EXPECT_NE(failure().find(c.diagnostic_part), std::string::npos) << failure();
        EXPECT_TRUE(warned());
        EXPECT_FALSE(std::filesystem::exists(file(c.id + ".vrm")));
        EXPECT_FALSE(std::filesystem::exists(file(c.id + ".vrm.part")));
    }
}

TEST_F(GalleryOverHttps, AStaleTemporaryFileIsOverwrittenAndAnOldModelReplacedOnlyWhole) {
    // The leftover is longer than the new model: appending would give 14096 bytes and writing over
    // its start without truncating would leave 10000, so a size of 4096 shows a fresh file.
    put("small.vrm.part", std::string(10000, 'x'));
    put("small.vrm", "glTF old, of the wrong size");
    download("small", 4096);
    EXPECT_EQ(size_of("small.vrm"), 4096u);
    EXPECT_FALSE(std::filesystem::exists(file("small.vrm.part")));

    put("over.vrm", "glTF old");
    // One byte over the limit, so it must fail and leave the 8 bytes of "glTF old" in place.
    download("over", 209715201);
    EXPECT_EQ(size_of("over.vrm"), 8u) << "a failed download never touches the model there";
}

TEST_F(GalleryOverHttps, AStalledDownloadEndsAtItsTimeoutAndASecondChoiceMeanwhileDoesNothing) {
    // Shares state and tasks with the fixture's host but goes through short_network. download()
    // does not fit here, as it waits for the first choice to finish before a second could be made.
    Host shortened{t.state, t.shell, t.installer, t.process, short_network, t.tasks, {}, server->url("/g/latest.json")};
    t.state.gallery.catalogue.value = {{"stall", "멈춤", 0}};
    choose_gallery_model(shortened, "fenn-1", "stall");
    choose_gallery_model(shortened, "fenn-1", "stall");
    t.tasks.wait_until_idle();
    EXPECT_EQ(short_network.fetches, 1);
    EXPECT_NE(failure().find("캐릭터를 받을 수 없습니다 (stall): "), std::string::npos) << failure();
    // On a busy machine the cut-short time can run out while TLS is still being set up, which
    // curl words as "SSL connection timeout" rather than "Operation timed out".
    const bool timed_out =
        failure().find("timed out") != std::string::npos || failure().find("timeout") != std::string::npos;
    EXPECT_TRUE(timed_out) << failure();
    EXPECT_TRUE(warned());
    size_t notices = 0;
    for (const auto& e : t.shell.events) notices += e.name == "notice";
    EXPECT_EQ(notices, 2u) << "one notice shown and one cleared";
    EXPECT_FALSE(std::filesystem::exists(file("stall.vrm")));
}

} // namespace
} // namespace lumikin
