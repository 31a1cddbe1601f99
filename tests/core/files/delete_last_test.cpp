/*
 * Tests the points-file record code: parsing blank-separated field pairs, printing them with y in
 * a print zone, and deleting a file's last record. Each delete test writes a file into a temporary
 * folder, calls deleteLastRecord, then checks the result, the status's error and reason, and the
 * bytes left on disk. After a deletion the kept records come back in the zoned layout built by
 * zoned, not in the two-blank layout of appended records. Some tests lower the process file-size
 * limit and ignore its signal first, so a write fails with an error code.
 */
#include "core/files/delete_last.h"

#include "core/files/format_settings.h"
#include "core/files/points_file.h"
#include "tests/core/temp_folder.h"
#include "core/files/file_size_signal.h"
#include "tests/support/real_failures.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace tarlen {
namespace {

using testing::FileSizeLimit;
using testing::namesIn;
using testing::readBytes;
using testing::TempFolder;
using testing::writeBytes;

// A record as the delete-last command writes it: y in the given 1-based column.
std::string zoned(const std::string &x, const std::string &y, std::size_t column = 15)
{
    // Pads x with blanks so y starts at the given column: x "3.0" and column 15 give 11 blanks,
    // putting y at index 14. x must be shorter than column - 1.
    return x + std::string(column - 1 - x.size(), ' ') + y + "\r\n";
}

// A nullopt expected means parsePointsRecords must reject the contents rather than return pairs.
struct ParseCase {
    std::string name;
    std::string contents;
    std::optional<std::vector<FieldPair>> expected;
};

// Failures name the case rather than dumping its bytes.
void PrintTo(const ParseCase &c, std::ostream *out) { *out << c.name; }

class ParsePointsRecordsTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParsePointsRecordsTest, PairsTheBlankSeparatedFields)
{
    EXPECT_EQ(parsePointsRecords(GetParam().contents), GetParam().expected);
}

using Records = std::vector<FieldPair>;

// Blank-only or empty content gives no records; tabs, mixed blanks and bare line feeds all
// separate fields; commas and text such as NaN stay inside a field; a record with a single field
// rejects the whole contents.
INSTANTIATE_TEST_SUITE_P(
    Contents, ParsePointsRecordsTest,
    ::testing::Values(
        ParseCase{"Empty", "", Records{}},
        ParseCase{"OnlyLineEnds", " \r\n\r\n", Records{}},
        ParseCase{"AppendedRecords", "1.0  2.0\r\n3.0  4.0\r\n", Records{{"1.0", "2.0"}, {"3.0", "4.0"}}},
        ParseCase{"CommaStaysInTheField", "15,0  0,2\r\n", Records{{"15,0", "0,2"}}},
        ParseCase{"BothLayouts", "1.0  2.0\r\n" + zoned("3.0", "4.0"), Records{{"1.0", "2.0"}, {"3.0", "4.0"}}},
        ParseCase{"TabsAndBareLineFeeds", "1.0\t2.0\n3.0 \t 4.0", Records{{"1.0", "2.0"}, {"3.0", "4.0"}}},
        ParseCase{"AbsentValueText", "NaN  1.230E-04\r\n", Records{{"NaN", "1.230E-04"}}},
        ParseCase{"LastRecordWithOneField", "1.0  2.0\r\n3.0\r\n", std::nullopt},
        ParseCase{"SingleField", "1.0", std::nullopt}),
    [](const ::testing::TestParamInfo<ParseCase> &row) { return row.param.name; });

