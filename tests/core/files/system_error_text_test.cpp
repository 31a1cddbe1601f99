/*
 * Makes real system failures in a fresh folder and checks the reason each status gives: it starts
 * with a quote, holds the folder's path and ends with ": " and the words for that error. Eight
 * cases open through openLockedFile and one appends a points record. A case this machine cannot
 * produce returns no status and is skipped. NoMoreDescriptors, like testing::FileSizeLimit, lowers
 * a process limit only for its own lifetime.
 */
#include "core/files/file_size_signal.h"
#include "core/files/locked_file.h"
#include "core/files/points_file.h"
#include "core/files/system_error_text.h"
#include "tests/core/temp_folder.h"
#include "tests/support/real_failures.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

namespace tarlen {
namespace {

using testing::TempFolder;

// A failure made for real in a fresh folder; none when this machine cannot make it.
using MakeFailure = std::function<std::optional<IoStatus>(const TempFolder &)>;

// Wraps openLockedFile's status in an optional to fit MakeFailure, passing a zero duration.
std::optional<IoStatus> opening(const std::string &path, int flags = O_RDONLY)
{
    return openLockedFile(path, flags, 0666, std::chrono::milliseconds(0)).status;
}

// While it lives, the process can open no other file.
class NoMoreDescriptors {
public:
    NoMoreDescriptors()
    {
        getrlimit(RLIMIT_NOFILE, &saved_);
        rlimit lowered = saved_;
        // A new descriptor takes the lowest free number, which the limit then forbids.
        const int lowestFree = ::dup(0);
        // If descriptor 0 is closed, dup fails, active_ stays false and the case is skipped.
        if (lowestFree < 0)
            return;
        ::close(lowestFree);
        // Example: with descriptors 0 to 3 open, dup returns 4, which is closed again; a soft
        // limit of 4 then allows only the numbers 0 to 3, all of them taken, so the next open
        // fails. Only the soft limit changes, so the destructor can raise it back.
        lowered.rlim_cur = static_cast<rlim_t>(lowestFree);
        active_ = setrlimit(RLIMIT_NOFILE, &lowered) == 0;
    }
    ~NoMoreDescriptors()
    {
        if (active_)
            setrlimit(RLIMIT_NOFILE, &saved_);
    }
    // Copying is barred so that only one object restores the saved limit.
    NoMoreDescriptors(const NoMoreDescriptors &) = delete;
    NoMoreDescriptors &operator=(const NoMoreDescriptors &) = delete;

