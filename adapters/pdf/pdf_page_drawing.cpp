// The one place that uses Poppler's core (libpoppler-private-dev), whose interface changes
// between Poppler versions: an output device that keeps what a page draws instead of drawing it.
#include "adapters/pdf/pdf_page_drawing.h"

#include "adapters/pdf/pdf_page_images.h"
#include "adapters/pdf/poppler_setup.h"
#include "core/vector/symbol_glyphs.h"

#include <Annot.h>
#include <Error.h>
#include <Gfx.h>
#include <GfxFont.h>
#include <GfxState.h>
#include <GlobalParams.h>
#include <OutputDev.h>
#include <PDFDoc.h>
#include <Page.h>
#include <Stream.h>
#include <cmath>
#include <memory>

namespace tarlen {

namespace {

std::uint8_t toByte(GfxColorComp component)
{
    return static_cast<std::uint8_t>(colToByte(component));
}

class DrawingKeeper final : public OutputDev {
public:
    explicit DrawingKeeper(PageDrawing &drawing) : drawing_(drawing) {}

    bool upsideDown() override { return true; }
    bool useDrawChar() override { return true; }
    bool interpretType3Chars() override { return false; }

    void stroke(GfxState *state) override { keep(state, true); }
    void fill(GfxState *state) override { keep(state, false); }
    void eoFill(GfxState *state) override { keep(state, false); }

    void beginForm(Ref) override
    {
        drawing_.formParents.push_back(formStack_.empty() ? -1 : formStack_.back());
        formStack_.push_back(nextForm_++);
    }
    void endForm(Ref) override
    {
        if (!formStack_.empty())
            formStack_.pop_back();
    }

    void drawChar(GfxState *state, double x, double y, double dx, double dy, double, double,
                  CharCode code, int, const Unicode *u, int uLen) override
    {
        if (overBudget() || keepSymbolGlyph(state, x, y, code))
            return;
        PagePoint origin, end;
        state->transform(x, y, &origin.x, &origin.y);
        state->transform(x + dx, y + dy, &end.x, &end.y);
        drawing_.text.push_back(origin);
        drawing_.text.push_back(end);
        points_ += 2;
        if (u && uLen > 0)
            keepCharacter(origin, end, state->getTransformedFontSize(), u, uLen);
    }

    // Whether the page has drawn more points than are kept, counting `more` not yet kept.
    bool overBudget(std::size_t more = 0)
    {
        if (points_ + more > kMaxDrawingPoints)
            over_ = true;
        return over_;
    }

private:
    // A marker drawn as a glyph of a symbol font (R's circles in ZapfDingbats) is kept as the
    // path it draws, filled, stroked or both as the text's rendering mode says, and not as text.
    bool keepSymbolGlyph(GfxState *state, double x, double y, CharCode code)
    {
        const std::shared_ptr<GfxFont> &font = state->getFont();
        if (!font || !font->getName())
            return false;
        GlyphPlacement placement;
        state->transform(x, y, &placement.origin.x, &placement.origin.y);
        double ux = 0, uy = 0;
        state->textTransformDelta(state->getFontSize() * state->getHorizScaling(), 0, &ux, &uy);
        state->transformDelta(ux, uy, &placement.along.x, &placement.along.y);
        state->textTransformDelta(0, state->getFontSize(), &ux, &uy);
        state->transformDelta(ux, uy, &placement.up.x, &placement.up.y);
        const std::optional<DrawnSubpath> outline =
            symbolGlyphOutline(*font->getName(), unsigned(code), placement);
        if (!outline)
            return false;
        const int render = state->getRender() & 3; // 0 fill, 1 stroke, 2 both, 3 neither
        for (const bool stroked : {false, true})
            if ((render == 0 && !stroked) || (render == 1 && stroked) || render == 2) {
                DrawnPath drawn = styled(state, stroked);
                drawn.subpaths.push_back(*outline);
                points_ += outline->points.size();
                drawing_.paths.push_back(std::move(drawn));
            }
        return true;
    }