TEST(PrintPointsRecordsTest, StartsYAtTheNextPrintZoneWithABlankBetween)
{
    struct Row {
        std::size_t xLength;
        std::size_t yColumn;
    };
    // Zones start at columns 15, 29, 43 and 57, 14 characters apart. An x of 13 leaves one blank
    // before column 15, but an x of 14 leaves none, so y moves on to column 29.
    const Row rows[] = {{1, 15}, {13, 15}, {14, 29}, {27, 29}, {28, 43}, {41, 43}, {42, 57}};
    for (const Row &row : rows) {
        const std::string x(row.xLength, '9');
        // Expected blanks are yColumn - 1 - xLength: for x of 14 nines, 29 - 1 - 14 = 14 blanks.
        EXPECT_EQ(printPointsRecords({{x, "1,5"}}), x + std::string(row.yColumn - 1 - row.xLength, ' ') + "1,5\r\n")
            << "x of " << row.xLength << " characters";
    }
    // An empty list prints nothing, not even a line end.
    EXPECT_EQ(printPointsRecords({}), "");
    // x of 4 and of 10 characters both fit before column 15, giving 10 and 4 blanks.
    EXPECT_EQ(printPointsRecords({{"15,0", "0,2"}, {"-1.250E+03", "NaN"}}),
              "15,0          0,2\r\n-1.250E+03    NaN\r\n");
}

class DeleteLastRecordTest : public ::testing::Test {
protected:
    std::string path(const char *name) const { return folder.file(name); }

    // Each test gets its own temporary folder; path names files inside it.
    TempFolder folder;
};

TEST_F(DeleteLastRecordTest, ThreeRecordsDownToNoneAndAPressOnTheEmptyFile)
{
    const std::string file = path("graf_1.txt");
    writeBytes(file, "1.0  2.0\r\n3.0  4.0\r\n5.0  6.0\r\n");
    // The contents expected after each of four successive deletions; the fourth runs on an already
    // empty file and must still report Deleted.
    const std::string expected[] = {
        zoned("1.0", "2.0") + zoned("3.0", "4.0"),
        zoned("1.0", "2.0"),
        "",
        "", // the empty file stays empty, and that is no failure
    };
    for (const std::string &contents : expected) {
        const DeleteLastOutcome outcome = deleteLastRecord(file);
        EXPECT_EQ(outcome.result, DeleteLastResult::Deleted) << outcome.status.reason();
        EXPECT_EQ(readBytes(file), contents);
    }
    // No temporary or backup file may be left beside the rewritten one.
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"graf_1.txt"});
}

TEST_F(DeleteLastRecordTest, ManyRecordsHaveNoLimit)
{
    const std::string file = path("graf_1.txt");
    std::string original;
    std::string expected;
    // 150 records in the appended layout; only the first 149 are expected back, in the zoned
    // layout.
    for (int i = 1; i <= 150; ++i) {
        const std::string x = std::to_string(i) + ".0";
        const std::string y = std::to_string(2 * i) + ".0000";
        original += pointsRecordText(x, y);
        if (i < 150) {
            expected += zoned(x, y);
        }
    }
    writeBytes(file, original);
    ASSERT_EQ(deleteLastRecord(file).result, DeleteLastResult::Deleted);
    EXPECT_EQ(readBytes(file), expected);
}

TEST_F(DeleteLastRecordTest, DecimalCommaValuesStayWhole)
{
    const std::string file = path("graf_1.txt");
    writeBytes(file, "15,0  0,2\r\n16,5  1,846E-01\r\n");
    ASSERT_EQ(deleteLastRecord(file).result, DeleteLastResult::Deleted);
    EXPECT_EQ(readBytes(file), "15,0          0,2\r\n");
}

TEST_F(DeleteLastRecordTest, MixedLayoutsAreReadAlike)
{
    const std::string file = path("graf_1.txt");
    // The third record's x has 14 characters, so its y sits at column 29 and must come back at
    // that column after the rewrite.
    writeBytes(file, zoned("1.0", "2.0") + "3.0  4.0\r\n" + zoned("12345678901234", "5.0", 29) + "7.0  8.0\r\n");
    ASSERT_EQ(deleteLastRecord(file).result, DeleteLastResult::Deleted);
    EXPECT_EQ(readBytes(file), zoned("1.0", "2.0") + zoned("3.0", "4.0") + zoned("12345678901234", "5.0", 29));
}

