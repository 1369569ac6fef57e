/*
 * Matches a window class name against a fixed list, whole and case-sensitive, so an empty name or
 * one that merely starts like an entry gives false.
 */
#include "shell_classes.h"

#include <algorithm>
#include <array>

namespace lumikin {

bool is_shell_class(std::string_view name) {
    static constexpr std::array<std::string_view, 7> CLASSES = {
        "Shell_TrayWnd",
        "Shell_SecondaryTrayWnd",
        "Windows.UI.Core.CoreWindow",
        "XamlExplorerHostIslandWindow",
        "MultitaskingViewFrame",
        "NotifyIconOverflowWindow",
        "TaskListThumbnailWnd",
    };
    return std::find(CLASSES.begin(), CLASSES.end(), name) != CLASSES.end();
}

} // namespace lumikin
