#include "tar_unpack.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lumikin {
namespace fs = std::filesystem;
namespace {

using Archive = std::unique_ptr<archive, int (*)(archive*)>;

Status refused(const std::string& why) { return Status::failure("새 버전을 풀 수 없습니다: " + why); }

Status failed(archive* a) {
    const char* text = archive_error_string(a);
    return refused(text ? text : "패키지를 읽을 수 없습니다");
}

// A name inside the folder: relative, never climbing out with "..".
bool is_inside(const fs::path& name) {
    if (name.empty() || name.has_root_path()) return false;
    for (const fs::path& part : name)
        if (part == "..") return false;
    return true;
}

// Links made so far: each one's name, as normalised, and its target.
using Links = std::map<fs::path, fs::path>;

constexpr int MAX_LINK_HOPS = 40;

// Where `path` (relative to the unpacked tree) leads through the links made so far, read as
// paths without touching the disk; none when it climbs above the tree or the links loop.
std::optional<fs::path> resolve_lexically(const fs::path& path, const Links& links) {
    std::deque<fs::path> pending(path.begin(), path.end());
    fs::path at;
    for (int hops = 0; !pending.empty();) {
        const fs::path part = pending.front();
        pending.pop_front();
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (at.empty()) return std::nullopt;
            at = at.parent_path();
            continue;
        }
        const auto link = links.find(at / part);
        if (link == links.end()) {
            at /= part;
            continue;
        }
        // The link's target takes its place, read from the link's own folder.
        if (++hops > MAX_LINK_HOPS) return std::nullopt;
        pending.insert(pending.begin(), link->second.begin(), link->second.end());
    }
    return at;
}

// The version's folder is the top folder a link lies in: its target, relative and read through
// the links already made, leads somewhere inside that folder. Links made later are checked on
// the disk once everything is unpacked.
bool link_stays_inside(const fs::path& link, const fs::path& target, const Links& links) {
    if (target.empty() || target.has_root_path()) return false;
    const std::optional<fs::path> resolved = resolve_lexically(link.parent_path() / target, links);
    return resolved && !resolved->empty() && *resolved->begin() == *link.begin();
}

bool is_under(const fs::path& path, const fs::path& folder) {
    auto [end, _] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    return end == folder.end();
}

// Where each link really leads, now that every link it may pass through exists.
Status check_links(const Links& links, const fs::path& into) {
    std::error_code error;
    for (const auto& [name, target] : links) {
        const fs::path folder = fs::canonical(into / *name.begin(), error);
        if (error) return refused(error.message());
        const fs::path leads_to = fs::weakly_canonical(into / name, error);
        if (error || !is_under(leads_to, folder)) return refused("폴더 밖을 가리키는 링크입니다: " + name.string());
    }
    return {};
}

Status copy_data(archive* in, archive* out, uint64_t& unpacked, const UnpackLimits& limits) {
    const void* block = nullptr;
    size_t size = 0;
    la_int64_t offset = 0;
    for (;;) {
        const int r = archive_read_data_block(in, &block, &size, &offset);
        if (r == ARCHIVE_EOF) return {};
        if (r != ARCHIVE_OK) return failed(in);
        unpacked += size;
        if (unpacked > limits.bytes) return refused("풀린 크기가 너무 큽니다");
        if (archive_write_data_block(out, block, size, offset) != ARCHIVE_OK) return failed(out);
    }
}

} // namespace

Status unpack_tar_gz(const fs::path& file, const fs::path& into, const UnpackLimits& limits) {
    Archive in(archive_read_new(), archive_read_free);
    Archive out(archive_write_disk_new(), archive_write_free);
    if (!in || !out) return refused("메모리가 모자랍니다");
    // Anything but OK means libarchive would run the gzip program instead of unpacking itself.
    if (archive_read_support_filter_gzip(in.get()) != ARCHIVE_OK) return refused("gzip을 풀 수 없는 빌드입니다");
    archive_read_support_format_tar(in.get());
    // Neither owners, nor ACLs, nor extended attributes come from the package.
    archive_write_disk_set_options(out.get(), ARCHIVE_EXTRACT_PERM | ARCHIVE_EXTRACT_SECURE_SYMLINKS |
                                                  ARCHIVE_EXTRACT_SECURE_NODOTDOT);
    if (archive_read_open_filename(in.get(), file.c_str(), 64 * 1024) != ARCHIVE_OK) return failed(in.get());

    uint64_t entries = 0, unpacked = 0;
    Links links;
    archive_entry* entry = nullptr;
    for (;;) {
        const int r = archive_read_next_header(in.get(), &entry);
        if (r == ARCHIVE_EOF) break;
        if (r != ARCHIVE_OK) return failed(in.get());
        if (++entries > limits.entries) return refused("항목이 너무 많습니다");
        const char* raw = archive_entry_pathname(entry);
        const fs::path name = raw ? fs::path(raw).lexically_normal() : fs::path();
        if (!raw || !is_inside(raw)) return refused("폴더 밖을 가리키는 이름입니다: " + std::string(raw ? raw : ""));
        if (archive_entry_hardlink(entry)) return refused("하드 링크는 풀지 않습니다: " + name.string());
        const auto type = archive_entry_filetype(entry);
        if (type == AE_IFDIR && name == ".") continue; // the folder itself
        if (type == AE_IFLNK) {
            const char* target = archive_entry_symlink(entry);
            if (!target || !link_stays_inside(name, target, links))
                return refused("폴더 밖을 가리키는 링크입니다: " + name.string());
            links[name] = target;
        } else if (type == AE_IFREG) {
            if (archive_entry_size_is_set(entry) && uint64_t(archive_entry_size(entry)) > limits.bytes - unpacked)
                return refused("풀린 크기가 너무 큽니다");
        } else if (type != AE_IFDIR) {
            return refused("파일도 폴더도 링크도 아닌 항목입니다: " + name.string());
        }
        archive_entry_set_pathname(entry, (into / name).c_str());
        // Never writable by others, never setuid; always usable by the user who unpacks.
        archive_entry_set_perm(entry, (archive_entry_perm(entry) & 0755) | (type == AE_IFDIR ? 0700 : 0600));
        if (archive_write_header(out.get(), entry) != ARCHIVE_OK) return failed(out.get());
        if (type == AE_IFREG)
            if (auto copied = copy_data(in.get(), out.get(), unpacked, limits); !copied) return copied;
        if (archive_write_finish_entry(out.get()) != ARCHIVE_OK) return failed(out.get());
    }
    if (archive_write_close(out.get()) != ARCHIVE_OK) return failed(out.get());
    return check_links(links, into);
}

} // namespace lumikin