// A points file of whole records filling `bytes`: "1.0  2.0\r\n" again and again, its last
// record padded with blanks before its line end.
std::string recordsOfSize(std::uint64_t bytes)
{
    // Needs bytes of at least 10, one record's length, or the padding count below wraps.
    const std::string record = "1.0  2.0\r\n";
    std::string text;
    text.reserve(bytes);
    // Adds whole records while two more still fit, leaving room for a last one. For 25 bytes: one
    // record (10 + 20 <= 25), then "1.0  2.0" makes 18, 5 blanks make 23, and the line end makes
    // 25.
    while (text.size() + 2 * record.size() <= bytes)
        text += record;
    text += "1.0  2.0";
    text.append(bytes - text.size() - 2, ' ');
    text += "\r\n";
    return text;
}

// The file size in bytes and the result deleteLastRecord must give for it.
struct SizeLimitRow {
    const char *name;
    std::uint64_t bytes;
    DeleteLastResult result;
};

void PrintTo(const SizeLimitRow &row, std::ostream *out) { *out << row.name; }

class DeleteLastSizeLimitTest : public ::testing::TestWithParam<SizeLimitRow> {};

// A points file past the limit is refused whole, with its name and the limit, and kept as it is.
TEST_P(DeleteLastSizeLimitTest, RefusesAFilePastTheLimitNamingIt)
{
    const SizeLimitRow &row = GetParam();
    TempFolder folder;
    const std::string file = folder.file("graf_1.txt");
    const std::string original = recordsOfSize(row.bytes);
    writeBytes(file, original);
    const DeleteLastOutcome outcome = deleteLastRecord(file);
    EXPECT_EQ(outcome.result, row.result) << outcome.status.reason();
    // Only a refused file is checked for unchanged bytes; at the limit the file is rewritten.
    if (row.result == DeleteLastResult::Failed) {
        EXPECT_NE(outcome.status.reason().find(file), std::string::npos) << outcome.status.reason();
        EXPECT_NE(outcome.status.reason().find("32 MB sınırından büyük"), std::string::npos)
            << outcome.status.reason();
        EXPECT_EQ(readBytes(file), original);
    }
}

// The limit itself is accepted and one byte more is refused, so a file exactly at the limit is
// allowed.
INSTANTIATE_TEST_SUITE_P(
    Sizes, DeleteLastSizeLimitTest,
    ::testing::Values(SizeLimitRow{"AtTheLimit", kMaxPointsFileBytes, DeleteLastResult::Deleted},
                      SizeLimitRow{"OneBytePastTheLimit", kMaxPointsFileBytes + 1,
                                   DeleteLastResult::Failed}),
    [](const ::testing::TestParamInfo<SizeLimitRow> &row) { return std::string(row.param.name); });

TEST_F(DeleteLastRecordTest, LastRecordWithOneFieldFailsAndLeavesTheFile)
{
    const std::string file = path("graf_1.txt");
    const std::string original = "1.0  2.0\r\n3.0\r\n";
    writeBytes(file, original);
    const DeleteLastOutcome outcome = deleteLastRecord(file);
    EXPECT_EQ(outcome.result, DeleteLastResult::Failed);
    // The reason must carry the message for a single-field last record, and the file must stay as
    // written.
    EXPECT_NE(outcome.status.reason().find("son kaydın yalnızca bir alanı var"), std::string::npos);
    EXPECT_EQ(readBytes(file), original);
}

