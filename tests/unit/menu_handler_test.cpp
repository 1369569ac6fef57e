/*
 * Feeds menu ids to the menu event handler and checks what each choice does to the stored
 * settings, the settings file, the windows and the events sent to the page. A choice acts on the
 * character named by menu_target, which the fixture sets to fenn-1; quit and update are shown to
 * work without a target. File dialogs are answered by the test through a stored callback, and the
 * update check runs as a task that must finish before its results are read.
 */
#include "fake_shell.h"
#include "doors/menu/character_menu.h"
#include "doors/page_interface/commands.h"
#include "ground/host/settings_access.h"
#include "ground/state/fenn_runtime.h"
#include "placement/windows/placement.h"
#include "temp_dir.h"
#include "character/updater/update_texts.h"

#include <gtest/gtest.h>

#include <functional>

namespace lumikin {
namespace {

using nlohmann::json;
using testing::TestHost;

class MenuHandler : public ::testing::Test {
protected:
    MenuHandler() : t(dir.path() / "config.json") {
        t.shell.add_window("fenn-1", {1000, 600, 288, 384});
        t.state.doors.menu_target.value = "fenn-1";
    }

    void choose(const std::string& id) { handle_menu_event(t.host, id); }
    // The config as held in memory; saved() below reads the file again, so comparing both shows
    // that a choice was also written to disk.
    FennConfig stored() { return config_for(t.state, "fenn-1"); }
    bool has_record(const std::string& label) { return t.state.settings.value.fenns.count(label) > 0; }
    // Throws when the file has no record for fenn-1, which fails the test.
    FennConfig saved() { return load_settings(t.state.settings_path).fenns.at("fenn-1"); }
    Rect rect(const std::string& label = "fenn-1") { return t.shell.windows.at(label).rect; }

