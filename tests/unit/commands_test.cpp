/*
 * Checks the commands a character's page can call, from the argument text to the answer, which is
 * JSON, raw bytes or a failure with its message. The fixture has a temporary folder and a fake
 * shell with one window, fenn-1, so effects are read from the fake windows, the activity record
 * and the host's state. The file commands work together through a list of readable paths:
 * get_model and list_motions add what they answer to it, and read_file refuses a path that is not
 * on it, apart from the built-in model.
 */
#include "fake_shell.h"
#include "doors/page_interface/commands.h"
#include "doors/page_interface/readable_files.h"
#include "ground/host/settings_access.h"
#include "ground/settings/view_payload.h"
#include "ground/state/allow_list.h"
#include "glb_bytes.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace lumikin {
namespace {

using nlohmann::json;
using testing::TempDir;
using testing::TestHost;

// The GLB magic and version 2 only, which is enough to recognise the built-in model in an answer.
const std::vector<unsigned char> BUILTIN_BYTES{'g', 'l', 'T', 'F', 2, 0, 0, 0};

struct CommandsTest : ::testing::Test {
    TempDir dir;
    // Declared after dir because its path is built from it: members are initialised in the order
    // of declaration and destroyed in reverse, so the folder outlives the host.
    TestHost t{dir.path() / "config.json"};

    CommandsTest() {
        t.host.builtin_model = BUILTIN_BYTES;
        t.shell.add_window("fenn-1", {100, 200, 288, 384});
    }

