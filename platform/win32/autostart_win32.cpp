#include "autostart.h"

#include <windows.h>

namespace lumikin::platform {
namespace {

const wchar_t* const RUN_KEY = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
const wchar_t* const VALUE_NAME = L"Lumikin";

// The Run key of the current user, or none.
HKEY open_run_key(REGSAM access) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, RUN_KEY, 0, nullptr, 0, access, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return nullptr;
    return key;
}

} // namespace

Result<bool> autostart_is_on(const Environment&) {
    HKEY key = open_run_key(KEY_QUERY_VALUE);
    if (!key) return Result<bool>::failure("레지스트리를 읽을 수 없습니다");
    const LSTATUS found = RegQueryValueExW(key, VALUE_NAME, nullptr, nullptr, nullptr, nullptr);
    RegCloseKey(key);
    return found == ERROR_SUCCESS;
}

Status switch_autostart(bool on, const std::filesystem::path& program, const Environment&) {
    HKEY key = open_run_key(KEY_SET_VALUE);
    if (!key) return Status::failure("레지스트리에 쓸 수 없습니다");
    LSTATUS result;
    if (on) {
        const std::wstring command = L"\"" + program.wstring() + L"\"";
        result = RegSetValueExW(key, VALUE_NAME, 0, REG_SZ, reinterpret_cast<const BYTE*>(command.c_str()),
                                DWORD((command.size() + 1) * sizeof(wchar_t)));
    } else {
        result = RegDeleteValueW(key, VALUE_NAME);
        if (result == ERROR_FILE_NOT_FOUND) result = ERROR_SUCCESS;
    }
    RegCloseKey(key);
    if (result != ERROR_SUCCESS) return Status::failure("레지스트리에 쓸 수 없습니다");
    return {};
}

} // namespace lumikin::platform
