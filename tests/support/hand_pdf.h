#pragma once

#include <string>
#include <vector>

namespace tarlen::testing {

// One page of a PDF written by hand: its size in points and its content stream, in the PDF's
// own operators ("1 0 0 RG 72 72 m 144 144 l S"). Text uses the font /F1 (Helvetica); forms
// named here are drawn with "/Name Do".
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

// The bytes of a whole PDF with these pages, its cross-reference table at the right offsets.
// A locked PDF carries a standard security handler whose empty user password does not open it.
std::string handWrittenPdf(const std::vector<HandPdfPage> &pages, bool locked = false);

} // namespace tarlen::testing
