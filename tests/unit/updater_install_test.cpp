// Installing into a per-user install on Linux, with packages and keys made by tar and minisign.
#ifndef _WIN32
#include "fake_shell.h"
#include "minisign_tool.h"
#include "temp_dir.h"
#include "character/updater/updater.h"
#include "ground/settings/file_lock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace lumikin {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Only the background test registers an answer for this address. The others hand run_install a
// FoundUpdate directly, so the version document is not part of their path.
constexpr const char* ENDPOINT = "https://updates.test/lumikin/latest.json";
// The last part of this address has to equal the file name at the end of CLAIM, because an install
// whose signed file name differs from the address is refused.
constexpr const char* PACKAGE_URL = "https://updates.test/lumikin/lumikin-1.3.0-linux-x86_64.tar.gz";
// What the release script writes into the signature.
constexpr const char* CLAIM = "lumikin 1.3.0 linux-x86_64 lumikin-1.3.0-linux-x86_64.tar.gz";

Bytes bytes_of(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Every path under `root` with its contents (links as their targets), to prove nothing changed.
std::map<std::string, std::string> snapshot(const fs::path& root) {
    // A map sorts by path, so two snapshots compare equal whatever order the directory iterator
    // visits entries in.
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        const std::string name = fs::relative(e.path(), root).string();
        // The link test comes first because is_regular_file follows links. Asked first, it would
        // record bin/lumikin as the program's text, and a link moved to another file with the same
        // text would go unnoticed.
        if (e.is_symlink()) out[name] = "-> " + fs::read_symlink(e.path()).string();
        else if (e.is_regular_file()) out[name] = testing::read_text(e.path());
        else out[name] = "/";
    }
    return out;
}

// Only `home` stands for the user's machine. Keys and packaging live in folders of their own, so
// signing again during a test does not change a snapshot of `home`.
struct InstallFixture : ::testing::Test {
    testing::TempDir keys, home, work;
    testing::TestHost t;
    // Member initializers run in declaration order: `home` has to be declared above `prefix`, and
    // `prefix` above `versions`.
    fs::path prefix = home.path() / ".local";
    fs::path versions = prefix / "lib/lumikin";
    std::string package, signature_file;

    void SetUp() override {
        // Version 1.2.3 installed, linked from bin/lumikin, with the settings beside it untouched.
        fs::create_directories(versions / "1.2.3/bin");
        std::ofstream(versions / "1.2.3/bin/lumikin") << "program 1.2.3";
        fs::create_directories(prefix / "bin");
        // A relative target is resolved from the folder holding the link, so from .local/bin it
        // leads to .local/lib/lumikin/1.2.3/bin/lumikin.
        fs::create_symlink("../lib/lumikin/1.2.3/bin/lumikin", prefix / "bin/lumikin");
        t.shell.program = versions / "1.2.3/bin/lumikin";
        t.shell.app_version = "1.2.3";
        t.host.updater_endpoint = ENDPOINT;
        // The host knows the release key alone. The stranger pair below is made in the same folder
        // so that signed_as can pick either one by name.
        t.host.updater_pubkey = testing::encode(testing::make_key_pair(keys.path(), "release"));
        testing::make_key_pair(keys.path(), "stranger");

        // Version 1.3.0 as the release tooling packs it: one top folder holding the install tree.
        const fs::path tree = work.path() / "lumikin-1.3.0-linux-x86_64";
        fs::create_directories(tree / "bin");
        fs::create_directories(tree / "share/applications");
        std::ofstream(tree / "bin/lumikin") << "program 1.3.0";
        // The owner's execute bit is set before packing so that tar records it. The first test
        // checks that it survives unpacking.
        fs::permissions(tree / "bin/lumikin", fs::perms::owner_all);
        std::ofstream(tree / "share/applications/com.lumikin.app.desktop") << "[Desktop Entry]\n";
        // -C makes tar work from the work folder, so entries begin with the top folder's name and
        // not with the temporary path.
        testing::run_tool("tar -czf '" + (work.path() / "p.tar.gz").string() + "' -C '" + work.path().string() +
                          "' lumikin-1.3.0-linux-x86_64");
        package = testing::read_text(work.path() / "p.tar.gz");
        // Signing reads p.tar.gz from disk, so it has to follow the tar call.
        signature_file = signed_as(CLAIM);
        t.network.answers.insert_or_assign(PACKAGE_URL, bytes_of(package));
    }

    // Signs the one package again with another claim or key. The signature still matches the
    // bytes, so a refusal can come only from the key or the claim. The `false` selects the current
    // signature form; the legacy test passes true.
    std::string signed_as(const std::string& claim, const char* key = "release") {
        return testing::sign(keys.path(), key, work.path() / "p.tar.gz", false, claim);
    }