    // A digit's ink reaches from the baseline to about 0.72 of the font size: its middle is
    // half that above the baseline, across the direction the text runs.
    void keepCharacter(PagePoint origin, PagePoint end, double fontSize, const Unicode *u, int uLen)
    {
        const double ax = end.x - origin.x, ay = end.y - origin.y;
        const double advance = std::hypot(ax, ay);
        // Up on the page as shown (y downwards) for text that runs left to right.
        double upX = 0, upY = -1;
        if (advance > 1e-9) {
            upX = ay / advance;
            upY = -ax / advance;
        }
        DrawnCharacter character;
        for (int i = 0; i < uLen; ++i)
            appendUtf8(character.text, u[i]);
        const double rise = 0.36 * fontSize;
        character.middle = {origin.x + ax / 2 + upX * rise, origin.y + ay / 2 + upY * rise};
        character.origin = origin;
        character.end = end;
        character.size = fontSize;
        drawing_.characters.push_back(std::move(character));
    }

    static void appendUtf8(std::string &text, Unicode c)
    {
        if (c < 0x80) {
            text += char(c);
        } else if (c < 0x800) {
            text += char(0xC0 | (c >> 6));
            text += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            text += char(0xE0 | (c >> 12));
            text += char(0x80 | ((c >> 6) & 0x3F));
            text += char(0x80 | (c & 0x3F));
        } else if (c < 0x110000) {
            text += char(0xF0 | (c >> 18));
            text += char(0x80 | ((c >> 12) & 0x3F));
            text += char(0x80 | ((c >> 6) & 0x3F));
            text += char(0x80 | (c & 0x3F));
        }
    }

    static std::size_t pathPoints(const GfxPath *path)
    {
        std::size_t points = 0;
        for (int s = 0; s < path->getNumSubpaths(); ++s)
            points += std::size_t(path->getSubpath(s)->getNumPoints());
        return points;
    }

    // A path's look as the state draws it: its colour, width, dash pattern, clip and form.
    DrawnPath styled(GfxState *state, bool stroked) const
    {
        DrawnPath drawn;
        drawn.stroked = stroked;
        GfxRGB rgb;
        if (stroked)
            state->getStrokeRGB(&rgb);
        else
            state->getFillRGB(&rgb);
        drawn.colour = {toByte(rgb.r), toByte(rgb.g), toByte(rgb.b)};
        drawn.lineWidth = state->getTransformedLineWidth();
        double phase = 0;
        drawn.dash = state->getLineDash(&phase);
        state->getClipBBox(&drawn.clip.left, &drawn.clip.top, &drawn.clip.right,
                           &drawn.clip.bottom);
        drawn.formInstance = formStack_.empty() ? -1 : formStack_.back();
        return drawn;
    }

    void keep(GfxState *state, bool stroked)
    {
        const GfxPath *path = state->getPath();
        if (!path || overBudget(pathPoints(path)))
            return;
        DrawnPath drawn = styled(state, stroked);
        for (int s = 0; s < path->getNumSubpaths(); ++s) {
            const GfxSubpath *subpath = path->getSubpath(s);
            DrawnSubpath kept;
            kept.closed = subpath->isClosed();
            for (int i = 0; i < subpath->getNumPoints(); ++i) {
                PathPoint point;
                state->transform(subpath->getX(i), subpath->getY(i), &point.at.x, &point.at.y);
                point.control = subpath->getCurve(i);
                kept.points.push_back(point);
            }
            points_ += kept.points.size();
            drawn.subpaths.push_back(std::move(kept));
        }
        drawing_.paths.push_back(std::move(drawn));
    }

    PageDrawing &drawing_;
    std::size_t points_ = 0;
    bool over_ = false;
    std::vector<int> formStack_;
    int nextForm_ = 0;
};

// Called by Poppler between operators (every eleven or so): stops the page once asked, and
// once the points kept and those of the path being built pass the budget, so that a path of
// millions of "l" operators is given up while Poppler builds it, not after.
class AbortCheck {
public:
    AbortCheck(const std::atomic_bool *stop, DrawingKeeper &keeper) : stop_(stop), keeper_(keeper)
    {
    }
    void watch(Gfx *gfx) { gfx_ = gfx; }