    // Declared before t, because members are built in this order and the constructor takes the
    // settings path from dir. The folder also outlasts the host that uses it.
    testing::TempDir dir;
    testing::TestHost t;
};

// The payload of a view event carries all three fields, whichever of them has changed.
json view(double opacity, bool hover, const char* mode) {
    return {{"opacity", opacity}, {"hoverReveal", hover}, {"mode", mode}};
}

TEST_F(MenuHandler, SettingsChoicesStoreTheirValueAndTellThePage) {
    struct Case {
        const char* id;
        std::function<void(FennConfig&)> change; // none: nothing is stored
        std::vector<std::pair<std::string, json>> events;
    };
    // A number has to match a listed step and be read to its end, so wmin:7 and wmin:20x are
    // dropped. A match need not be exact: 0.8999 passes as the 0.9 step, yet it is stored as
    // 0.8999 and not snapped. The wander choices are stored without an event, and an action is
    // sent to the page without being stored.
    const std::vector<Case> cases = {
        {"opa:0.9", [](FennConfig& c) { c.opacity = 0.9; }, {{"view", view(0.9, true, "full")}}},
        {"opa:0.8999", [](FennConfig& c) { c.opacity = 0.8999; }, {{"view", view(0.8999, true, "full")}}},
        {"opa:0.95", nullptr, {}},
        {"opa:", nullptr, {}},
        {"opa:nan", nullptr, {}},
        {"hover", [](FennConfig& c) { c.hover_reveal = false; }, {{"view", view(1, false, "full")}}},
        {"wander", [](FennConfig& c) { c.wander = true; }, {}},
        {"wwin", [](FennConfig& c) { c.wander_on_windows = true; }, {}},
        {"wmin:20", [](FennConfig& c) { c.wander_minutes = 20; }, {}},
        {"wmin:7", nullptr, {}},
        {"wmin:x", nullptr, {}},
        {"wmin:20x", nullptr, {}},
        {"size:4", nullptr, {}},
        {"size:-1", nullptr, {}},
        {"size:", nullptr, {}},
        {"act:bothWave", nullptr, {{"play-action", "bothWave"}}},
        {"bright:1.35", nullptr, {}}, // no model shown yet
        {"version", nullptr, {}},
        {"gal-wait", nullptr, {}},
        {"unknown:1", nullptr, {}},
    };
    for (const Case& c : cases) {
        // Toggles such as hover flip the current value, so each case has to start from the
        // defaults.
        t.state.settings.value = {};
        t.shell.events.clear();
        choose(c.id);
        if (c.change) {
            // Starts from the defaults and applies the one change, so the comparison also catches
            // a choice that touches another field.
            FennConfig expected;
            c.change(expected);
            EXPECT_EQ(stored(), expected) << c.id;
            EXPECT_EQ(saved(), expected) << c.id;
        } else {
            // A refused choice must not leave even a record of defaults behind.
            EXPECT_FALSE(has_record("fenn-1")) << c.id;
            EXPECT_TRUE(t.state.settings.value.brightness.empty()) << c.id;
        }
        std::vector<std::pair<std::string, json>> events;
        for (const auto& e : t.shell.events) {
            EXPECT_EQ(e.label, "fenn-1") << c.id;
            events.emplace_back(e.name, e.payload);
        }
        EXPECT_EQ(events, c.events) << c.id;
    }
}

TEST_F(MenuHandler, IdleTwiceFlipsAndSavesEachTime) {
    choose("idle");
    EXPECT_FALSE(saved().idle_actions);
    choose("idle");
    EXPECT_TRUE(saved().idle_actions);
    ASSERT_EQ(t.shell.events.size(), 2u);
    EXPECT_EQ(t.shell.events[0].name, "idle-actions");
    EXPECT_EQ(t.shell.events[0].payload, false);
    EXPECT_EQ(t.shell.events[1].payload, true);
}

TEST_F(MenuHandler, BrightnessBelongsToTheModelShownNow) {
    t.state.runtime.value["fenn-1"].model_path = "/m/a.vrm";
    choose("bright:1.35");
    // 1.3 lies between the steps 1.2 and 1.35 and is dropped, so one entry and one event remain.
    choose("bright:1.3");
    EXPECT_EQ(load_settings(t.state.settings_path).brightness,
              (std::unordered_map<std::string, double>{{"/m/a.vrm", 1.35}}));
    ASSERT_EQ(t.shell.events.size(), 1u);
    EXPECT_EQ(t.shell.events[0].name, "brightness");
    EXPECT_EQ(t.shell.events[0].payload, 1.35);
    EXPECT_FALSE(has_record("fenn-1"));
}

TEST_F(MenuHandler, SizeResizesAroundTheBottomCentre) {
    choose("size:3");
    EXPECT_EQ(saved().width, 576);
    EXPECT_EQ(saved().height, 768);
    // The bottom centre of the old window is x 1000 + 144 = 1144, y 600 + 384 = 984. The doubled
    // size keeps that point, which gives x 1144 - 288 = 856 and y 984 - 768 = 216.
    EXPECT_EQ(rect(), (Rect{1000 - 144, 600 + 384 - 768, 576, 768}));
}

TEST_F(MenuHandler, ViewSwitchesBetweenASquareAndTheWholeBody) {
    choose("view:face");
    EXPECT_EQ(stored().view_mode, "face");
    // The face view takes the width as its height and keeps the bottom at 984, so y becomes 696.
    // Going back restores y 600.
    EXPECT_EQ(rect(), (Rect{1000, 600 + 384 - 288, 288, 288}));
    choose("view:full");
    EXPECT_EQ(saved().view_mode, "full");
    EXPECT_EQ(rect(), (Rect{1000, 600, 288, 384}));
    ASSERT_EQ(t.shell.events.size(), 2u);
    EXPECT_EQ(t.shell.events[0].payload, view(1, true, "face"));
    EXPECT_EQ(t.shell.events[1].payload, view(1, true, "full"));
}

// The page reports the foot ratio of each framing after the host has resized the window.
TEST_F(MenuHandler, ViewAndSizeChangesKeepAFootedCharacterOnTheFloor) {
    constexpr double FULL = 0.02, FACE = 0.2;
    // Reports through the page command, as fenn-1's page would after framing the model.
    const auto report = [&](double ratio) {
        ASSERT_EQ(run_command(t.host, "fenn-1", "set_foot_ratio", json{{"ratio", ratio}}.dump()).kind,
                  CommandAnswer::Kind::Json);
    };
    // The screen height of the feet, from the window's present place and the ratio held in the
    // state.
    const auto feet = [&] { return feet_y(rect().y, rect().height, foot_ratio_of(t.state, "fenn-1")); };
    report(FULL);
    // Puts the feet on the floor, y 1040 at the bottom of the work area, which the first check in
    // the loop relies on.
    choose("pos:right-bottom");
    // The steps that put the feet 58 px below the floor when the bottom edge was kept instead.
    const std::vector<std::pair<std::string, double>> steps = {
        {"view:face", FACE}, {"pos:right-bottom", FACE}, {"size:0", FACE}, {"view:full", FULL},
        {"size:3", FULL},    {"view:face", FACE},        {"size:1", FACE}, {"view:full", FULL},
    };
    for (const auto& [id, ratio] : steps) {
        SCOPED_TRACE(id);
        EXPECT_EQ(feet(), 1040);
        choose(id);
        EXPECT_EQ(feet(), 1040); // before the page has framed anew
        // When the report changes the ratio, the window itself has to move for the feet to stay at
        // 1040.
        report(ratio);
        EXPECT_EQ(feet(), 1040);
    }
    // The steps end with size:1 in the full view, so the height is back at 384. The saved position
    // must include the moves made after reports.
    EXPECT_EQ(rect().height, 384);
    EXPECT_EQ(saved().position, (Position{rect().x, rect().y}));
}

TEST_F(MenuHandler, PositionNeedsBothWords) {
    // Without the vertical word the choice is ignored and the window stays where it was.
    choose("pos:center");
    EXPECT_EQ(rect(), (Rect{1000, 600, 288, 384}));
    choose("pos:center-bottom");
    EXPECT_EQ(rect(), (Rect{(1920 - 288) / 2, 1040 - 384, 288, 384}));
}

TEST_F(MenuHandler, AddAndRemoveCharacters) {
    choose("remove"); // the last character stays
    EXPECT_EQ(t.shell.window_labels(), std::vector<std::string>{"fenn-1"});

    // A failed creation is reported with its reason, and the next add can still use the label
    // fenn-2.
    t.shell.fail_create_for = "fenn-2";
    choose("add");
    EXPECT_EQ(t.shell.diagnostics, std::vector<std::string>{"캐릭터를 추가할 수 없습니다: window creation failed"});

    t.shell.fail_create_for.reset();
    choose("add");
    EXPECT_EQ(t.shell.window_labels(), (std::vector<std::string>{"fenn-1", "fenn-2"}));
    // Removes the character whose menu it was, fenn-1, not the newest one, and deletes its
    // settings record as well.
    choose("remove");
    EXPECT_EQ(t.shell.window_labels(), std::vector<std::string>{"fenn-2"});
    EXPECT_FALSE(has_record("fenn-1"));
}

TEST_F(MenuHandler, ChoicesForAClosedOrUnknownCharacterAreIgnored) {
    // First a label that has no window, then no target at all.
    for (const std::optional<std::string>& target :
         {std::optional<std::string>("fenn-3"), std::optional<std::string>()}) {
        t.state.doors.menu_target.value = target;
        for (const char* id : {"opa:0.5", "act:wave", "top", "model"}) choose(id);
        EXPECT_TRUE(t.state.settings.value.fenns.empty());
        EXPECT_TRUE(t.shell.events.empty());
        EXPECT_TRUE(t.shell.windows.at("fenn-1").on_top);
        EXPECT_FALSE(t.shell.pending_dialog);
    }
}

TEST_F(MenuHandler, ChosenModelFileGoesToTheCharacterWhoseMenuItWas) {
    t.shell.add_window("fenn-2", {0, 0, 288, 384});
    choose("model");
    // The fake shell keeps the callback instead of showing a dialog; calling it below stands for
    // the user's answer.
    ASSERT_TRUE(t.shell.pending_dialog);
    t.state.doors.menu_target.value = "fenn-2"; // another menu opened while the dialog was up
    // The callback has to remember fenn-1 from the moment of the choice. Reading menu_target now
    // would give the model to fenn-2.
    t.shell.pending_dialog("/home/u/a.vrm");

    EXPECT_TRUE(t.state.read_allow_list.value.count("/home/u/a.vrm"));
    EXPECT_EQ(saved().model_path, "/home/u/a.vrm");
    EXPECT_EQ(t.state.runtime.value.at("fenn-1").model_path, "/home/u/a.vrm");
    ASSERT_EQ(t.shell.events.size(), 1u);
    EXPECT_EQ(t.shell.events[0].label, "fenn-1");
    EXPECT_EQ(t.shell.events[0].name, "load-model");
    EXPECT_EQ(t.shell.events[0].payload, "/home/u/a.vrm");
    EXPECT_FALSE(has_record("fenn-2"));
}

TEST_F(MenuHandler, ModelDialogOpensInTheFolderOfTheModelShownNow) {
    struct Case {
        std::optional<std::string> shown;
        std::optional<std::string> folder; // none: the user's home folder
    };
    // The case without a model has to come first, because a path set by one case stays in the
    // state for the next. The built-in model and a bare file name offer no folder either.
    const Case cases[] = {
        {std::nullopt, std::nullopt},
        {std::string(BUILTIN_MODEL), std::nullopt},
        {"/home/u/models/a.vrm", "/home/u/models"},
        {"a.vrm", std::nullopt}, // no folder to open
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown.value_or("(none)"));
        if (c.shown) set_model_path(t.state, "fenn-1", *c.shown);
        // A marker that no case expects, so that an empty folder in the result proves the dialog
        // was really opened anew.
        t.shell.dialog_folder = "(not opened)";
        choose("model");
        EXPECT_EQ(t.shell.dialog_folder, c.folder);
    }
}

TEST_F(MenuHandler, ModelDialogWithoutAnUsableAnswerChangesNothing) {
    struct Case {
        const char* name;
        std::optional<std::string> answer;
        bool close_first;
    };
    for (const Case& c : {Case{"cancelled", std::nullopt, false}, Case{"empty path", "", false},
                          Case{"character closed meanwhile", "/home/u/a.vrm", true}}) {
        // Each case gets a folder and a host of its own, so nothing carries over between the
        // answers.
        testing::TempDir folder;
        TestHost fresh(folder.path() / "config.json");
        fresh.shell.add_window("fenn-1", {0, 0, 288, 384});
        fresh.state.doors.menu_target.value = "fenn-1";
        handle_menu_event(fresh.host, "model");
        ASSERT_TRUE(fresh.shell.pending_dialog) << c.name;
        // The window goes away between opening the dialog and answering it, so the callback must
        // check again that the character exists.
        if (c.close_first) fresh.shell.windows.erase("fenn-1");
        fresh.shell.pending_dialog(c.answer);
        EXPECT_TRUE(fresh.state.settings.value.fenns.empty()) << c.name;
        // The built-in model is on the list from the start; the path chosen for the closed
        // character must not join it.
        EXPECT_EQ(fresh.state.read_allow_list.value, std::set<std::string>{BUILTIN_MODEL}) << c.name;
        EXPECT_TRUE(fresh.shell.events.empty()) << c.name;
    }
}

TEST_F(MenuHandler, QuitEndsTheProgramWithoutATarget) {
    t.state.doors.menu_target.value.reset();
    choose("quit");
    EXPECT_EQ(t.shell.exit_code, 0);
}

// Asked for from the menu, a check says what it found even when nothing is newer: a box, not
// the silence of the scheduled checks.
TEST_F(MenuHandler, UpdateChecksAtOnceAndAnswersInABoxWithoutATarget) {
    const std::string endpoint = "https://updates.test/lumikin/latest.json";
    // The offered version equals the running one, so there is nothing newer, and no platforms are
    // needed to say so.
    const std::string latest = R"({"version": "1.2.3", "platforms": {}})";
    t.host.updater_endpoint = endpoint;
    t.host.updater_pubkey = testing::ANY_UPDATER_KEY;
    t.shell.app_version = "1.2.3";
    t.network.answers.insert_or_assign(endpoint, Bytes(latest.begin(), latest.end()));
    t.state.doors.menu_target.value.reset();
    choose("update");
    // The check runs as a task, so the fetches and messages may be read only once it has finished.
    t.tasks.wait_until_idle();
    ASSERT_EQ(t.network.fetches.size(), 1u);
    EXPECT_EQ(t.network.fetches[0].url, endpoint);
    ASSERT_EQ(t.shell.messages.size(), 1u);
    EXPECT_EQ(t.shell.messages[0].title, UPDATE_TITLE);
    EXPECT_EQ(t.shell.messages[0].text, up_to_date_text("1.2.3"));
}

TEST_F(MenuHandler, TopTogglesTheWindowOnly) {
    choose("top");
    EXPECT_FALSE(t.shell.windows.at("fenn-1").on_top);
    choose("top");
    EXPECT_TRUE(t.shell.windows.at("fenn-1").on_top);
    // Being on top is a state of the window and is not written to the settings.
    EXPECT_FALSE(has_record("fenn-1"));
}

TEST_F(MenuHandler, AutostartSwitchesToTheOppositeOrReportsWhyNot) {
    struct Case {
        Result<bool> before;
        bool switch_fails;
        bool after;
        std::vector<std::string> diagnostics;
    };
    // An unreadable state counts as off, so the choice turns autostart on. When the switch itself
    // is refused, the state stays off and the reason follows the fixed text in the diagnostic.
    for (const Case& c : {Case{false, false, true, {}}, Case{true, false, false, {}},
                          Case{Result<bool>::failure("unreadable"), false, true, {}},
                          Case{false, true, false, {"자동 실행 설정 실패: registry refused"}}}) {
        t.shell.autostart = c.before;
        t.shell.autostart_switch_fails = c.switch_fails;
        t.shell.diagnostics.clear();
        choose("autostart");
        // Holds for the unreadable case too, because the switch replaces the failure with a real
        // value.
        ASSERT_TRUE(t.shell.autostart.ok());
        EXPECT_EQ(t.shell.autostart.value(), c.after);
        EXPECT_EQ(t.shell.diagnostics, c.diagnostics);
    }
}

} // namespace
} // namespace lumikin