    // Version and address are fixed, and only the signature varies. It is encoded here, so callers
    // pass the signature as the tool wrote it.
    FoundUpdate update(const std::string& signature) {
        return FoundUpdate{"1.3.0", "고침", {PACKAGE_URL, testing::encode(signature)}};
    }

    // Takes the snapshot made before the install. The exact reason belongs in the single
    // diagnostic, while the user gets one general message. Equal snapshots also prove that no lock
    // file, unpack folder or new version stayed behind.
    void expect_failed_without_a_trace(const std::map<std::string, std::string>& before, const std::string& reason) {
        EXPECT_EQ(t.shell.diagnostics, std::vector<std::string>{"업데이트 설치 실패: " + reason});
        // Leaves the helper when the count is wrong, because the next lines index messages[0].
        ASSERT_EQ(t.shell.messages.size(), 1u);
        EXPECT_EQ(t.shell.messages[0].title, "Lumikin 업데이트");
        EXPECT_EQ(t.shell.messages[0].text, "업데이트를 내려받지 못했습니다. 나중에 다시 시도해 주세요.");
        EXPECT_TRUE(t.shell.hand_overs.empty());
        EXPECT_EQ(snapshot(home.path()), before);
    }
};

TEST_F(InstallFixture, UnpacksBesideTheRunningVersionSwitchesTheLinkAndRestartsThroughIt) {
    run_install(t.host, update(signature_file));
    // The streamed text is evaluated only when the expectation fails, and then there is a first
    // diagnostic to print.
    EXPECT_TRUE(t.shell.diagnostics.empty()) << t.shell.diagnostics[0];
    EXPECT_TRUE(t.shell.messages.empty());
    EXPECT_EQ(testing::read_text(prefix / "bin/lumikin"), "program 1.3.0");
    // read_symlink returns the target as written, which shows that the new link is still relative.
    // Reading through the link, as above, would not tell.
    EXPECT_EQ(fs::read_symlink(prefix / "bin/lumikin"), "../lib/lumikin/1.3.0/bin/lumikin");
    EXPECT_TRUE(fs::exists(versions / "1.3.0/share/applications/com.lumikin.app.desktop"));
    EXPECT_NE(fs::status(versions / "1.3.0/bin/lumikin").permissions() & fs::perms::owner_exec, fs::perms::none);
    EXPECT_TRUE(fs::exists(versions / "1.2.3/bin/lumikin"))
        << "the running version stays until the new one has started";
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(versions)) names.insert(e.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"1.2.3", "1.3.0"})) << "nothing left over from unpacking";
    ASSERT_EQ(t.shell.hand_overs.size(), 1u);
    // Only the bin folder is made canonical. Resolving the whole path would follow the link into
    // 1.3.0, while the restart has to name the link itself.
    EXPECT_EQ(t.shell.hand_overs[0].program, fs::canonical(prefix / "bin").parent_path() / "bin/lumikin");
    // Tells the new program which version it may remove once it runs. The rest of the test plays
    // that step.
    EXPECT_EQ(t.shell.hand_overs[0].arguments, (std::vector<std::string>{"--replaced-version", "1.2.3"}));

    // The new program, once started, removes the version it replaced, and the lock file the old
    // one may have had no time to remove as it ended.
    std::ofstream(versions / ".installing") << "";
    // From here the host stands for the restarted program. The canonical path leads through the
    // switched link into 1.3.0, so 1.2.3 is no longer the running version.
    t.shell.program = fs::canonical(prefix / "bin/lumikin");
    remove_replaced_version(t.host, "1.2.3");
    EXPECT_FALSE(fs::exists(versions / "1.2.3"));
    EXPECT_FALSE(fs::exists(versions / ".installing"));
    EXPECT_TRUE(fs::exists(versions / "1.3.0/bin/lumikin"));
}

