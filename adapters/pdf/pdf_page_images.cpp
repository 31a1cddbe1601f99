// Pictures on a PDF page measured before the page is drawn, through Poppler's objects: the
// decoders of JPEG 2000 and JBIG2 decode a whole picture in one step, however large it says it
// is, and nothing stops them once begun.
#include "adapters/pdf/pdf_page_images.h"

#include "adapters/pdf/poppler_setup.h"

#include <PDFDoc.h>
#include <Page.h>
#include <Stream.h>
#include <set>
#include <utility>

namespace tarlen {

namespace {

// The bytes of a picture's data read for its headers: the headers come first, and a JBIG2
// stream's segments are followed no further than this.
constexpr int kHeaderBytes = 1 << 20;
// Objects looked at on one page at most: a page that hides a picture behind more is not
// followed further (its drawing still stops between operators).
constexpr std::size_t kMostObjects = 200'000;

// Keys that lead away from the page's own drawing: to its parents, other pages, the outline,
// actions and the structure tree.
bool leadsAway(std::string_view key)
{
    for (const std::string_view away :
         {"Parent", "P", "Dest", "A", "AA", "Next", "Prev", "First", "Last", "Popup", "IRT",
          "StructParent", "StructParents", "Metadata", "Thumb", "B", "Dests", "Names", "Outlines"})
        if (key == away)
            return true;
    return false;
}

// Up to `limit` decoded bytes of the stream from its start.
std::string readStart(Stream *stream, int limit)
{
    std::string bytes;
    if (stream == nullptr)
        return bytes;
    stream->reset();
    std::string buffer(65536, '\0');
    while (static_cast<int>(bytes.size()) < limit) {
        const int wanted =
            std::min<int>(static_cast<int>(buffer.size()), limit - static_cast<int>(bytes.size()));
        const int count =
            stream->doGetChars(wanted, reinterpret_cast<unsigned char *>(buffer.data()));
        if (count <= 0)
            break;
        bytes.append(buffer.data(), static_cast<std::size_t>(count));
    }
    stream->close();
    return bytes;
}

// The size the headers at the start of the data declare: the first pieces of the data hold
// them, and more is read only when they do not.
std::optional<DeclaredImageSize>
headerSize(Stream *data, std::optional<DeclaredImageSize> (*read)(std::string_view))
{
    constexpr int kFirstPiece = 65536;
    std::string start = readStart(data, kFirstPiece);
    if (std::optional<DeclaredImageSize> size = read(start);
        size || static_cast<int>(start.size()) < kFirstPiece)
        return size;
    return read(readStart(data, kHeaderBytes));
}

std::uint64_t dictNumber(Dict *dict, const char *key)
{
    const Object value = dict->lookup(key);
    if (value.isInt())
        return value.getInt() > 0 ? static_cast<std::uint64_t>(value.getInt()) : 0;
    if (value.isNum() && value.getNum() > 0)
        return value.getNum() >= 1.8e19 ? std::uint64_t(-1)
                                        : static_cast<std::uint64_t>(value.getNum());
    return 0;
}

class ImageMeasure {
public:
    explicit ImageMeasure(XRef *xref) : xref_(xref) {}

    std::optional<DeclaredImageSize> oversized() const { return oversized_; }

    // Follows the object (a reference is looked at once) and everything in it.
    void visit(const Object &held, int depth)
    {
        if (oversized_ || ++visited_ > kMostObjects || depth > 100)
            return;
        if (held.isRef()) {
            if (!seen_.insert({held.getRef().num, held.getRef().gen}).second)
                return;
            visit(held.fetch(xref_), depth + 1);
            return;
        }
        if (held.isArray()) {
            for (int i = 0; i < held.arrayGetLength() && !oversized_; ++i)
                visit(held.arrayGetNF(i), depth + 1);
            return;
        }
        Dict *dict = held.isDict()     ? held.getDict()
                     : held.isStream() ? held.streamGetDict()
                                       : nullptr;
        if (dict == nullptr)
            return;
        if (held.isStream() && dict->lookup("Subtype").isName("Image"))
            measure(held, dict);
        for (int i = 0; i < dict->getLength() && !oversized_; ++i)
            if (!leadsAway(dict->getKey(i)))
                visit(dict->getValNF(i), depth + 1);
    }

private:
    void measure(const Object &image, Dict *dict)
    {
        check(DeclaredImageSize{dictNumber(dict, "Width"), dictNumber(dict, "Height"), 1});
        // Poppler's stream kinds are many and its own; only three decoders go by headers.
        Stream *stream = image.getStream();
        const StreamKind kind = stream->getKind();
        if (kind == strJPX) {
            check(headerSize(stream->getNextStream(), jpeg2000Size));
        } else if (kind == strDCT) {
            check(headerSize(stream->getNextStream(), jpegSize));
        } else if (kind == strJBIG2) {
            check(largestJbig2Bitmap(readStart(stream->getNextStream(), kHeaderBytes)));
            const Object parameters = dict->lookup("DecodeParms");
            const Object globals =
                parameters.isDict() ? parameters.dictLookup("JBIG2Globals") : Object(objNull);
            if (globals.isStream())
                check(largestJbig2Bitmap(readStart(globals.getStream(), kHeaderBytes)));
        }
    }

    void check(const std::optional<DeclaredImageSize> &size)
    {
        if (!oversized_ && size && samplesOf(*size) > kMaxPdfImageSamples)
            oversized_ = size;
    }

    XRef *xref_;
    std::set<std::pair<int, int>> seen_;
    std::size_t visited_ = 0;
    std::optional<DeclaredImageSize> oversized_;
};

} // namespace

std::optional<DeclaredImageSize> oversizedPageImage(std::string_view bytes, int page)
{
    preparePoppler();
    // The stream reads the caller's bytes in place; the document owns the stream.
    auto *stream = new MemStream(bytes.data(), 0, Goffset(bytes.size()), Object(objNull));
    PDFDoc document(stream);
    if (!document.isOk() || page < 1 || page > document.getNumPages())
        return std::nullopt;
    Page *shown = document.getPage(page);
    if (shown == nullptr)
        return std::nullopt;
    ImageMeasure measure(document.getXRef());
    if (const Object *resources = shown->getResourceDictObject())
        measure.visit(*resources, 0);
    measure.visit(shown->getAnnotsObject(), 0);
    return measure.oversized();
}

} // namespace tarlen