// Only a file that is not there means that no value was entered; every other failure is one.
TEST_F(DeleteLastRecordTest, NoRecordOnlyForAMissingFileOthersFailWithTheirReason)
{
    struct Row {
        const char *name;
        std::function<std::string()> makeFile; // returns the path to delete from
        DeleteLastResult result;
        // Expected errno in the status; 0 for the FIFO and device rows, which fail without a
        // system error code.
        int error;
        const char *reason;
    };
    // Each row builds its path inside the loop, so the folder holds only what earlier rows made.
    const Row rows[] = {
        {"missing file", [&] { return path("graf_1.txt"); }, DeleteLastResult::NoRecord, ENOENT,
         "yok"},
        {"folder in its place",
         [&] {
             std::filesystem::create_directory(path("dir_1.txt"));
             return path("dir_1.txt");
         },
         DeleteLastResult::Failed, EISDIR, "bu bir klasör"},
        {"through a regular file",
         [&] {
             writeBytes(path("plain.txt"), "1.0  2.0\r\n");
             // A path that treats a regular file as a folder, which the system reports as ENOTDIR.
             return path("plain.txt") + "/graf_1.txt";
         },
         DeleteLastResult::Failed, ENOTDIR, "klasör değil"},
        {"FIFO in its place",
         [&] {
             EXPECT_TRUE(testing::makeFifo(path("fifo_1.txt")));
             return path("fifo_1.txt");
         },
         DeleteLastResult::Failed, 0, "normal bir dosya değil"},
        {"link to a device",
         [&] {
             // A link whose target is a device must fail like the FIFO, with no error code.
             std::filesystem::create_symlink("/dev/zero", path("zero_1.txt"));
             return path("zero_1.txt");
         },
         DeleteLastResult::Failed, 0, "normal bir dosya değil"},
    };
    for (const Row &row : rows) {
        const std::string file = row.makeFile();
        const DeleteLastOutcome outcome = deleteLastRecord(file);
        EXPECT_EQ(outcome.result, row.result) << row.name;
        EXPECT_EQ(outcome.status.error(), row.error) << row.name;
        // Every reason must name the path it failed on.
        EXPECT_NE(outcome.status.reason().find(file), std::string::npos) << row.name;
        EXPECT_NE(outcome.status.reason().find(row.reason), std::string::npos)
            << row.name << ": " << outcome.status.reason();
    }
    // The file used by the ENOTDIR row must not have been written through.
    EXPECT_EQ(readBytes(path("plain.txt")), "1.0  2.0\r\n");
    // No new name appears and the missing file is not created.
    EXPECT_EQ(namesIn(folder.path()),
              (std::vector<std::string>{"dir_1.txt", "fifo_1.txt", "plain.txt", "zero_1.txt"}));
}

TEST_F(DeleteLastRecordTest, RemovedWorkingFolderIsAFailureNotAnEmptyLine)
{
    const std::filesystem::path before = std::filesystem::current_path();
    const std::filesystem::path working = folder.path() / "working";
    std::filesystem::create_directory(working);
    // Entering the folder and then removing it leaves the process in a working directory that no
    // longer exists, so the relative path below fails with ENOENT.
    std::filesystem::current_path(working);
    writeBytes("graf_1.txt", "1.0  2.0\r\n");
    std::filesystem::remove_all(working);

    const DeleteLastOutcome outcome = deleteLastRecord("graf_1.txt");
    // The working directory is restored before the checks, so later tests do not run in the
    // removed folder.
    std::filesystem::current_path(before);

    // Unlike a missing file, which gives NoRecord, this ENOENT must be a failure.
    EXPECT_EQ(outcome.result, DeleteLastResult::Failed);
    EXPECT_EQ(outcome.status.error(), ENOENT);
}

