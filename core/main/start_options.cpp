/*
 * Turns the command line into StartOptions in one pass from left to right, and holds the usage
 * text. The program's own switches are matched first and exactly, then the toolkit's are looked up
 * in a table and stepped over, and anything left becomes an error. Reading stops at the first
 * error or at the web engine's marker.
 */
#include "start_options.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace lumikin {
namespace {

// The toolkit's documented command-line switches (Qt GUI, widgets, X11); it takes them out itself.
// Each is written with one dash; Qt also accepts two, and "-name=value".
struct ToolkitSwitch {
    std::string_view name;
    // Decides whether the next argument is swallowed as this switch's value or read as a switch
    // itself.
    bool takes_value;
};
constexpr std::array TOOLKIT_SWITCHES{
    ToolkitSwitch{"platform", true},        ToolkitSwitch{"platformpluginpath", true},
    ToolkitSwitch{"platformtheme", true},   ToolkitSwitch{"plugin", true},
    ToolkitSwitch{"qwindowgeometry", true}, ToolkitSwitch{"qwindowtitle", true},
    ToolkitSwitch{"qwindowicon", true},     ToolkitSwitch{"geometry", true},
    ToolkitSwitch{"title", true},           ToolkitSwitch{"icon", true},
    ToolkitSwitch{"display", true},         ToolkitSwitch{"name", true},
    ToolkitSwitch{"style", true},           ToolkitSwitch{"stylesheet", true},
    ToolkitSwitch{"session", true},         ToolkitSwitch{"visual", true},
    ToolkitSwitch{"reverse", false},        ToolkitSwitch{"nograb", false},
    ToolkitSwitch{"dograb", false},         ToolkitSwitch{"sync", false},
    ToolkitSwitch{"widgetcount", false},
};
// The web engine takes every argument after this one as its own.
constexpr std::string_view WEB_ENGINE_ARGUMENTS = "--webEngineArgs";

// Brings the accepted spellings down to the bare name: "--style=fusion" becomes "-style=fusion",
// then "style=fusion", then "style". An argument without a dash is never a switch. The answer
// points into the constant table, so it stays valid.
const ToolkitSwitch* toolkit_switch(std::string_view argument) {
    if (argument.starts_with("--")) argument.remove_prefix(1);
    if (!argument.starts_with('-')) return nullptr;
    argument.remove_prefix(1);
    argument = argument.substr(0, argument.find('='));
    const auto it = std::ranges::find(TOOLKIT_SWITCHES, argument, &ToolkitSwitch::name);
    return it == TOOLKIT_SWITCHES.end() ? nullptr : &*it;
}

} // namespace

StartOptions read_start_options(const std::vector<std::string>& arguments) {
    StartOptions options;
    for (size_t i = 0; i < arguments.size() && !options.error; ++i) {
        const std::string& a = arguments[i];
        if (a == "--version") options.print_version = true;
        else if (a == "--help" || a == "-h") options.print_help = true;
        else if (a == "--replaced-version") {
            // The next argument is taken as it stands, even when it begins with a dash; the extra
            // step of i keeps it from being read again as a switch.
            if (i + 1 < arguments.size()) options.replaced_version = arguments[++i];
            else options.error = "옵션에 값이 필요합니다: " + a;
        } else if (a == WEB_ENGINE_ARGUMENTS) break;
        else if (const ToolkitSwitch* toolkit = toolkit_switch(a)) {
            // "-platform xcb" uses up two arguments, "-platform=xcb" only one.
            if (toolkit->takes_value && a.find('=') == std::string::npos) {
                if (i + 1 < arguments.size()) ++i;
                else options.error = "옵션에 값이 필요합니다: " + a;
            }
        } else options.error = "알 수 없는 옵션입니다: " + a;
    }
    return options;
}

// The statuses are written out by hand, so the 2 here has to change together with
// USAGE_EXIT_STATUS.
const char* usage_text() {
    return "사용법: lumikin [-h | --help | --version]\n"
           "바탕 화면에 3D 캐릭터를 띄웁니다. 설정은 캐릭터의 오른쪽 클릭 메뉴에서 바꿉니다.\n"
           "\n"
           "  -h, --help  이 도움말을 보여 주고 끝냅니다\n"
           "  --version   버전을 보여 주고 끝냅니다\n"
           "\n"
           "종료 상태:\n"
           "  0      정상 종료, 시작할 수 없을 때도 (까닭은 표준 오류에)\n"
           "  2      알 수 없는 옵션 또는 값이 빠진 옵션\n"
           "  70     그리기를 되살리지 못해 끝났고 다시 시작하지 않을 때\n"
           "  128+N  신호 N으로 끝났고 다시 시작하지 않을 때\n"
           "         (시작한 지 1분 안에 잇달아 세 번째이거나 화면이 사라졌을 때)\n";
}

} // namespace lumikin
