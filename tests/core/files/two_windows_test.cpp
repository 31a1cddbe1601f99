// Two Tarlen windows on one working folder: one deletes the last record of a long points file
// again and again while the other appends to it. The lock each takes around its change keeps
// every record the other adds.
#include "core/files/delete_last.h"
#include "core/files/locked_file.h"
#include "core/files/point_batch.h"
#include "core/files/points_file.h"
#include "tests/core/temp_folder.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace tarlen {
namespace {

using testing::readBytes;
using testing::TempFolder;
using testing::writeBytes;

constexpr int kOriginalRecords = 20'000;
constexpr int kAppendedRecords = 200;

// "o12", "a3": which window wrote the record, and its number.
std::string tagged(char window, int number)
{
    std::string text(1, window);
    text += std::to_string(number);
    return text;
}

// The records of the file as x texts, in their order.
std::vector<std::string> xTextsOf(const std::string &contents)
{
    const auto records = parsePointsRecords(contents);
    std::vector<std::string> texts;
    if (records) {
        for (const FieldPair &record : *records)
            texts.push_back(record.xText);
    }
    return texts;
}

TEST(TwoWindowsTest, AppendsWhileTheOtherDeletesTheLastRecordAreAllKept)
{
    TempFolder folder;
    const std::string path = folder.file("graf_1.txt");
    std::string original;
    std::vector<std::string> expected;
    for (int i = 0; i < kOriginalRecords; ++i) {
        expected.push_back(tagged('o', i));
        original += pointsRecordText(expected.back(), "1,0");
    }
    writeBytes(path, original);
    for (int i = 0; i < kAppendedRecords; ++i)
        expected.push_back(tagged('a', i));

    const pid_t appender = fork();
    ASSERT_GE(appender, 0);
    if (appender == 0) {
        for (int i = 0; i < kAppendedRecords; ++i) {
            if (!appendPointsRecord(path, tagged('a', i), "2,0").status)
                _exit(1);
            usleep(1000);
        }
        _exit(0);
    }
    int deletes = 0;
    int status = 0;
    while (waitpid(appender, &status, WNOHANG) == 0) {
        const DeleteLastOutcome outcome = deleteLastRecord(path);
        ASSERT_EQ(outcome.result, DeleteLastResult::Deleted) << outcome.status.reason();
        ++deletes;
        usleep(20000); // a held key repeats about fifty times a second
    }
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "an append failed";
    ASSERT_GE(deletes, 2) << "the deletes did not overlap the appends";

    // Each delete took one record off the end; nothing else is missing, nothing out of order.
    const std::vector<std::string> kept = xTextsOf(readBytes(path).value_or(""));
    ASSERT_EQ(kept.size(), expected.size() - static_cast<std::size_t>(deletes));
    std::size_t at = 0;
    for (const std::string &text : kept) {
        while (at < expected.size() && expected[at] != text)
            ++at;
        ASSERT_LT(at, expected.size()) << text << " out of order or unknown";
        ++at;
    }
    EXPECT_EQ(testing::namesIn(folder.path()), std::vector<std::string>{"graf_1.txt"});
}

// The lock a window holds makes the other wait, and only as long as it is told to.
TEST(LockedFileTest, HolderKeepsOthersOutUntilItClosesAndTheWaitIsBounded)
{
    TempFolder folder;
    const std::string path = folder.file("work.txt");
    LockedFileOpening first = openLockedFile(path, O_RDWR | O_CREAT);
    ASSERT_TRUE(first.file) << first.status.reason();
    EXPECT_TRUE(first.file->created());

    const auto start = std::chrono::steady_clock::now();
    const LockedFileOpening refused =
        openLockedFile(path, O_RDWR, 0666, std::chrono::milliseconds(50));
    EXPECT_FALSE(refused.file);
    EXPECT_EQ(refused.status.error(), EWOULDBLOCK);
    EXPECT_NE(refused.status.reason().find(path), std::string::npos);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));

    ASSERT_EQ(first.file->close(), 0);
    const LockedFileOpening second = openLockedFile(path, O_RDWR | O_CREAT);
    ASSERT_TRUE(second.file) << second.status.reason();
    EXPECT_FALSE(second.file->created());
}

