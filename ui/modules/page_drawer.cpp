// tarlen-page: draws one page of a PDF in a process of its own, so that the program can end a
// drawing at once and bound its memory and time. Poppler comes from the PDF module beside it,
// which draws the page exactly as the program would.

#include "ui/modules/page_drawer_protocol.h"
#include "ui/modules/pdf_module.h"

#include <QByteArray>
#include <QImage>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <new>
#include <optional>
#include <string>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarlen::page_drawer {

namespace {

struct Asked {
    int page = 0;
    double dpi = 0;
    rlim_t memoryBytes = 0;
    rlim_t cpuSeconds = 0;
};

std::optional<long long> wholeNumber(const char *text)
{
    char *end = nullptr;
    errno = 0;
    const long long value = std::strtoll(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || value <= 0)
        return std::nullopt;
    return value;
}

std::optional<Asked> readArguments(int argc, char **argv)
{
    if (argc != 5)
        return std::nullopt;
    const auto page = wholeNumber(argv[1]);
    char *dpiEnd = nullptr;
    const double dpi = std::strtod(argv[2], &dpiEnd);
    const auto memory = wholeNumber(argv[3]);
    const auto cpu = wholeNumber(argv[4]);
    const bool dpiRead = dpiEnd != argv[2] && *dpiEnd == '\0' && std::isfinite(dpi) && dpi > 0;
    if (!page || !dpiRead || !memory || !cpu || *page > 1'000'000'000)
        return std::nullopt;
    return Asked{int(*page), dpi, rlim_t(*memory), rlim_t(*cpu)};
}

// Poppler ends the process with abort() when an allocation fails: that end is told as the
// memory limit reached, any other abort as the crash it is.
extern "C" void abortedForMemory(int)
{
    if (errno == ENOMEM)
        _exit(int(Exit::OutOfMemory));
    std::signal(SIGABRT, SIG_DFL);
    std::raise(SIGABRT);
}

// Limits the process before Poppler is loaded: no core file, its address space, its processor
// time (past the soft limit SIGXCPU ends it), and it goes when the program does.
void limitSelf(const Asked &asked)
{
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    const rlimit memory{asked.memoryBytes, asked.memoryBytes};
    if (kAddressSpaceLimited)
        setrlimit(RLIMIT_AS, &memory);
    const rlimit cpu{asked.cpuSeconds, asked.cpuSeconds + 1};
    setrlimit(RLIMIT_CPU, &cpu);
    std::signal(SIGABRT, abortedForMemory);
}

const PdfModule *moduleBesideSelf()
{
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return nullptr;
    const std::filesystem::path module = self.parent_path() / TARLEN_PDF_MODULE_FILE;
    void *handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    void *entry = handle ? dlsym(handle, kPdfModuleEntry) : nullptr;
    return entry ? reinterpret_cast<PdfModuleEntry *>(entry)() : nullptr;
}

bool writeAll(int fd, const char *data, std::int64_t size, std::int64_t at)
{
    while (size > 0) {
        const ssize_t written = pwrite(fd, data, std::size_t(size), at);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= written;
        at += written;
    }
    return true;
}

Exit writePage(const QImage &image)
{
    PageHeader header{};
    std::copy(std::begin(kMagic), std::end(kMagic), header.magic);
    header.width = std::uint32_t(image.width());
    header.height = std::uint32_t(image.height());
    header.bytesPerLine = std::uint32_t(image.bytesPerLine());
    const bool written =
        writeAll(kPageDescriptor, reinterpret_cast<const char *>(&header), sizeof header, 0) &&
        writeAll(kPageDescriptor, reinterpret_cast<const char *>(image.constBits()),
                 std::int64_t(image.sizeInBytes()), kPixelsOffset);
    return written ? Exit::Drawn : Exit::NotWritten;
}

Exit drawPage(const Asked &asked)
{
    struct stat info {};
    if (fstat(kPdfDescriptor, &info) != 0 || info.st_size <= 0)
        return Exit::Broken;
    void *mapped =
        mmap(nullptr, std::size_t(info.st_size), PROT_READ, MAP_PRIVATE, kPdfDescriptor, 0);
    if (mapped == MAP_FAILED)
        return errno == ENOMEM ? Exit::OutOfMemory : Exit::Broken;
    const QByteArray bytes =
        QByteArray::fromRawData(static_cast<const char *>(mapped), qsizetype(info.st_size));
    const PdfModule *module = moduleBesideSelf();
    if (!module)
        return Exit::ModuleMissing;
    const PdfPagesOpening opening = module->open(bytes);
    if (opening.status != PdfOpenStatus::Opened || asked.page > opening.pages->pageCount())
        return Exit::Broken;
    const QImage image = opening.pages->render(asked.page, asked.dpi, PdfRenderStop{});
    // The program measured the page and its pictures before: an empty page is one whose memory
    // could not be had.
    if (image.isNull())
        return Exit::OutOfMemory;
    return writePage(image);
}

} // namespace

} // namespace tarlen::page_drawer

int main(int argc, char **argv)
{
    using namespace tarlen::page_drawer;
    const std::optional<Asked> asked = readArguments(argc, argv);
    if (!asked)
        return int(Exit::BadArguments);
    limitSelf(*asked);
    try {
        return int(drawPage(*asked));
    } catch (const std::bad_alloc &) {
        return int(Exit::OutOfMemory);
    }
}