// Kills at any point of an install leave folders behind; the next start removes each one no link
// names, keeps the running version, and says so in one line. While another install holds the lock
// nothing is touched.
TEST_F(InstallFixture, TheNextStartRemovesWhatAKilledInstallLeftBehind) {
    struct Case {
        const char* killed;
        std::vector<std::string> left; // folders beside the running 1.2.3
    };
    // Names within a case are in sorted order, because the expected line joins them in that order:
    // ".incoming-1.3.0" comes before "1.1.0".
    const Case cases[] = {
        {"during the unpack", {".incoming-1.3.0"}},
        {"after the move", {"1.3.0"}},
        {"after the switch, run again from the old version", {"1.1.0"}},
        {"twice", {".incoming-1.3.0", "1.1.0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.killed);
        for (const std::string& name : c.left) {
            fs::create_directories(versions / name / "tree/bin");
            std::ofstream(versions / name / "tree/bin/lumikin") << "partial";
        }
        // The cases share one fixture. Each has to end with 1.2.3 alone and is judged on its own
        // single line, so earlier lines are dropped.
        t.shell.diagnostics.clear();
        remove_install_leftovers(t.host);
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(versions)) names.insert(e.path().filename().string());
        EXPECT_EQ(names, std::set<std::string>{"1.2.3"});
        std::string line = "지난 업데이트가 남긴 폴더를 지웠습니다: ";
        // The separator goes before every name but the first, so the last case ends in
        // ".incoming-1.3.0, 1.1.0".
        for (size_t i = 0; i < c.left.size(); ++i) line += (i ? ", " : "") + c.left[i];
        EXPECT_EQ(t.shell.diagnostics, std::vector<std::string>{line});
        EXPECT_EQ(testing::read_text(prefix / "bin/lumikin"), "program 1.2.3");
    }

    t.shell.diagnostics.clear();
    remove_install_leftovers(t.host);
    EXPECT_TRUE(t.shell.diagnostics.empty()) << "nothing left, nothing said";

    fs::create_directories(versions / ".incoming-1.3.0");
    // Held until the test ends, so the cleanup below meets a lock that is taken. The assertion
    // after it matters: without a held lock, an untouched folder would prove nothing.
    const platform::FileLock other_install(versions / ".installing");
    ASSERT_EQ(other_install.state(), platform::FileLock::State::Held);
    remove_install_leftovers(t.host);
    EXPECT_TRUE(fs::exists(versions / ".incoming-1.3.0")) << "another install is using it";
    EXPECT_TRUE(t.shell.diagnostics.empty());
}

TEST_F(InstallFixture, TheLegacySignatureFormServesToo) {
    // The `true` asks the tool for the legacy form. Key, package and claim are those of the normal
    // install.
    run_install(t.host, update(testing::sign(keys.path(), "release", work.path() / "p.tar.gz", true, CLAIM)));
    EXPECT_EQ(t.shell.hand_overs.size(), 1u);
    EXPECT_EQ(testing::read_text(prefix / "bin/lumikin"), "program 1.3.0");
}

// One way to spoil an install. `name` becomes part of the test's name, so it has to be unique and
// made of letters and digits. `reason` is the diagnostic's text after its fixed beginning.
struct Refusal {
    const char* name;
    // May change the fixture, such as the network's answers, or the update itself.
    std::function<void(InstallFixture&, FoundUpdate&)> spoil;
    std::string reason;
};

class Refused : public InstallFixture, public ::testing::WithParamInterface<Refusal> {};

TEST_P(Refused, LeavesEverythingAsItWas) {
    FoundUpdate u = update(signature_file);
    GetParam().spoil(*this, u);
    // Taken after the spoiling and before the install, so a difference can come only from
    // run_install.
    const auto before = snapshot(home.path());
    run_install(t.host, u);
    expect_failed_without_a_trace(before, GetParam().reason);
}

INSTANTIATE_TEST_SUITE_P(
    Updates, Refused,
    ::testing::Values(
        Refusal{"TamperedPackage",
                [](InstallFixture& f, FoundUpdate&) {
                    std::string changed = f.package;
                    // Flips one bit in the middle. The length stays and the signature is still the
                    // genuine one, so only the check of the signature against the bytes can fail.
                    changed[changed.size() / 2] ^= 1;
                    f.t.network.answers.insert_or_assign(PACKAGE_URL, bytes_of(changed));
                },
                "서명이 파일과 맞지 않습니다"},
        Refusal{"SignedByAnotherKey",
                [](InstallFixture& f, FoundUpdate& u) { u = f.update(f.signed_as(CLAIM, "stranger")); },
                "다른 키로 만든 서명입니다"},
        Refusal{"SignatureThatIsNoBase64", [](InstallFixture&, FoundUpdate& u) { u.package.signature = "@@@@"; },
                "서명을 읽을 수 없습니다"},
        // A genuine package of another release, offered as 1.3.0.
        Refusal{"SignedAsAnotherVersion",
                [](InstallFixture& f, FoundUpdate& u) {
                    // The file name differs from the address too, yet the version is the expected
                    // reason, so it has to be compared before the file.
                    u = f.update(f.signed_as("lumikin 1.1.0 linux-x86_64 lumikin-1.1.0-linux-x86_64.tar.gz"));
                },
                "서명된 버전(1.1.0)이 알려 온 버전(1.3.0)과 다릅니다"},
        Refusal{"SignedForAnotherPlatform",
                [](InstallFixture& f, FoundUpdate& u) {
                    // Here the version is right and both platform and file are wrong. The platform
                    // is the one that has to be reported.
                    u = f.update(f.signed_as("lumikin 1.3.0 windows-x86_64 lumikin-1.3.0.msi"));
                },
                "서명된 플랫폼(windows-x86_64)이 이 컴퓨터의 것(linux-x86_64)이 아닙니다"},
        // The right version and platform, but another file than the one at the address.
        Refusal{"SignedForAnotherFile",
                [](InstallFixture& f, FoundUpdate& u) {
                    u = f.update(f.signed_as("lumikin 1.3.0 linux-x86_64 lumikin-1.3.0-windows-x86_64.msi"));
                },
                "서명된 파일(lumikin-1.3.0-windows-x86_64.msi)이 패키지 주소의 파일(lumikin-1.3.0-linux-"
                "x86_64.tar.gz)과 다릅니다"},
        Refusal{"SignedWithoutTheReleaseComment",
                [](InstallFixture& f, FoundUpdate& u) { u = f.update(f.signed_as("lumikin")); },
                "서명의 설명이 \"lumikin 버전 플랫폼 파일\" 꼴이 아닙니다"},
        Refusal{"DownloadFails", [](InstallFixture& f, FoundUpdate&) { f.t.network.answers.clear(); },
                "Couldn't connect to server"}),
    [](const auto& info) { return info.param.name; });

// Two answers to two questions, or two programs sharing the install: the second one, started
// while the first unpacks, is refused and touches nothing; the first completes.
TEST_F(InstallFixture, ASecondInstallWhileOneRunsIsRefusedAndTheFirstCompletes) {
    // Lets the hook act once, so that an install started inside it cannot start another.
    bool second_ran = false;
    t.shell.while_unpacking = [&] {
        if (second_ran) return;
        second_ran = true;
        // Taken in the middle of the first install, so it includes that install's lock and unpack
        // folder. The refused one has to leave those alone as well.
        const auto before = snapshot(home.path());
        // Runs while the first install is still unpacking and holds the lock. It has to be refused
        // at once, since waiting here would keep the first from ever finishing.
        run_install(t.host, update(signature_file));
        EXPECT_EQ(snapshot(home.path()), before);
        EXPECT_TRUE(t.shell.hand_overs.empty());
    };
    run_install(t.host, update(signature_file));
    ASSERT_TRUE(second_ran);
    // The one message comes from the refused install; the successful one shows none.
    ASSERT_EQ(t.shell.messages.size(), 1u);
    EXPECT_EQ(t.shell.messages[0].title, "Lumikin 업데이트");
    EXPECT_EQ(t.shell.messages[0].text, "업데이트를 이미 설치하고 있습니다.");
    EXPECT_TRUE(t.shell.diagnostics.empty()) << t.shell.diagnostics[0];
    EXPECT_EQ(t.shell.hand_overs.size(), 1u);
    EXPECT_EQ(testing::read_text(prefix / "bin/lumikin"), "program 1.3.0");
    EXPECT_FALSE(fs::exists(versions / ".installing")) << "the lock goes with the install";
}

TEST_F(InstallFixture, ARestartThatFailsPutsTheLinkBack) {
    // The hand-over follows the switch of the link, so this failure strikes when 1.3.0 is already
    // in place. Equal snapshots mean that the link is back and the new version's folder is gone.
    t.shell.hand_over_fails = true;
    const auto before = snapshot(home.path());
    run_install(t.host, update(signature_file));
    EXPECT_EQ(snapshot(home.path()), before);
    EXPECT_EQ(testing::read_text(prefix / "bin/lumikin"), "program 1.2.3");
    ASSERT_EQ(t.shell.diagnostics.size(), 1u);
    EXPECT_TRUE(t.shell.diagnostics[0].starts_with("업데이트 설치 실패: cannot start ")) << t.shell.diagnostics[0];
}

TEST_F(InstallFixture, ConfirmingTheQuestionInstallsInTheBackground) {
    nlohmann::json doc = {{"version", "1.3.0"}, {"notes", ""}, {"pub_date", ""}};
    doc["platforms"]["linux-x86_64"] = {{"url", PACKAGE_URL}, {"signature", testing::encode(signature_file)}};
    t.network.answers.insert_or_assign(ENDPOINT, bytes_of(doc.dump()));
    run_update_check(t.host, false);
    ASSERT_EQ(t.shell.questions.size(), 1u);
    // Returns while the install goes on in the background, so the result has to be waited for.
    t.shell.questions[0].confirmed();
    // The background install adds to hand_overs, so the count is read under the shell's lock.
    const auto handed_over = [&] {
        std::lock_guard guard(t.shell.lock);
        return t.shell.hand_overs.size();
    };
    // Waits at most 1000 times 10 ms, about ten seconds, and stops at the first hand-over. By then
    // the link has been switched, so reading through it below is not too early.
    for (int i = 0; i < 1000 && handed_over() == 0; ++i) std::this_thread::sleep_for(10ms);
    EXPECT_EQ(handed_over(), 1u);
    EXPECT_EQ(testing::read_text(prefix / "bin/lumikin"), "program 1.3.0");
}

} // namespace
} // namespace lumikin
#endif
