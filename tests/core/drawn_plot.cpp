/*
 * Draws a plot the way a plotting program would and keeps the truth of what it drew: where each
 * tick meets its axis, and each text's pixel box with its characters. Painter turns every upright
 * point about the picture's centre before painting, draws every glyph as a solid box of ink, and
 * records each text as a piece for DrawnLabels. DrawnLabels then answers a patch with the piece
 * the patch holds whole, or with the characters whose ink it shows. drawPlots paints each style in
 * turn onto the first style's picture and compresses as JPEG only after the last.
 */
#include "tests/core/drawn_plot.h"

#include "tests/core/jpeg_copy.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tarlen::testing {

namespace {

constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kInk{20, 20, 20};
constexpr Rgb kCurve{31, 119, 180};
// Glyphs are solid boxes 5 × 8 pixels at scale 1, set 1.5 pixels apart; long ticks reach 5 pixels
// beyond the axis's edge.
constexpr double kGlyphWidth = 5;
constexpr double kGlyphHeight = 8;
constexpr double kGlyphGap = 1.5;
constexpr double kTickLength = 5;

// The upright plot turned about the picture's centre.
struct Turn {
    // cx, cy is the centre of the turn; c and s are the cosine and sine of its angle.
    double cx, cy, c, s;
    PicturePoint operator()(PicturePoint p) const
    {
        const double dx = p.x - cx, dy = p.y - cy;
        // With y growing downward, a positive angle turns clockwise on screen: at 90 degrees (c =
        // 0, s = 1), (cx + 10, cy) goes to (cx, cy + 10).
        return {cx + c * dx - s * dy, cy + s * dx + c * dy};
    }
};

// The characters of a text, one code point each.
std::vector<std::string> characters(const std::string &text)
{
    std::vector<std::string> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte sets the length of the UTF-8 sequence: below 0x80 one byte, below 0xE0
        // two, below 0xF0 three, otherwise four.
        const std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        out.push_back(text.substr(i, n));
        i += n;
    }
    return out;
}

// A glyph's box relative to the text's top-left corner (height kGlyphHeight) and its advance.
struct Glyph {
    double x0, y0, x1, y1, advance;
};

// At scale 1 a digit fills 0..5 × 0..8 and advances 6.5. A space has an empty box, so it moves the
// pen without ink.
Glyph glyphOf(const std::string &c, double scale)
{
    const double w = kGlyphWidth * scale, h = kGlyphHeight * scale, gap = kGlyphGap * scale;
    if (c == " " || c == "\xE2\x80\x89")
        return {0, 0, 0, 0, 2.5 * scale};
    if (c == "-" || c == "\xE2\x88\x92")
        return {0, 0.45 * h, w, 0.45 * h + 1.2 * scale, w + gap};
    if (c == ".")
        return {0, h - 1.6 * scale, 1.6 * scale, h, 1.6 * scale + gap};
    if (c == ",") // reaching below the digits' foot
        return {0, h - 1.6 * scale, 1.6 * scale, h + 1.4 * scale, 1.6 * scale + gap};
    if (c == "\xC3\x97" || c == "x")
        return {0, 0.3 * h, 0.6 * w, 0.3 * h + 0.6 * w, 0.6 * w + gap};
    if (c == "e")
        return {0, 0.3 * h, w, h, w + gap};
    return {0, 0, w, h, w + gap};
}

double textWidth(const std::string &text, double scale)
{
    // The width runs only to the right edge of the last inked glyph, with no trailing advance:
    // "10" gives 6.5 + 5 = 11.5. Text without ink gives 0.
    double width = 0, last = 0;
    for (const std::string &c : characters(text)) {
        const Glyph g = glyphOf(c, scale);
        last = g.x1 > 0 ? width + g.x1 : last;
        width += g.advance;
    }
    return last;
}

// The Painter holds the Turn by reference, so the Turn must outlive it.
class Painter {
public:
    Painter(DrawnPlot &plot, const Turn &turn) : plot_(plot), turn_(turn) {}

