#include "window_facts.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace lumikin::platform::x11 {
namespace {

template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <class T>
Reply<T> take(T* reply, xcb_generic_error_t* error) {
    std::free(error);
    return Reply<T>(reply, &std::free);
}

xcb_intern_atom_cookie_t intern(xcb_connection_t* xcb, const char* name) {
    return xcb_intern_atom(xcb, 0, uint16_t(std::strlen(name)), name);
}

xcb_get_property_cookie_t ask(XcbConnection& c, xcb_window_t w, xcb_atom_t name, xcb_atom_t type) {
    return xcb_get_property(c.xcb, 0, w, name, type, 0, 1024);
}

Reply<xcb_get_property_reply_t> answer(XcbConnection& c, xcb_get_property_cookie_t cookie) {
    xcb_generic_error_t* error = nullptr;
    return take(xcb_get_property_reply(c.xcb, cookie, &error), error);
}

std::string text_of(const Reply<xcb_get_property_reply_t>& r) {
    if (!r || r->type == XCB_ATOM_NONE || r->format != 8) return {};
    return std::string(static_cast<const char*>(xcb_get_property_value(r.get())),
                       xcb_get_property_value_length(r.get()));
}

std::vector<uint32_t> words_of(const Reply<xcb_get_property_reply_t>& r) {
    if (!r || r->type == XCB_ATOM_NONE || r->format != 32) return {};
    const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(r.get()));
    return std::vector<uint32_t>(data, data + xcb_get_property_value_length(r.get()) / 4);
}

// Left, right, top, bottom; zeros when missing.
std::array<int64_t, 4> extents_of(const Reply<xcb_get_property_reply_t>& r) {
    const auto words = words_of(r);
    std::array<int64_t, 4> e{};
    if (words.size() >= 4)
        for (int i = 0; i < 4; ++i) e[i] = words[i];
    return e;
}

} // namespace

const Atoms& atoms(XcbConnection& c) {
    static const Atoms interned = [&] {
        Atoms a{};
        const char* names[] = {"_NET_CLIENT_LIST_STACKING",
                               "_NET_ACTIVE_WINDOW",
                               "_NET_CURRENT_DESKTOP",
                               "_NET_WM_DESKTOP",
                               "_NET_WM_PID",
                               "_NET_WM_NAME",
                               "UTF8_STRING",
                               "_NET_WM_STATE",
                               "_NET_WM_STATE_HIDDEN",
                               "_NET_WM_STATE_MAXIMIZED_VERT",
                               "_NET_WM_STATE_MAXIMIZED_HORZ",
                               "_NET_WM_STATE_FULLSCREEN",
                               "_NET_WM_WINDOW_TYPE",
                               "_NET_WM_WINDOW_TYPE_NORMAL",
                               "_NET_WM_WINDOW_TYPE_DIALOG",
                               "_NET_WM_WINDOW_TYPE_DESKTOP",
                               "_NET_FRAME_EXTENTS",
                               "_GTK_FRAME_EXTENTS"};
        const char* other_types[] = {
            "_NET_WM_WINDOW_TYPE_DOCK",       "_NET_WM_WINDOW_TYPE_TOOLBAR", "_NET_WM_WINDOW_TYPE_MENU",
            "_NET_WM_WINDOW_TYPE_UTILITY",    "_NET_WM_WINDOW_TYPE_SPLASH",  "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU",
            "_NET_WM_WINDOW_TYPE_POPUP_MENU", "_NET_WM_WINDOW_TYPE_TOOLTIP", "_NET_WM_WINDOW_TYPE_NOTIFICATION",
            "_NET_WM_WINDOW_TYPE_COMBO",      "_NET_WM_WINDOW_TYPE_DND"};
        std::vector<xcb_intern_atom_cookie_t> cookies;
        for (const char* n : names) cookies.push_back(intern(c.xcb, n));
        for (const char* n : other_types) cookies.push_back(intern(c.xcb, n));
        std::vector<xcb_atom_t> found;
        for (auto cookie : cookies) {
            xcb_generic_error_t* error = nullptr;
            auto reply = take(xcb_intern_atom_reply(c.xcb, cookie, &error), error);
            found.push_back(reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE));
        }
        xcb_atom_t* fields[] = {&a.client_list_stacking, &a.active_window,  &a.current_desktop,
                                &a.wm_desktop,           &a.wm_pid,         &a.wm_name,
                                &a.utf8_string,          &a.wm_state,       &a.state_hidden,
                                &a.state_max_vert,       &a.state_max_horz, &a.state_fullscreen,
                                &a.wm_window_type,       &a.type_normal,    &a.type_dialog,
                                &a.type_desktop,         &a.frame_extents,  &a.gtk_frame_extents};
        for (size_t i = 0; i < std::size(fields); ++i) *fields[i] = found[i];
        a.standard_types = {a.type_normal, a.type_dialog, a.type_desktop};
        a.standard_types.insert(a.standard_types.end(), found.begin() + std::size(names), found.end());
        return a;
    }();
    return interned;
}

