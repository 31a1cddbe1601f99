// Plots that R, matplotlib and gnuplot wrote themselves (tests/data/pdf, with the scripts that
// made them and the data they plot): each series is taken as the window takes it, its axes
// read from the page's own ticks and text, and every data point must come back once, with
// nothing else, within 2e-4 of the axis's span.
#include "adapters/pdf/pdf_page_drawing.h"
#include "core/axes/page_axes.h"
#include "core/vector/vector_curves.h"
#include "core/vector/vector_markers.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace tarlen {
namespace {

// The page drawn at 144 dpi; a press reaches 4 pixels, as in the extraction window.
constexpr double kPixelsPerPoint = 2;
constexpr double kPressReach = 4 / kPixelsPerPoint;
constexpr double kShareOfSpan = 2e-4;

enum class Take { Markers, Line };

// A figure placed on a page of a paper: the file and page it was drawn on, whose .truth holds
// its data.
struct Figure {
    const char *file;
    int page;
};

struct RealRow {
    const char *file; // tests/data/pdf/<file>.pdf and, unless it places a figure, its .truth
    int page;
    const char *series;
    Take take;
    // Where the plot stands, as shares of the page's width and height, on a page of several.
    std::optional<PagePoint> plotAt = std::nullopt;
    std::optional<Figure> placed = std::nullopt;
    bool turned = false; // the plot is turned a quarter on the page, its x axis upright
};

void PrintTo(const RealRow &row, std::ostream *out)
{
    *out << row.file << " page " << row.page << " " << row.series;
}

struct DataPoint {
    double x = 0;
    double y = 0;
};

// The data a script plotted, as it wrote them beside its PDF: "series <page> <name> <markers|
// line> <x log> <y log>", a line "x y" for each point, then "end".
struct TruthSeries {
    bool xLog = false;
    bool yLog = false;
    std::vector<DataPoint> points;
};

std::string dataFile(const std::string &name)
{
    return std::string(TARLEN_SOURCE_DIR) + "/tests/data/pdf/" + name;
}

std::optional<TruthSeries> truthOf(const RealRow &row)
{
    const Figure figure = row.placed.value_or(Figure{row.file, row.page});
    std::ifstream in(dataFile(std::string(figure.file) + ".truth"));
    const std::string kind = row.take == Take::Markers ? "markers" : "line";
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream head(line);
        std::string word, name, itsKind;
        int page = 0, xLog = 0, yLog = 0;
        if (!(head >> word >> page >> name >> itsKind >> xLog >> yLog) || word != "series")
            continue;
        TruthSeries series{xLog != 0, yLog != 0, {}};
        while (std::getline(in, line) && line != "end") {
            std::istringstream values(line);
            DataPoint p;
            values >> p.x >> p.y;
            series.points.push_back(p);
        }
        if (page == figure.page && name == row.series && itsKind == kind)
            return series;
    }
    return std::nullopt;
}

