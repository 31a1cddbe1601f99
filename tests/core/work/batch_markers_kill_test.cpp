// A batch goes to two files: its records to the line's points file, its markers to the work
// file. A kill at any step of the two (each 64 KiB piece, cut, rename and note) leaves, once the
// next start has settled the folder, a work file whose line holds a marker for every record of
// the points file: both with the batch or both without it, never a difference that the start
// would take for a hand edit.
#include "core/files/delete_last.h"
#include "core/files/interrupted_rewrites.h"
#include "core/files/point_batch.h"
#include "core/files/points_file.h"
#include "core/files/text_file.h"
#include "core/work/work_file_format.h"
#include "core/work/work_file_storage.h"
#include "tests/core/kill_at_step.h"
#include "tests/core/temp_folder.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tarlen {
namespace {

using testing::namesIn;
using testing::readBytes;
using testing::TempFolder;
using testing::writeBytes;

constexpr std::size_t kOldPoints = 40;
constexpr std::size_t kBatchPoints = 3400;

// How the work file takes the batch's markers.
enum class MarkersGo {
    Appended,     // appended to the file the store last wrote
    WrittenWhole, // the store does not know the file on disk: it writes it whole
    FirstWrite,   // no work file yet: the batch's save makes it
};

struct MarkersCase {
    const char *name;
    MarkersGo markers;
};

void PrintTo(const MarkersCase &c, std::ostream *out)
{
    *out << c.name;
}

class BatchMarkersKillTest : public ::testing::TestWithParam<MarkersCase> {
protected:
    std::string pointsFile() const { return folder_.file("graf_1.txt"); }
    std::string workFile() const { return folder_.file("graf.tarlen"); }

    static WorkFile workWith(std::size_t points)
    {
        WorkFile work;
        work.pictureName = "graf.png";
        work.pictureDigest = std::string(64, 'a');
        work.lineNumber = 1;
        work.pointsFileName = "graf_1.txt";
        WorkLine line{1, "graf_1.txt", {}};
        for (std::size_t i = 0; i < points; ++i)
            line.points.push_back(WorkPoint{1000.0f + static_cast<float>(i), 2000.5f,
                                            WorkMarkerStyle{4, 2, {0, 0, 255}},
                                            WorkPointState::Marked});
        work.lines.push_back(std::move(line));
        return work;
    }

    // The files as they are before the batch, and the store that writes the work file.
    WorkFileStore prepare() const
    {
        std::string old;
        for (std::size_t i = 0; i < kOldPoints; ++i)
            old += pointsRecordText(std::to_string(1000 + i) + ",5000", "12,0000");
        writeBytes(pointsFile(), old);
        std::filesystem::remove(workFile());
        WorkFileStore store(workFile());
        if (GetParam().markers != MarkersGo::FirstWrite) {
            EXPECT_TRUE(store.saveWhole(workWith(kOldPoints)).ok());
        }
        if (GetParam().markers == MarkersGo::WrittenWhole)
            store = WorkFileStore(workFile());
        return store;
    }

    // The batch as a window adds it: records, then markers, then the note goes.
    void addBatch(WorkFileStore &store) const
    {
        std::vector<std::pair<std::string, std::string>> texts;
        for (std::size_t i = 0; i < kBatchPoints; ++i)
            texts.emplace_back(std::to_string(30000 + i) + ",2029", std::to_string(i) + ",5000");
        AppendOutcome appended = appendPointBatch(makePointBatch(pointsFile(), texts), workFile());
        ASSERT_TRUE(appended.status.ok()) << appended.status.reason();
        ASSERT_TRUE(appended.kept.has_value());
        const IoStatus saved =
            store.savePointsAdded(workWith(kOldPoints + kBatchPoints), 0, kOldPoints);
        ASSERT_TRUE(saved.ok()) << saved.reason();
        appended.kept->release();
    }

    TempFolder folder_;
};

TEST_P(BatchMarkersKillTest, EveryRecordKeepsItsMarkerAfterAKillAnywhere)
{
    WorkFileStore store = prepare();
    const int steps = testing::fileStepsOf([&] { addBatch(store); });
    ASSERT_GE(steps, 4);

    for (int step = 1; step <= steps; ++step) {
        SCOPED_TRACE("killed before step " + std::to_string(step) + " of " + std::to_string(steps));
        WorkFileStore before = prepare();
        ASSERT_TRUE(testing::killedBeforeStep(step, [&] { addBatch(before); }));

        (void)recoverInterruptedRewrites(folder_.path().string());
        const auto records = parsePointsRecords(readBytes(pointsFile()).value_or(""));
        ASSERT_TRUE(records.has_value());
        EXPECT_TRUE(records->size() == kOldPoints || records->size() == kOldPoints + kBatchPoints)
            << records->size() << " records";
        const WorkFileReading work = readWorkFile(workFile(), "graf");
        if (work.result == WorkFileReadResult::Missing) {
            // No work file to resume: the start sets the points files aside in any case.
            EXPECT_EQ(GetParam().markers, MarkersGo::FirstWrite);
        } else {
            ASSERT_EQ(work.result, WorkFileReadResult::Read) << work.reason;
            ASSERT_EQ(work.work->lines.size(), 1u);
            EXPECT_EQ(work.work->lines[0].points.size(), records->size());
        }
        std::vector<std::string> names = namesIn(folder_.path());
        std::erase(names, "graf.tarlen");
        EXPECT_EQ(names, std::vector<std::string>{"graf_1.txt"});
    }
}

INSTANTIATE_TEST_SUITE_P(Markers, BatchMarkersKillTest,
                         ::testing::Values(MarkersCase{"Appended", MarkersGo::Appended},
                                           MarkersCase{"WrittenWhole", MarkersGo::WrittenWhole},
                                           MarkersCase{"FirstWrite", MarkersGo::FirstWrite}),
                         [](const ::testing::TestParamInfo<MarkersCase> &row) {
                             return std::string(row.param.name);
                         });

} // namespace
} // namespace tarlen
