/*
 * Checks that renderer_threads_for answers the text "0" for 0, 1 and 3 characters and no value for
 * 4 and 10, which pins the switch between 3 and 4.
 */
#include "main/renderer_threads.h"

#include <gtest/gtest.h>

namespace lumikin {
namespace {

TEST(RendererThreads, FewCharactersDrawOnOneThreadManyKeepTheRenderersChoice) {
    struct Case {
        std::size_t characters;
        std::optional<std::string> threads;
    };
    const Case cases[] = {
        {0, "0"}, {1, "0"}, {3, "0"}, {4, std::nullopt}, {10, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.characters);
        EXPECT_EQ(renderer_threads_for(c.characters), c.threads);
    }
}

} // namespace
} // namespace lumikin
