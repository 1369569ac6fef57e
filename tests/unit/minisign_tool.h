#pragma once
// Keys and signatures made by the real minisign tool, as the release script makes them.
#include "temp_dir.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include <unistd.h>

namespace lumikin::testing {

inline void run_tool(const std::string& command) {
    if (std::system((command + " >/dev/null 2>&1").c_str()) != 0) throw std::runtime_error("failed: " + command);
}

// base64 by coreutils, so that tests do not lean on the decoder they check.
inline std::string encode(const std::string& bytes) {
    static std::atomic<int> counter{0};
    const auto path = std::filesystem::temp_directory_path() /
                      ("lumikin-b64-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    std::ofstream(path, std::ios::binary) << bytes;
    std::string out;
    FILE* pipe = popen(("base64 -w0 '" + path.string() + "'").c_str(), "r");
    char buf[256];
    while (size_t n = fread(buf, 1, sizeof buf, pipe)) out.append(buf, n);
    pclose(pipe);
    std::filesystem::remove(path);
    return out;
}

// A key pair without a password in `folder`, as NAME.pub and NAME.key; answers the .pub text.
inline std::string make_key_pair(const std::filesystem::path& folder, const std::string& name) {
    const std::string base = (folder / name).string();
    run_tool("minisign -G -W -p '" + base + ".pub' -s '" + base + ".key'");
    return read_text(base + ".pub");
}

// The .minisig text for `file`; `legacy` signs the file itself instead of its hash.
inline std::string sign(const std::filesystem::path& folder, const std::string& key_name,
                        const std::filesystem::path& file, bool legacy = false,
                        const std::string& trusted_comment = "lumikin") {
    const std::string out = file.string() + ".minisig";
    run_tool("minisign -S " + std::string(legacy ? "-l " : "") + "-s '" + (folder / key_name).string() + ".key' -m '" +
             file.string() + "' -x '" + out + "' -t '" + trusted_comment + "'");
    return read_text(out);
}

} // namespace lumikin::testing
