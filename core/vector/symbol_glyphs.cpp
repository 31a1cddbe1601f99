#include "core/vector/symbol_glyphs.h"

#include <array>

namespace tarlen {

namespace {

// A round glyph of a symbol font: its centre and radius in units of the font size, from the
// box the font's metrics give it.
struct RoundGlyph {
    std::string_view font;
    unsigned code;
    double centreX;
    double centreY;
    double radius;
};

// ZapfDingbats' "a71" (code 108), a disc: box 35 -14 757 708 in thousandths of the size.
constexpr std::array kRoundGlyphs{RoundGlyph{"ZapfDingbats", 108, 0.396, 0.347, 0.361}};

// How far a quarter circle's control points stand from its ends, as a share of the radius.
constexpr double kQuarterControl = 0.5522847498;

std::string_view withoutSubsetTag(std::string_view font)
{
    const std::size_t plus = font.find('+');
    return plus == std::string_view::npos ? font : font.substr(plus + 1);
}

} // namespace

std::optional<DrawnSubpath> symbolGlyphOutline(std::string_view font, unsigned code,
                                               const GlyphPlacement &placement)
{
    const std::string_view name = withoutSubsetTag(font);
    for (const RoundGlyph &glyph : kRoundGlyphs) {
        if (glyph.font != name || glyph.code != code)
            continue;
        const auto onPage = [&](double u, double v) {
            const double x = glyph.centreX + u * glyph.radius, y = glyph.centreY + v * glyph.radius;
            return PagePoint{placement.origin.x + x * placement.along.x + y * placement.up.x,
                             placement.origin.y + x * placement.along.y + y * placement.up.y};
        };
        // Four quarters from the rightmost point round, each two control points and an end.
        constexpr double k = kQuarterControl;
        constexpr std::array<std::array<double, 6>, 4> quarters{{{1, k, k, 1, 0, 1},
                                                                 {-k, 1, -1, k, -1, 0},
                                                                 {-1, -k, -k, -1, 0, -1},
                                                                 {k, -1, 1, -k, 1, 0}}};
        DrawnSubpath outline;
        outline.closed = true;
        outline.points.push_back({onPage(1, 0), false});
        for (const auto &q : quarters) {
            outline.points.push_back({onPage(q[0], q[1]), true});
            outline.points.push_back({onPage(q[2], q[3]), true});
            outline.points.push_back({onPage(q[4], q[5]), false});
        }
        return outline;
    }
    return std::nullopt;
}

} // namespace tarlen
