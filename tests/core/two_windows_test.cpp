// Two Tarlen windows on one working folder: one deletes the last record of a long points file
// again and again while the other appends to it. The lock each takes around its change keeps
// every record the other adds.
#include "core/files/delete_last.h"
#include "core/files/locked_file.h"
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

} // namespace
} // namespace tarlen
