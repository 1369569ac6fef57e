/*
 * Builds the character menu from settings, runtime state and the fake desktop, and checks its
 * items, labels, check marks and enabled states without showing it. The later tests open the menu
 * through the fake shell and check which character it belongs to, where it appears and how the
 * count of open menus moves. Small helpers find items by id or label and reduce submenus to plain
 * rows, so that an expectation reads like the menu itself. Building reads the state at that
 * moment, so a test changes the state first and builds again to see the effect.
 */
#include "fake_shell.h"
#include "doors/menu/character_menu.h"
#include "doors/menu/menu_tables.h"
#include "doors/page_interface/commands.h"

#include <gtest/gtest.h>

#include <functional>

namespace lumikin {
namespace {

using testing::TestHost;

// Opens windows fenn-1 up to the given number, but stores cfg for fenn-1 only; the other
// characters have no settings record. The TestHost sits on the heap and so keeps its address when
// the pointer is returned.
std::unique_ptr<TestHost> host_with(int characters, const FennConfig& cfg = {}) {
    Settings settings;
    settings.fenns["fenn-1"] = cfg;
    auto t = std::make_unique<TestHost>(std::filesystem::path{}, settings);
    for (int i = 1; i <= characters; ++i) t->shell.add_window("fenn-" + std::to_string(i), {0, 0, 288, 384});
    return t;
}

Menu menu_of(TestHost& t, const std::string& label = "fenn-1") {
    Result<Menu> menu = build_character_menu(t.host, label);
    // ASSERT_* needs a function that returns void, so a failed build is recorded here and an empty
    // menu goes back. Lookups in it then fail with their own messages.
    EXPECT_TRUE(menu.ok());
    return menu.ok() ? menu.value() : Menu{};
}

// Searches one level only. The result refers into the menu passed in, so a caller that uses it
// beyond the same statement must keep that menu alive or copy the item.
const MenuItem& submenu(const Menu& menu, const std::string& label) {
    for (const MenuItem& item : menu)
        if (item.kind == MenuItem::Kind::Submenu && item.label == label) return item;
    // Static, because the reference returned must outlive the call. The test goes on with an empty
    // item after the failure is recorded.
    static const MenuItem missing;
    ADD_FAILURE() << "no submenu " << label;
    return missing;
}

// Finds the first item with this id on the given level. Items inside a submenu are not seen unless
// its children are passed.
const MenuItem& item(const Menu& menu, const std::string& id) {
    for (const MenuItem& i : menu)
        if (i.id == id) return i;
    static const MenuItem missing;
    ADD_FAILURE() << "no item " << id;
    return missing;
}

// Gives the checked ids in menu order, which the expected lists must follow. Nested submenus are
// not searched.
std::vector<std::string> checked_ids(const MenuItem& sub) {
    std::vector<std::string> ids;
    for (const MenuItem& i : sub.children)
        if (i.checked) ids.push_back(i.id);
    return ids;
}

// (id, label) of each child; separators give two empty texts.
using Rows = std::vector<std::pair<std::string, std::string>>;

Rows ids_and_labels(const MenuItem& sub) {
    Rows out;
    for (const MenuItem& i : sub.children) out.emplace_back(i.id, i.label);
    return out;
}

TEST(MenuNumbers, IdsUseTheShortestDecimalAndLabelsAWholePercent) {
    struct Case {
        double value;
        const char* decimal;
        const char* percent;
    };
    // The sum 0.1 + 0.2 is not the double nearest to 0.3, so the shortest text that reads back as
    // the same value needs 17 digits, while the percent rounds to 30. The last case shows that a
    // percent is not capped at 100.
    for (const Case& c :
         {Case{1, "1", "100"}, Case{0.9, "0.9", "90"}, Case{1.35, "1.35", "135"}, Case{0.6, "0.6", "60"},
          Case{0.1 + 0.2, "0.30000000000000004", "30"}, Case{288, "288", "28800"}}) {
        EXPECT_EQ(decimal_text(c.value), c.decimal) << c.value;
        EXPECT_EQ(percent_text(c.value), c.percent) << c.value;
    }
}

#ifdef _WIN32
// The autostart label depends on the platform, so the expected text is picked by the same kind of
// switch.
constexpr const char* AUTOSTART_SHOWN = "윈도우 시작 시 자동 실행";
#else
constexpr const char* AUTOSTART_SHOWN = "로그인 시 자동 실행";
#endif

TEST(CharacterMenu, RootItemsInOrder) {
    auto t = host_with(1);
    const Menu menu = menu_of(*t);
    // Each item becomes one string: dashes for a separator, the label in brackets for a submenu,
    // id=label for the rest. One comparison then covers order, kind and text.
    std::vector<std::string> shape;
    for (const MenuItem& i : menu) {
        switch (i.kind) {
        case MenuItem::Kind::Separator: shape.push_back("---"); break;
        case MenuItem::Kind::Submenu: shape.push_back("[" + i.label + "]"); break;
        default: shape.push_back(i.id + "=" + i.label);
        }
    }
    EXPECT_EQ(shape, (std::vector<std::string>{"add=캐릭터 추가 (1/10)",
                                               "remove=이 캐릭터 닫기",
                                               "---",
                                               "[캐릭터 모음]",
                                               "model=내 VRM 파일 고르기…",
                                               "model-info=모델 정보…",
                                               "[동작]",
                                               "[돌아다니기]",
                                               "---",
                                               "[보기]",
                                               "[밝기 (지금 모델)]",
                                               "[투명도]",
                                               "[크기]",
                                               "[위치]",
                                               "top=항상 위",
                                               std::string("autostart=") + AUTOSTART_SHOWN,
                                               "---",
                                               "version=버전 1.2.3",
                                               "update=업데이트 확인…",
                                               "quit=종료"}));
    // The version line only informs and cannot be chosen, unlike the update line below it.
    EXPECT_FALSE(item(menu, "version").enabled);
    EXPECT_TRUE(item(menu, "update").enabled);
}

TEST(CharacterMenu, AddAndRemoveFollowTheNumberOfCharacters) {
    struct Case {
        int characters;
        const char* add_label;
        bool add_enabled, remove_enabled;
    };
    // With one character, removing is off because the last one has to stay; with ten, adding is
    // off because the limit is reached. With two, both are on.
    for (const Case& c : {Case{1, "캐릭터 추가 (1/10)", true, false}, Case{2, "캐릭터 추가 (2/10)", true, true},
                          Case{10, "캐릭터 추가 (10/10)", false, true}}) {
        auto t = host_with(c.characters);
        const Menu menu = menu_of(*t);
        EXPECT_EQ(item(menu, "add").label, c.add_label);
        EXPECT_EQ(item(menu, "add").enabled, c.add_enabled) << c.characters;
        EXPECT_EQ(item(menu, "remove").enabled, c.remove_enabled) << c.characters;
    }
}

TEST(CharacterMenu, CheckMarksShowTheStoredState) {
    struct Case {
        const char* name;
        // Edits the stored config before the host is built from it.
        std::function<void(FennConfig&)> stored;
        // Changes the live state of the finished host, for what is not part of a character's
        // config.
        std::function<void(TestHost&)> runtime;
        const char* submenu;
        std::vector<std::string> checked;
    };
    const auto none = [](TestHost&) {};
    // Brightness is stored per model path, not per character, so the mark needs both the path
    // shown now and a settings entry under that same path.
    const auto showing_model = [](TestHost& t) {
        t.state.runtime.value["fenn-1"].model_path = "/m/a.vrm";
        t.state.settings.value.brightness["/m/a.vrm"] = 1.35;
    };
    // A stored value is marked when it is close to a listed step: 0.9004 marks 0.9, while 0.95 and
    // 7 minutes mark nothing. View names are compared exactly, so "Face" and an empty text fall
    // back to the full view. Hover is on by default, which is why it appears in the opacity rows
    // until a case turns it off.
    const std::vector<Case> cases = {
        {"defaults", [](FennConfig&) {}, none, "돌아다니기", {"wmin:5"}},
        {"wander switches",
         [](FennConfig& c) {
             c.wander = c.wander_on_windows = true;
             c.wander_minutes = 20;
         },
         none,
         "돌아다니기",
         {"wander", "wmin:20", "wwin"}},
        {"minutes not listed", [](FennConfig& c) { c.wander_minutes = 7; }, none, "돌아다니기", {}},
        {"opacity default", [](FennConfig&) {}, none, "투명도", {"opa:1", "hover"}},
        {"opacity not listed", [](FennConfig& c) { c.opacity = 0.95; }, none, "투명도", {"hover"}},
        {"opacity near a step",
         [](FennConfig& c) {
             c.opacity = 0.9004;
             c.hover_reveal = false;
         },
         none,
         "투명도",
         {"opa:0.9"}},
        {"no model yet", [](FennConfig&) {}, none, "밝기 (지금 모델)", {"bright:1"}},
        {"stored brightness", [](FennConfig&) {}, showing_model, "밝기 (지금 모델)", {"bright:1.35"}},
        {"view face", [](FennConfig& c) { c.view_mode = "face"; }, none, "보기", {"view:face"}},
        {"view Face", [](FennConfig& c) { c.view_mode = "Face"; }, none, "보기", {"view:full"}},
        {"view empty", [](FennConfig& c) { c.view_mode = ""; }, none, "보기", {"view:full"}},
        {"idle off", [](FennConfig& c) { c.idle_actions = false; }, none, "동작", {}},
        {"idle on", [](FennConfig&) {}, none, "동작", {"idle"}},
    };
    for (const Case& c : cases) {
        FennConfig cfg;
        c.stored(cfg);
        auto t = host_with(1, cfg);
        c.runtime(*t);
        // submenu() refers into the temporary menu, which lives until the end of this statement;
        // checked_ids copies the ids out before that.
        EXPECT_EQ(checked_ids(submenu(menu_of(*t), c.submenu)), c.checked) << c.name;
    }
}

TEST(CharacterMenu, ValueSubmenusListTheirTablesWithIdsAndLabels) {
    auto t = host_with(1);
    const Menu menu = menu_of(*t);
    // The default step has words of its own instead of a percent. The empty row is the separator
    // in front of the hover switch.
    EXPECT_EQ(ids_and_labels(submenu(menu, "투명도")), (Rows{{"opa:1", "불투명 (기본)"},
                                                             {"opa:0.9", "90% 보이기"},
                                                             {"opa:0.8", "80% 보이기"},
                                                             {"opa:0.7", "70% 보이기"},
                                                             {"opa:0.6", "60% 보이기"},
                                                             {"opa:0.5", "50% 보이기"},
                                                             {"opa:0.4", "40% 보이기"},
                                                             {"opa:0.3", "30% 보이기"},
                                                             {"opa:0.2", "20% 보이기"},
                                                             {"", ""},
                                                             {"hover", "마우스를 올리면 또렷하게"}}));
    // The id carries the decimal text and the label the percent of the same number, as in
    // bright:1.35 and 135%. The default of 1 gets an extra word.
    EXPECT_EQ(ids_and_labels(submenu(menu, "밝기 (지금 모델)")), (Rows{{"bright:0.6", "60%"},
                                                                       {"bright:0.7", "70%"},
                                                                       {"bright:0.8", "80%"},
                                                                       {"bright:0.9", "90%"},
                                                                       {"bright:1", "100% (기본)"},
                                                                       {"bright:1.1", "110%"},
                                                                       {"bright:1.2", "120%"},
                                                                       {"bright:1.35", "135%"},
                                                                       {"bright:1.5", "150%"}}));
    // A size id holds the index into the size table, not pixels, so reordering that table would
    // change what an id means.
    EXPECT_EQ(ids_and_labels(submenu(menu, "크기")),
              (Rows{{"size:0", "작게"}, {"size:1", "보통"}, {"size:2", "크게"}, {"size:3", "아주 크게"}}));
    // A position id joins the horizontal word and the vertical word with a hyphen.
    EXPECT_EQ(ids_and_labels(submenu(menu, "위치")), (Rows{{"pos:right-bottom", "오른쪽 아래"},
                                                           {"pos:center-bottom", "가운데 아래"},
                                                           {"pos:left-bottom", "왼쪽 아래"},
                                                           {"pos:right-top", "오른쪽 위"},
                                                           {"pos:left-top", "왼쪽 위"}}));
    EXPECT_EQ(ids_and_labels(submenu(menu, "돌아다니기")), (Rows{{"wander", "가만히 두면 돌아다니기"},
                                                                 {"", ""},
                                                                 {"wmin:1", "안 건드린 지 1분 뒤부터"},
                                                                 {"wmin:3", "안 건드린 지 3분 뒤부터"},
                                                                 {"wmin:5", "안 건드린 지 5분 뒤부터"},
                                                                 {"wmin:10", "안 건드린 지 10분 뒤부터"},
                                                                 {"wmin:20", "안 건드린 지 20분 뒤부터"},
                                                                 {"wmin:30", "안 건드린 지 30분 뒤부터"},
                                                                 {"", ""},
                                                                 {"wwin", "다른 창 위에도 올라가기"}}));
}

TEST(CharacterMenu, ActionsGroupInOrderOfFirstOccurrence) {
    auto t = host_with(1);
    // Copied, not bound by reference, because the menu it comes from is a temporary that ends with
    // this statement.
    const MenuItem bare = submenu(menu_of(*t), "동작");
    // Before a page has sent any actions, only the idle switch and a separator are there.
    ASSERT_EQ(bare.children.size(), 2u);
    EXPECT_EQ(bare.children[0].id, "idle");
    EXPECT_EQ(bare.children[0].label, "대기 중 자동 동작 (5~10초마다)");
    EXPECT_EQ(bare.children[1].kind, MenuItem::Kind::Separator);

    // Each entry is key, label, group. Group A returns after B, so the test shows that bow joins
    // the A submenu opened by wave instead of starting another.
    t->state.doors.registered_actions.value["fenn-1"] = {
        {"wave", "손 흔들기", "A"}, {"jump", "점프", "B"}, {"bow", "인사", "A"}};
    const MenuItem actions = submenu(menu_of(*t), "동작");
    ASSERT_EQ(actions.children.size(), 4u);
    // The groups follow the idle switch and the separator, so they start at index 2. The number in
    // a group's label counts its actions.
    const MenuItem& a = actions.children[2];
    const MenuItem& b = actions.children[3];
    EXPECT_EQ(a.label, "A (2)");
    EXPECT_EQ(ids_and_labels(a), (Rows{{"act:wave", "손 흔들기"}, {"act:bow", "인사"}}));
    EXPECT_EQ(b.label, "B (1)");
    EXPECT_EQ(ids_and_labels(b), (Rows{{"act:jump", "점프"}}));
}

// Each character's page offers its own model's motions; another page's list never shows in it.
TEST(CharacterMenu, EachCharacterOffersTheActionsItsOwnPageSent) {
    auto t = host_with(2);
    // Sends the list through the page command, as that character's page would, with the label
    // naming the sender. ASSERT_* leaves only this lambda on a failure, not the whole test.
    const auto offer = [&](const std::string& label, const nlohmann::json& list) {
        ASSERT_EQ(run_command(t->host, label, "register_actions", nlohmann::json{{"list", list}}.dump()).kind,
                  CommandAnswer::Kind::Json);
    };
    const nlohmann::json library = {{{"key", "wave"}, {"label", "손 흔들기"}, {"group", "인사·감정"}}};
    // A copy of the library plus one motion in another group. Its key contains a colon, and the
    // menu id must keep the key whole: act:vrma:Wave.
    nlohmann::json with_own = library;
    with_own.push_back({{"key", "vrma:Wave"}, {"label", "Wave"}, {"group", "내 동작"}});
    offer("fenn-1", with_own);
    offer("fenn-2", library);

    // Collects only the submenu labels, leaving out the idle switch and the separator. The menu
    // has a name here because the loop walks over a reference into it.
    const auto groups = [&](const std::string& label) {
        std::vector<std::string> out;
        const Menu menu = menu_of(*t, label);
        for (const MenuItem& child : submenu(menu, "동작").children)
            if (child.kind == MenuItem::Kind::Submenu) out.push_back(child.label);
        return out;
    };
    EXPECT_EQ(groups("fenn-1"), (std::vector<std::string>{"인사·감정 (1)", "내 동작 (1)"}));
    // Kept in a variable because both nested lookups return references into it.
    const Menu first = menu_of(*t, "fenn-1");
    EXPECT_EQ(ids_and_labels(submenu(submenu(first, "동작").children, "내 동작 (1)")),
              (Rows{{"act:vrma:Wave", "Wave"}}));
    EXPECT_EQ(groups("fenn-2"), (std::vector<std::string>{"인사·감정 (1)"}));

    // A new model without motions takes them out of that character's menu only.
    offer("fenn-2", with_own);
    // The lists are swapped between the characters. A new list replaces the former one instead of
    // adding to it, so the own group leaves fenn-1 and appears for fenn-2.
    offer("fenn-1", library);
    EXPECT_EQ(groups("fenn-1"), (std::vector<std::string>{"인사·감정 (1)"}));
    EXPECT_EQ(groups("fenn-2"), (std::vector<std::string>{"인사·감정 (1)", "내 동작 (1)"}));
}

TEST(CharacterMenu, TopAndAutostartReflectTheDesktopAndFailedQueries) {
    struct Case {
        Result<bool> autostart;
        std::optional<bool> on_top;
        bool top_checked, autostart_checked;
    };
    // The two failed queries fall back differently: an unknown on-top state shows as checked, an
    // unreadable autostart state as unchecked.
    for (const Case& c : {Case{true, true, true, true}, Case{false, false, false, false},
                          Case{Result<bool>::failure("no registry"), std::nullopt, true, false}}) {
        auto t = host_with(1);
        t->shell.autostart = c.autostart;
        if (c.on_top) t->shell.windows.at("fenn-1").on_top = *c.on_top;
        // A label without a window cannot answer whether it is on top.
        const Menu menu = menu_of(*t, c.on_top ? "fenn-1" : "fenn-9");
        EXPECT_EQ(item(menu, "top").checked, c.top_checked);
        EXPECT_EQ(item(menu, "autostart").checked, c.autostart_checked);
    }
}

TEST(CharacterMenu, GalleryWaitsForItsCatalogue) {
    auto t = host_with(1);
    // A new host has no catalogue yet, so the submenu holds one disabled line in place of entries.
    const MenuItem gallery = submenu(menu_of(*t), "캐릭터 모음");
    ASSERT_EQ(gallery.children.size(), 1u);
    EXPECT_EQ(gallery.children[0].id, "gal-wait");
    EXPECT_EQ(gallery.children[0].label, "목록을 받는 중… (잠시 뒤 다시 열어 주세요)");
    EXPECT_FALSE(gallery.children[0].enabled);
}

TEST(ShowCharacterMenu, TargetsTheCharacterAndCountsTheMenuOnlyWhileItIsUp) {
    auto t = host_with(2);
    std::vector<int> count_during;
    // The hook runs while the popup is up, the only moment at which the raised count can be seen.
    t->shell.while_popup = [&] { count_during.push_back(t->process.open_menu_count.load()); };

    ASSERT_TRUE(show_character_menu(t->host, "fenn-2"));
    EXPECT_EQ(count_during, std::vector<int>{1});
    // The count must return to zero when the popup closes, since keep_on_top_pass raises nothing
    // while it is above zero.
    EXPECT_EQ(t->process.open_menu_count.load(), 0);
    // The target outlives the popup, because the handler of a chosen item looks there for the
    // character it concerns.
    EXPECT_EQ(t->state.doors.menu_target.value, "fenn-2");
    ASSERT_EQ(t->shell.popups.size(), 1u);
    EXPECT_EQ(t->shell.popups[0].first, "fenn-2");
    EXPECT_EQ(item(t->shell.popups[0].second, "remove").label, "이 캐릭터 닫기");
}

TEST(ShowTrayMenu, OpensForTheSmallestLabelInByteOrder) {
    struct Case {
        std::vector<std::string> open;
        std::optional<std::string> shown;
    };
    // In the first case "fenn-10" wins over "fenn-2" because bytes are compared, not numbers. The
    // second shows that the order of opening does not matter. Without a character there is neither
    // a popup nor a target.
    for (const Case& c :
         {Case{{"fenn-2", "fenn-10"}, "fenn-10"}, Case{{"fenn-3", "fenn-2"}, "fenn-2"}, Case{{}, std::nullopt}}) {
        TestHost t;
        for (const auto& label : c.open) t.shell.add_window(label, {0, 0, 288, 384});
        show_tray_menu(t.host);
        if (!c.shown) {
            EXPECT_TRUE(t.shell.popups.empty());
            EXPECT_FALSE(t.state.doors.menu_target.value.has_value());
            continue;
        }
        ASSERT_EQ(t.shell.popups.size(), 1u);
        EXPECT_EQ(t.shell.popups[0].first, *c.shown);
        EXPECT_EQ(t.state.doors.menu_target.value, c.shown);
    }
}

} // namespace
// Through XWayland a click on a native tray leaves the pointer where XWayland last saw it.
TEST(ShowTrayMenu, OpensAtThePointerUnlessItIsAwayThenAtTheIconOrTheWorkAreasCorner) {
    struct Case {
        const char* name;
        bool away;
        std::optional<Rect> icon;
        // No value means that the popup was given no place, which leaves it at the pointer.
        std::optional<PointI> place;
    };
    // The icon case gives its left edge and its bottom, 4 + 20 = 24. Without a usable icon the
    // place is the last pixel of the 1920x1040 work area, 1919 and 1039; an icon of zero size
    // counts as none.
    const Case cases[] = {
        {"pointer fresh", false, Rect{1200, 0, 24, 24}, std::nullopt},
        {"away, the tray tells where the icon is", true, Rect{1200, 4, 24, 20}, PointI{1200, 24}},
        {"away, the tray keeps the icon to itself", true, std::nullopt, PointI{1919, 1039}},
        {"away, an empty icon rectangle", true, Rect{0, 0, 0, 0}, PointI{1919, 1039}},
    };
    for (const Case& c : cases) {
        TestHost t;
        t.shell.add_window("fenn-1", {0, 0, 288, 384});
        // Were this monitor used by mistake, the corner would come out as 3199, 999.
        t.shell.monitor_list.push_back({{1920, 0, 1280, 1024}, {1920, 0, 1280, 1000}}); // not the primary
        t.shell.pointer_is_away = c.away;
        t.shell.tray_icon = c.icon;
        show_tray_menu(t.host);
        // Ends the test when no place was recorded, since the next line reads the first element.
        ASSERT_EQ(t.shell.popup_places.size(), 1u) << c.name;
        EXPECT_EQ(t.shell.popup_places[0], c.place) << c.name;
    }
}

} // namespace lumikin
