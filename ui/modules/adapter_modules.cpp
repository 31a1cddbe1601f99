#include "ui/modules/adapter_modules.h"

#include <QStringList>
#include <dlfcn.h>
#include <mutex>
#include <optional>
#include <system_error>

namespace tarlen {

namespace {

struct ModuleSlot {
    const char *fileName;
    const char *entryName;
    void *entry = nullptr; // the module's exported function, once loaded
    QString problem;
};

ModuleSlot pdfSlot{TARLEN_PDF_MODULE_FILE, kPdfModuleEntry, nullptr, {}};
ModuleSlot ocrSlot{TARLEN_OCR_MODULE_FILE, kOcrModuleEntry, nullptr, {}};

// Loading may be asked from the event loop and from workers at once.
std::mutex loading;
std::optional<std::filesystem::path> onlyFolder;

ModuleSlot &slotOf(AdapterModule module)
{
    switch (module) {
    case AdapterModule::Pdf:
        return pdfSlot;
    case AdapterModule::Ocr:
        return ocrSlot;
    }
    return pdfSlot;
}

std::filesystem::path programFolder()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : program.parent_path();
}

QString shown(const std::filesystem::path &path)
{
    return QString::fromStdString(path.string());
}

QString lastLoaderError()
{
    const char *error = dlerror();
    return error ? QString::fromLocal8Bit(error) : QString();
}

// Opens the module's file where it is looked for; null with the reason when it cannot.
void *openModule(const char *fileName, QString &problem)
{
    std::vector<std::filesystem::path> folders;
    if (onlyFolder) {
        folders.push_back(*onlyFolder);
    } else if (const std::filesystem::path program = programFolder(); !program.empty()) {
        folders.push_back(program);
        folders.push_back((program / TARLEN_MODULE_INSTALL_FOLDER).lexically_normal());
    }
    QStringList looked;
    for (const std::filesystem::path &folder : folders) {
        const std::filesystem::path candidate = folder / fileName;
        looked << shown(folder);
        std::error_code error;
        if (!std::filesystem::exists(candidate, error))
            continue;
        // Everything is bound now: a module that lacks a library fails here, not at its use.
        if (void *handle = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL))
            return handle;
        problem = lastLoaderError();
        return nullptr;
    }
    if (!onlyFolder) {
        // By name alone, the runpath of a program in the build tree finds its modules.
        if (void *handle = dlopen(fileName, RTLD_NOW | RTLD_LOCAL))
            return handle;
        const QString error = lastLoaderError();
        problem = QStringLiteral("%1 bulunamadı (aranan yerler: %2; %3)")
                      .arg(QString::fromUtf8(fileName), looked.join(QStringLiteral(", ")), error);
        return nullptr;
    }
    problem = QStringLiteral("%1 bulunamadı (aranan yer: %2)")
                  .arg(QString::fromUtf8(fileName), looked.join(QStringLiteral(", ")));
    return nullptr;
}

void *loadedEntry(AdapterModule module)
{
    const std::lock_guard lock(loading);
    ModuleSlot &slot = slotOf(module);
    if (slot.entry)
        return slot.entry;
    QString problem;
    void *handle = openModule(slot.fileName, problem);
    if (!handle) {
        slot.problem = problem;
        return nullptr;
    }
    // The handle is never closed: Poppler and Tesseract keep state for the whole run.
    slot.entry = dlsym(handle, slot.entryName);
    slot.problem = slot.entry ? QString() : lastLoaderError();
    return slot.entry;
}

} // namespace

const PdfModule *pdfModule()
{
    void *entry = loadedEntry(AdapterModule::Pdf);
    return entry ? reinterpret_cast<PdfModuleEntry *>(entry)() : nullptr;
}

const OcrModule *ocrModule()
{
    void *entry = loadedEntry(AdapterModule::Ocr);
    return entry ? reinterpret_cast<OcrModuleEntry *>(entry)() : nullptr;
}

QString moduleProblem(AdapterModule module)
{
    const std::lock_guard lock(loading);
    return slotOf(module).problem;
}

QString moduleFileName(AdapterModule module)
{
    return QString::fromUtf8(slotOf(module).fileName);
}

std::filesystem::path moduleFolder(AdapterModule module)
{
    const std::lock_guard lock(loading);
    Dl_info found{};
    const void *entry = slotOf(module).entry;
    if (!entry || dladdr(entry, &found) == 0 || !found.dli_fname)
        return {};
    return std::filesystem::path(found.dli_fname).parent_path();
}

void lookForModulesOnlyIn(const std::filesystem::path &folder)
{
    const std::lock_guard lock(loading);
    onlyFolder = folder;
}

} // namespace tarlen