    // The arguments go through text, so each call also passes the command's own parsing. dump
    // throws on a string that is not UTF-8.
    CommandAnswer run(const std::string& name, const json& args = json::object(), const std::string& label = "fenn-1") {
        return run_command(t.host, label, name, args.dump());
    }
    // Writes the path into the settings with no check, so that a test can store paths get_model
    // has to turn down.
    void set_model_path(const std::string& label, std::optional<std::string> path) {
        t.state.settings.value.fenns[label].model_path = std::move(path);
    }
    static std::string failure(const CommandAnswer& a) {
        return a.kind == CommandAnswer::Kind::Failure ? a.failure : "(no failure)";
    }
    static std::string bytes_text(const CommandAnswer& a) { return std::string(a.bytes.begin(), a.bytes.end()); }
};

TEST_F(CommandsTest, ReadsOnlyPathsThatWereHandedOut) {
    const std::string model = dir.file("model.vrm", "MODEL");
    const std::string never_handed_out = dir.file("other.vrm", "OTHER");
    const std::string gone = dir.file("gone.vrm", "GONE");
    const std::string folder = (dir.path() / "folder").string();
    std::filesystem::create_directory(folder);
    // All four are offered to the list, but only model can be read. gone and folder get past the
    // list and fail at reading, while the network path is refused just like one that was never
    // handed out.
    allow_reading(t.state, {model, gone, folder, "\\\\server\\share\\x.vrm"});
    std::filesystem::remove(gone);

    struct Case {
        std::string path;
        // Exactly one of the two is set in each case.
        std::optional<std::string> bytes, failure;
    };
    const Case cases[] = {
        {model, "MODEL", {}},
        {never_handed_out, {}, "허용되지 않은 파일입니다"},
        {gone, {}, "파일을 읽을 수 없습니다"},
        {folder, {}, "파일을 읽을 수 없습니다"},
        {"bundled://nimbi.vrm", std::string(BUILTIN_BYTES.begin(), BUILTIN_BYTES.end()), {}},
        {"\\\\server\\share\\x.vrm", {}, "허용되지 않은 파일입니다"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const CommandAnswer a = run("read_file", {{"path", c.path}});
        if (c.bytes) {
            ASSERT_EQ(a.kind, CommandAnswer::Kind::Bytes) << a.failure;
            EXPECT_EQ(bytes_text(a), *c.bytes);
        } else {
            EXPECT_EQ(failure(a), *c.failure);
        }
    }
}

TEST_F(CommandsTest, GetModelHandsOutTheStoredFileOrTheBuiltInModel) {
    const std::string model = dir.file("model.vrm", testing::glb());
    const std::string deleted = (dir.path() / "deleted.vrm").string();
    const std::string picture = dir.file("picture.vrm", "\x89PNG\r\n\x1a\n");
    // Only the first 2048 bytes are kept: the file starts like a real model and then breaks off.
    const std::string cut = dir.file("cut.vrm", testing::glb(testing::VRM1_JSON, 4096).substr(0, 2048));
    const std::string gltf = dir.file("plain.vrm", testing::glb(R"({"asset":{"version":"2.0"}})"));
    struct Case {
        std::optional<std::string> stored;
        std::string answered;
        bool told; // one diagnostic line names the file and why it is not shown
    };
    // No stored path, a missing file and a folder fall back to the built-in model quietly; a file
    // that is there but is not a whole VRM model also leaves a diagnostic line.
    const Case cases[] = {
        {model, model, false},
        {deleted, BUILTIN_MODEL, false},
        {dir.path().string(), BUILTIN_MODEL, false}, // a folder
        {std::nullopt, BUILTIN_MODEL, false},
        {picture, BUILTIN_MODEL, true},
        {cut, BUILTIN_MODEL, true},
        {gltf, BUILTIN_MODEL, true}, // glTF without VRM
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.value_or("(none)"));
        t.shell.diagnostics.clear();
        set_model_path("fenn-1", c.stored);
        const CommandAnswer a = run("get_model");
        ASSERT_EQ(a.kind, CommandAnswer::Kind::Json);
        EXPECT_EQ(a.json, c.answered);
        // Answering a path also makes it readable; otherwise read_file would refuse the page the
        // model it was just given.
        EXPECT_TRUE(is_readable(t.state, c.answered));
        // The runtime state holds what the page was given, which differs from the stored path
        // after a fallback.
        EXPECT_EQ(t.state.runtime.value["fenn-1"].model_path, c.answered);
        EXPECT_EQ(config_for(t.state, "fenn-1").model_path, c.stored); // the stored path is kept
        if (c.told) {
            ASSERT_EQ(t.shell.diagnostics.size(), 1u);
            EXPECT_NE(t.shell.diagnostics[0].find(*c.stored + ": VRM 파일이 아닙니다"), std::string::npos)
                << t.shell.diagnostics[0];
        } else {
            EXPECT_TRUE(t.shell.diagnostics.empty());
        }
    }
    EXPECT_EQ(bytes_text(run("read_file", {{"path", model}})), testing::glb());
    // Mended, the stored file is shown again.
    dir.file("picture.vrm", testing::glb());
    set_model_path("fenn-1", picture);
    EXPECT_EQ(run("get_model").json, picture);
}

TEST_F(CommandsTest, ListsTheVrmaFilesBesideAReadableModel) {
    const std::string model = dir.file("model.vrm");
    const std::string wave = dir.file("Wave.VRMA", "W");
    const std::string idle = dir.file("idle.vrma", "I");
    dir.file("notes.txt");
    dir.file("long.vrmaa");
    std::filesystem::create_directory(dir.path() / "folder.vrma");
    allow_reading(t.state, {model});

    const CommandAnswer a = run("list_motions", {{"path", model}});
    // Each key is the file name without its extension, in its own letter case, and the value is
    // the full path. The extension matches in either case, so Wave.VRMA is listed as Wave, while
    // notes.txt, long.vrmaa and the folder are left out.
    EXPECT_EQ(a.json, (json{{"Wave", wave}, {"idle", idle}}));
    // The motions were never passed to allow_reading: listing them is what made them readable.
    EXPECT_EQ(bytes_text(run("read_file", {{"path", wave}})), "W");
    EXPECT_EQ(bytes_text(run("read_file", {{"path", idle}})), "I");

    const std::string unlisted = (dir.path() / "unlisted.vrm").string();
    for (const std::string& path : {std::string(BUILTIN_MODEL), unlisted, std::string("model.vrm")}) {
        SCOPED_TRACE(path);
        allow_reading(t.state, {"model.vrm"}); // listed, but it has no parent folder
        // Having no motions is an empty object and not a failure, for the built-in model, a path
        // that is not on the list and a bare file name alike.
        EXPECT_EQ(run("list_motions", {{"path", path}}).json, json::object());
    }
}

#ifndef _WIN32
// A planted link must not make any other file readable: only links that resolve to a regular
// file whose own name is a motion's are listed, and what is read is checked again at reading.
TEST_F(CommandsTest, ListsOnlyLinksThatResolveToAMotionFile) {
    namespace fs = std::filesystem;
    const fs::path models = dir.path() / "models", elsewhere = dir.path() / "elsewhere";
    fs::create_directories(models);
    fs::create_directories(elsewhere);
    std::ofstream(elsewhere / "secret") << "SECRET";
    std::ofstream(elsewhere / "dance.vrma") << "DANCE";
    fs::create_directory(elsewhere / "folder.vrma");
    const std::string model = (models / "model.vrm").string();
    std::ofstream(model) << "MODEL";
    fs::create_symlink(elsewhere / "secret", models / "secret.vrma");
    // A relative target is resolved from the folder that holds the link, not from the working
    // directory.
    fs::create_symlink("../elsewhere/dance.vrma", models / "dance.vrma");
    fs::create_symlink(elsewhere / "folder.vrma", models / "folder.vrma");
    fs::create_symlink(elsewhere / "missing.vrma", models / "dangling.vrma");
    // A link to itself cannot be resolved at all; such a link must not spoil the listing of the
    // others.
    fs::create_symlink(models / "loop.vrma", models / "loop.vrma");
    allow_reading(t.state, {model});

    const std::string dance = (models / "dance.vrma").string();
    // The answer gives the path of the link, not of its target, so the link has to be resolved
    // again when it is read.
    EXPECT_EQ(run("list_motions", {{"path", model}}).json, (json{{"dance", dance}}));
    EXPECT_FALSE(is_readable(t.state, (models / "secret.vrma").string()));
    EXPECT_EQ(bytes_text(run("read_file", {{"path", dance}})), "DANCE");

    // Pointed elsewhere after it was listed.
    fs::remove(models / "dance.vrma");
    // The path is still on the list, so the message below is the one for a failed read, not the
    // one for a file that was never allowed.
    fs::create_symlink(elsewhere / "secret", models / "dance.vrma");
    EXPECT_EQ(failure(run("read_file", {{"path", dance}})), "파일을 읽을 수 없습니다");
}

TEST_F(CommandsTest, GetModelHandsOutOnlyAFileThatResolvesToAModel) {
    namespace fs = std::filesystem;
    const std::string secret = dir.file("secret", "SECRET");
    const std::string upper = dir.file("UPPER.VRM", testing::glb());
    fs::create_symlink(secret, dir.path() / "planted.vrm");
    fs::create_symlink(upper, dir.path() / "linked.vrm");
    const std::string planted = (dir.path() / "planted.vrm").string(), linked = (dir.path() / "linked.vrm").string();
    struct Case {
        std::string stored, answered;
    };
    // planted has a model's name but its target does not, and secret has no such name at all.
    // upper and linked both lead to UPPER.VRM, whose extension counts in capitals too, and each is
    // answered under its own path rather than the resolved one.
    for (const Case& c :
         {Case{planted, BUILTIN_MODEL}, Case{secret, BUILTIN_MODEL}, Case{upper, upper}, Case{linked, linked}}) {
        SCOPED_TRACE(c.stored);
        set_model_path("fenn-1", c.stored);
        EXPECT_EQ(run("get_model").json, c.answered);
    }
    // Being stored in the settings does not make a path readable: get_model turned it down and
    // left it off the list.
    EXPECT_EQ(failure(run("read_file", {{"path", planted}})), "허용되지 않은 파일입니다");
    allow_reading(t.state, {secret, planted}); // even a path that came to the list some other way
    EXPECT_EQ(failure(run("read_file", {{"path", secret}})), "파일을 읽을 수 없습니다");
    EXPECT_EQ(failure(run("read_file", {{"path", planted}})), "파일을 읽을 수 없습니다");
}

// The page gets names as JSON text; a name that is not UTF-8 could never be asked for back.
TEST_F(CommandsTest, MotionNamesThatAreNotUtf8AreLeftOut) {
    const std::string model = dir.file("model.vrm");
    // The byte 0xff never occurs in UTF-8. The escape ends at the n because that is not a hex
    // digit; a name going on with a letter from a to f would be swallowed by it.
    dir.file("bad\xffname.vrma", "B");
    const std::string good = dir.file("걷기.vrma", "G");
    allow_reading(t.state, {model});
    const CommandAnswer a = run("list_motions", {{"path", model}});
    EXPECT_EQ(a.json, (json{{"걷기", good}}));
    for (const auto& [name, path] : a.json.items()) EXPECT_EQ(bytes_text(run("read_file", {{"path", path}})), "G");
}

// Sparse files: Wine's C runtime cannot make one this large.
TEST_F(CommandsTest, ReadingStopsAtTheSizeLimit) {
    const std::string big = dir.file("big.vrm");
    std::filesystem::resize_file(big, READ_LIMIT_BYTES + 1); // sparse: nothing is written
    const std::string limit = dir.file("limit.vrma");
    // Despite its name this file is only 1024 bytes long; it shows that a resized file below the
    // limit is read whole.
    std::filesystem::resize_file(limit, 1024);
    allow_reading(t.state, {big, limit});
    EXPECT_EQ(failure(run("read_file", {{"path", big}})), "파일이 너무 큽니다 (512 MiB까지 읽을 수 있습니다)");
    EXPECT_EQ(run("read_file", {{"path", limit}}).bytes.size(), 1024u);
}
#endif

TEST_F(CommandsTest, BrightnessIsTheStoredFactorOrOne) {
    // Neither path used here was put on the readable list, and the factor is answered all the
    // same.
    t.state.settings.value.brightness["/m/a.vrm"] = 0.5;
    EXPECT_EQ(run("get_brightness", {{"path", "/m/a.vrm"}}).json, 0.5);
    EXPECT_EQ(run("get_brightness", {{"path", "/m/b.vrm"}}).json, 1.0);
}

TEST_F(CommandsTest, CursorIsInLogicalPixelsOfTheWindow) {
    t.shell.add_window("fenn-1", {100, 200, 432, 576}, 1.5);
    t.shell.cursor = PointF{250, 230};
    // At scale 1.5, x is (250 − 100) / 1.5 = 100 and y is (230 − 200) / 1.5 = 20; the size 432 ×
    // 576 becomes 288 × 384.
    EXPECT_EQ(run("cursor").json, (json{{"x", 100.0}, {"y", 20.0}, {"w", 288.0}, {"h", 384.0}}));

    // An unknown position is a failure, so the page is not given a made-up place.
    t.shell.cursor.reset();
    EXPECT_EQ(run("cursor").kind, CommandAnswer::Kind::Failure);
}

TEST_F(CommandsTest, IgnoreMouseSwitchesPassThroughAndThePointerOverFlag) {
    // Moves the clock off its first value, so that a last_touch left at its default would not
    // match.
    t.clock_now += std::chrono::seconds(5);
    for (bool ignore : {false, true}) {
        EXPECT_EQ(run("set_ignore_mouse", {{"ignore", ignore}}).json, nullptr);
        EXPECT_EQ(t.shell.windows.at("fenn-1").ignore_mouse, ignore);
        const auto entry = t.process.activity.entry("fenn-1");
        ASSERT_TRUE(entry);
        // A window that takes the mouse counts as having the pointer over it, and one that lets
        // the mouse through does not. The flag matters because idle time stays at zero while it is
        // set.
        EXPECT_EQ(entry->pointer_over, !ignore);
        EXPECT_EQ(entry->last_touch, t.clock_now);
    }
}

TEST_F(CommandsTest, OpenMenuTouchesAndShowsTheCallersMenu) {
    // Starts with the flag set, so that the false below must come from open_menu.
    t.process.activity.touch("fenn-1", true, t.clock_now);
    EXPECT_EQ(run("open_menu").json, nullptr);
    EXPECT_FALSE(t.process.activity.entry("fenn-1")->pointer_over);
    ASSERT_EQ(t.shell.popups.size(), 1u);
    EXPECT_EQ(t.shell.popups[0].first, "fenn-1");
}

// Valid records with the keys k0, k1 and so on, so that a test can tell which ones were kept.
json actions(int count, size_t label_bytes = 5) {
    json list = json::array();
    for (int i = 0; i < count; ++i)
        list.push_back({{"key", "k" + std::to_string(i)}, {"label", std::string(label_bytes, 'a')}, {"group", "g"}});
    return list;
}

TEST_F(CommandsTest, RegisterActionsKeepsValidRecordsUpTo500) {
    json list = actions(600);
    CommandAnswer a = run("register_actions", {{"list", list}});
    ASSERT_EQ(a.kind, CommandAnswer::Kind::Json);
    // Of k0 to k599 the first 500 stay, and the surplus is dropped without a failure.
    ASSERT_EQ(t.state.doors.registered_actions.value["fenn-1"].size(), 500u);
    EXPECT_EQ(t.state.doors.registered_actions.value["fenn-1"].back().key, "k499");

    list = actions(3);
    // Labels may have 80 bytes but not 81, so k0 is dropped and k1 stays; k2 is dropped for its
    // empty group. k3 stays, since an unknown member does no harm.
    list[0]["label"] = std::string(81, 'a');
    list[1]["label"] = std::string(80, 'a');
    list[2]["group"] = "";
    list.push_back({{"key", "k3"}, {"label", "L"}, {"group", "g"}, {"extra", 1}});
    run("register_actions", {{"list", list}});
    // The new list took the place of the 500 records from before; it was not added to them.
    EXPECT_EQ(t.state.doors.registered_actions.value["fenn-1"],
              (std::vector<ActionInfo>{{"k1", std::string(80, 'a'), "g"}, {"k3", "L", "g"}}));
}

// A record of the wrong shape, with a member missing or mistyped or not an object at all, fails
// the call. One that is well formed but out of bounds, as in the test above, is only dropped.
TEST_F(CommandsTest, AMalformedActionListIsRefusedWhole) {
    run("register_actions", {{"list", actions(2)}});
    const auto before = t.state.doors.registered_actions.value;
    for (const json& bad :
         {json{{"key", "k"}, {"label", "l"}}, json{{"key", 1}, {"label", "l"}, {"group", "g"}}, json("not a record")}) {
        SCOPED_TRACE(bad.dump());
        json list = actions(3);
        // The bad record comes after three valid ones, so a command that stored records as it went
        // would be caught.
        list.push_back(bad);
        EXPECT_EQ(run("register_actions", {{"list", list}}).kind, CommandAnswer::Kind::Failure);
        EXPECT_EQ(t.state.doors.registered_actions.value, before);
    }
}

TEST_F(CommandsTest, RegisterActionsAnswersTheViewAndIdleActions) {
    FennConfig cfg;
    cfg.opacity = 0.7;
    cfg.hover_reveal = false;
    cfg.view_mode = "face";
    cfg.idle_actions = false;
    t.state.settings.value.fenns["fenn-1"] = cfg;
    // An empty list is valid, and the answer carries the window's settings under the names the
    // page uses, such as mode for view_mode.
    EXPECT_EQ(run("register_actions", {{"list", json::array()}}).json,
              (json{{"opacity", 0.7}, {"hoverReveal", false}, {"mode", "face"}, {"idleActions", false}}));

    cfg.opacity = std::numeric_limits<double>::quiet_NaN();
    cfg.view_mode = "Face";
    // JSON has no NaN, so the opacity becomes null. Modes are matched with their letter case, so
    // Face is unknown and gives full. idleActions is not part of this payload; only the answer of
    // register_actions has it.
    EXPECT_EQ(view_payload(cfg), (json{{"opacity", nullptr}, {"hoverReveal", false}, {"mode", "full"}}));
}

TEST_F(CommandsTest, TheFirstAcceptedFootRatioSnapsTheWindowOnceOntoTheFloor) {
    // Floor y for a 400 px window on a work area ending at 1040: 640 + round(f × 400).
    t.shell.add_window("fenn-1", {100, 660, 300, 400});
    struct Step {
        double ratio;
        double stored;
        int32_t y;
        std::optional<int32_t> lift_to{}; // the window is moved there before the report
    };
    // Each step goes on from where the one before left the window. On the floor, 0.1 gives 640 +
    // 40 = 680 and 0.2 gives 640 + 80 = 720. The feet stand at y + (1 − ratio) × 400: lifted to
    // 700 at ratio 0.2 that is 1020, and at ratio 0.1 the window has to go to 660 to keep them
    // there.
    const Step steps[] = {
        {0.6, 0, 660},        // above 0.5: ignored
        {-0.1, 0, 660},       // negative: ignored
        {0.1, 0.1, 680},      // first accepted: onto the floor
        {0.2, 0.2, 720},      // a new framing keeps the feet where they stood: on the floor
        {0.2, 0.2, 700, 700}, // the same ratio again moves nothing
        {0.1, 0.1, 660, 700}, // in the air, later ratios never snap; the feet line stays at 1020
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.ratio);
        if (s.lift_to) t.shell.windows.at("fenn-1").rect.y = *s.lift_to;
        EXPECT_EQ(run("set_foot_ratio", {{"ratio", s.ratio}}).json, nullptr);
        EXPECT_EQ(t.state.runtime.value["fenn-1"].foot_ratio, s.stored);
        EXPECT_EQ(t.shell.windows.at("fenn-1").rect.y, s.y);
    }
}

