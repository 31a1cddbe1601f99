#include "adapters/ocr/tesseract_label_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <future>
#include <omp.h>
#include <tesseract/baseapi.h>
#include <vector>

namespace tarlen {

namespace {

// Tesseract reads best with strokes about this many pixels tall.
constexpr double kReadHeight = 48;
constexpr int kBorder = 24;
// A lone character read without the restriction counts from this confidence (0 to 100) on.
constexpr int kLeastCharacterConfidence = 50;
// The characters numbers are written with.
constexpr const char *kNumberCharacters = "0123456789.,-+eEx\xC3\x97\xE2\x88\x92";

} // namespace

struct TesseractLabelReader::Engine {
    tesseract::TessBaseAPI api;
};

std::unique_ptr<TesseractLabelReader::Engine> TesseractLabelReader::startedEngine()
{
    auto engine = std::make_unique<TesseractLabelReader::Engine>();
    if (engine->api.Init(nullptr, "eng", tesseract::OEM_LSTM_ONLY) != 0)
        return nullptr;
    engine->api.SetVariable("tessedit_char_whitelist", kNumberCharacters);
    engine->api.SetVariable("user_defined_dpi", "300");
    engine->api.SetVariable("debug_file", "/dev/null");
    return engine;
}

TesseractLabelReader::TesseractLabelReader() = default;

TesseractLabelReader::~TesseractLabelReader()
{
    // An engine still starting is waited for, then ended with the rest.
    if (starting_.valid())
        engine_ = starting_.get();
    if (engine_)
        engine_->api.End();
}

void TesseractLabelReader::startEngine()
{
    if (!tried_ && !starting_.valid())
        starting_ = std::async(std::launch::async, startedEngine);
}

bool TesseractLabelReader::ready()
{
    if (!tried_) {
        tried_ = true;
        engine_ = starting_.valid() ? starting_.get() : startedEngine();
    }
    return engine_ != nullptr;
}

std::optional<std::string> TesseractLabelReader::read(const LabelPatch &patch)
{
    return readLine(patch, Characters::OfNumbers);
}

std::optional<std::string> TesseractLabelReader::readWords(const LabelPatch &patch)
{
    return readLine(patch, Characters::Any);
}

std::optional<std::string> TesseractLabelReader::readLine(const LabelPatch &patch,
                                                          Characters characters)
{
    if (!ready() || patch.width <= 0 || patch.height <= 0)
        return std::nullopt;
    // Paper alone holds nothing to read (the engine would find noise there).
    if (std::none_of(patch.grey.begin(), patch.grey.end(), [](std::uint8_t g) { return g < 128; }))
        return std::nullopt;
    // Scaled up bilinearly onto white paper with a margin round it.
    const double scale = std::clamp(kReadHeight / patch.height, 1.0, 10.0);
    const int w = int(std::lround(patch.width * scale)) + 2 * kBorder;
    const int h = int(std::lround(patch.height * scale)) + 2 * kBorder;
    std::vector<std::uint8_t> pixels(std::size_t(w) * std::size_t(h), 255);
    auto grey = [&](int x, int y) {
        x = std::clamp(x, 0, patch.width - 1);
        y = std::clamp(y, 0, patch.height - 1);
        return double(patch.grey[std::size_t(y) * std::size_t(patch.width) + std::size_t(x)]);
    };
    for (int y = kBorder; y < h - kBorder; ++y)
        for (int x = kBorder; x < w - kBorder; ++x) {
            const double sx = (x - kBorder + 0.5) / scale - 0.5;
            const double sy = (y - kBorder + 0.5) / scale - 0.5;
            const int x0 = int(std::floor(sx)), y0 = int(std::floor(sy));
            const double fx = sx - x0, fy = sy - y0;
            const double v = (1 - fy) * ((1 - fx) * grey(x0, y0) + fx * grey(x0 + 1, y0)) +
                             fy * ((1 - fx) * grey(x0, y0 + 1) + fx * grey(x0 + 1, y0 + 1));
            pixels[std::size_t(y) * std::size_t(w) + std::size_t(x)] =
                std::uint8_t(std::clamp(std::lround(v), 0L, 255L));
        }
    // Tesseract's networks split each step among OpenMP threads; on pieces this small the
    // threads mostly wait and wake (a third of a reading's CPU and more time): the thread that
    // reads runs every step itself. The setting holds for the calling thread alone.
    omp_set_max_active_levels(0);
    tesseract::TessBaseAPI &api = engine_->api;
    // The text read as one line or one character, and how sure the engine is of it (0 to 100).
    struct Reading {
        std::string text;
        int confidence = 0;
    };
    auto readAs = [&](tesseract::PageSegMode mode) -> std::optional<Reading> {
        api.SetPageSegMode(mode);
        api.SetImage(pixels.data(), w, h, 1, w);
        const std::unique_ptr<char[]> utf8(api.GetUTF8Text());
        const int confidence = api.MeanTextConf();
        api.Clear();
        if (!utf8)
            return std::nullopt;
        std::string text(utf8.get());
        while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
            text.pop_back();
        if (text.empty())
            return std::nullopt;
        return Reading{text, confidence};
    };
    switch (characters) {
    case Characters::Any: {
        api.SetVariable("tessedit_char_whitelist", "");
        const std::optional<Reading> words = readAs(tesseract::PSM_SINGLE_LINE);
        api.SetVariable("tessedit_char_whitelist", kNumberCharacters);
        return words ? std::optional(words->text) : std::nullopt;
    }
    case Characters::OfNumbers:
        break;
    }
    // However unsure the engine is of a line of digits, the reading stands: whether the labels
    // agree with one scale decides.
    if (const std::optional<Reading> line = readAs(tesseract::PSM_SINGLE_LINE))
        return line->text;
    // A lone 0 comes back empty under the restricted characters: it is read as one character
    // of any kind and kept only when that is a digit, or the letter O that a 0 resembles.
    api.SetVariable("tessedit_char_whitelist", "");
    const std::optional<Reading> one = readAs(tesseract::PSM_SINGLE_CHAR);
    api.SetVariable("tessedit_char_whitelist", kNumberCharacters);
    if (!one || one->text.size() != 1 || one->confidence < kLeastCharacterConfidence)
        return std::nullopt;
    const char c = one->text[0];
    if (c == 'O' || c == 'o')
        return std::string("0");
    if (c >= '0' && c <= '9')
        return one->text;
    return std::nullopt;
}

} // namespace tarlen
