#include "autostart.h"

#include "app_folders.h"
#include "path_text.h"
#include "settings/durable_file.h"
#include "xdg_folders.h"

#include <system_error>

namespace lumikin::platform {
namespace {

namespace fs = std::filesystem;

Result<fs::path> entry_path(const Environment& env) {
    auto config = xdg_folder(env, "XDG_CONFIG_HOME", ".config");
    if (!config) return Result<fs::path>::failure(NO_USER_FOLDER);
    return *config / "autostart" / "lumikin.desktop";
}

// Exec takes the path quoted, with the characters the desktop-entry format reserves escaped.
std::string exec_value(const fs::path& program) {
    std::string quoted = "\"";
    for (char c : text_from_path(program)) {
        if (c == '\\' || c == '"' || c == '`' || c == '$') quoted += '\\';
        quoted += c;
    }
    return quoted + '"';
}

// TryExec is a plain string: only the backslash is escaped.
std::string try_exec_value(const fs::path& program) {
    std::string escaped;
    for (char c : text_from_path(program)) {
        if (c == '\\') escaped += '\\';
        escaped += c;
    }
    return escaped;
}

} // namespace

Result<bool> autostart_is_on(const Environment& env) {
    const auto path = entry_path(env);
    if (!path) return Result<bool>::failure(path.error());
    std::error_code ec;
    const bool exists = fs::exists(path.value(), ec);
    if (ec) return Result<bool>::failure(ec.message());
    return exists;
}

Status switch_autostart(bool on, const fs::path& program, const Environment& env) {
    const auto found = entry_path(env);
    if (!found) return Status::failure(found.error());
    const fs::path& path = found.value();
    std::error_code ec;
    if (!on) {
        fs::remove(path, ec);
        if (ec) return Status::failure(ec.message());
        return {};
    }
    fs::create_directories(path.parent_path(), ec);
    if (ec) return Status::failure("자동 실행 폴더를 만들 수 없습니다: " + ec.message());
    return replace_file_durably(path, "[Desktop Entry]\nType=Application\nName=Lumikin\nExec=" + exec_value(program) +
                                          "\nTryExec=" + try_exec_value(program) +
                                          "\nIcon=com.lumikin.app\nX-GNOME-Autostart-enabled=true\n");
}

} // namespace lumikin::platform