    void box(double x0, double y0, double x1, double y1, Rgb colour)
    {
        plot_.picture.fillPolygon(
            {turn_({x0, y0}), turn_({x1, y0}), turn_({x1, y1}), turn_({x0, y1})}, colour);
    }
    void line(PicturePoint a, PicturePoint b, double width, Rgb colour)
    {
        plot_.picture.strokePolyline({turn_(a), turn_(b)}, width, colour);
    }
    // A text whose ink box has its top-left corner at (x, y), recorded for the reader; a raised
    // part follows it smaller, its foot above the middle of the text.
    PixelBox text(double x, double y, const std::string &main, const std::string &raised)
    {
        // Cleared so that each recorded piece carries only its own characters.
        characters_.clear();
        // With no inked glyph the box stays inverted (left 1000000000, right −1000000000), so an
        // empty main text is returned but not recorded.
        const PixelBox mainBox = run(x, y, main, 1.0);
        if (!main.empty())
            record(mainBox, main);
        if (!raised.empty()) {
            // The raised part starts after main's ink plus a gap, 2 pixels higher, at 0.6 scale.
            // Its 4.8-pixel height puts its foot at y + 2.8, above the main text's middle at y +
            // 4.
            const double rx = x + textWidth(main, 1.0) + kGlyphGap;
            characters_.clear();
            record(run(rx, y - 2, raised, 0.6), raised);
        }
        return mainBox;
    }

private:
    PixelBox run(double x, double y, const std::string &text, double scale)
    {
        double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
        double pen = x;
        for (const std::string &c : characters(text)) {
            const Glyph g = glyphOf(c, scale);
            // A glyph's own box spans its two opposite corners after the turn; the run's box below
            // takes all four corners.
            if (g.x1 > g.x0) {
                box(pen + g.x0, y + g.y0, pen + g.x1, y + g.y1, kInk);
                const PicturePoint a = turn_({pen + g.x0, y + g.y0});
                const PicturePoint b = turn_({pen + g.x1, y + g.y1});
                characters_.push_back(
                    {{int(std::floor(std::min(a.x, b.x))), int(std::floor(std::min(a.y, b.y))),
                      int(std::ceil(std::max(a.x, b.x))), int(std::ceil(std::max(a.y, b.y)))},
                     c});
            }
            if (g.x1 > g.x0) {
                for (PicturePoint p :
                     {turn_({pen + g.x0, y + g.y0}), turn_({pen + g.x1, y + g.y1}),
                      turn_({pen + g.x0, y + g.y1}), turn_({pen + g.x1, y + g.y0})}) {
                    minX = std::min(minX, p.x);
                    minY = std::min(minY, p.y);
                    maxX = std::max(maxX, p.x);
                    maxY = std::max(maxY, p.y);
                }
            }
            // The pen moves on for every character, inked or not.
            pen += g.advance;
        }
        // Floor and ceiling make the box take in every pixel that the ink partly covers.
        return {int(std::floor(minX)), int(std::floor(minY)), int(std::ceil(maxX)),
                int(std::ceil(maxY))};
    }
    void record(PixelBox box, const std::string &text)
    {
        plot_.labels.pieces.push_back({box, text, characters_});
    }

    DrawnPlot &plot_;
    // The characters of the run being drawn, each with its pixel box; record copies them into the
    // piece.
    std::vector<std::pair<PixelBox, std::string>> characters_;
    const Turn &turn_;
};

} // namespace

const DrawnLabels::Misreading *
DrawnLabels::misreadingOf(const std::optional<std::string> &drawn) const
{
    // A text that was never drawn matches no misreading.
    for (const Misreading &m : misreadings)
        if (drawn && m.drawn == *drawn)
            return &m;
    return nullptr;
}

std::optional<std::string> DrawnLabels::read(const LabelPatch &patch)
{
    const std::optional<std::string> drawn = drawnText(patch);
    if (const Misreading *m = misreadingOf(drawn))
        return m->digits.empty() ? std::nullopt : std::optional(m->digits);
    if (!drawn)
        return std::nullopt;
    std::string digits;
    // Besides ASCII digits, separators, signs, exponent letters and spaces, two multibyte
    // characters are kept. "Volts" keeps none of its characters and gives no reading.
    for (const std::string &c : characters(*drawn))
        if (c == "\xC3\x97" || c == "\xE2\x88\x92" ||
            (c.size() == 1 &&
             std::string_view("0123456789.,-+eEx ").find(c[0]) != std::string::npos))
            digits += c;
    const std::size_t first = digits.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::nullopt;
    // Spaces are trimmed from both ends: "1.5 kV" keeps "1.5 " and gives "1.5".
    return digits.substr(first, digits.find_last_not_of(' ') + 1 - first);
}

