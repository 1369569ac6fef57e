#include "temp_dir.h"
#include "ground/state/wander_places.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <variant>

namespace lumikin {
namespace {

using namespace std::chrono_literals;

TEST(WanderPlaces, ReadBackOnlyFromWholeLines) {
    EXPECT_EQ(read_wander_places(wander_places_text({{"fenn-1", {300, -20}}, {"fenn-2", {0, 0}}})),
              (Places{{"fenn-1", {300, -20}}, {"fenn-2", {0, 0}}}));
    struct Case {
        const char* name;
        const char* text;
        Places places;
    };
    const Case cases[] = {
        {"nothing", "", {}},
        {"a line cut short", "fenn-1 300 -20\nfenn-2 4", {{"fenn-1", {300, -20}}}},
        {"not a number", "fenn-1 x 2\nfenn-2 1 2\n", {{"fenn-2", {1, 2}}}},
        {"out of range", "fenn-1 3000000000 2\n", {}},
        {"more on the line", "fenn-1 1 2 3\n", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(read_wander_places(c.text), c.places) << c.name;
}

// Each step tells the store something and then looks at the file: its places, or none for no file.
TEST(WanderPlaces, WrittenAboutOnceASecondWhileAnythingWandersAndASaveDropsAPlaceAtOnce) {
    struct Keep {
        std::chrono::milliseconds at;
        Places places;
    };
    struct Saved {
        std::string label;
    };
    struct Step {
        std::variant<Keep, Saved> told;
        std::optional<Places> file;
    };
    const Places a1{{"fenn-1", {10, 0}}}, a2{{"fenn-1", {20, 0}}}, a3{{"fenn-1", {30, 0}}};
    const Places a3b{{"fenn-1", {30, 0}}, {"fenn-2", {5, 5}}}, b{{"fenn-2", {5, 5}}};
    const Step steps[] = {
        {Keep{0ms, {}}, std::nullopt},    // nobody wanders: no file
        {Keep{100ms, a1}, a1},            // one starts: written at once
        {Keep{600ms, a2}, a1},            // within the second: not yet
        {Keep{1100ms, a2}, a2},           // a second on
        {Keep{1200ms, a3b}, a3b},         // another joins: at once
        {Saved{"fenn-1"}, b},             // a save (a drag, a stop) drops its place at once
        {Keep{1300ms, b}, b},             // the dragged one no longer wanders
        {Saved{"fenn-3"}, b},             // a save of one not kept changes nothing
        {Keep{1400ms, {}}, std::nullopt}, // all stopped: nothing left to bring back
    };
    testing::TempDir dir;
    const auto file = dir.path() / "state" / "wander-places";
    WanderPlaces store(file);
    int n = 0;
    for (const auto& step : steps) {
        if (const auto* keep = std::get_if<Keep>(&step.told)) store.keep(keep->places, Instant{} + keep->at);
        else store.saved(std::get<Saved>(step.told).label);
        ++n;
        if (!step.file) {
            EXPECT_FALSE(std::filesystem::exists(file)) << "step " << n;
            continue;
        }
        EXPECT_EQ(read_wander_places(testing::read_text(file)), *step.file) << "step " << n;
    }
}

TEST(WanderPlaces, WhatARunLeftIsTakenOnceAndPutOnlyIntoCharactersThatAreThere) {
    testing::TempDir dir;
    const auto file = dir.path() / "wander-places";
    {
        WanderPlaces crashed(file);
        crashed.keep({{"fenn-1", {40, 50}}, {"fenn-9", {1, 1}}}, Instant{});
    }
    WanderPlaces next(file);
    const Places left = next.take_left();
    EXPECT_EQ(left, (Places{{"fenn-1", {40, 50}}, {"fenn-9", {1, 1}}}));
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_TRUE(next.take_left().empty());

    Settings settings;
    settings.fenns["fenn-1"].position = Position{300, 200};
    settings.fenns["fenn-2"].position = Position{7, 7};
    put_kept_places(settings, left);
    EXPECT_EQ(settings.fenns["fenn-1"].position, (Position{40, 50}));
    EXPECT_EQ(settings.fenns["fenn-2"].position, (Position{7, 7}));
    EXPECT_FALSE(settings.fenns.contains("fenn-9"));
}

} // namespace
} // namespace lumikin
