#pragma once

#include <string>
#include <vector>

namespace tarlen::testing {

// One page of a PDF written by hand: its size in points and its content stream, in the PDF's
// own operators ("1 0 0 RG 72 72 m 144 144 l S"). Text uses the font /F1 (Helvetica) or /F2
// (ZapfDingbats); forms named here are drawn with "/Name Do".
struct HandPdfPage {
    double width = 595;
    double height = 842;
    std::string content;
    // Form XObjects: a name and the content drawn, within the box 0 0 width height.
    struct Form {
        std::string name;
        std::string content;
        double size = 10;
    };
    std::vector<Form> forms;
    // A grey picture (an image XObject /Scan of the given size in samples, drawn with
    // "/Scan Do"), one byte a sample, row by row.
    int scanWidth = 0;
    int scanHeight = 0;
    std::string scanSamples;
    // How the samples are written: the colour space, the bits a sample and any filter.
    std::string scanEncoding = "/ColorSpace /DeviceGray /BitsPerComponent 8";
    // How far the page is turned clockwise when shown (/Rotate): 0, 90, 180 or 270.
    int rotate = 0;
};

// A page of that size drawing that content, with no forms and no picture.
inline HandPdfPage handPdfPage(double width, double height, std::string content = {})
{
    HandPdfPage page;
    page.width = width;
    page.height = height;
    page.content = std::move(content);
    return page;
}

// A plot's axes as plotting programs write them, on a page of 400 × 300 points as shown: ticks
// off the pixel grid below and left of the plot, and Helvetica labels centred on them.
struct HandAxesPlot {
    double grey = 0;             // of the axes and ticks: 0 black, 0.7 LibreOffice's light grey
    bool axisLines = true;       // false: ticks alone on a grey panel, as ggplot2 draws them
    bool uprightYLabels = false; // the y labels turned 90°, reading upwards, as R writes them
    bool sideways = false;       // the page turned a quarter when shown, its plot drawn turned back
    bool filledTicks = false;    // the ticks filled as thin bars instead of stroked
    bool uprightXLabels = false; // the x labels turned 90°, reading upwards, centred on their ticks
};

// Where the plot's ticks stand (page points from the shown page's top-left corner) and the
// values their labels write.
struct HandAxesTicks {
    std::vector<double> x; // along the bottom axis, left to right
    std::vector<double> xValues;
    std::vector<double> y; // along the left axis, bottom to top
    std::vector<double> yValues;
    double bottom = 0; // the bottom axis's place
    double left = 0;   // the left axis's place
};

HandPdfPage handAxesPage(const HandAxesPlot &plot);
HandAxesTicks handAxesTicks();

// A JPEG 2000 codestream that declares a picture of the given size and components and holds
// only empty packets: a few dozen bytes that a decoder sets out to fill width × height with.
std::string handJpeg2000(unsigned width, unsigned height, unsigned components);
// JBIG2 as a PDF embeds it: a page of the given size and one generic region covering it, coded
// with MMR and holding no data.
std::string handJbig2(unsigned width, unsigned height);

// The bytes of a whole PDF with these pages, its cross-reference table at the right offsets.
// A locked PDF carries a standard security handler whose empty user password does not open it.
std::string handWrittenPdf(const std::vector<HandPdfPage> &pages, bool locked = false);

} // namespace tarlen::testing