std::optional<std::string> DrawnLabels::readWords(const LabelPatch &patch)
{
    const std::optional<std::string> drawn = drawnText(patch);
    if (const Misreading *m = misreadingOf(drawn))
        return m->words;
    return drawn;
}

std::optional<std::string> DrawnLabels::drawnText(const LabelPatch &patch) const
{
    // A drawn piece that the patch holds whole.
    for (const Piece &piece : pieces) {
        // A piece counts as held whole if its box lies inside the patch with one pixel to spare.
        // The first such piece wins, before any partial match.
        if (piece.box.left >= patch.box.left - 1 && piece.box.right <= patch.box.right + 1 &&
            piece.box.top >= patch.box.top - 1 && piece.box.bottom <= patch.box.bottom + 1)
            return piece.text;
    }
    // Part of a piece: the characters whose ink the patch shows, left to right.
    auto inked = [&](const PixelBox &box) {
        // A character counts as shown if the patch pixel at its box's centre is dark: box left 10,
        // right 15 gives x = 12.
        const int x = (box.left + box.right) / 2, y = (box.top + box.bottom) / 2;
        if (x < patch.box.left || x >= patch.box.right || y < patch.box.top ||
            y >= patch.box.bottom)
            return false;
        // Grey is read row after row, patch.width pixels to a row, counted from the patch's
        // top-left.
        return patch.grey[std::size_t(y - patch.box.top) * std::size_t(patch.width) +
                          std::size_t(x - patch.box.left)] < 128;
    };
    for (const Piece &piece : pieces) {
        std::string text;
        for (const auto &[box, c] : piece.characters)
            if (inked(box))
                text += c;
        if (!text.empty())
            return text;
    }
    return std::nullopt;
}

