#include "tests/support/hand_pdf.h"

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

} // namespace

std::string handWrittenPdf(const std::vector<HandPdfPage> &pages, bool locked)
{
    // Objects 1 and 2 are the catalogue and the page tree, 3 the font; each page's objects
    // follow: the page, its content, its forms and its picture.
    std::vector<std::string> objects(3);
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
                                         std::to_string(page.scanHeight) +
                                         " /ColorSpace /DeviceGray /BitsPerComponent 8",
                                     page.scanSamples));
            xobjects += "/Scan " + std::to_string(objects.size()) + " 0 R ";
        }
        objects[pageNumber - 1] =
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + number(page.width) + " " +
            number(page.height) + "] /Contents " + std::to_string(pageNumber + 1) +
            " 0 R /Resources << /Font << /F1 3 0 R >> /XObject << " + xobjects + ">> >> >>";
        kids += std::to_string(pageNumber) + " 0 R ";
    }
    objects[0] = "<< /Type /Catalog /Pages 2 0 R >>";
    objects[1] =
        "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages.size()) + " >>";
    objects[2] = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>";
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
