/*
 * Draws a PDF page in a child process and collects the picture it writes back. PdfDrawingInput
 * puts the PDF's bytes once into a sealed in-memory file. drawPageApart computes the address-space
 * limit, makes an empty in-memory page file and spawns the drawer with both files on descriptors 3
 * and 4. It then polls every few milliseconds until the drawer ends or the stop is reached,
 * killing it in the latter case. A Drawn exit has its page file mapped straight into a QImage;
 * other exits and signals become a PageDrawingEnd through endOf.
 */
#include "ui/modules/separate_page_drawing.h"

#include "ui/modules/adapter_modules.h"
#include "ui/modules/page_drawer_protocol.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <spawn.h>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Handed to posix_spawn, so the drawer inherits the program's environment.
extern char **environ;

namespace tarlen {

namespace {

using page_drawer::Exit;

// How often the waiting thread looks whether the drawer ended or the stop was reached.
constexpr auto kLookEvery = std::chrono::milliseconds(5);

// Guards the two test hooks below, which tests set from one thread while drawings read them from
// others.
std::mutex testHooks;
std::function<void(qint64)> drawerStarted;
std::optional<qint64> memoryLimitInstead;

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// A file that lives in memory only, away from any folder; its descriptor closes on exec.
int memoryFile(const char *name, unsigned flags)
{
    const int fd = memfd_create(name, MFD_CLOEXEC | flags);
    if (fd < 0)
        return -1;
    // Above the descriptors the drawer is given, so that handing them over clobbers neither.
    const int moved = fcntl(fd, F_DUPFD_CLOEXEC, 10);
    // The first descriptor goes once duplicated; if the duplication failed, moved is -1 and errno
    // comes from fcntl.
    close(fd);
    return moved;
}

// Retries a write interrupted by a signal and carries on past partial writes; false on an error or
// a write of nothing.
bool writeAll(int fd, const char *data, qint64 size)
{
    while (size > 0) {
        const ssize_t written = write(fd, data, std::size_t(size));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

// Closes the page file on every way out of drawPageApart; a mapping already made from it stays
// valid after the close.
struct Descriptor {
    int fd = -1;
    ~Descriptor()
    {
        if (fd >= 0)
            close(fd);
    }
};

// The QImage's cleanup function, run when the last copy of its pixels goes; info is the heap pair
// of mapping start and length made in writtenPage.
void unmapPage(void *info)
{
    const auto *mapping = static_cast<const std::pair<void *, std::size_t> *>(info);
    munmap(mapping->first, mapping->second);
    delete mapping;
}

// The page the drawer wrote, mapped where it lies (copied on write), or an empty picture when
// what it wrote is not a whole page.
QImage writtenPage(int fd)
{
    struct stat info {};
    page_drawer::PageHeader header{};
    // The header must be read whole, carry the magic, have both sides nonzero and give each row at
    // least 4 bytes per pixel.
    if (fstat(fd, &info) != 0 || pread(fd, &header, sizeof header, 0) != sizeof header ||
        std::memcmp(header.magic, page_drawer::kMagic, sizeof header.magic) != 0 ||
        header.width == 0 || header.height == 0 || header.bytesPerLine < 4 * header.width)
        return {};
    // Widened before multiplying: 100000 bytes per line by 50000 rows is 5e9, past 32 bits.
    const qint64 pixelBytes = qint64{header.bytesPerLine} * header.height;
    // Exactly the header page plus the rows: 4000 bytes per line and 1000 rows need 4096 + 4000000
    // = 4004096 bytes.
    if (info.st_size != page_drawer::kPixelsOffset + pixelBytes)
        return {};
    const std::size_t length = std::size_t(info.st_size);
    // Private and writable, so a change to the image copies the touched page and never reaches the
    // file.
    void *mapped = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE, fd, 0);
    if (mapped == MAP_FAILED)
        return {};
    // The pixels begin kPixelsOffset into the mapping; unmapPage later releases the whole mapping
    // from its start.
    return QImage(static_cast<uchar *>(mapped) + page_drawer::kPixelsOffset, int(header.width),
                  int(header.height), qsizetype(header.bytesPerLine), QImage::Format_RGB32,
                  unmapPage, new std::pair<void *, std::size_t>(mapped, length));
}

// Poppler gives a picture of one pixel for a page whose memory it cannot have; the sides are
// otherwise rounded as pdfPagePixels rounds them, or a pixel off at a fractional resolution.
bool aboutTheSize(QSize drawn, QSize asked)
{
    // Asked 850×1100, a drawn 851×1100 passes while a 1×1 picture fails and is reported as out of
    // memory.
    return std::abs(drawn.width() - asked.width()) <= 1 &&
           std::abs(drawn.height() - asked.height()) <= 1;
}

DrawnPage outOfMemory(const DrawnPage &limits)
{
    DrawnPage drawing = limits;
    drawing.end = PageDrawingEnd::OutOfMemory;
    return drawing;
}

DrawnPage endOf(int status, const DrawnPage &limits)
{
    DrawnPage drawing = limits;
    // The soft processor limit sends SIGXCPU; any other signal, the hard limit's SIGKILL included,
    // is Ended with the signal kept.
    if (WIFSIGNALED(status)) {
        drawing.signal = WTERMSIG(status);
        drawing.end = drawing.signal == SIGXCPU ? PageDrawingEnd::TooLong : PageDrawingEnd::Ended;
        return drawing;
    }
    // An exit the drawer never gives is told as an unexpected end.
    drawing.end = PageDrawingEnd::Ended;
    switch (static_cast<Exit>(WEXITSTATUS(status))) {
    case Exit::Drawn:
        drawing.end = PageDrawingEnd::Drawn;
        break;
    case Exit::Broken:
        drawing.end = PageDrawingEnd::Broken;
        break;
    case Exit::OutOfMemory:
        drawing.end = PageDrawingEnd::OutOfMemory;
        break;
    case Exit::ModuleMissing:
        drawing.end = PageDrawingEnd::DrawerMissing;
        drawing.problem = QStringLiteral("%1 yüklenemedi").arg(moduleFileName(AdapterModule::Pdf));
        break;
    case Exit::BadArguments:
    case Exit::NotWritten:
        drawing.end = PageDrawingEnd::Ended;
        break;
    }
    return drawing;
}

// Starts the drawer with the PDF and the empty page file handed over; its id, or 0 with the
// reason in `problem`.
pid_t startDrawer(int pdfFd, int pageFd, int page, double dpi, const DrawnPage &limits,
                  QString &problem)
{
    // Empty while the PDF module is not loaded; the spawn is then skipped with ENOENT.
    const std::filesystem::path folder = moduleFolder(AdapterModule::Pdf);
    const std::string drawer = (folder / TARLEN_PAGE_DRAWER_FILE).string();
    std::string arguments[] = {
        drawer, std::to_string(page), QByteArray::number(dpi, 'g', 17).toStdString(),
        std::to_string(limits.memoryLimit), std::to_string(limits.cpuSeconds)};
    char *argv[] = {arguments[0].data(), arguments[1].data(), arguments[2].data(),
                    arguments[3].data(), arguments[4].data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard input and output go to /dev/null; standard error is inherited.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    // dup2 clears close-on-exec on the target, so the CLOEXEC memory files arrive open at 3 and 4;
    // everything above 4 is then closed.
    posix_spawn_file_actions_adddup2(&actions, pdfFd, page_drawer::kPdfDescriptor);
    posix_spawn_file_actions_adddup2(&actions, pageFd, page_drawer::kPageDescriptor);
    posix_spawn_file_actions_addclosefrom_np(&actions, page_drawer::kPageDescriptor + 1);
    // The drawer starts with no signal blocked and every signal as the system sets it.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    sigset_t all;
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = 0;
    const int error = folder.empty()
                          ? ENOENT
                          : posix_spawn(&pid, drawer.c_str(), &actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        problem = QStringLiteral("%1: %2").arg(QString::fromStdString(drawer), systemError(error));
        return 0;
    }
    return pid;
}

int waitFor(pid_t pid)
{
    int status = 0;
    // Retries on EINTR; reaping the drawer leaves no zombie behind.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

} // namespace

PdfDrawingInput::PdfDrawingInput(const QByteArray &bytes) : size_(bytes.size())
{
    // Sealing must be allowed when the file is made for F_ADD_SEALS to work below.
    fd_ = memoryFile("tarlen-pdf", MFD_ALLOW_SEALING);
    if (fd_ < 0 || !writeAll(fd_, bytes.constData(), size_)) {
        problem_ = systemError(errno);
        return;
    }
    // Sealed, so that no drawer can change what the next one reads.
    fcntl(fd_, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL);
}

PdfDrawingInput::~PdfDrawingInput()
{
    if (fd_ >= 0)
        close(fd_);
}

DrawnPage drawPageApart(const PdfDrawingInput &pdf, int page, double dpi, QSize pixels,
                        const PdfRenderStop &stop)
{
    DrawnPage limits;
    {
        const std::lock_guard lock(testHooks);
        // For 1000×1000 pixels and a 2000000-byte PDF: 1073741824 + 8000000 + 2000000 = 1083741824
        // bytes.
        limits.memoryLimit = memoryLimitInstead.value_or(
            kPageDrawerMemoryBase + 2 * 4 * qint64{pixels.width()} * pixels.height() + pdf.size_);
    }
    limits.cpuSeconds = kPageDrawerCpuSeconds;
    // Returned for every failure before a drawer runs.
    DrawnPage failed = limits;
    failed.end = PageDrawingEnd::DrawerMissing;
    if (!pdf.problem_.isEmpty()) {
        failed.problem = pdf.problem_;
        return failed;
    }
    Descriptor written{memoryFile("tarlen-page", 0)};
    if (written.fd < 0) {
        failed.problem = systemError(errno);
        return failed;
    }
    const pid_t pid = startDrawer(pdf.fd_, written.fd, page, dpi, limits, failed.problem);
    if (pid == 0)
        return failed;
    {
        const std::lock_guard lock(testHooks);
        // Runs under the lock, so the hook must not call watchPageDrawers or
        // limitPageDrawerMemory.
        if (drawerStarted)
            drawerStarted(pid);
    }
    for (;;) {
        int status = 0;
        // WNOHANG returns 0 while the drawer runs, leaving the loop free to look at the stop
        // between polls.
        const pid_t ended = waitpid(pid, &status, WNOHANG);
        // A waitpid failure other than an interruption is reported as an unexpected end.
        if (ended < 0 && errno != EINTR) {
            DrawnPage drawing = limits;
            drawing.end = PageDrawingEnd::Ended;
            return drawing;
        }
        if (ended == pid) {
            DrawnPage drawing = endOf(status, limits);
            // Only a Drawn exit has a page file worth reading; a wrong size means Poppler could
            // not get the memory.
            if (drawing.end == PageDrawingEnd::Drawn) {
                drawing.image = writtenPage(written.fd);
                if (drawing.image.isNull())
                    drawing.end = PageDrawingEnd::Ended;
                else if (!aboutTheSize(drawing.image.size(), pixels))
                    drawing = outOfMemory(limits);
            }
            return drawing;
        }
        if (stop.reached()) {
            // Killed, then reaped before the Stopped result is returned.
            kill(pid, SIGKILL);
            waitFor(pid);
            DrawnPage drawing = limits;
            drawing.end = PageDrawingEnd::Stopped;
            return drawing;
        }
        // The pause bounds how long the drawer outlives a reached stop.
        std::this_thread::sleep_for(kLookEvery);
    }
}

QString pageDrawerFileName()
{
    return QStringLiteral(TARLEN_PAGE_DRAWER_FILE);
}

// An empty function turns the hook off.
void watchPageDrawers(std::function<void(qint64 pid)> started)
{
    const std::lock_guard lock(testHooks);
    drawerStarted = std::move(started);
}

// std::nullopt brings back the computed limit.
void limitPageDrawerMemory(std::optional<qint64> bytes)
{
    const std::lock_guard lock(testHooks);
    memoryLimitInstead = bytes;
}

} // namespace tarlen
