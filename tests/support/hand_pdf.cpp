#include "tests/support/hand_pdf.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace tarlen::testing {

namespace {

std::string number(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

std::string stream(const std::string &dictionary, const std::string &data)
{
    return "<< " + dictionary + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data +
           "\nendstream";
}

constexpr double kAxesWidth = 400;
constexpr double kAxesHeight = 300;
constexpr double kAxesLeft = 60.43;
constexpr double kAxesRight = 380.43;
constexpr double kAxesTop = 30.29;
constexpr double kAxesBottom = 250.29;
constexpr double kTickLength = 4.32;

// Helvetica's advance of a label at 10 points: digits 556 thousandths, point 278, hyphen 333.
double labelWidth(const std::string &text)
{
    double width = 0;
    for (const char c : text)
        width += c == '.' ? 2.78 : c == '-' ? 3.33 : 5.56;
    return width;
}

std::string label(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// A thin bar, `width` across, filled from (x0, y0) to (x1, y1) level or upright, y from the top
// of the shown page.
std::string bar(double x0, double y0, double x1, double y1, double width)
{
    const double left = std::min(x0, x1) - (x0 == x1 ? width / 2 : 0);
    const double top = std::min(y0, y1) - (y0 == y1 ? width / 2 : 0);
    const double right = std::max(x0, x1) + (x0 == x1 ? width / 2 : 0);
    const double bottom = std::max(y0, y1) + (y0 == y1 ? width / 2 : 0);
    return number(left) + " " + number(kAxesHeight - bottom) + " " + number(right - left) + " " +
           number(bottom - top) + " re f\n";
}

// A straight stroke from (x0, y0) to (x1, y1), y from the top of the shown page.
std::string stroke(double x0, double y0, double x1, double y1)
{
    return number(x0) + " " + number(kAxesHeight - y0) + " m " + number(x1) + " " +
           number(kAxesHeight - y1) + " l S\n";
}

} // namespace

HandAxesTicks handAxesTicks()
{
    HandAxesTicks ticks;
    for (int i = 0; i < 6; ++i) {
        ticks.x.push_back(75.37 + 61.13 * i);
        ticks.xValues.push_back(20.0 * i);
    }
    for (int i = 0; i < 5; ++i) {
        ticks.y.push_back(240.41 - 47.29 * i);
        ticks.yValues.push_back(-1.0 + i);
    }
    ticks.bottom = kAxesBottom;
    ticks.left = kAxesLeft;
    return ticks;
}

HandPdfPage handAxesPage(const HandAxesPlot &plot)
{
    const HandAxesTicks ticks = handAxesTicks();
    std::string content;
    HandPdfPage page = handPdfPage(kAxesWidth, kAxesHeight);
    if (plot.sideways) {
        // Shown turned a quarter clockwise, the page's own x runs down the shown page and its
        // y along it: drawn turned back, the plot shows upright.
        page = handPdfPage(kAxesHeight, kAxesWidth);
        page.rotate = 90;
        content += "0 1 -1 0 " + number(kAxesHeight) + " 0 cm\n";
    }
    const std::string box = number(kAxesLeft) + " " + number(kAxesHeight - kAxesBottom) + " " +
                            number(kAxesRight - kAxesLeft) + " " + number(kAxesBottom - kAxesTop) +
                            " re ";
    if (plot.axisLines) {
        // The axis lines from the first tick to the last and a box round the plot, as R draws.
        content += number(plot.grey) + " G 0.75 w " + box + "S\n";
        content += stroke(ticks.x.front(), kAxesBottom, ticks.x.back(), kAxesBottom);
        content += stroke(kAxesLeft, ticks.y.front(), kAxesLeft, ticks.y.back());
    } else {
        // A grey panel with white grid lines and no axis line, as ggplot2 draws.
        content += "0.92 g " + box + "f\n1 G 1 w\n";
        for (const double x : ticks.x)
            content += stroke(x, kAxesBottom, x, kAxesTop);
        for (const double y : ticks.y)
            content += stroke(kAxesLeft, y, kAxesRight, y);
        content += number(plot.grey) + " G 0.5 w\n";
    }
    // Ticks filled as bars are as wide as the stroked ones, in the axes' grey.
    const auto tick = [&](double x0, double y0, double x1, double y1) {
        return plot.filledTicks ? number(plot.grey) + " g " + bar(x0, y0, x1, y1, 0.75)
                                : stroke(x0, y0, x1, y1);
    };
    for (const double x : ticks.x)
        content += tick(x, kAxesBottom, x, kAxesBottom + kTickLength);
    for (const double y : ticks.y)
        content += tick(kAxesLeft, y, kAxesLeft - kTickLength, y);
    // The labels: x centred below their ticks; y right-aligned left of them, or turned 90°
    // reading upwards and centred on them, their baseline beside the axis.
    content += "0 g\n";
    for (std::size_t i = 0; i < ticks.x.size(); ++i) {
        const std::string text = label(ticks.xValues[i]);
        if (plot.uprightXLabels)
            content += "BT /F1 10 Tf 0 1 -1 0 " + number(ticks.x[i] + 3.6) + " " +
                       number(kAxesHeight - kAxesBottom - 7 - labelWidth(text)) + " Tm (" + text +
                       ") Tj ET\n";
        else
            content += "BT /F1 10 Tf " + number(ticks.x[i] - labelWidth(text) / 2) + " " +
                       number(kAxesHeight - kAxesBottom - 15) + " Td (" + text + ") Tj ET\n";
    }
    for (std::size_t i = 0; i < ticks.y.size(); ++i) {
        const std::string text = label(ticks.yValues[i]);
        if (plot.uprightYLabels)
            content += "BT /F1 10 Tf 0 1 -1 0 " + number(kAxesLeft - 7) + " " +
                       number(kAxesHeight - ticks.y[i] - labelWidth(text) / 2) + " Tm (" + text +
                       ") Tj ET\n";
        else
            content += "BT /F1 10 Tf " + number(kAxesLeft - 7 - labelWidth(text)) + " " +
                       number(kAxesHeight - ticks.y[i] - 3.6) + " Td (" + text + ") Tj ET\n";
    }
    page.content = content;
    return page;
}

namespace {

void appendBigEndian(std::string &bytes, std::uint64_t value, int count)
{
    for (int i = count - 1; i >= 0; --i)
        bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
}

} // namespace

std::string handJpeg2000(unsigned width, unsigned height, unsigned components)
{
    std::string bytes("\xFF\x4F\xFF\x51", 4); // SOC, SIZ
    appendBigEndian(bytes, 38 + 3 * components, 2);
    appendBigEndian(bytes, 0, 2); // capabilities
    for (const unsigned field : {width, height, 0u, 0u, width, height, 0u, 0u})
        appendBigEndian(bytes, field, 4);
    appendBigEndian(bytes, components, 2);
    for (unsigned c = 0; c < components; ++c)
        bytes += std::string("\x07\x01\x01", 3); // 8 bits unsigned, not subsampled
    // COD: one layer, no wavelet levels, 64 × 64 code blocks, the reversible transform.
    bytes += std::string("\xFF\x52\x00\x0C\x00\x00\x00\x01\x00\x00\x04\x04\x00\x01", 14);
    bytes += std::string("\xFF\x5C\x00\x04\x40\x40", 6); // QCD: no quantization
    // One tile part reaching to the end, its packets empty.
    bytes += std::string("\xFF\x90\x00\x0A\x00\x00\x00\x00\x00\x00\x00\x01\xFF\x93", 14);
    bytes += std::string(components, '\0');
    bytes += std::string("\xFF\xD9", 2);
    return bytes;
}

std::string handJbig2(unsigned width, unsigned height)
{
    std::string bytes;
    // Segment 0, page information: the page's size, resolution unknown, flags, no striping.
    appendBigEndian(bytes, 0, 4);
    bytes += std::string("\x30\x00\x01", 3);
    appendBigEndian(bytes, 19, 4);
    appendBigEndian(bytes, width, 4);
    appendBigEndian(bytes, height, 4);
    appendBigEndian(bytes, 0, 8);
    bytes += std::string("\x00\x00\x00", 3);
    // Segment 1, an immediate lossless generic region over the whole page, MMR coded.
    appendBigEndian(bytes, 1, 4);
    bytes += std::string("\x26\x00\x01", 3);
    const std::string data("\x00\x00\x00\x00", 4);
    appendBigEndian(bytes, 18 + data.size(), 4);
    appendBigEndian(bytes, width, 4);
    appendBigEndian(bytes, height, 4);
    appendBigEndian(bytes, 0, 8);
    bytes += std::string("\x00\x01", 2); // external combination, MMR
    bytes += data;
    return bytes;
}

std::string handWrittenPdf(const std::vector<HandPdfPage> &pages, bool locked)
{
    // Objects 1 and 2 are the catalogue and the page tree, 3 and 4 the fonts; each page's
    // objects follow: the page, its content, its forms and its picture.
    std::vector<std::string> objects(4);
    std::string kids;
    for (const HandPdfPage &page : pages) {
        const std::size_t pageNumber = objects.size() + 1;
        objects.emplace_back(); // the page, filled once its resources are numbered
        objects.push_back(stream("", page.content));
        std::string xobjects;
        for (const HandPdfPage::Form &form : page.forms) {
            objects.push_back(stream("/Type /XObject /Subtype /Form /BBox [0 0 " +
                                         number(form.size) + " " + number(form.size) + "]",
                                     form.content));
            xobjects += "/" + form.name + " " + std::to_string(objects.size()) + " 0 R ";
        }
        if (page.scanWidth > 0) {
            objects.push_back(stream("/Type /XObject /Subtype /Image /Width " +
                                         std::to_string(page.scanWidth) + " /Height " +
                                         std::to_string(page.scanHeight) + " " + page.scanEncoding,
                                     page.scanSamples));
            xobjects += "/Scan " + std::to_string(objects.size()) + " 0 R ";
        }
        objects[pageNumber - 1] =
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + number(page.width) + " " +
            number(page.height) + "] /Rotate " + std::to_string(page.rotate) + " /Contents " +
            std::to_string(pageNumber + 1) +
            " 0 R /Resources << /Font << /F1 3 0 R /F2 4 0 R >> /XObject << " + xobjects +
            ">> >> >>";
        kids += std::to_string(pageNumber) + " 0 R ";
    }
    objects[0] = "<< /Type /Catalog /Pages 2 0 R >>";
    objects[1] =
        "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages.size()) + " >>";
    objects[2] = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>";
    objects[3] = "<< /Type /Font /Subtype /Type1 /BaseFont /ZapfDingbats >>";
    std::string encrypt;
    if (locked) {
        objects.push_back("<< /Filter /Standard /V 1 /R 2 /Length 40 /P -4 /O <" +
                          std::string(64, 'a') + "> /U <" + std::string(64, 'b') + "> >>");
        encrypt = " /Encrypt " + std::to_string(objects.size()) + " 0 R /ID [<" +
                  std::string(32, '1') + "> <" + std::string(32, '1') + ">]";
    }

    std::string pdf = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const std::size_t xref = pdf.size();
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const std::size_t offset : offsets) {
        char entry[32];
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
        pdf += entry;
    }
    pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R" + encrypt +
           " >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

} // namespace tarlen::testing