    bool stopped() const { return stop_ && stop_->load(std::memory_order_relaxed); }

    bool operator()()
    {
        if (stopped())
            return true;
        const GfxState *state = gfx_ ? gfx_->getState() : nullptr;
        return keeper_.overBudget(state ? pathBeingBuilt(state->getPath()) : 0);
    }

private:
    // The points of the path, counting only the subpaths added since the last call for the
    // same path, so that checking every few operators stays cheap on a path of many subpaths.
    std::size_t pathBeingBuilt(const GfxPath *path)
    {
        if (!path || path->getNumSubpaths() == 0)
            return 0;
        const int subpaths = path->getNumSubpaths();
        if (path != counted_ || path->getSubpath(0) != firstSubpath_ || subpaths < finished_ + 1) {
            counted_ = path;
            firstSubpath_ = path->getSubpath(0);
            finished_ = 0;
            finishedPoints_ = 0;
        }
        for (; finished_ < subpaths - 1; ++finished_)
            finishedPoints_ += std::size_t(path->getSubpath(finished_)->getNumPoints());
        return finishedPoints_ + std::size_t(path->getSubpath(subpaths - 1)->getNumPoints());
    }

    const std::atomic_bool *stop_;
    DrawingKeeper &keeper_;
    Gfx *gfx_ = nullptr;
    const GfxPath *counted_ = nullptr;
    const GfxSubpath *firstSubpath_ = nullptr;
    int finished_ = 0;
    std::size_t finishedPoints_ = 0;
};

bool abortDrawing(void *data)
{
    return (*static_cast<AbortCheck *>(data))();
}

} // namespace

PageDrawingReading readPageDrawing(std::string_view bytes, int page, const std::atomic_bool *stop)
{
    preparePoppler();
    // A picture whose decoding alone would take minutes and gigabytes is not met at all.
    if (oversizedPageImage(bytes, page))
        return {PageDrawingStatus::ImageTooLarge, {}};
    // The stream reads the caller's bytes in place; the document owns the stream.
    auto *stream = new MemStream(bytes.data(), 0, Goffset(bytes.size()), Object(objNull));
    PDFDoc document(stream);
    if (!document.isOk())
        return {document.getErrorCode() == errEncrypted ? PageDrawingStatus::PasswordProtected
                                                        : PageDrawingStatus::Broken,
                {}};
    if (page < 1 || page > document.getNumPages())
        return {PageDrawingStatus::NoSuchPage, {}};

    PageDrawingReading reading{PageDrawingStatus::Read, {}};
    reading.drawing.width = document.getPageCropWidth(page);
    reading.drawing.height = document.getPageCropHeight(page);
    if (document.getPageRotate(page) % 180 != 0)
        std::swap(reading.drawing.width, reading.drawing.height);
    DrawingKeeper keeper(reading.drawing);
    AbortCheck check(stop, keeper);
    // At 72 dpi a device unit is a point; the page as shown: its crop box, its rotation. The
    // page is drawn through a Gfx made here, as displayPage would, so that the check can see
    // the path being built.
    Page *shown = document.getPage(page);
    if (!shown)
        return {PageDrawingStatus::Broken, {}};
    const std::unique_ptr<Gfx> gfx(shown->createGfx(&keeper, 72, 72, 0, false, true, -1, -1, -1, -1,
                                                    false, abortDrawing, &check, nullptr));
    check.watch(gfx.get());
    shown->display(gfx.get());
    if (Annots *annotations = shown->getAnnots())
        for (Annot *annotation : annotations->getAnnots())
            if (!check())
                annotation->draw(gfx.get(), false);
    if (check.stopped())
        return {PageDrawingStatus::Stopped, {}};
    if (keeper.overBudget())
        return {PageDrawingStatus::TooManyPoints, {}};
    return reading;
}

std::string tooManyPointsMessage()
{
    return "sayfa " + std::to_string(kMaxDrawingPoints / 1'000'000) +
           " milyondan çok çizim noktası içeriyor; bu kadar büyük bir çizim okunmaz";
}

} // namespace tarlen
