/*
 * Runs update checks against a fake network and shell, from the fetched manifest to what the user
 * sees. A check ends silently, in a diagnostic line, in a message box or in a question, depending
 * on the manifest, the running version, the kind of install and whether the user asked for it.
 * UpdateHost sets up a version 1.2.3 install, a test serves a manifest, and the fakes record the
 * rest. The last tests cover the timing of scheduled checks and the pool they pause on.
 */
#include "fake_shell.h"
#include "temp_dir.h"
#include "updater/update_texts.h"
#include "updater/updater.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace lumikin {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// The host's setting, the fake network's answer and the expected fetch all use this one address;
// if they differed, a served manifest would not be found.
constexpr const char* ENDPOINT = "https://updates.test/lumikin/latest.json";

Bytes bytes_of(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Builds a manifest with one entry per platform. By default it covers both Linux and Windows, so
// the same test finds an update on either system; passing another list makes a release that has
// nothing for this machine.
std::string manifest(const std::string& version, const std::string& notes = "",
                     std::vector<std::string> platforms = {"linux-x86_64", "windows-x86_64"}) {
    nlohmann::json doc = {{"version", version}, {"notes", notes}, {"pub_date", "2026-12-01T00:00:00Z"}};
    doc["platforms"] = nlohmann::json::object();
    for (const auto& p : platforms)
        doc["platforms"][p] = {{"url", "https://updates.test/lumikin/" + p}, {"signature", "c2ln"}};
    return doc.dump();
}

// A host whose running version is 1.2.3, so 1.3.0 counts as newer and 1.2.2 as older. The prefix
// folder is a member, so it exists before the constructor body fills it and is removed with the
// host.
struct UpdateHost : testing::TestHost {
    UpdateHost() {
        host.updater_endpoint = ENDPOINT;
        host.updater_pubkey = testing::ANY_UPDATER_KEY;
        shell.app_version = "1.2.3";
#ifndef _WIN32
        // A per-user install, so that a found update can be offered.
        fs::create_directories(prefix.path() / "lib/lumikin/1.2.3/bin");
        std::ofstream(prefix.path() / "lib/lumikin/1.2.3/bin/lumikin") << "";
        fs::create_directories(prefix.path() / "bin");
        // The link target is relative to the bin folder that holds the link, so it resolves
        // wherever the temporary folder happens to be.
        fs::create_symlink("../lib/lumikin/1.2.3/bin/lumikin", prefix.path() / "bin/lumikin");
        shell.program = prefix.path() / "lib/lumikin/1.2.3/bin/lumikin";
#endif
    }
    // Serving again replaces the earlier answer. A test that never calls this gets a failed
    // connection.
    void serve(const std::string& text) { network.answers.insert_or_assign(ENDPOINT, bytes_of(text)); }
    testing::TempDir prefix;
};

// Collects the message texts and checks title and kind on the way, so every test that reads boxes
// through it also checks those two.
std::vector<std::string> texts(const testing::FakeShell& shell) {
    std::vector<std::string> out;
    for (const auto& m : shell.messages) {
        EXPECT_EQ(m.title, "Lumikin 업데이트");
        EXPECT_EQ(m.kind, MessageKind::Information);
        out.push_back(m.text);
    }
    return out;
}

using Texts = std::vector<std::string>;

// Diagnostics and boxes are listed apart because a failed check always leaves a diagnostic line,
// while the box appears only when the user asked.
struct CheckCase {
    const char* name;
    std::optional<std::string> served; // none: the connection fails
    bool interactive;
    Texts diagnostics, boxes;
};

class Check : public ::testing::TestWithParam<CheckCase> {};

TEST_P(Check, Outcome) {
    UpdateHost t;
    if (GetParam().served) t.serve(*GetParam().served);
    run_update_check(t.host, GetParam().interactive);
    EXPECT_EQ(t.shell.diagnostics, GetParam().diagnostics);
    EXPECT_EQ(texts(t.shell), GetParam().boxes);
    // No row of this table may end in a question, not even the newer release that lacks this
    // platform.
    EXPECT_TRUE(t.shell.questions.empty());
    // Stops the test here if nothing was fetched, since the next line reads the first element.
    ASSERT_EQ(t.network.fetches.size(), 1u);
    EXPECT_EQ(t.network.fetches[0].url, ENDPOINT);
}

// The user gets this one text whether the connection fails, the answer is not JSON or the key does
// not parse; the actual cause appears only in the diagnostics.
const std::string CONNECT_BOX = "업데이트 서버에 연결할 수 없습니다.\n인터넷 연결을 확인한 뒤 다시 시도해 주세요.";

INSTANTIATE_TEST_SUITE_P(
    Updates, Check,
    ::testing::Values(
        CheckCase{"SameVersionSilent", manifest("1.2.3"), false, {}, {}},
        CheckCase{"SameVersionInteractive", manifest("1.2.3"), true, {}, {"지금 최신 버전(1.2.3)을 쓰고 있습니다."}},
        CheckCase{"OlderVersionInteractive", manifest("1.2.2"), true, {}, {"지금 최신 버전(1.2.3)을 쓰고 있습니다."}},
        CheckCase{"PreReleaseOfTheRunningVersionIsOlder",
                  manifest("1.2.3-rc.1"),
                  true,
                  {},
                  {"지금 최신 버전(1.2.3)을 쓰고 있습니다."}},
        CheckCase{"NewerReleaseWithoutThisPlatform",
                  manifest("1.3.0", "", {"macos-aarch64"}),
                  true,
                  {},
                  {"지금 최신 버전(1.2.3)을 쓰고 있습니다."}},
        CheckCase{"NoConnectionSilent", std::nullopt, false, {"업데이트 확인 실패: Couldn't connect to server"}, {}},
        CheckCase{"NoConnectionInteractive",
                  std::nullopt,
                  true,
                  {"업데이트 확인 실패: Couldn't connect to server"},
                  {CONNECT_BOX}},
        CheckCase{"NotJson", "<html>", true, {"업데이트 확인 실패: 업데이트 정보가 JSON이 아닙니다"}, {CONNECT_BOX}},
        CheckCase{
            "MalformedVersion", manifest("1.3"), false, {"업데이트 확인 실패: 올바르지 않은 버전입니다: 1.3"}, {}}),
    [](const auto& info) { return info.param.name; });

TEST(UpdateCheck, AKeyThatDoesNotParseIsACheckFailureWithoutFetching) {
    UpdateHost t;
    t.host.updater_pubkey = "";
    // A newer version is on offer, so a check that carried on past the key would fetch it. The
    // empty fetch list below shows that the key is read before the network is used.
    t.serve(manifest("1.3.0"));
    run_update_check(t.host, true);
    EXPECT_EQ(t.shell.diagnostics, Texts{"업데이트 확인 실패: 업데이트 공개 키가 올바르지 않습니다"});
    EXPECT_EQ(texts(t.shell), Texts{CONNECT_BOX});
    EXPECT_TRUE(t.network.fetches.empty());
}

// Silent mode holds back "up to date" and failure boxes, but not the question about a version that
// can be installed.
TEST(UpdateCheck, ANewerVersionAsksInBothModes) {
    for (bool interactive : {false, true}) {
        UpdateHost t;
        t.serve(manifest("1.3.0", "\n\n- 더 빨라졌습니다\n"));
        run_update_check(t.host, interactive);
        ASSERT_EQ(t.shell.questions.size(), 1u) << interactive;
        const auto& q = t.shell.questions[0];
        EXPECT_EQ(q.title, "Lumikin 업데이트");
        EXPECT_EQ(
            q.text,
            "새 버전 1.3.0 이(가) 나왔습니다. (지금 1.2.3)\n\n- 더 빨라졌습니다\n\n지금 업데이트할까요? 잠깐 닫혔다가 새 버전으로 다시 켜집니다.");
        EXPECT_EQ(q.confirm, "업데이트");
        EXPECT_EQ(q.cancel, "나중에");
        EXPECT_TRUE(t.shell.messages.empty());
        EXPECT_TRUE(t.shell.diagnostics.empty());
    }
}

// The first check leaves nothing behind that would keep the second from asking about the same
// version.
TEST(UpdateCheck, TwoChecksAskTwice) {
    UpdateHost t;
    t.serve(manifest("1.3.0"));
    run_update_check(t.host, false);
    run_update_check(t.host, true);
    EXPECT_EQ(t.shell.questions.size(), 2u);
}

#ifndef _WIN32
TEST(UpdateCheck, AProgramItCannotReplaceNamesTheVersionInsteadOfAsking) {
    UpdateHost t;
    // Replaces the per-user program path set by UpdateHost with one outside that layout. The
    // version is then named in a plain message, even though this check is a silent one.
    t.shell.program = "/usr/bin/lumikin";
    t.serve(manifest("1.3.0", "고침"));
    run_update_check(t.host, false);
    EXPECT_TRUE(t.shell.questions.empty());
    EXPECT_EQ(texts(t.shell), Texts{"새 버전 1.3.0이(가) 나왔습니다. 패키지 관리자로 업데이트해 주세요."});
}
#endif

TEST(UpdateSchedule, FirstAfterTenSecondsThenEverySixHours) {
    UpdateHost t;
    t.serve(manifest("1.2.3"));
    std::vector<std::chrono::seconds> waits;
    std::vector<size_t> checks_before_wait;
    // Stands in for the sleep, so no real time passes. Returning false ends the schedule: the
    // fourth wait does so, after three checks. Counting fetches at the start of each wait shows
    // that the first wait comes before the first check.
    run_update_schedule(t.host, [&](std::chrono::seconds d) {
        waits.push_back(d);
        checks_before_wait.push_back(t.network.fetch_count());
        return waits.size() < 4;
    });
    EXPECT_EQ(waits, (std::vector<std::chrono::seconds>{10s, 21600s, 21600s, 21600s}));
    EXPECT_EQ(checks_before_wait, (std::vector<size_t>{0, 1, 2, 3}));
    EXPECT_TRUE(t.shell.messages.empty()) << "the schedule's checks are silent";
}

TEST(UpdateSchedule, ChecksInTheBackground) {
    UpdateHost t;
    t.serve(manifest("1.2.3"));
    check_for_update(t.host, true);
    // The fetch happens on another thread, so this polls for up to five seconds (500 times 10 ms)
    // and then fails rather than hangs.
    for (int i = 0; i < 500 && t.network.fetch_count() == 0; ++i) std::this_thread::sleep_for(10ms);
    EXPECT_EQ(t.network.fetch_count(), 1u);
}

// The schedule sleeps on the task pool: its pause must neither swallow the wake-up meant for an
// idle worker nor outlive the pool.
TEST(UpdateSchedule, ItsPauseLeavesWorkFlowingAndEndsWithThePool) {
    // Declared outside the block so that they outlive the pool, whose tasks write to them. Leaving
    // the block ends the pool, and only then is pause_cut_short read.
    std::atomic<bool> pause_cut_short{false}, quick_done{false}, later_done{false};
    {
        TaskPool pool(2);
        // pause returns false when it is cut short. Six hours cannot run out during the test, so
        // only the end of the pool can bring it back.
        ASSERT_TRUE(pool.run([&] { pause_cut_short = !pool.pause(std::chrono::hours(6)); }));
        ASSERT_TRUE(pool.run([&] { quick_done = true; }));
        for (int i = 0; i < 500 && !quick_done; ++i) std::this_thread::sleep_for(10ms);
        std::this_thread::sleep_for(20ms); // the second worker goes back to waiting, after the pause
        // Both workers are waiting now, one in its pause and one for work. If the wake-up reached
        // only the pausing one, this task would stay queued and the loop below would run out.
        ASSERT_TRUE(pool.run([&] { later_done = true; }));
        for (int i = 0; i < 500 && !later_done; ++i) std::this_thread::sleep_for(10ms);
        EXPECT_TRUE(later_done) << "work queued during a pause waits for nothing";
    }
    EXPECT_TRUE(pause_cut_short);
}

} // namespace
} // namespace lumikin