std::vector<uint32_t> read_cardinals(XcbConnection& c, xcb_window_t window, xcb_atom_t name, xcb_atom_t type) {
    return words_of(answer(c, ask(c, window, name, type)));
}

std::vector<std::vector<uint32_t>> read_cardinals_of(XcbConnection& c, const std::vector<xcb_window_t>& windows,
                                                     xcb_atom_t name, xcb_atom_t type) {
    std::vector<xcb_get_property_cookie_t> asked;
    asked.reserve(windows.size());
    for (xcb_window_t w : windows) asked.push_back(ask(c, w, name, type));
    std::vector<std::vector<uint32_t>> lists;
    for (auto cookie : asked) lists.push_back(words_of(answer(c, cookie)));
    return lists;
}

xcb_atom_t existing_atom(XcbConnection& c, const std::string& name) {
    xcb_generic_error_t* error = nullptr;
    auto reply = take(
        xcb_intern_atom_reply(c.xcb, xcb_intern_atom(c.xcb, 1, uint16_t(name.size()), name.c_str()), &error), error);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

std::vector<std::optional<WindowFacts>> read_facts(XcbConnection& c, const std::vector<xcb_window_t>& windows) {
    struct Asked {
        xcb_get_window_attributes_cookie_t attributes;
        xcb_get_geometry_cookie_t geometry;
        xcb_translate_coordinates_cookie_t origin;
        xcb_get_property_cookie_t state, types, net_name, wm_name, wm_class, pid, desktop, frame, gtk_frame;
    };
    const Atoms& a = atoms(c);
    std::vector<Asked> asked;
    asked.reserve(windows.size());
    for (xcb_window_t w : windows) {
        asked.push_back({xcb_get_window_attributes(c.xcb, w), xcb_get_geometry(c.xcb, w),
                         xcb_translate_coordinates(c.xcb, w, c.root, 0, 0), ask(c, w, a.wm_state, XCB_ATOM_ATOM),
                         ask(c, w, a.wm_window_type, XCB_ATOM_ATOM), ask(c, w, a.wm_name, a.utf8_string),
                         ask(c, w, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY),
                         ask(c, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING), ask(c, w, a.wm_pid, XCB_ATOM_CARDINAL),
                         ask(c, w, a.wm_desktop, XCB_ATOM_CARDINAL), ask(c, w, a.frame_extents, XCB_ATOM_CARDINAL),
                         ask(c, w, a.gtk_frame_extents, XCB_ATOM_CARDINAL)});
    }
    // Every request is answered, also those of a window already found gone, so none is left queued.
    std::vector<std::optional<WindowFacts>> facts;
    for (const Asked& q : asked) {
        xcb_generic_error_t* error = nullptr;
        auto attributes = take(xcb_get_window_attributes_reply(c.xcb, q.attributes, &error), error);
        error = nullptr;
        auto geometry = take(xcb_get_geometry_reply(c.xcb, q.geometry, &error), error);
        error = nullptr;
        auto origin = take(xcb_translate_coordinates_reply(c.xcb, q.origin, &error), error);
        auto state = answer(c, q.state), types = answer(c, q.types), net_name = answer(c, q.net_name),
             wm_name = answer(c, q.wm_name), wm_class = answer(c, q.wm_class), pid = answer(c, q.pid),
             desktop = answer(c, q.desktop), frame = answer(c, q.frame), gtk_frame = answer(c, q.gtk_frame);
        if (!attributes || !geometry || !origin) {
            facts.emplace_back();
            continue;
        }
        WindowFacts f;
        f.viewable = attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        f.override_redirect = attributes->override_redirect;
        f.state = words_of(state);
        f.types = words_of(types);
        f.net_name = text_of(net_name);
        f.wm_name = text_of(wm_name);
        f.wm_class = text_of(wm_class);
        if (auto w = words_of(pid); !w.empty()) f.pid = w[0];
        if (auto w = words_of(desktop); !w.empty()) f.desktop = w[0];
        const auto wm = extents_of(frame), gtk = extents_of(gtk_frame);
        const int64_t x = origin->dst_x - wm[0] + gtk[0], y = origin->dst_y - wm[2] + gtk[2];
        const int64_t width = int64_t(geometry->width) + wm[0] + wm[1] - gtk[0] - gtk[1];
        const int64_t height = int64_t(geometry->height) + wm[2] + wm[3] - gtk[2] - gtk[3];
        f.frame = {saturate_i32(x), saturate_i32(y), saturate_i32(width), saturate_i32(height)};
        facts.emplace_back(std::move(f));
    }
    return facts;
}

} // namespace lumikin::platform::x11
