#include "adapters/ocr/tesseract_label_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <tesseract/baseapi.h>
#include <vector>

namespace tarlen {

namespace {

// Tesseract reads best with strokes about this many pixels tall.
constexpr double kReadHeight = 48;
constexpr int kBorder = 24;
// A line read with less confidence than this is no reading.
constexpr int kLeastConfidence = 20;
// The characters numbers are written with.
constexpr const char *kNumberCharacters = "0123456789.,-+eEx\xC3\x97\xE2\x88\x92";

} // namespace

struct TesseractLabelReader::Engine {
    tesseract::TessBaseAPI api;
};

TesseractLabelReader::TesseractLabelReader() = default;

TesseractLabelReader::~TesseractLabelReader()
{
    if (engine_)
        engine_->api.End();
}

bool TesseractLabelReader::ready()
{
    if (!tried_) {
        tried_ = true;
        auto engine = std::make_unique<Engine>();
        if (engine->api.Init(nullptr, "eng", tesseract::OEM_LSTM_ONLY) == 0) {
            engine->api.SetVariable("tessedit_char_whitelist", kNumberCharacters);
            engine->api.SetVariable("user_defined_dpi", "300");
            engine->api.SetVariable("debug_file", "/dev/null");
            engine_ = std::move(engine);
        }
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
    tesseract::TessBaseAPI &api = engine_->api;
    auto readAs = [&](tesseract::PageSegMode mode) -> std::optional<std::string> {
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
        if (text.empty() || confidence < kLeastConfidence)
            return std::nullopt;
        return text;
    };
    switch (characters) {
    case Characters::Any: {
        api.SetVariable("tessedit_char_whitelist", "");
        std::optional<std::string> words = readAs(tesseract::PSM_SINGLE_LINE);
        api.SetVariable("tessedit_char_whitelist", kNumberCharacters);
        return words;
    }
    case Characters::OfNumbers:
        break;
    }
    if (std::optional<std::string> line = readAs(tesseract::PSM_SINGLE_LINE))
        return line;
    // A lone 0 comes back empty under the restricted characters: it is read as one character
    // of any kind and kept only when that is a digit, or the letter O that a 0 resembles.
    api.SetVariable("tessedit_char_whitelist", "");
    std::optional<std::string> one = readAs(tesseract::PSM_SINGLE_CHAR);
    api.SetVariable("tessedit_char_whitelist", kNumberCharacters);
    if (!one || one->size() != 1)
        return std::nullopt;
    const char c = (*one)[0];
    if (c == 'O' || c == 'o')
        return std::string("0");
    if (c >= '0' && c <= '9')
        return one;
    return std::nullopt;
}

} // namespace tarlen
