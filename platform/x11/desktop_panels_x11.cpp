#include "desktop_panels.h"

#include "window_facts.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

namespace lumikin::platform {
namespace {

constexpr size_t PARTIAL_WORDS = 12, PLAIN_WORDS = 4;

Struts partial_struts(const std::vector<uint32_t>& w) {
    return {w[0], w[1], w[2], w[3], w[4], w[5], w[6], w[7], w[8], w[9], w[10], w[11]};
}

// The managed windows and, for panels a window manager leaves alone, the root's own children.
std::vector<xcb_window_t> candidate_windows(XcbConnection& c) {
    std::vector<xcb_window_t> windows;
    for (uint32_t w : x11::read_cardinals(c, c.root, x11::existing_atom(c, "_NET_CLIENT_LIST"), XCB_ATOM_WINDOW))
        windows.push_back(w);
    xcb_generic_error_t* error = nullptr;
    std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
        xcb_query_tree_reply(c.xcb, xcb_query_tree(c.xcb, c.root), &error), &std::free);
    std::free(error);
    if (tree) {
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        windows.insert(windows.end(), children, children + xcb_query_tree_children_length(tree.get()));
    }
    std::sort(windows.begin(), windows.end());
    windows.erase(std::unique(windows.begin(), windows.end()), windows.end());
    return windows;
}

std::vector<Panel> panels(XcbConnection& c, SizeI screen) {
    const std::vector<xcb_window_t> windows = candidate_windows(c);
    const auto partial =
        x11::read_cardinals_of(c, windows, x11::existing_atom(c, "_NET_WM_STRUT_PARTIAL"), XCB_ATOM_CARDINAL);
    const auto plain = x11::read_cardinals_of(c, windows, x11::existing_atom(c, "_NET_WM_STRUT"), XCB_ATOM_CARDINAL);
    std::vector<xcb_window_t> keeping;
    std::vector<Struts> struts;
    for (size_t i = 0; i < windows.size(); ++i) {
        if (partial[i].size() >= PARTIAL_WORDS) struts.push_back(partial_struts(partial[i]));
        else if (plain[i].size() >= PLAIN_WORDS)
            struts.push_back(full_edge_struts(plain[i][0], plain[i][1], plain[i][2], plain[i][3], screen));
        else continue;
        keeping.push_back(windows[i]);
    }
    const auto facts = x11::read_facts(c, keeping);
    std::vector<Panel> found;
    // A panel that is not shown keeps nothing free.
    for (size_t i = 0; i < keeping.size(); ++i)
        if (facts[i] && facts[i]->viewable) found.push_back({facts[i]->frame, struts[i]});
    return found;
}

std::vector<Rect> rects_of(const std::vector<uint32_t>& words) {
    std::vector<Rect> rects;
    for (size_t i = 0; i + 4 <= words.size(); i += 4)
        rects.push_back(
            {int32_t(words[i]), int32_t(words[i + 1]), saturate_i32(words[i + 2]), saturate_i32(words[i + 3])});
    return rects;
}

} // namespace

PanelReport read_panel_report() {
    XcbConnection& c = xcb_connection();
    std::lock_guard guard(c.lock);
    if (!c.usable()) return {};
    PanelReport report;
    xcb_generic_error_t* error = nullptr;
    std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> root(
        xcb_get_geometry_reply(c.xcb, xcb_get_geometry(c.xcb, c.root), &error), &std::free);
    std::free(error);
    if (!root) return {};
    report.screen = {root->width, root->height};
    report.panels = panels(c, report.screen);
    const auto current = x11::read_cardinals(c, c.root, x11::atoms(c).current_desktop, XCB_ATOM_CARDINAL);
    const uint32_t desktop = current.empty() ? 0 : current[0];
    // Mutter's own list, one rectangle per monitor of the current desktop.
    if (const xcb_atom_t gtk = x11::existing_atom(c, "_GTK_WORKAREAS_D" + std::to_string(desktop));
        gtk != XCB_ATOM_NONE)
        report.monitor_work_areas = rects_of(x11::read_cardinals(c, c.root, gtk, XCB_ATOM_CARDINAL));
    const auto desktops =
        rects_of(x11::read_cardinals(c, c.root, x11::existing_atom(c, "_NET_WORKAREA"), XCB_ATOM_CARDINAL));
    if (desktop < desktops.size()) report.desktop_work_area = desktops[desktop];
    return report;
}

} // namespace lumikin::platform
