// Delete-last killed at points all through its rewrite, for a plain file, one with a second
// hard link and one reached through a symbolic link. After the kill and the next start (or the
// next delete-last) the file holds all its old records or all but the last, and no file the
// rewrite made is left.
#include "core/files/delete_last.h"
#include "core/files/interrupted_rewrites.h"
#include "core/files/points_file.h"
#include "core/files/text_file.h"
#include "tests/core/kill_at_step.h"
#include "tests/core/temp_folder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace tarlen {
namespace {

using testing::namesIn;
using testing::readBytes;
using testing::TempFolder;
using testing::writeBytes;

// Enough records that the rewrite takes a few dozen steps.
constexpr int kRecords = 60'000;
constexpr int kKillPoints = 20;

enum class FileKind { Plain, HardLinked, Symlinked };

struct KindCase {
    const char *name;
    FileKind kind;
};

void PrintTo(const KindCase &c, std::ostream *out)
{
    *out << c.name;
}

class DeleteLastKillTest : public ::testing::TestWithParam<KindCase> {
protected:
    void SetUp() override
    {
        std::vector<FieldPair> records;
        for (int i = 0; i < kRecords; ++i) {
            records.push_back({std::to_string(10000 + i) + ",5", "7,890E-01"});
            old_ += pointsRecordText(records.back().xText, records.back().yText);
        }
        records.pop_back();
        minusOne_ = printPointsRecords(records);
        records.pop_back();
        minusTwo_ = printPointsRecords(records);
    }

    // A fresh working folder and the file in it, of the kind the row names.
    void makeFile()
    {
        folder_.emplace();
        std::filesystem::create_directory(working());
        std::filesystem::create_directory(elsewhere());
        switch (GetParam().kind) {
        case FileKind::Plain:
            writeBytes(file(), old_);
            break;
        case FileKind::HardLinked:
            writeBytes(file(), old_);
            std::filesystem::create_hard_link(file(), (working() / "kopya.txt").string());
            break;
        case FileKind::Symlinked:
            // Within the working folder: a link into another one is refused.
            writeBytes((working() / "hedef.txt").string(), old_);
            std::filesystem::create_symlink("hedef.txt", file());
            break;
        }
    }

    std::filesystem::path working() const { return folder_->path() / "working"; }
    std::filesystem::path elsewhere() const { return folder_->path() / "elsewhere"; }
    std::string file() const { return (working() / "graf_1.txt").string(); }

    void expectNoOtherFiles() const
    {
        switch (GetParam().kind) {
        case FileKind::Plain:
            EXPECT_EQ(namesIn(working()), std::vector<std::string>{"graf_1.txt"});
            EXPECT_TRUE(namesIn(elsewhere()).empty());
            break;
        case FileKind::HardLinked:
            EXPECT_EQ(namesIn(working()), (std::vector<std::string>{"graf_1.txt", "kopya.txt"}));
            EXPECT_EQ(std::filesystem::hard_link_count(file()), 2u);
            EXPECT_EQ(readBytes((working() / "kopya.txt").string()), readBytes(file()));
            break;
        case FileKind::Symlinked:
            EXPECT_EQ(namesIn(working()), (std::vector<std::string>{"graf_1.txt", "hedef.txt"}));
            EXPECT_TRUE(std::filesystem::is_symlink(file()));
            EXPECT_TRUE(namesIn(elsewhere()).empty());
            break;
        }
    }

    std::string old_;
    std::string minusOne_;
    std::string minusTwo_;
    std::optional<TempFolder> folder_;
};

TEST_P(DeleteLastKillTest, FileIsOldOrOldLessTheLastAfterAKillAnywhere)
{
    // A run to the end counts the steps the rewrite takes.
    makeFile();
    std::optional<DeleteLastOutcome> whole;
    const int steps = testing::fileStepsOf([&] { whole = deleteLastRecord(file()); });
    ASSERT_EQ(whole->result, DeleteLastResult::Deleted) << whole->status.reason();
    ASSERT_GE(steps, kKillPoints);

    for (int point = 0; point < kKillPoints; ++point) {
        const int step = 1 + point * (steps - 1) / (kKillPoints - 1);
        // Even points are settled by the next start, odd ones by the next delete-last.
        const bool nextStart = point % 2 == 0;
        SCOPED_TRACE("killed before step " + std::to_string(step) + " of " + std::to_string(steps) +
                     (nextStart ? ", next start" : ", next delete-last"));
        makeFile();
        ASSERT_TRUE(testing::killedBeforeStep(step, [&] { deleteLastRecord(file()); }));

        const std::optional<std::string> after = [&] {
            if (nextStart) {
                recoverInterruptedRewrites(working().string());
                return readBytes(file());
            }
            const DeleteLastOutcome next = deleteLastRecord(file());
            EXPECT_EQ(next.result, DeleteLastResult::Deleted) << next.status.reason();
            return readBytes(file());
        }();
        ASSERT_TRUE(after.has_value());
        if (nextStart)
            EXPECT_TRUE(*after == old_ || *after == minusOne_) << "size " << after->size();
        else
            EXPECT_TRUE(*after == minusOne_ || *after == minusTwo_) << "size " << after->size();
        expectNoOtherFiles();
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, DeleteLastKillTest,
                         ::testing::Values(KindCase{"Plain", FileKind::Plain},
                                           KindCase{"HardLinked", FileKind::HardLinked},
                                           KindCase{"Symlinked", FileKind::Symlinked}),
                         [](const ::testing::TestParamInfo<KindCase> &row) {
                             return std::string(row.param.name);
                         });

} // namespace
} // namespace tarlen
