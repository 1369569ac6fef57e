#pragma once
// The peak of this process's resident memory since a mark, on Linux, where the kernel resets the
// peak on request: what one step took at its height, whatever the process held before.
#include <fstream>
#include <string>

namespace lumikin::testing {

// AddressSanitizer keeps freed blocks aside for a while, so under it a peak says nothing of what
// a step needs.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool PEAK_MEMORY_MEANINGFUL = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool PEAK_MEMORY_MEANINGFUL = false;
#else
inline constexpr bool PEAK_MEMORY_MEANINGFUL = true;
#endif
#else
inline constexpr bool PEAK_MEMORY_MEANINGFUL = true;
#endif

class PeakMemory {
public:
    PeakMemory() {
        std::ofstream("/proc/self/clear_refs") << "5";
        start_ = status_kib("VmRSS:");
    }
    double growth_mib() const { return double(status_kib("VmHWM:") - start_) / 1024; }

private:
    static long status_kib(const std::string& field) {
        std::ifstream in("/proc/self/status");
        for (std::string line; std::getline(in, line);)
            if (line.starts_with(field)) return std::stol(line.substr(field.size()));
        return -1;
    }
    long start_;
};

} // namespace lumikin::testing