// The rewrite changes the file's contents and nothing else about it.
TEST_F(DeleteLastRecordTest, KeepsPermissionsLinksAndReadOnlyFiles)
{
    const std::string records = "1.0  2.0\r\n3.0  4.0\r\n";
    const std::string shorter = zoned("1.0", "2.0");
    // Only the permission bits are compared.
    auto modeOf = [](const std::string &file) {
        return std::filesystem::status(file).permissions() & std::filesystem::perms::mask;
    };
    using std::filesystem::perms;

    writeBytes(path("private_1.txt"), records);
    std::filesystem::permissions(path("private_1.txt"), perms::owner_read | perms::owner_write);
    EXPECT_EQ(deleteLastRecord(path("private_1.txt")).result, DeleteLastResult::Deleted);
    EXPECT_EQ(readBytes(path("private_1.txt")), shorter);
    // The mode must still be owner read and write after the rewrite.
    EXPECT_EQ(modeOf(path("private_1.txt")), perms::owner_read | perms::owner_write);

    // Made read-only by its user: refused, also for the superuser, and left as it is.
    const perms readOnly = perms::owner_read | perms::group_read | perms::others_read;
    writeBytes(path("locked_1.txt"), records);
    std::filesystem::permissions(path("locked_1.txt"), readOnly);
    const DeleteLastOutcome locked = deleteLastRecord(path("locked_1.txt"));
    EXPECT_EQ(locked.result, DeleteLastResult::Failed);
    EXPECT_EQ(locked.status.error(), EACCES);
    EXPECT_EQ(readBytes(path("locked_1.txt")), records);
    // A refused delete must not change the mode either.
    EXPECT_EQ(modeOf(path("locked_1.txt")), readOnly);

    // A link within the folder: its target is rewritten; the link stays a link to it.
    writeBytes(path("target.txt"), records);
    std::filesystem::create_symlink("target.txt", path("linked_1.txt"));
    EXPECT_EQ(deleteLastRecord(path("linked_1.txt")).result, DeleteLastResult::Deleted);
    EXPECT_TRUE(std::filesystem::is_symlink(path("linked_1.txt")));
    EXPECT_EQ(readBytes(path("target.txt")), shorter);
    // Appending through the link afterwards lands in the same target, in the two-blank appended
    // layout.
    ASSERT_TRUE(appendPointsRecord(path("linked_1.txt"), "5.0", "6.0").status.ok());
    EXPECT_EQ(readBytes(path("target.txt")), shorter + "5.0  6.0\r\n");

    // A link into another folder: refused, naming the link, and its target left as it is.
    const std::filesystem::path elsewhere = folder.path() / "elsewhere";
    std::filesystem::create_directory(elsewhere);
    writeBytes((elsewhere / "target.txt").string(), records);
    // The link's relative target leads into a sub-folder, which deleteLastRecord must refuse.
    std::filesystem::create_symlink("elsewhere/target.txt", path("away_1.txt"));
    const DeleteLastOutcome away = deleteLastRecord(path("away_1.txt"));
    EXPECT_EQ(away.result, DeleteLastResult::Failed);
    EXPECT_NE(away.status.reason().find(path("away_1.txt")), std::string::npos)
        << away.status.reason();
    EXPECT_EQ(readBytes((elsewhere / "target.txt").string()), records);
    // No temporary file is left in the other folder either.
    EXPECT_EQ(namesIn(elsewhere), std::vector<std::string>{"target.txt"});

    // Hard links: every name goes on naming the one rewritten file.
    writeBytes(path("hard_1.txt"), records);
    std::filesystem::create_hard_link(path("hard_1.txt"), path("hard_copy.txt"));
    EXPECT_EQ(deleteLastRecord(path("hard_1.txt")).result, DeleteLastResult::Deleted);
    EXPECT_EQ(readBytes(path("hard_1.txt")), shorter);
    EXPECT_EQ(readBytes(path("hard_copy.txt")), shorter);
    // Both names still share one file: the link count stays 2 and both read the shorter contents.
    EXPECT_EQ(std::filesystem::hard_link_count(path("hard_1.txt")), 2u);

    // The listing holds only the files the test made, so no rewrite left anything behind.
    EXPECT_EQ(namesIn(folder.path()),
              (std::vector<std::string>{"away_1.txt", "elsewhere", "hard_1.txt", "hard_copy.txt",
                                        "linked_1.txt", "locked_1.txt", "private_1.txt",
                                        "target.txt"}));
}