TEST_F(CommandsTest, OnlyOpenCharacterWindowsMayCall) {
    // tray is an open window without a character's label, and fenn-9 is a character's label
    // without a window; a caller needs both.
    t.shell.add_window("tray", {});
    for (const char* label : {"fenn-9", "tray", ""}) {
        SCOPED_TRACE(label);
        EXPECT_EQ(failure(run("set_ignore_mouse", {{"ignore", false}}, label)), "이 창에서는 명령을 쓸 수 없습니다");
    }
    // The refusal comes before any effect, so not even an activity entry is made.
    EXPECT_FALSE(t.process.activity.entry("fenn-9"));
    EXPECT_FALSE(t.shell.windows.at("tray").ignore_mouse);
}

TEST_F(CommandsTest, ACommandActsOnlyOnTheCallingWindow) {
    // Both windows start out ignoring the mouse, so a change to the wrong one would show.
    t.shell.add_window("fenn-2", {500, 200, 288, 384}).ignore_mouse = true;
    t.shell.windows.at("fenn-1").ignore_mouse = true;
    run("set_ignore_mouse", {{"ignore", false}}, "fenn-2");
    EXPECT_FALSE(t.shell.windows.at("fenn-2").ignore_mouse);
    EXPECT_TRUE(t.shell.windows.at("fenn-1").ignore_mouse);
    EXPECT_FALSE(t.process.activity.entry("fenn-1"));
}

