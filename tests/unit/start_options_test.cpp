#include "main/start_options.h"

#include <gtest/gtest.h>

namespace lumikin {
namespace {

struct OptionsCase {
    std::vector<std::string> arguments;
    bool print_version;
    std::optional<std::string> replaced;
};

class Options : public ::testing::TestWithParam<OptionsCase> {};

TEST_P(Options, Read) {
    const StartOptions o = read_start_options(GetParam().arguments);
    EXPECT_EQ(o.print_version, GetParam().print_version);
    EXPECT_EQ(o.replaced_version, GetParam().replaced);
}

INSTANTIATE_TEST_SUITE_P(StartOptions, Options,
                         ::testing::Values(OptionsCase{{}, false, std::nullopt},
                                           OptionsCase{{"--version"}, true, std::nullopt},
                                           OptionsCase{{"-platform", "xcb", "--version"}, true, std::nullopt},
                                           OptionsCase{{"--replaced-version", "1.2.3"}, false, "1.2.3"},
                                           OptionsCase{{"--replaced-version"}, false, std::nullopt}, // no folder given
                                           OptionsCase{{"--versions", "-version"}, false, std::nullopt}));

} // namespace
} // namespace lumikin
