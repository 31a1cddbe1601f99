#include "core/files/file_size_signal.h"
#include "core/files/point_batch.h"
#include "core/files/points_file.h"
#include "tests/core/temp_folder.h"
#include "tests/support/real_failures.h"

#include <cerrno>
#include <gtest/gtest.h>

namespace tarlen {
namespace {

using testing::readBytes;
using testing::TempFolder;
using testing::writeBytes;

class PointBatchTest : public ::testing::Test {
protected:
    TempFolder folder;
};

TEST_F(PointBatchTest, AddsEveryRecordInOrderAndTakesThemOutAgain)
{
    const std::string path = folder.file("abc_1.txt");
    writeBytes(path, "1,0  2,0\r\n");
    const PointBatch batch =
        makePointBatch(path, {{"10,5", "0,25"}, {"11,0", "0,50"}, {"11,5", "NaN"}});
    ASSERT_TRUE(appendPointBatch(batch).status.ok());
    EXPECT_EQ(readBytes(path), "1,0  2,0\r\n10,5  0,25\r\n11,0  0,50\r\n11,5  NaN\r\n");
    ASSERT_TRUE(withdrawPointBatch(batch).ok());
    EXPECT_EQ(readBytes(path), "1,0  2,0\r\n");
}

// A write that fails part-way leaves none of the batch: the file ends where it ended before.
TEST_F(PointBatchTest, FailedAppendLeavesNoRecordOfTheBatch)
{
    ignoreFileSizeSignal(); // as the program's start-up does
    const std::string path = folder.file("abc_1.txt");
    writeBytes(path, "1  2\r\n");
    const PointBatch batch = makePointBatch(path, {{"3", "4"}, {"5", "6"}, {"7", "8"}});
    {
        testing::FileSizeLimit limit(16); // room for the first record and a part of the second
        ASSERT_TRUE(limit.active());
        const IoStatus status = appendPointBatch(batch).status;
        EXPECT_FALSE(status.ok());
        EXPECT_EQ(status.error(), EFBIG);
        EXPECT_NE(status.reason().find("\"" + path + "\""), std::string::npos) << status.reason();
        EXPECT_EQ(readBytes(path), "1  2\r\n");
    }
    ASSERT_TRUE(appendPointBatch(batch).status.ok());
    EXPECT_EQ(readBytes(path), "1  2\r\n3  4\r\n5  6\r\n7  8\r\n");
}

// Points taken after the batch, or records deleted since, are never taken out with it.
TEST_F(PointBatchTest, WithdrawOnlyWhileTheFileEndsWithTheBatch)
{
    const std::string path = folder.file("abc_1.txt");
    const PointBatch batch = makePointBatch(path, {{"3", "4"}, {"5", "6"}});
    ASSERT_TRUE(appendPointBatch(batch).status.ok());
    ASSERT_TRUE(appendPointsRecord(path, "9", "9").status.ok());
    const IoStatus later = withdrawPointBatch(batch);
    EXPECT_FALSE(later.ok());
    EXPECT_NE(later.reason().find(path), std::string::npos);
    EXPECT_EQ(readBytes(path), "3  4\r\n5  6\r\n9  9\r\n");

    writeBytes(path, "5  6\r\n");
    EXPECT_FALSE(withdrawPointBatch(batch).ok());
    EXPECT_EQ(readBytes(path), "5  6\r\n");

    std::remove(path.c_str());
    EXPECT_FALSE(withdrawPointBatch(batch).ok());
    EXPECT_EQ(readBytes(path), std::nullopt);
}

// A batch, like a press, follows whole records only: part of one that a kill left is cut first.
TEST_F(PointBatchTest, PartOfARecordLeftByAKillIsCutBeforeTheBatch)
{
    const std::string path = folder.file("abc_1.txt");
    writeBytes(path, "1  2\r\n32294,20");
    const AppendOutcome outcome = appendPointBatch(makePointBatch(path, {{"3", "4"}, {"5", "6"}}));
    ASSERT_TRUE(outcome.status.ok()) << outcome.status.reason();
    EXPECT_EQ(readBytes(path), "1  2\r\n3  4\r\n5  6\r\n");
    EXPECT_NE(outcome.notice.find("\"32294,20\""), std::string::npos) << outcome.notice;
    EXPECT_EQ(testing::namesIn(folder.path()), std::vector<std::string>{"abc_1.txt"});
}

} // namespace
} // namespace tarlen