// Window A deletes the record it shows as last. What window B (another process) did to the file
// meanwhile decides: A takes its own record when the file still ends with it at the length A
// knows, and otherwise deletes nothing and says so.
enum class OtherWindow { Nothing, Appends10, AppendsAndWithdraws, DeletesAsLast };

struct OtherCase {
    const char *name;
    OtherWindow other;
    bool lengthKnown;
    DeleteLastResult expected;
};

void PrintTo(const OtherCase &c, std::ostream *out)
{
    *out << c.name;
}

class ShownLastRecordTest : public ::testing::TestWithParam<OtherCase> {};

TEST_P(ShownLastRecordTest, DeletesOnlyTheRecordThisWindowShowsAsLast)
{
    const OtherCase &row = GetParam();
    TempFolder folder;
    const std::string path = folder.file("graf_1.txt");
    writeBytes(path, pointsRecordText("o1", "1,0"));
    const AppendOutcome pressed = appendPointsRecord(path, "a1", "2,0");
    ASSERT_TRUE(pressed.status.ok());

    const pid_t windowB = fork();
    ASSERT_GE(windowB, 0);
    if (windowB == 0) {
        bool ok = true;
        switch (row.other) {
        case OtherWindow::Nothing:
            break;
        case OtherWindow::Appends10:
            for (int i = 0; i < 10; ++i)
                ok = ok && appendPointsRecord(path, tagged('b', i), "3,0").status.ok();
            break;
        case OtherWindow::AppendsAndWithdraws: {
            const PointBatch batch = makePointBatch(path, {{"b1", "3,0"}, {"b2", "3,0"}});
            ok = appendPointBatch(batch).status.ok() && withdrawPointBatch(batch).ok();
            break;
        }
        case OtherWindow::DeletesAsLast:
            ok = deleteLastRecord(path).result == DeleteLastResult::Deleted;
            break;
        }
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(windowB, &status, 0), windowB);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const std::string before = readBytes(path).value_or("");

    ShownLastRecord shown{{"a1", "2,0"}, std::nullopt};
    if (row.lengthKnown)
        shown.fileLength = pressed.length;
    const DeleteLastOutcome outcome = deleteLastRecord(path, shown);
    EXPECT_EQ(outcome.result, row.expected) << outcome.status.reason();
    const std::string after = readBytes(path).value_or("");
    switch (row.expected) {
    case DeleteLastResult::Deleted:
        EXPECT_EQ(xTextsOf(after), std::vector<std::string>{"o1"});
        EXPECT_EQ(outcome.length, after.size());
        break;
    case DeleteLastResult::NotShownLast:
        EXPECT_EQ(after, before);
        EXPECT_NE(outcome.status.reason().find(path), std::string::npos);
        break;
    case DeleteLastResult::NoRecord:
    case DeleteLastResult::Failed:
        ADD_FAILURE() << "no row expects this";
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Others, ShownLastRecordTest,
    ::testing::Values(
        OtherCase{"OtherDidNothing", OtherWindow::Nothing, true, DeleteLastResult::Deleted},
        OtherCase{"OtherAppended10", OtherWindow::Appends10, true, DeleteLastResult::NotShownLast},
        OtherCase{"OtherAppended10LengthUnknown", OtherWindow::Appends10, false,
                  DeleteLastResult::NotShownLast},
        OtherCase{"OtherAppendedAndWithdrew", OtherWindow::AppendsAndWithdraws, true,
                  DeleteLastResult::Deleted},
        OtherCase{"OtherDeletedThisWindowsRecord", OtherWindow::DeletesAsLast, false,
                  DeleteLastResult::NotShownLast}),
    [](const ::testing::TestParamInfo<OtherCase> &row) { return std::string(row.param.name); });

} // namespace
} // namespace tarlen
