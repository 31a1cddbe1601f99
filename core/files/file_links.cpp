/*
 * Follows symbolic links one hop at a time with lstat and readlink, and checks that a name's final
 * target lies in the same real folder as the name. followLinks does the walking; linkStaysInFolder
 * and resolveLinks only act on the status and path it returns.
 */
#include "core/files/file_links.h"

#include "core/files/file_steps.h"
#include "core/files/text_file.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace tarlen {

ResolvedPath followLinks(const std::string &path)
{
    // A chain that has not ended after 40 hops is reported as ELOOP.
    constexpr int kMaxLinks = 40;
    std::string current = path;
    for (int hop = 0; hop < kMaxLinks; ++hop) {
        struct stat info {};
        // A name that does not exist also ends the chain, so a dangling link yields its missing
        // target.
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            return {IoStatus::success(), current};
        }
        std::string target(static_cast<std::size_t>(info.st_size) + 256, '\0');
        const ssize_t length = ::readlink(current.c_str(), target.data(), target.size());
        if (length < 0) {
            return {fileFailure(path, kCannotOpen, errno), {}};
        }
        target.resize(static_cast<std::size_t>(length));
        const auto slash = current.rfind('/');
        // A relative target is read from the link's folder: link "a/l" to "../b" becomes "a/../b".
        if (!target.empty() && target.front() != '/' && slash != std::string::npos) {
            target = current.substr(0, slash + 1) + target;
        }
        current = std::move(target);
    }
    return {fileFailure(path, kCannotOpen, ELOOP), {}};
}

IoStatus linkStaysInFolder(const std::string &path)
{
    const ResolvedPath target = followLinks(path);
    if (!target.status) {
        return target.status;
    }
    if (target.path == path) {
        return IoStatus::success();
    }
    const auto folderOf = [](const std::string &name) -> std::optional<std::string> {
        const auto slash = name.rfind('/');
        // Both folders go through realpath, so "./x" and "x" compare equal; a folder that cannot
        // be resolved makes the check fail.
        const std::string folder = slash == std::string::npos ? "." : name.substr(0, slash + 1);
        char *real = ::realpath(folder.c_str(), nullptr);
        if (real == nullptr) {
            return std::nullopt;
        }
        std::string resolved(real);
        ::free(real);
        return resolved;
    };
    const std::optional<std::string> own = folderOf(path);
    const std::optional<std::string> reached = folderOf(target.path);
    if (own && reached && *own == *reached) {
        return IoStatus::success();
    }
    return IoStatus::failure(
        "\"" + path + "\" başka bir klasördeki \"" + target.path +
            "\" dosyasına bir bağlantı; Tarlen kendi klasörünün dışına yazmaz.",
        EXDEV);
}

std::optional<std::string> resolveLinks(const std::string &path)
{
    ResolvedPath resolved = followLinks(path);
    if (!resolved.status) {
        return std::nullopt;
    }
    return std::move(resolved.path);
}

} // namespace tarlen