TEST_F(DeleteLastRecordTest, WriteFailingPartWayLeavesTheFileWhole)
{
    ignoreFileSizeSignal(); // as the program's start-up does
    // The rewritten records are longer than the appended ones, so the limit stops the rewrite
    // of a plain file and of one with a second hard link alike.
    std::string original;
    // Each appended record has two blanks, but a rewritten record pads y to column 15 (25 bytes
    // per record). The rewrite of 199 records is therefore far larger than the 200 originals, and
    // a limit 16 bytes above the original size stops it.
    for (int i = 0; i < 200; ++i) {
        original += pointsRecordText(std::to_string(i) + ",0", "1,000E+00");
    }
    writeBytes(path("graf_1.txt"), original);
    writeBytes(path("graf_2.txt"), original);
    std::filesystem::create_hard_link(path("graf_2.txt"), path("graf_2_copy.txt"));
    for (const char *name : {"graf_1.txt", "graf_2.txt"}) {
        // Starts as a success so only the call made under the limit can turn it into Failed.
        DeleteLastOutcome outcome{DeleteLastResult::Deleted, IoStatus::success()};
        {
            // The lower limit lasts only to the end of this block, so the readBytes checks below
            // run without it.
            FileSizeLimit limit(original.size() + 16);
            ASSERT_TRUE(limit.active());
            outcome = deleteLastRecord(path(name));
        }
        EXPECT_EQ(outcome.result, DeleteLastResult::Failed) << name;
        // EFBIG comes back as an error code only because the file-size signal is ignored above.
        EXPECT_EQ(outcome.status.error(), EFBIG) << name;
        EXPECT_NE(outcome.status.reason().find("dosya çok büyük"), std::string::npos) << name;
        // Both the plain file and the hard-linked one keep their original bytes.
        EXPECT_EQ(readBytes(path(name)), original) << name;
    }
    // The second name of the hard-linked file shows the original bytes too.
    EXPECT_EQ(readBytes(path("graf_2_copy.txt")), original);
    EXPECT_EQ(namesIn(folder.path()),
              (std::vector<std::string>{"graf_1.txt", "graf_2.txt", "graf_2_copy.txt"}));
}

// Every path out of the file code, failed or not, closes what it opened.
TEST_F(DeleteLastRecordTest, NoFileStaysOpen)
{
    ignoreFileSizeSignal(); // as the program's start-up does
    // Files for each outcome: a one-field last record, a good file, a folder, a FIFO, and below a
    // missing name.
    writeBytes(path("graf_1.txt"), "1.0  2.0\r\n3.0\r\n");
    writeBytes(path("graf_2.txt"), "1.0  2.0\r\n3.0  4.0\r\n");
    std::filesystem::create_directory(path("dir_1.txt"));
    ASSERT_TRUE(testing::makeFifo(path("fifo_1.txt")));
    // Counted after setup, so only the calls in the loop can change the count.
    const int before = testing::openDescriptorCount();
    // Repeating the rounds gives any path that leaks several chances to add to the count.
    for (int round = 0; round < 3; ++round) {
        for (const char *name : {"graf_1.txt", "graf_2.txt", "dir_1.txt", "fifo_1.txt", "none.txt"}) {
            deleteLastRecord(path(name));
            appendPointsRecord(path(name), "1.0", "2.0");
            loadFormatSetting(path(name), 0);
            saveFormatSetting(path(name), 2);
        }
        // A one-byte limit makes the next append and save fail part-way, covering their failure
        // paths; it is lifted at the end of each round.
        FileSizeLimit limit(1);
        appendPointsRecord(path("graf_2.txt"), "1.0", "2.0");
        saveFormatSetting(path("graf_2.txt"), 2);
    }
    // Results of the calls are ignored; only the descriptor count is checked.
    EXPECT_EQ(testing::openDescriptorCount(), before);
}

} // namespace
} // namespace tarlen
