#pragma once

#include "ui/modules/ocr_module.h"
#include "ui/modules/pdf_module.h"

#include <QString>
#include <filesystem>
#include <vector>

namespace tarlen {

// Poppler and Tesseract, with the many libraries they bring, live in modules of their own,
// loaded when the first PDF is opened or the first axis is read: the program starts without
// them. A module is looked for beside the program, then in its install folder, then by the
// system's search for libraries (which finds it in the build tree). One loaded stays loaded;
// one missing is looked for again at the next use.
enum class AdapterModule { Pdf, Ocr };

// The module, loaded at the first call from any thread; null when it cannot be loaded.
const PdfModule *pdfModule();
const OcrModule *ocrModule();

// Why the module could not be loaded, in the system's words; empty while it never failed.
QString moduleProblem(AdapterModule module);

// The module's file name.
QString moduleFileName(AdapterModule module);

// The folder the module was loaded from, where the programs that go with it sit; empty while
// it is not loaded.
std::filesystem::path moduleFolder(AdapterModule module);

// Where modules are looked for from now on, in place of the program's own folders and the
// system's search: a test's empty folder stands for an install without them.
void lookForModulesOnlyIn(const std::filesystem::path &folder);

} // namespace tarlen
