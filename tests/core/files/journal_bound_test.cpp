// A journal beside a points file is read in pieces and only when it could be one: a 3 GB file
// under the journal's name is refused at the next start, press and delete-last, left where it
// is with a reason naming it, and costs no memory.
#include "core/files/delete_last.h"
#include "core/files/interrupted_rewrites.h"
#include "core/files/points_file.h"
#include "core/files/text_file.h"
#include "tests/core/temp_folder.h"

#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace tarlen {
namespace {

using testing::readBytes;
using testing::TempFolder;
using testing::writeBytes;

// Peak resident size of this process as getrusage reports it; ru_maxrss only rises, so a later
// value minus an earlier one counts only growth to a new peak.
long maxResidentKilobytes()
{
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

enum class Entry { Start, Press, DeleteLast };

struct EntryCase {
    const char *name;
    Entry entry;
};

void PrintTo(const EntryCase &c, std::ostream *out)
{
    *out << c.name;
}

class JournalBoundTest : public ::testing::TestWithParam<EntryCase> {};

TEST_P(JournalBoundTest, HugeJournalIsRefusedLeftInPlaceAndNeverRead)
{
    TempFolder folder;
    const std::string path = folder.file("graf_1.txt");
    const std::string records = "1  2\r\n3  4\r\n";
    writeBytes(path, records);
    const std::string journal = journalNameOf(path);
    // 3 × 1024 × 1024 × 1024 = 3,221,225,472 bytes, checked unchanged at the end.
    constexpr std::uintmax_t kHuge = 3ull * 1024 * 1024 * 1024;
    {
        const int fd = ::open(journal.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        // The start follows the layout journalHeader builds (magic line, two key numbers, a
        // contents length), so the journal's first bytes read like a real header.
        const std::string start = "TARLEN-ESKI 1\n1 2 3221225000\n";
        ASSERT_EQ(::write(fd, start.data(), start.size()), static_cast<ssize_t>(start.size()));
        // Extending past the written header leaves a hole of zeros up to kHuge bytes.
        ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(kHuge)), 0); // sparse: no disk taken
        ::close(fd);
    }
    const long before = maxResidentKilobytes();

    std::string reason;
    switch (GetParam().entry) {
    case Entry::Start: {
        // Recovery at start scans the whole folder; the one notice expected is the refusal of this
        // journal.
        const std::vector<std::string> notices = recoverInterruptedRewrites(folder.path().string());
        ASSERT_EQ(notices.size(), 1u);
        reason = notices.front();
        break;
    }
    case Entry::Press: {
        const AppendOutcome pressed = appendPointsRecord(path, "5", "6");
        EXPECT_FALSE(pressed.status.ok());
        reason = pressed.status.reason();
        break;
    }
    case Entry::DeleteLast: {
        const DeleteLastOutcome deleted = deleteLastRecord(path);
        EXPECT_EQ(deleted.result, DeleteLastResult::Failed);
        reason = deleted.status.reason();
        break;
    }
    }
    EXPECT_NE(reason.find(journal), std::string::npos) << reason;
    // The refusal has to speak of size: "büyük" is the same word the size-limit reasons in the
    // other tests use.
    EXPECT_NE(reason.find("büyük"), std::string::npos) << reason;
    // The journal is neither removed nor cut: its size is still exactly kHuge.
    EXPECT_EQ(std::filesystem::file_size(journal), kHuge);
    EXPECT_EQ(readBytes(path), records); // nothing written back, nothing added
    // 64 × 1024 KB is 64 MB, about a forty-eighth of the journal, so reading it whole on any of
    // the three paths would break this bound.
    EXPECT_LT(maxResidentKilobytes() - before, 64 * 1024);
}

INSTANTIATE_TEST_SUITE_P(Entries, JournalBoundTest,
                         ::testing::Values(EntryCase{"Start", Entry::Start},
                                           EntryCase{"Press", Entry::Press},
                                           EntryCase{"DeleteLast", Entry::DeleteLast}),
                         [](const ::testing::TestParamInfo<EntryCase> &row) {
                             // Names each instance by its row, as in
                             // Entries/JournalBoundTest.HugeJournalIsRefusedLeftInPlaceAndNeverRead/Start.
                             return std::string(row.param.name);
                         });

} // namespace
} // namespace tarlen