std::string bytesOf(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// One calibrated axis as a map between a picture coordinate along it (x along a level axis, y
// along an upright one: a plot turned on the page has its x axis upright) and a value; a
// logarithmic axis is linear in the value's logarithm, and its span is counted in decades.
struct AxisMap {
    bool level = true;
    double firstPixel = 0;
    double firstValue = 0;
    double secondPixel = 0;
    double secondValue = 0;
    bool log = false;

    double scaled(double value) const { return log ? std::log10(value) : value; }
    double valueAt(double pixel) const
    {
        const double t = (pixel - firstPixel) / (secondPixel - firstPixel);
        const double v = scaled(firstValue) + t * (scaled(secondValue) - scaled(firstValue));
        return log ? std::pow(10.0, v) : v;
    }
    double pixelOf(double value) const
    {
        const double t =
            (scaled(value) - scaled(firstValue)) / (scaled(secondValue) - scaled(firstValue));
        return firstPixel + t * (secondPixel - firstPixel);
    }
    double span() const { return std::abs(scaled(secondValue) - scaled(firstValue)); }
};

std::optional<AxisMap> mapOf(const AxisReadout &axis)
{
    if (!axis.calibration || !axis.line)
        return std::nullopt;
    const AxisCalibration &c = *axis.calibration;
    const bool level = axis.line->level;
    return AxisMap{level,         level ? c.first.x : c.first.y,
                   c.firstValue,  level ? c.second.x : c.second.y,
                   c.secondValue, c.rule == AxisRule::Logarithmic};
}

class RealPlotsTest : public ::testing::TestWithParam<RealRow> {};

TEST_P(RealPlotsTest, EveryDataPointOnceFromThePagesOwnDrawing)
{
    const RealRow &row = GetParam();
    const std::optional<TruthSeries> truth = truthOf(row);
    ASSERT_TRUE(truth) << "no such series in " << row.placed.value_or(Figure{row.file, 0}).file
                       << ".truth";
    const PageDrawingReading reading =
        readPageDrawing(bytesOf(dataFile(std::string(row.file) + ".pdf")), row.page);
    ASSERT_EQ(reading.status, PageDrawingStatus::Read);
    const PageDrawing &page = reading.drawing;

    std::optional<PicturePoint> pointed;
    if (row.plotAt)
        pointed = PicturePoint{row.plotAt->x * page.width * kPixelsPerPoint,
                               row.plotAt->y * page.height * kPixelsPerPoint};
    const std::optional<AxesReadout> axes = readPageAxes(page, kPixelsPerPoint, pointed);
    ASSERT_TRUE(axes) << "no axes drawn on the page";
    const std::optional<AxisMap> x = mapOf(axes->x);
    const std::optional<AxisMap> y = mapOf(axes->y);
    ASSERT_TRUE(x) << "x declined: " << int(axes->x.decline) << ", labels " << axes->x.labelsRead;
    ASSERT_TRUE(y) << "y declined: " << int(axes->y.decline) << ", labels " << axes->y.labelsRead;
    ASSERT_NE(x->level, y->level) << "both axes run the same way";
    EXPECT_EQ(x->level, !row.turned) << "the x axis runs the wrong way";
    EXPECT_EQ(x->log, truth->xLog);
    EXPECT_EQ(y->log, truth->yLog);

    // The page point a data point is drawn at, by the axes read.
    const AxisMap &across = x->level ? *x : *y, &down = x->level ? *y : *x;
    const auto onPage = [&](DataPoint p) {
        const double atX = x->level ? p.x : p.y, atY = x->level ? p.y : p.x;
        return PagePoint{(across.pixelOf(atX) + 0.5) / kPixelsPerPoint,
                         (down.pixelOf(atY) + 0.5) / kPixelsPerPoint};
    };
    const std::vector<DataPoint> &data = truth->points;
    const std::size_t middle = data.size() / 2;
    std::vector<PagePoint> found;
    switch (row.take) {
    case Take::Markers: {
        const auto centres = markerSeries(page, onPage(data[middle]), kPressReach);
        ASSERT_TRUE(centres) << "no marker under the press";
        found = *centres;
        break;
    }
    case Take::Line: {
        // Half way between two data points, on the straight segment joining them.
        const PagePoint a = onPage(data[middle - 1]), b = onPage(data[middle]);
        const auto curve = curveAtPress(page, {(a.x + b.x) / 2, (a.y + b.y) / 2}, kPressReach);
        ASSERT_TRUE(curve) << "no curve under the press";
        found = curveVertices(*curve);
        break;
    }
    }

    std::vector<DataPoint> values;
    for (const PagePoint p : found) {
        const double along[] = {p.x * kPixelsPerPoint - 0.5, p.y * kPixelsPerPoint - 0.5};
        values.push_back(
            {x->valueAt(along[x->level ? 0 : 1]), y->valueAt(along[y->level ? 0 : 1])});
    }
    std::sort(values.begin(), values.end(),
              [](DataPoint a, DataPoint b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    std::ostringstream foundText;
    for (const DataPoint v : values)
        foundText << " (" << v.x << ", " << v.y << ")";
    ASSERT_EQ(values.size(), data.size()) << "found:" << foundText.str();
    const double xWithin = kShareOfSpan * x->span(), yWithin = kShareOfSpan * y->span();
    for (std::size_t i = 0; i < data.size(); ++i) {
        EXPECT_NEAR(x->scaled(values[i].x), x->scaled(data[i].x), xWithin) << "point " << i;
        EXPECT_NEAR(y->scaled(values[i].y), y->scaled(data[i].y), yWithin) << "point " << i;
    }
}

std::string rowName(const ::testing::TestParamInfo<RealRow> &param)
{
    const RealRow &row = param.param;
    return std::string(row.file) + "_page" + std::to_string(row.page) + "_" + row.series +
           (row.take == Take::Markers ? "_markers" : "_line");
}

INSTANTIATE_TEST_SUITE_P(
    Programs, RealPlotsTest,
    ::testing::Values(RealRow{"r_plots", 1, "b_circles", Take::Markers},
                      RealRow{"r_plots", 1, "b_circles", Take::Line},
                      RealRow{"r_plots", 1, "o_triangles", Take::Markers},
                      RealRow{"r_plots", 1, "o_triangles", Take::Line},
                      RealRow{"r_plots", 1, "squares", Take::Markers},
                      RealRow{"r_plots", 1, "discs", Take::Markers},
                      RealRow{"r_plots", 1, "filled_triangles", Take::Markers},
                      RealRow{"r_plots", 2, "log_discs", Take::Markers},
                      RealRow{"r_plots", 2, "log_discs", Take::Line},
                      RealRow{"r_plots", 3, "dodgerblue", Take::Markers},
                      RealRow{"r_plots", 3, "dodgerblue2", Take::Markers},
                      RealRow{"r_dingbats", 1, "b_rings", Take::Markers},
                      RealRow{"r_dingbats", 1, "b_rings", Take::Line},
                      RealRow{"r_dingbats", 1, "discs", Take::Markers},
                      RealRow{"r_dingbats", 1, "large_discs", Take::Markers},
                      RealRow{"r_dingbats", 1, "filled_rings", Take::Markers},
                      RealRow{"r_dingbats", 2, "small", Take::Markers},
                      RealRow{"r_dingbats", 2, "large", Take::Markers},
                      RealRow{"r_notes", 1, "squares", Take::Markers},
                      RealRow{"r_notes", 1, "squares", Take::Line},
                      RealRow{"matplotlib_plots", 1, "plain", Take::Line},
                      RealRow{"matplotlib_plots", 1, "circles", Take::Markers},
                      RealRow{"matplotlib_plots", 1, "squares", Take::Markers},
                      RealRow{"matplotlib_plots", 1, "squares", Take::Line},
                      RealRow{"matplotlib_plots", 1, "triangles", Take::Markers},
                      RealRow{"matplotlib_plots", 2, "left", Take::Markers, PagePoint{0.3, 0.5}},
                      RealRow{"matplotlib_plots", 2, "left", Take::Line, PagePoint{0.3, 0.5}},
                      RealRow{"matplotlib_plots", 2, "right", Take::Markers, PagePoint{0.7, 0.5}},
                      RealRow{"matplotlib_plots", 2, "right", Take::Line, PagePoint{0.7, 0.5}},
                      RealRow{"matplotlib_plots", 3, "mapped", Take::Markers},
                      RealRow{"matplotlib_notes", 1, "circles", Take::Markers},
                      RealRow{"matplotlib_notes", 2, "squares", Take::Markers},
                      RealRow{"matplotlib_notes", 2, "squares", Take::Line},
                      RealRow{"libreoffice_chart", 1, "line", Take::Line},
                      RealRow{"libreoffice_chart", 1, "markers", Take::Markers},
                      RealRow{"libreoffice_chart", 1, "joined", Take::Markers},
                      RealRow{"libreoffice_chart", 1, "joined", Take::Line},
                      RealRow{"gnuplot_plots", 1, "joined", Take::Markers},
                      RealRow{"gnuplot_plots", 1, "joined", Take::Line},
                      RealRow{"gnuplot_plots", 1, "squares", Take::Markers},
                      RealRow{"gnuplot_plots", 1, "plain", Take::Line}),
    rowName);

// The same figures placed on a paper's pages by pdfTeX: drawn inside forms, through their
// transforms and clips, beside the paper's own text; the last on a landscape page, turned on
// the page and shown turned back; and one on page 38 of 40.
constexpr Figure kRFirst{"r_plots", 1}, kMatplotlibFirst{"matplotlib_plots", 1},
    kGnuplot{"gnuplot_plots", 1}, kRLog{"r_plots", 2}, kRNear{"r_plots", 3},
    kRDingbats{"r_dingbats", 1};
constexpr PagePoint kLeftFigure{0.28, 0.2}, kRightFigure{0.72, 0.2}, kTurnedFigure{0.5, 0.3};

INSTANTIATE_TEST_SUITE_P(
    PlacedInAPaper, RealPlotsTest,
    ::testing::Values(
        RealRow{"paper_figures", 1, "b_circles", Take::Markers, {}, kRFirst},
        RealRow{"paper_figures", 1, "b_circles", Take::Line, {}, kRFirst},
        RealRow{"paper_figures", 1, "o_triangles", Take::Markers, {}, kRFirst},
        RealRow{"paper_figures", 1, "o_triangles", Take::Line, {}, kRFirst},
        RealRow{"paper_figures", 1, "squares", Take::Markers, {}, kRFirst},
        RealRow{"paper_figures", 1, "discs", Take::Markers, {}, kRFirst},
        RealRow{"paper_figures", 1, "filled_triangles", Take::Markers, {}, kRFirst},
        RealRow{"paper_figures", 2, "plain", Take::Line, {}, kMatplotlibFirst},
        RealRow{"paper_figures", 2, "circles", Take::Markers, {}, kMatplotlibFirst},
        RealRow{"paper_figures", 2, "squares", Take::Markers, {}, kMatplotlibFirst},
        RealRow{"paper_figures", 2, "squares", Take::Line, {}, kMatplotlibFirst},
        RealRow{"paper_figures", 2, "triangles", Take::Markers, {}, kMatplotlibFirst},
        RealRow{"paper_figures", 3, "joined", Take::Markers, kTurnedFigure, kGnuplot, true},
        RealRow{"paper_figures", 3, "joined", Take::Line, kTurnedFigure, kGnuplot, true},
        RealRow{"paper_figures", 3, "squares", Take::Markers, kTurnedFigure, kGnuplot, true},
        RealRow{"paper_figures", 3, "plain", Take::Line, kTurnedFigure, kGnuplot, true},
        RealRow{"paper_figures", 4, "log_discs", Take::Markers, kLeftFigure, kRLog},
        RealRow{"paper_figures", 4, "log_discs", Take::Line, kLeftFigure, kRLog},
        RealRow{"paper_figures", 4, "dodgerblue", Take::Markers, kRightFigure, kRNear},
        RealRow{"paper_figures", 4, "dodgerblue2", Take::Markers, kRightFigure, kRNear},
        RealRow{"paper_figures", 5, "b_rings", Take::Markers, {}, kRDingbats},
        RealRow{"paper_figures", 5, "b_rings", Take::Line, {}, kRDingbats},
        RealRow{"paper_figures", 5, "discs", Take::Markers, {}, kRDingbats},
        RealRow{"paper_figures", 5, "large_discs", Take::Markers, {}, kRDingbats},
        RealRow{"paper_figures", 5, "filled_rings", Take::Markers, {}, kRDingbats},
        RealRow{"long_paper", 38, "squares", Take::Markers, {}, kRFirst},
        RealRow{"long_paper", 38, "o_triangles", Take::Line, {}, kRFirst}),
    rowName);

} // namespace
} // namespace tarlen
