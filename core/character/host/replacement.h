#pragma once
// Replacing the running program with a new version.
#include "ground/result.h"

#include <filesystem>
#include <string>
#include <vector>

namespace lumikin {

class Replacement {
public:
    virtual ~Replacement() = default;
    virtual std::filesystem::path program_path() = 0; // the running program, links resolved
    virtual Status unpack_archive(const std::filesystem::path& tar_gz, const std::filesystem::path& into) = 0;
    // Starts `program` and ends this process, letting the new one take over as the single instance.
    // A program that cannot be started is a failure, and this process goes on.
    virtual Status hand_over_to(const std::filesystem::path& program, const std::vector<std::string>& arguments) = 0;
};

} // namespace lumikin