    bool active() const { return active_; }

private:
    // The limits as found before lowering; the destructor puts them back only when active_ is
    // true.
    rlimit saved_{};
    bool active_ = false;
};

struct FailureCase {
    const char *name;
    MakeFailure make;
    // The expected end of the reason, without the ": " before it.
    const char *reason;
};

void PrintTo(const FailureCase &c, std::ostream *out)
{
    *out << c.name;
}

class RealFailureTest : public ::testing::TestWithParam<FailureCase> {};

// The message names the file, says what failed and ends with the reason in Turkish.
TEST_P(RealFailureTest, EndsWithItsReason)
{
    const FailureCase &c = GetParam();
    const TempFolder folder;
    const std::optional<IoStatus> status = c.make(folder);
    if (!status)
        GTEST_SKIP() << "this machine cannot make the failure";
    ASSERT_FALSE(status->ok());
    const std::string_view reason = status->reason();
    const std::string_view expected = c.reason;
    // The reason must be longer than the ending plus ": ", so the substr below starts inside it.
    ASSERT_GT(reason.size(), expected.size() + 2) << reason;
    EXPECT_EQ(reason.substr(reason.size() - expected.size() - 2), ": " + std::string(expected));
    EXPECT_EQ(reason.substr(0, 1), "\"");
    EXPECT_NE(reason.find(folder.path().string()), std::string_view::npos) << reason;
}

INSTANTIATE_TEST_SUITE_P(
    Failures, RealFailureTest,
    ::testing::Values(
        FailureCase{"MissingFolder",
                    [](const TempFolder &f) { return opening(f.file("yok/dosya.txt")); },
                    "böyle bir dosya ya da klasör yok"},
        FailureCase{"Folder", [](const TempFolder &f) { return opening(f.path().string()); },
                    "bu bir klasör, dosya değil"},
        FailureCase{"FileAsFolder",
                    [](const TempFolder &f) {
                        testing::writeBytes(f.file("a.txt"), "1");
                        // a.txt is a regular file, so a path that goes through it as a folder
                        // cannot be opened.
                        return opening(f.file("a.txt/b.txt"));
                    },
                    "yoldaki bir ad klasör değil"},
        FailureCase{"NameTooLong",
                    [](const TempFolder &f) { return opening(f.file(std::string(300, 'a'))); },
                    "dosya adı çok uzun"},
        FailureCase{"LinksInARing",
                    [](const TempFolder &f) {
                        std::filesystem::create_symlink(f.file("b"), f.file("a"));
                        std::filesystem::create_symlink(f.file("a"), f.file("b"));
                        // a and b point at each other, so following a never reaches a file.
                        return opening(f.file("a"));
                    },
                    "bağlantılar birbirini gösteriyor ya da iç içe çok fazla"},
        FailureCase{"LockedElsewhere",
                    [](const TempFolder &f) -> std::optional<IoStatus> {
                        testing::writeBytes(f.file("a.txt"), "1");
                        const int other = ::open(f.file("a.txt").c_str(), O_RDONLY);
                        // flock locks belong to an open file description, so this second
                        // descriptor's lock conflicts with the open below even within one process;
                        // if the lock cannot be taken the case is skipped.
                        if (other < 0 || ::flock(other, LOCK_EX) != 0)
                            return std::nullopt;
                        const auto status = opening(f.file("a.txt"), O_RDWR);
                        ::close(other);
                        return status;
                    },
                    "dosya başka bir Tarlen penceresinde ya da programda kilitli"},
        FailureCase{"NoPermission",
                    [](const TempFolder &f) -> std::optional<IoStatus> {
                        if (!testing::permissionsBind())
                            return std::nullopt;
                        testing::writeBytes(f.file("a.txt"), "1");
                        std::filesystem::permissions(f.file("a.txt"), std::filesystem::perms::none);
                        return opening(f.file("a.txt"));
                    },
                    "erişim izni yok"},
        FailureCase{"FileSizeLimit",
                    [](const TempFolder &f) -> std::optional<IoStatus> {
                        // Going past the size limit would otherwise raise a signal that ends the
                        // process; with the signal ignored, the write fails with EFBIG instead.
                        ignoreFileSizeSignal();
                        // 4 bytes is less than the 11-byte record "15,0  0,2\r\n", so the append
                        // cannot fit.
                        const testing::FileSizeLimit limit(4);
                        if (!limit.active())
                            return std::nullopt;
                        return appendPointsRecord(f.file("a_1.txt"), "15,0", "0,2").status;
                    },
                    "dosya çok büyük (dosya boyutu sınırı aşıldı)"},
        FailureCase{"TooManyOpenFiles",
                    [](const TempFolder &f) -> std::optional<IoStatus> {
                        testing::writeBytes(f.file("a.txt"), "1");
                        // The limit holds only inside this lambda; it is restored when none goes
                        // out of scope, before the test checks the status.
                        const NoMoreDescriptors none;
                        if (!none.active())
                            return std::nullopt;
                        return opening(f.file("a.txt"));
                    },
                    "çok fazla açık dosya var"}),
    [](const ::testing::TestParamInfo<FailureCase> &row) { return std::string(row.param.name); });

// A number with no words of its own is shown by its number.
TEST(SystemErrorTextTest, OtherNumbersByNumber)
{
    // EXDEV gets no words of its own, so it falls back to its number; 0 and the negative -7 take
    // the same path.
    EXPECT_EQ(systemErrorText(EXDEV), "sistem hatası " + std::to_string(EXDEV));
    EXPECT_EQ(systemErrorText(0), "sistem hatası 0");
    EXPECT_EQ(systemErrorText(-7), "sistem hatası -7");
}

} // namespace
} // namespace tarlen
