#include "core/files/interrupted_rewrites.h"

#include "core/files/locked_file.h"
#include "core/files/text_file.h"

#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace tarlen {

namespace {

bool exists(const std::string &path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// Settles the side files of one regular file under its lock; a file that is gone takes its
// side files with it, as there is nothing left to write back into.
void settle(const std::string &target, std::vector<std::string> &notices)
{
    struct stat info {};
    if (::lstat(target.c_str(), &info) != 0) {
        for (const std::string &side :
             {temporaryNameOf(target), journalNameOf(target), appendNoteNameOf(target)}) {
            struct stat sideInfo {};
            if (::lstat(side.c_str(), &sideInfo) == 0 && S_ISREG(sideInfo.st_mode))
                ::unlink(side.c_str());
        }
        return;
    }
    if (!S_ISREG(info.st_mode))
        return;
    // A window that holds the lock is alive and settles the file itself.
    LockedFileOpening opening = openLockedFile(target, O_RDWR, 0, std::chrono::milliseconds(0));
    if (!opening.file)
        return;
    // Named as the user knows it: "graf_1.txt" in the working folder, not "./graf_1.txt".
    const std::string shown = std::filesystem::path(target).lexically_normal().string();
    Settlement settled = settleInterruptedRewrite(shown, target, opening.file->descriptor());
    if (!settled.status)
        notices.push_back(settled.status.reason());
    else if (!settled.notice.empty())
        notices.push_back(std::move(settled.notice));
}

// The file a side-file name belongs to, when it is one.
std::optional<std::string> ownerOf(const std::string &name)
{
    for (const std::string_view suffix : {kTemporarySuffix, kJournalSuffix, kAppendNoteSuffix}) {
        if (name.size() > suffix.size() && name.ends_with(suffix))
            return name.substr(0, name.size() - suffix.size());
    }
    return std::nullopt;
}

} // namespace

std::vector<std::string> recoverInterruptedRewrites(const std::string &folder)
{
    std::vector<std::string> notices;
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        const std::filesystem::path &path = entries->path();
        if (const std::optional<std::string> owner = ownerOf(path.filename().string())) {
            settle((path.parent_path() / *owner).string(), notices);
            continue;
        }
        // A link's target, in this folder, has its side files beside it; one in another folder
        // is never written.
        std::error_code linkError;
        if (!entries->is_symlink(linkError) || !linkStaysInFolder(path.string()))
            continue;
        const std::optional<std::string> target = resolveLinks(path.string());
        if (target && (exists(temporaryNameOf(*target)) || exists(journalNameOf(*target)) ||
                       exists(appendNoteNameOf(*target))))
            settle(*target, notices);
    }
    return notices;
}

} // namespace tarlen
