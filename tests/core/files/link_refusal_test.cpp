#include "core/files/delete_last.h"
#include "core/files/point_batch.h"
#include "core/files/points_file.h"
#include "core/work/work_file_lock.h"
#include "core/work/work_file_storage.h"
#include "tests/core/temp_folder.h"

#include <cerrno>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace tarlen {
namespace {

using testing::namesIn;
using testing::readBytes;
using testing::TempFolder;
using testing::writeBytes;

// What an operation made of a name that is a link: whether it went ahead, and the reason.
struct Attempt {
    bool done = false;
    std::string reason;
};

// One write of the program through a name in the working folder that is a link.
struct LinkCase {
    const char *name;
    const char *linkName; // the name in the working folder that is a link
    std::function<Attempt(const TempFolder &)> write;
    bool reasonGiven = true; // the lock of a work file only says it is not held
};

void PrintTo(const LinkCase &c, std::ostream *out)
{
    *out << c.name;
}

Attempt attempt(const IoStatus &status)
{
    return {status.ok(), status.reason()};
}

class LinkRefusalTest : public ::testing::TestWithParam<LinkCase> {};

// A link from the working folder into another: whether its target is there or not, nothing is
// written or made in the other folder, and the refusal names the link. A link within the
// working folder is followed as before (see the points-file and delete-last tests).
TEST_P(LinkRefusalTest, NothingIsWrittenThroughALinkIntoAnotherFolder)
{
    const LinkCase &row = GetParam();
    for (const bool targetThere : {true, false}) {
        TempFolder folder;
        const std::filesystem::path elsewhere = folder.path() / "elsewhere";
        std::filesystem::create_directory(elsewhere);
        const std::string target = (elsewhere / "target").string();
        const std::string old = "1.5  2.5\r\n3.5  4.5\r\n";
        if (targetThere)
            writeBytes(target, old);
        std::filesystem::create_symlink(target, folder.file(row.linkName));
        writeBytes(folder.file("graf_2.txt"), "7  8\r\n"); // another line's file, untouched

        const Attempt result = row.write(folder);
        EXPECT_FALSE(result.done) << (targetThere ? "target there" : "dangling");
        if (row.reasonGiven) {
            EXPECT_NE(result.reason.find(folder.file(row.linkName)), std::string::npos)
                << result.reason;
        }
        if (targetThere) {
            EXPECT_EQ(readBytes(target), old);
            EXPECT_EQ(namesIn(elsewhere), std::vector<std::string>{"target"});
        } else {
            EXPECT_TRUE(namesIn(elsewhere).empty());
        }
        EXPECT_TRUE(std::filesystem::is_symlink(folder.file(row.linkName)));
        EXPECT_EQ(readBytes(folder.file("graf_2.txt")), "7  8\r\n");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Writes, LinkRefusalTest,
    ::testing::Values(
        LinkCase{"PointsRecord", "graf_1.txt",
                 [](const TempFolder &f) {
                     return attempt(appendPointsRecord(f.file("graf_1.txt"), "5", "6").status);
                 }},
        LinkCase{"PointBatch", "graf_1.txt",
                 [](const TempFolder &f) {
                     const PointBatch batch =
                         makePointBatch(f.file("graf_1.txt"), {{"5", "6"}, {"7", "8"}});
                     return attempt(appendPointBatch(batch).status);
                 }},
        LinkCase{"DeleteLast", "graf_1.txt",
                 [](const TempFolder &f) {
                     const DeleteLastOutcome outcome = deleteLastRecord(f.file("graf_1.txt"));
                     return Attempt{outcome.result == DeleteLastResult::Deleted,
                                    outcome.status.reason()};
                 }},
        LinkCase{"WorkFile", "graf.tarlen",
                 [](const TempFolder &f) {
                     return attempt(saveWorkFile(f.file("graf.tarlen"), "tarlen-work 2\n"));
                 }},
        LinkCase{"WorkFileLock", "graf.tarlen-kilit",
                 [](const TempFolder &f) {
                     const WorkFileLock lock = lockWorkFile(f.file("graf.tarlen"));
                     return Attempt{lock.ownership == WorkFileOwnership::Owned, {}};
                 },
                 false}),
    [](const ::testing::TestParamInfo<LinkCase> &row) { return std::string(row.param.name); });

} // namespace
} // namespace tarlen
