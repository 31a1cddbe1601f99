// Appends stay whole across kills. A batch of 3,400 points, written in 64 KiB pieces, is killed
// before each step it takes; the next start, press or delete-last leaves the file with all its
// old records or all of them and the whole batch, never part of a record. And a press on a file
// that a kill left ending in part of a record cuts that part first and says so.
#include "core/files/delete_last.h"
#include "core/files/interrupted_rewrites.h"
#include "core/files/point_batch.h"
#include "core/files/points_file.h"
#include "core/files/text_file.h"
#include "tests/core/kill_at_step.h"
#include "tests/core/temp_folder.h"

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

enum class NextStep { Start, Press, DeleteLast };

struct NextCase {
    const char *name;
    NextStep next;
};

void PrintTo(const NextCase &c, std::ostream *out)
{
    *out << c.name;
}

class BatchKillTest : public ::testing::TestWithParam<NextCase> {
protected:
    void SetUp() override
    {
        for (int i = 0; i < 40; ++i)
            old_ += pointsRecordText(std::to_string(1000 + i) + ",5000", "12,0000");
        std::vector<std::pair<std::string, std::string>> texts;
        for (int i = 0; i < 3400; ++i)
            texts.emplace_back(std::to_string(30000 + i) + ",2029", std::to_string(i) + ",5000");
        batch_ = makePointBatch(file(), texts);
        ASSERT_GT(batch_.bytes.size(), 65536u); // more than one piece
    }

    std::string file() const { return folder_.file("graf_1.txt"); }

    TempFolder folder_;
    std::string old_;
    PointBatch batch_;
};

TEST_P(BatchKillTest, NoPartOfARecordStaysAfterAKillAnywhere)
{
    writeBytes(file(), old_);
    std::optional<AppendOutcome> whole;
    const int steps = testing::fileStepsOf([&] { whole = appendPointBatch(batch_); });
    ASSERT_TRUE(whole->status.ok()) << whole->status.reason();
    ASSERT_GE(steps, 2);

    const std::string press = pointsRecordText("9,0000", "9,0000");
    const std::string lastOld = pointsRecordText("1039,5000", "12,0000");
    for (int step = 1; step <= steps; ++step) {
        SCOPED_TRACE("killed before step " + std::to_string(step) + " of " + std::to_string(steps));
        writeBytes(file(), old_);
        ASSERT_TRUE(testing::killedBeforeStep(step, [&] { (void)appendPointBatch(batch_); }));

        std::vector<std::string> allowed;
        switch (GetParam().next) {
        case NextStep::Start:
            (void)recoverInterruptedRewrites(folder_.path().string());
            allowed = {old_, old_ + batch_.bytes};
            break;
        case NextStep::Press: {
            const AppendOutcome pressed = appendPointsRecord(file(), "9,0000", "9,0000");
            ASSERT_TRUE(pressed.status.ok()) << pressed.status.reason();
            allowed = {old_ + press, old_ + batch_.bytes + press};
            break;
        }
        case NextStep::DeleteLast: {
            const DeleteLastOutcome deleted = deleteLastRecord(file());
            ASSERT_EQ(deleted.result, DeleteLastResult::Deleted) << deleted.status.reason();
            // Delete-last writes the records back in print zones.
            auto oldRecords = parsePointsRecords(old_);
            auto batchRecords = parsePointsRecords(old_ + batch_.bytes);
            oldRecords->pop_back();
            batchRecords->pop_back();
            allowed = {printPointsRecords(*oldRecords), printPointsRecords(*batchRecords)};
            break;
        }
        }
        const std::optional<std::string> after = readBytes(file());
        ASSERT_TRUE(after.has_value());
        EXPECT_TRUE(*after == allowed[0] || *after == allowed[1])
            << "size " << after->size() << ", ends in \""
            << after->substr(after->size() - std::min<std::size_t>(after->size(), 30)) << "\"";
        EXPECT_EQ(namesIn(folder_.path()), std::vector<std::string>{"graf_1.txt"});
    }
}

INSTANTIATE_TEST_SUITE_P(Next, BatchKillTest,
                         ::testing::Values(NextCase{"NextStart", NextStep::Start},
                                           NextCase{"NextPress", NextStep::Press},
                                           NextCase{"NextDeleteLast", NextStep::DeleteLast}),
                         [](const ::testing::TestParamInfo<NextCase> &row) {
                             return std::string(row.param.name);
                         });

// A press on a file whose end is no line end: whole records there (as an editor saves the
// last one, without its line end) get their line end before the press; anything else after the
// last line end is what a kill left of a record, cut before the press and named in the notice.
struct TailCase {
    const char *name;
    std::string before;
    std::string after;          // the file once one record "5  6" is appended
    std::string cutInTheNotice; // empty: no notice
};

void PrintTo(const TailCase &c, std::ostream *out)
{
    *out << c.name;
}

class PartialTailTest : public ::testing::TestWithParam<TailCase> {};

TEST_P(PartialTailTest, PressCutsThePartLeftByAKillAndSaysSo)
{
    const TailCase &row = GetParam();
    TempFolder folder;
    const std::string path = folder.file("graf_1.txt");
    writeBytes(path, row.before);
    const AppendOutcome outcome = appendPointsRecord(path, "5", "6");
    ASSERT_TRUE(outcome.status.ok()) << outcome.status.reason();
    EXPECT_EQ(readBytes(path), row.after);
    EXPECT_EQ(outcome.length, row.after.size());
    if (row.cutInTheNotice.empty()) {
        EXPECT_EQ(outcome.notice, "");
    } else {
        EXPECT_NE(outcome.notice.find("\"" + row.cutInTheNotice), std::string::npos)
            << outcome.notice;
        EXPECT_NE(outcome.notice.find(path), std::string::npos) << outcome.notice;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tails, PartialTailTest,
    ::testing::Values(
        TailCase{"Empty", "", "5  6\r\n", ""},
        TailCase{"WholeRecords", "1  2\r\n", "1  2\r\n5  6\r\n", ""},
        TailCase{"LineFeedOnly", "1  2\n", "1  2\n5  6\r\n", ""},
        TailCase{"FirstDigitsOfARecord", "146,5000  1,0\r\n32", "146,5000  1,0\r\n5  6\r\n", "32"},
        TailCase{"RecordWithoutItsLineFeed", "1  2\r\n3  4\r", "1  2\r\n3  4\r\n5  6\r\n", ""},
        TailCase{"RecordWithoutLineEnd", "1  2\r\n3,5  4", "1  2\r\n3,5  4\r\n5  6\r\n", ""},
        TailCase{"LineFeedRecordsThenOneWithout", "1  2\n3  4", "1  2\n3  4\r\n5  6\r\n", ""},
        TailCase{"ThreeFieldsLeft", "1  2\r\n3  4  7", "1  2\r\n5  6\r\n", "3  4  7"},
        TailCase{"BlanksOnly", "1  2\r\n  ", "1  2\r\n5  6\r\n", "  "},
        TailCase{"NoLineEndAtAll", "32294,20", "5  6\r\n", "32294,20"}),
    [](const ::testing::TestParamInfo<TailCase> &row) { return std::string(row.param.name); });

} // namespace
} // namespace tarlen