namespace {

void paintPlot(DrawnPlot &plot, const PlotStyle &style, bool last)
{
    const double radians = style.turnDegrees * std::numbers::pi / 180.0;
    // Each style turns about the centre of its own width and height.
    const Turn turn{style.width / 2.0, style.height / 2.0, std::cos(radians), std::sin(radians)};
    Painter paint(plot, turn);
    const double w = style.axisWidth;
    constexpr double kLabelGap = 4;

    if (style.gridLines) {
        for (const PlotTick &t : style.xTicks)
            paint.line({t.at, style.top}, {t.at, style.bottom}, 0.8, kInk);
        for (const PlotTick &t : style.yTicks)
            paint.line({style.left, t.at}, {style.right, t.at}, 0.8, kInk);
    }
    // A curve across the plot, in its own colour.
    std::vector<PicturePoint> curve;
    // A sine wave about top + 60, 100 pixels either way: with top 40.4 it spans 0.4 to 200.4,
    // higher than the box's top.
    for (double x = style.left + 5; x < style.right - 5; x += 2)
        curve.push_back(turn({x, style.top + 60 + 100 * std::sin((x - style.left) / 70)}));
    plot.picture.strokePolyline(curve, 1.5, kCurve);

    // The axes reach half their width past the corners, so the corners are filled square.
    paint.line({style.left, style.bottom}, {style.right + w / 2, style.bottom}, w, kInk);
    paint.line({style.left, style.top - w / 2}, {style.left, style.bottom + w / 2}, w, kInk);
    if (style.fourSides) {
        paint.line({style.left, style.top}, {style.right, style.top}, w, kInk);
        paint.line({style.right, style.top - w / 2}, {style.right, style.bottom + w / 2}, w, kInk);
    }
    // A tick runs along the outward direction from lo to hi. With w = 1 and length 5 it runs from
    // 0.5 to 5.5 when outside, from −5 to 0.5 when inside, and from −5 to 5.5 when both. With
    // neither it has no length.
    auto tick = [&](PicturePoint on, PicturePoint outward, double length = kTickLength) {
        const double lo = style.ticksInside ? -length : 0;
        const double hi = style.ticksOutside ? length : 0;
        paint.line({on.x + outward.x * (lo + (lo < 0 ? 0 : w / 2)),
                    on.y + outward.y * (lo + (lo < 0 ? 0 : w / 2))},
                   {on.x + outward.x * (hi + w / 2), on.y + outward.y * (hi + w / 2)}, 1.0, kInk);
    };
    for (double at : style.xMinorTicks)
        tick({at, style.bottom}, {0, 1}, kTickLength / 2);
    for (double at : style.yMinorTicks)
        tick({style.left, at}, {-1, 0}, kTickLength / 2);
    // With w = 1 and outside ticks, labels stand 0.5 + 5 + 4 = 9.5 pixels from the axis's centre
    // line.
    const double labelStandoff = w / 2 + (style.ticksOutside ? kTickLength : 0) + kLabelGap;
    // Starts at the standoff, so the modifier and title still sit below the axis when there are no
    // x ticks.
    double labelRowBottom = style.bottom + labelStandoff;
    for (const PlotTick &t : style.xTicks) {
        tick({t.at, style.bottom}, {0, 1});
        plot.xTickPoints.push_back(turn({t.at, style.bottom}));
        const double raisedWidth = t.raised.empty() ? 0 : kGlyphGap + textWidth(t.raised, 0.6);
        const double width = textWidth(t.text, 1.0) + raisedWidth;
        // Centred on the tick, the raised part's width included.
        paint.text(t.at - width / 2, style.bottom + labelStandoff, t.text, t.raised);
        labelRowBottom = style.bottom + labelStandoff + kGlyphHeight;
    }
    for (const PlotTick &t : style.yTicks) {
        tick({style.left, t.at}, {-1, 0});
        plot.yTickPoints.push_back(turn({style.left, t.at}));
        const double raisedWidth = t.raised.empty() ? 0 : kGlyphGap + textWidth(t.raised, 0.6);
        const double width = textWidth(t.text, 1.0) + raisedWidth;
        // Right-aligned against the standoff and centred on the tick in height.
        paint.text(style.left - labelStandoff - width, t.at - kGlyphHeight / 2, t.text, t.raised);
    }
    auto splitRaised = [](const std::string &text) {
        // "x10^3" draws 3 raised after x10.
        const std::size_t caret = text.find('^');
        return caret == std::string::npos
                   ? std::pair{text, std::string()}
                   : std::pair{text.substr(0, caret), text.substr(caret + 1)};
    };
    if (!style.xModifier.empty()) {
        const auto [main, raised] = splitRaised(style.xModifier);
        // The raised part is allowed a fixed 4 pixels here, not its measured width.
        const double width = textWidth(main, 1.0) + (raised.empty() ? 0 : 4);
        paint.text(style.right - width, labelRowBottom + 6, main, raised);
    }
    if (!style.yModifier.empty()) {
        const auto [main, raised] = splitRaised(style.yModifier);
        paint.text(style.left, style.top - 16, main, raised);
    }
    if (!style.xTitle.empty()) {
        const double width = textWidth(style.xTitle, 1.0);
        paint.text((style.left + style.right) / 2 - width / 2, labelRowBottom + 12, style.xTitle,
                   {});
    }
    // Only after the last plot, so that no picture is compressed twice.
    if (last && style.jpegQuality)
        compressAsJpeg(plot.picture, *style.jpegQuality);
}

} // namespace

DrawnPlot drawPlot(const PlotStyle &style)
{
    return drawPlots({style});
}

DrawnPlot drawPlots(const std::vector<PlotStyle> &styles)
{
    // The picture is sized by the first style, so styles must not be empty.
    DrawnPlot plot{DrawnPicture(styles.front().width, styles.front().height, kWhite), {}, {}, {}};
    for (std::size_t i = 0; i < styles.size(); ++i) {
        const std::size_t ticksBefore = plot.xTickPoints.size();
        const std::size_t yTicksBefore = plot.yTickPoints.size();
        paintPlot(plot, styles[i], i + 1 == styles.size());
        // Tick points added by later plots are cut, but their label pieces stay, so reads still
        // find their texts.
        if (i > 0) {
            plot.xTickPoints.resize(ticksBefore);
            plot.yTickPoints.resize(yTicksBefore);
        }
    }
    return plot;
}

} // namespace tarlen::testing
