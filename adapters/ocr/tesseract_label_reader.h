#pragma once

#include "core/axes/label_reader.h"

#include <future>
#include <memory>
#include <optional>
#include <string>

namespace tarlen {

// Reads tick labels with Tesseract and its English data, which holds the digits. One engine is
// made at the first read, or started ahead by startEngine (it takes a while), and kept; each label
// piece is scaled up, read as one line, and only the characters numbers are written with are
// allowed.
class TesseractLabelReader final : public LabelReader {
public:
    TesseractLabelReader();
    ~TesseractLabelReader();
    TesseractLabelReader(const TesseractLabelReader &) = delete;
    TesseractLabelReader &operator=(const TesseractLabelReader &) = delete;

    std::optional<std::string> read(const LabelPatch &patch) override;
    std::optional<std::string> readWords(const LabelPatch &patch) override;

    // Starts the engine on a thread of its own, while the caller goes on (finding the axes,
    // say); the first read waits for it. Reading without this starts it then.
    void startEngine();
    // Whether the engine could start (its data found); without it nothing is read.
    bool ready();

private:
    enum class Characters { OfNumbers, Any };
    std::optional<std::string> readLine(const LabelPatch &patch, Characters characters);

    struct Engine;
    // An engine with the English data loaded and set up for labels; none when its data is missing.
    static std::unique_ptr<Engine> startedEngine();

    std::unique_ptr<Engine> engine_;
    std::future<std::unique_ptr<Engine>> starting_;
    bool tried_ = false;
};

} // namespace tarlen