TEST_F(CommandsTest, MissingOrMistypedArgumentsAreRefusedBeforeTheCommandRuns) {
    struct Case {
        const char* command;
        std::string arguments;
        const char* named; // the member the refusal names, if any
    };
    // Nothing is converted: 0 does not pass for false, nor the string 0.1 for a number. Arguments
    // that are not an object are refused even for ready_to_show, where the case names no member.
    const Case cases[] = {
        {"set_ignore_mouse", "{}", "ignore"},
        {"set_ignore_mouse", R"({"ignore":"yes"})", "ignore"},
        {"set_ignore_mouse", R"({"ignore":0})", "ignore"},
        {"set_ignore_mouse", "[true]", nullptr},
        {"set_ignore_mouse", "not json", nullptr},
        {"set_foot_ratio", R"({"ratio":"0.1"})", "ratio"},
        {"read_file", R"({"path":3})", "path"},
        {"register_actions", R"({"list":{}})", "list"},
        {"ready_to_show", "[]", nullptr},
        {"teleport", "{}", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + c.arguments);
        // Calls run_command directly, because run can send only what dump produces and so never
        // broken JSON.
        const CommandAnswer a = run_command(t.host, "fenn-1", c.command, c.arguments);
        ASSERT_EQ(a.kind, CommandAnswer::Kind::Failure);
        if (c.named) {
            EXPECT_NE(a.failure.find(c.named), std::string::npos) << a.failure;
        }
    }
    EXPECT_FALSE(t.process.activity.entry("fenn-1")); // set_ignore_mouse never ran
    // A refused set_foot_ratio leaves no runtime entry behind either.
    EXPECT_FALSE(t.state.runtime.value.contains("fenn-1"));
}

} // namespace
} // namespace lumikin
