#include "main/start_options.h"

#include <gtest/gtest.h>

namespace lumikin {
namespace {

struct OptionsCase {
    std::vector<std::string> arguments;
    bool print_version = false;
    bool print_help = false;
    std::optional<std::string> replaced = std::nullopt;
    std::optional<std::string> error = std::nullopt;
};

class Options : public ::testing::TestWithParam<OptionsCase> {};

TEST_P(Options, Read) {
    const StartOptions o = read_start_options(GetParam().arguments);
    EXPECT_EQ(o.print_version, GetParam().print_version);
    EXPECT_EQ(o.print_help, GetParam().print_help);
    EXPECT_EQ(o.replaced_version, GetParam().replaced);
    EXPECT_EQ(o.error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    StartOptions, Options,
    ::testing::Values(
        OptionsCase{.arguments = {}}, OptionsCase{.arguments = {"--version"}, .print_version = true},
        OptionsCase{.arguments = {"--help"}, .print_help = true},
        OptionsCase{.arguments = {"--replaced-version", "1.2.3"}, .replaced = "1.2.3"},
        // The toolkit's switches pass, with their value in either form, one dash or two.
        OptionsCase{.arguments = {"-platform", "xcb", "--version"}, .print_version = true},
        OptionsCase{.arguments = {"--style=fusion", "-reverse", "-display", ":1"}},
        // The web engine's own arguments are not read.
        OptionsCase{.arguments = {"--webEngineArgs", "--disable-gpu", "whatever"}},
        OptionsCase{.arguments = {"--replaced-version"}, .error = "옵션에 값이 필요합니다: --replaced-version"},
        OptionsCase{.arguments = {"-platform"}, .error = "옵션에 값이 필요합니다: -platform"},
        OptionsCase{.arguments = {"--versions", "-version"}, .error = "알 수 없는 옵션입니다: --versions"},
        OptionsCase{.arguments = {"-h"}, .print_help = true},
        OptionsCase{.arguments = {"notes.txt"}, .error = "알 수 없는 옵션입니다: notes.txt"},
        // The first fault is the one reported, even after a switch that would end the start.
        OptionsCase{.arguments = {"--help", "--bogus", "--worse"},
                    .print_help = true,
                    .error = "알 수 없는 옵션입니다: --bogus"}));

} // namespace
} // namespace lumikin
