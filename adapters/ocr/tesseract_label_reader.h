#pragma once

#include "core/axes/label_reader.h"

#include <memory>
#include <optional>
#include <string>

namespace tarlen {

// Reads tick labels with Tesseract and its English data, which holds the digits. One engine is
// made at the first read (it takes a while to start) and kept; each label piece is scaled up,
// read as one line, and only the characters numbers are written with are allowed.
class TesseractLabelReader final : public LabelReader {
public:
    TesseractLabelReader();
    ~TesseractLabelReader();
    TesseractLabelReader(const TesseractLabelReader &) = delete;
    TesseractLabelReader &operator=(const TesseractLabelReader &) = delete;

    std::optional<std::string> read(const LabelPatch &patch) override;
    std::optional<std::string> readWords(const LabelPatch &patch) override;

    // Whether the engine could start (its data found); without it nothing is read.
    bool ready();

private:
    enum class Characters { OfNumbers, Any };
    std::optional<std::string> readLine(const LabelPatch &patch, Characters characters);

    struct Engine;
    std::unique_ptr<Engine> engine_;
    bool tried_ = false;
};

} // namespace tarlen
