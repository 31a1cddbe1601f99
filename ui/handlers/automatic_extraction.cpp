#include "ui/handlers/automatic_extraction.h"

#include "adapters/pdf/pdf_page_drawing.h"
#include "core/calibration/calibration_model.h"
#include "core/extraction/line_tracker.h"
#include "core/extraction/mark_coverage.h"
#include "core/extraction/marker_finder.h"
#include "core/extraction/marks_left_out.h"
#include "core/extraction/point_placement.h"
#include "core/extraction/trace_breaks.h"
#include "core/files/points_file.h"
#include "core/numbers/general_number_text.h"
#include "core/vector/vector_curves.h"
#include "core/vector/vector_markers.h"
#include "ui/canvas/canvas_pixels.h"
#include "ui/canvas/graph_canvas.h"
#include "ui/canvas/marker_drawing.h"
#include "ui/canvas/picture_view_of.h"
#include "ui/graphfile/graph_picture.h"
#include "ui/handlers/calibration_binding.h"
#include "ui/handlers/calibration_gate.h"
#include "ui/handlers/handlers.h"
#include "ui/handlers/main_window.h"
#include "ui/handlers/point_capture.h"
#include "ui/handlers/position_readout.h"
#include "ui/handlers/shown_pdf_page.h"
#include "ui/handlers/window_placing.h"
#include "ui/platform/file_name_bytes.h"
#include "ui/platform/platform.h"
#include "ui/session/background_run.h"
#include "ui/session/graph_selection.h"
#include "ui/session/point_recorder.h"
#include "ui/windows/extraction_window.h"
#include "ui/windows/secondary_windows.h"
#include "ui/windows/values_window.h"
#include "ui/windows/window_placement.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace tarlen {

namespace {

// The preview's own colour: a magenta that no marker colour of the palette takes.
constexpr QRgb kPreviewColour = 0xFFFF00C8;

// What a finder run hands back: the centre line or the marker centres, in picture pixels.
struct Found {
    enum class Outcome {
        Found,
        NoMark,   // nothing inked near the press
        NoShape,  // ink there, but no marker's shape
        TooShort, // a line there gives fewer than three points
        Cancelled,
    };
    Outcome outcome = Outcome::NoMark;
    std::vector<PicturePoint> points;
    bool closed = false;
    // Taken from the paths the PDF page draws, not from its pixels: then the curve's vertices.
    bool drawn = false;
    std::vector<PicturePoint> vertices;
    // Markers: marks of the series' colour and size that did not match its shape.
    std::vector<PicturePoint> leftOut;
    // A line: where it stops though its ink goes on.
    std::vector<TraceBreak> breaks;
    // Found in the pixels of a PDF page whose drawing has no curve or marker at the press.
    bool pdfPixels = false;
    // ...because the page draws more points than a drawing may hold.
    bool pdfTooLarge = false;
};

// A press finds a drawn curve or marker within this many picture pixels.
constexpr double kDrawnPressReach = 4;

// The curve or the markers under the press, read from the paths the page draws; none where the
// page draws none there (a scan, an embedded picture), or cannot be read again.
std::optional<Found> findOnPageDrawing(const PdfPageSource &pdf, PicturePoint press,
                                       const ExtractionSettings &settings,
                                       const std::atomic_bool *stop)
{
    const std::shared_ptr<const PageDrawing> drawing = shownPageDrawing(pdf, stop);
    if (!drawing)
        return std::nullopt;
    // Picture pixel k is centred on position k: page point p lies at p * dpi / 72 - 0.5.
    const double pixelsPerPoint = pdf.dpi / 72.0;
    const PagePoint at{(press.x + 0.5) / pixelsPerPoint, (press.y + 0.5) / pixelsPerPoint};
    const auto onPicture = [&](PagePoint p) {
        return PicturePoint{p.x * pixelsPerPoint - 0.5, p.y * pixelsPerPoint - 0.5};
    };
    const double reach = kDrawnPressReach / pixelsPerPoint;
    Found found;
    found.drawn = true;
    switch (settings.kind) {
    case ExtractionSettings::Kind::Line: {
        const std::optional<VectorCurve> curve = curveAtPress(*drawing, at, reach);
        if (!curve)
            return std::nullopt;
        for (const PagePoint &vertex : curveVertices(*curve))
            found.vertices.push_back(onPicture(vertex));
        // The exact path a quarter of a pixel apart: the other spacings place along it.
        for (const PagePoint &p : pointsAlongCurve(*curve, 0.25 / pixelsPerPoint))
            found.points.push_back(onPicture(p));
        found.closed = found.vertices.size() > 2 &&
                       found.vertices.front().x == found.vertices.back().x &&
                       found.vertices.front().y == found.vertices.back().y;
        break;
    }
    case ExtractionSettings::Kind::Markers: {
        const auto centres = markerSeries(*drawing, at, reach);
        if (!centres || centres->empty())
            return std::nullopt;
        for (const PagePoint &centre : *centres)
            found.points.push_back(onPicture(centre));
        break;
    }
    }
    found.outcome = Found::Outcome::Found;
    return found;
}

// On a photo calibrated by its plane, colours are judged against the paper's light and markers
// matched at the size the perspective shows them.
CoverageField fieldFor(const PictureView &view, Rgb mark, float tolerance, PicturePoint press,
                       const std::optional<PlaneMap> &photo)
{
    if (!photo)
        return CoverageField(view, mark, tolerance);
    return CoverageField(view, mark, tolerance, {std::make_shared<PageLight>(view), press});
}

MarkerOptions markerOptionsFor(PicturePoint press, const std::optional<PlaneMap> &photo)
{
    MarkerOptions options;
    options.threads = std::max(1u, std::min(4u, std::thread::hardware_concurrency()));
    if (photo) {
        options.sizeAt = [map = *photo, press](PicturePoint p) {
            return map
                .sizeRatio(press.x * kTwipsPerPixel, press.y * kTwipsPerPixel, p.x * kTwipsPerPixel,
                           p.y * kTwipsPerPixel)
                .value_or(1.0);
        };
    }
    return options;
}

Found runFinder(QImage picture, PicturePoint press, ExtractionSettings settings,
                const std::optional<PdfPageSource> &pdf, const std::optional<PlaneMap> &photo,
                const std::atomic_bool *stop, const WorkHooks &hooks)
{
    if (pdf) {
        if (std::optional<Found> drawn = findOnPageDrawing(*pdf, press, settings, stop))
            return *drawn;
        if (stop && stop->load())
            return {Found::Outcome::Cancelled, {}, false, false, {}, {}, {}, false, false};
    }
    // Read in place, an indexed picture through its colours; any other layout converted first.
    const ReadablePicture readable(picture);
    const PictureView view = readable.view();
    Found found;
    found.pdfPixels = pdf.has_value();
    found.pdfTooLarge = pdf && shownPageTooLarge(*pdf);
    const std::optional<Rgb> mark = sampleMarkColour(view, press);
    if (!mark)
        return found;
    CoverageField field = fieldFor(view, *mark, float(settings.tolerance), press, photo);
    switch (settings.kind) {
    case ExtractionSettings::Kind::Line: {
        const LineTrace trace = traceLine(field, press, {}, hooks);
        switch (trace.outcome) {
        case TraceOutcome::Traced:
            found.outcome = Found::Outcome::Found;
            found.points = trace.centre;
            found.closed = trace.closed;
            found.breaks = breaksBeyondEnds(field, trace);
            break;
        case TraceOutcome::NoLineAtPress:
            found.outcome = Found::Outcome::NoMark;
            break;
        case TraceOutcome::TooShort:
            found.outcome = Found::Outcome::TooShort;
            break;
        case TraceOutcome::Cancelled:
            found.outcome = Found::Outcome::Cancelled;
            break;
        }
        return found;
    }
    case ExtractionSettings::Kind::Markers: {
        const MarkerSearch search =
            findMarkers(field, press, markerOptionsFor(press, photo), hooks);
        switch (search.outcome) {
        case MarkerOutcome::Found:
            found.outcome = Found::Outcome::Found;
            found.points = search.centres;
            found.leftOut = marksLeftOut(field, search);
            break;
        case MarkerOutcome::NoMarkerAtPress:
            found.outcome = Found::Outcome::NoShape;
            break;
        case MarkerOutcome::Cancelled:
            found.outcome = Found::Outcome::Cancelled;
            break;
        }
        return found;
    }
    }
    return found;
}

// "&Otomatik Çıkar": the window, the picking press, the finder run off the event loop, the
// preview, and the batch it adds.
class AutomaticExtraction : public QObject {
    Q_OBJECT

public:
    explicit AutomaticExtraction(MainWindow &mainWindow)
        : QObject(&mainWindow.widget()), mainWindow_(mainWindow),
          background_(new BackgroundRun(this))
    {
        setObjectName(QStringLiteral("automaticExtraction"));
        connect(background_, &BackgroundRun::progressed, this, &AutomaticExtraction::showProgress);
    }

    ~AutomaticExtraction() override { stopWork(); }

    void open();
    void pick(QPointF at);
    void toggleDropped(QPointF at);

private:
    void find();
    void finished(const Found &found);
    void place();
    void add();
    void undo();
    void closed();
    void stopWork();
    void showProgress(int percent);
    void placeWindow();
    void showPreview();
    QString whereOnCanvas(PicturePoint p);
    QString shortfall(bool lone);
    void keepValuesWindowClear();

    MainWindow &mainWindow_;
    QPointer<ExtractionWindow> window_;
    std::optional<PicturePoint> press_;
    std::optional<Found> found_;
    std::vector<QPointF> placed_;
    std::vector<char> dropped_; // per placed point: left out of the batch by a right press
    BackgroundRun *background_; // the finder's run
    ExtractionSettings::Kind lastKind_ = ExtractionSettings::Kind::Line;
    int lastTolerance_ = 0;
};

void AutomaticExtraction::open()
{
    const bool made = !window_;
    if (made) {
        window_ = new ExtractionWindow(&mainWindow_.widget());
        window_->setAttribute(Qt::WA_DeleteOnClose, false);
        connect(window_, &ExtractionWindow::settingsChanged, this, [this] {
            const ExtractionSettings s = window_->settings();
            // A new spacing only places the points again; a new kind or tolerance finds anew.
            if (found_ && s.kind == lastKind_ && s.tolerance == lastTolerance_)
                place();
            else
                find();
        });
        connect(window_, &ExtractionWindow::addRequested, this, &AutomaticExtraction::add);
        connect(window_, &ExtractionWindow::undoRequested, this, &AutomaticExtraction::undo);
        connect(window_, &ExtractionWindow::cancelWorkRequested, this,
                &AutomaticExtraction::stopWork);
        connect(window_, &ExtractionWindow::closed, this, &AutomaticExtraction::closed);
    }
    mainWindow_.controls().canvas->setPressMode(PressMode::Pick);
    window_->showPrompt();
    if (made) {
        // Placed at the size its prompt gives it; afterwards it stays where the user leaves it.
        window_->adjustSize();
        placeWindow();
    }
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void AutomaticExtraction::placeWindow()
{
    placeWindowBesideCanvas(mainWindow_, *window_);
}

void AutomaticExtraction::keepValuesWindowClear()
{
    // "Değerler", shown by the batch, never over this window's buttons nor the main window's.
    auto *values =
        qobject_cast<ValuesWindow *>(mainWindow_.windows().loaded(SecondaryWindow::ValuesWindow));
    if (!values || !values->isVisible() || !window_)
        return;
    std::vector<QRect> keepClear{window_->frameGeometry()};
    for (const QWidget *control : mainWindow_.widget().findChildren<QAbstractButton *>())
        if (control->isVisible())
            keepClear.emplace_back(control->mapToGlobal(QPoint(0, 0)), control->size());
    const QRect placed = values->frameGeometry();
    if (std::none_of(keepClear.begin(), keepClear.end(),
                     [&](const QRect &r) { return placed.intersects(r); }))
        return;
    const QSize screen = mainWindow_.platform().screenSize();
    const QPoint at = placeBesideCanvas(canvasInView(*mainWindow_.controls().canvas, screen),
                                        placed.size(), QRect(QPoint(0, 0), screen), keepClear);
    values->move(at + (values->pos() - placed.topLeft()));
}

void AutomaticExtraction::pick(QPointF at)
{
    press_ = PicturePoint{at.x(), at.y()};
    find();
}

void AutomaticExtraction::find()
{
    if (!window_ || !press_)
        return;
    stopWork();
    found_.reset();
    placed_.clear();
    dropped_.clear();
    mainWindow_.controls().canvas->clearPreview();
    const ExtractionSettings settings = window_->settings();
    lastKind_ = settings.kind;
    lastTolerance_ = settings.tolerance;
    // The worker keeps its own reference to the picture: a picture opened meanwhile replaces
    // the canvas's, never the one searched.
    const QImage picture = mainWindow_.controls().canvas->picture();
    const PicturePoint press = *press_;
    const DigitizerState &state = mainWindow_.state();
    const std::optional<PdfPageSource> pdf = shownPdfPage(state);
    // A photo calibrated by "Perspektif": the finder allows for its light and perspective.
    std::optional<PlaneMap> photo;
    const Calibration &calibration = currentCalibration(mainWindow_);
    if (calibration.setting().perspective && calibration.plane().calibration)
        photo = calibration.plane().calibration->fit.map;
    window_->showNote(QStringLiteral("Aranıyor..."));
    background_->start(
        [=](const WorkHooks &hooks, const std::atomic_bool &stop) {
            return runFinder(picture, press, settings, pdf, photo, &stop, hooks);
        },
        [this](const Found &found) { finished(found); });
}

void AutomaticExtraction::showProgress(int percent)
{
    if (window_)
        window_->showProgress(percent);
}

void AutomaticExtraction::stopWork()
{
    background_->stop();
    if (window_)
        window_->showProgress(std::nullopt);
}

void AutomaticExtraction::finished(const Found &found)
{
    if (!window_)
        return;
    window_->showProgress(std::nullopt);
    switch (found.outcome) {
    case Found::Outcome::Found:
        found_ = found;
        place();
        // Enter adds from here on: the window takes the keyboard.
        window_->raise();
        window_->activateWindow();
        return;
    case Found::Outcome::NoMark:
        window_->showCount(0, QStringLiteral("tıklanan yerin yakınında bir çizgi ya da simge "
                                             "yok."));
        return;
    case Found::Outcome::NoShape:
        window_->showCount(0, QStringLiteral("tıklanan yerde simge biçiminde bir iz yok."));
        return;
    case Found::Outcome::TooShort:
        window_->showCount(0, QStringLiteral("Burada bir çizgi izlenemedi; çizginin üzerine, "
                                             "kesişmelerden uzağa basın"));
        return;
    case Found::Outcome::Cancelled:
        window_->showNote(QStringLiteral("Arama durduruldu."));
        return;
    }
}

void AutomaticExtraction::place()
{
    if (!window_ || !found_)
        return;
    const ExtractionSettings settings = window_->settings();
    std::vector<PicturePoint> points;
    if (settings.kind == ExtractionSettings::Kind::Markers) {
        points = found_->points;
        if (settings.looseMarkers && !found_->leftOut.empty()) {
            points.insert(points.end(), found_->leftOut.begin(), found_->leftOut.end());
            std::sort(points.begin(), points.end(),
                      [](const PicturePoint &a, const PicturePoint &b) {
                          return a.x < b.x || (a.x == b.x && a.y < b.y);
                      });
        }
    } else if (settings.spacing == ExtractionSettings::Spacing::Vertices) {
        if (!found_->drawn) {
            window_->showNote(QStringLiteral("Her köşe yalnız PDF sayfasında çizili eğrilerde "
                                             "olur; bu eğri resimden izlendi."));
            mainWindow_.controls().canvas->clearPreview();
            placed_.clear();
            dropped_.clear();
            return;
        }
        points = found_->vertices;
    } else if (settings.spacing == ExtractionSettings::Spacing::RealXStep) {
        if (!settings.realXStep) {
            window_->showNote(QStringLiteral("Gerçek x adımını yazınız (0'dan büyük bir sayı)."));
            mainWindow_.controls().canvas->clearPreview();
            placed_.clear();
            dropped_.clear();
            return;
        }
        // The x of a position as a press there reads it, with the calibration in force.
        points = placeAtRealXSteps(found_->points, *settings.realXStep, [&](PicturePoint p) {
            const CanvasPoint at = canvasPointAt(p.x, p.y);
            const PointReadout r = readOutPoint(mainWindow_, at.x, at.y);
            return r.real.x ? std::optional<double>(r.real.x->value) : std::nullopt;
        });
    } else {
        points = placeAlongLine(found_->points, settings.pixels, found_->closed);
    }
    placed_.clear();
    for (const PicturePoint &p : points)
        placed_.push_back(QPointF(p.x, p.y));
    dropped_.assign(placed_.size(), 0);
    showPreview();
}

void AutomaticExtraction::showPreview()
{
    QVector<QPointF> kept;
    QVector<QPointF> dropped;
    for (std::size_t i = 0; i < placed_.size(); ++i)
        (dropped_[i] ? dropped : kept).push_back(placed_[i]);
    mainWindow_.controls().canvas->setPreview(kept, QColor::fromRgba(kPreviewColour), dropped);
    QStringList notes;
    const QString why = shortfall(kept.size() == 1 && dropped.isEmpty());
    if (!why.isEmpty())
        notes << why;
    // The page's paths gave nothing here: say that these points come from its pixels.
    if (found_ && found_->pdfTooLarge)
        notes << QStringLiteral("PDF'in çizimi %1 milyondan çok nokta tuttuğundan okunmadı; "
                                "resimden bulundu.")
                     .arg(kMaxDrawingPoints / 1'000'000);
    else if (found_ && found_->pdfPixels)
        notes << QStringLiteral("PDF'in çiziminde bulunamadı; resimden bulundu.");
    window_->showCount(int(kept.size()), notes.join(QLatin1Char(' ')));
}

// A place on the canvas as the user reads it: its real values where the calibration gives them,
// else its canvas position.
QString AutomaticExtraction::whereOnCanvas(PicturePoint p)
{
    const auto [x, y] = canvasPointAt(p.x, p.y);
    const char separator = mainWindow_.platform().decimalSeparator();
    readPatternOptions(mainWindow_.controls(), mainWindow_.state());
    const PointReadout r = readOutPoint(mainWindow_, x, y);
    if (r.real.x && r.real.y && std::isfinite(r.real.x->value) && std::isfinite(r.real.y->value))
        return QStringLiteral("x = %1, y = %2")
            .arg(QString::fromStdString(r.xText).trimmed(),
                 QString::fromStdString(r.yText).trimmed());
    return QStringLiteral("(%1; %2)")
        .arg(QString::fromLatin1(generalNumberText(x, separator)),
             QString::fromLatin1(generalNumberText(y, separator)));
}

// Why the batch may be short: marks like the series' left out, a line going on past its end, a
// marker with no second one.
QString AutomaticExtraction::shortfall(bool lone)
{
    const ExtractionSettings settings = window_->settings();
    switch (settings.kind) {
    case ExtractionSettings::Kind::Markers: {
        const int left = int(found_->leftOut.size());
        if (left > 0 && !settings.looseMarkers)
            return QStringLiteral("bu renkte ve boyutta %1 iz daha var, biçimi tam uymuyor; "
                                  "almak için \"Benzerleri de al\"ı seçiniz.")
                .arg(left);
        if (left > 0)
            return QStringLiteral("%1 tanesi biçimi tam uymayan benzerleri.").arg(left);
        return lone ? QStringLiteral("bu biçimde ve renkte ikinci bir simge yok.") : QString();
    }
    case ExtractionSettings::Kind::Line: {
        const std::vector<TraceBreak> &breaks = found_->breaks;
        if (breaks.size() == 1)
            return QStringLiteral("eğri %1 noktasında kesildi; kalanı için %2 yakınına basınız.")
                .arg(whereOnCanvas(breaks.front().stop), whereOnCanvas(breaks.front().resume));
        if (breaks.size() == 2)
            return QStringLiteral("eğri iki ucunda da kesildi; kalanı için %1 ve %2 yakınlarına "
                                  "basınız.")
                .arg(whereOnCanvas(breaks.front().resume), whereOnCanvas(breaks.back().resume));
        return QString();
    }
    }
    return QString();
}

void AutomaticExtraction::toggleDropped(QPointF at)
{
    if (!window_ || placed_.empty())
        return;
    // The previewed point under the press: its cross reaches 4 screen pixels from it.
    const double reach = 4.5 * 100.0 / mainWindow_.controls().canvas->zoomPercent();
    std::optional<std::size_t> nearest;
    double nearestDistance = reach;
    for (std::size_t i = 0; i < placed_.size(); ++i) {
        const double d = std::hypot(placed_[i].x() - at.x(), placed_[i].y() - at.y());
        if (d <= nearestDistance) {
            nearestDistance = d;
            nearest = i;
        }
    }
    if (!nearest)
        return;
    dropped_[*nearest] = !dropped_[*nearest];
    showPreview();
    // Enter adds what is left, as after the pick: the press gave the main window the keyboard.
    window_->raise();
    window_->activateWindow();
}

void AutomaticExtraction::add()
{
    std::vector<QPointF> kept;
    for (std::size_t i = 0; i < placed_.size(); ++i)
        if (!dropped_[i])
            kept.push_back(placed_[i]);
    if (kept.empty()) {
        mainWindow_.platform().showMessage(
            window_, QStringLiteral("Otomatik Çıkarım"),
            QStringLiteral("Eklenecek nokta yok: önce bir eğriye ya da "
                           "simgeye tıklayınız."),
            MessageIcon::Information);
        return;
    }
    if (addPointBatch(mainWindow_, kept)) {
        placed_.clear();
        dropped_.clear();
        found_.reset();
        mainWindow_.controls().canvas->clearPreview();
        if (window_)
            window_->showNote(QStringLiteral("Noktalar eklendi. Yeni bir eğriye ya da simgeye "
                                             "tıklayabilirsiniz."));
        keepValuesWindowClear();
    }
}

void AutomaticExtraction::undo()
{
    if (withdrawLastPointBatch(mainWindow_) && window_)
        window_->showPrompt();
}

void AutomaticExtraction::closed()
{
    stopWork();
    found_.reset();
    placed_.clear();
    dropped_.clear();
    press_.reset();
    mainWindow_.controls().canvas->clearPreview();
    mainWindow_.controls().canvas->setPressMode(PressMode::Record);
}

} // namespace

bool addPointBatch(MainWindow &mainWindow, const std::vector<QPointF> &pixels)
{
    DigitizerState &state = mainWindow.state();
    const MainWindowControls &c = mainWindow.controls();
    Platform &platform = mainWindow.platform();
    QWidget *parent =
        QApplication::activeWindow() ? QApplication::activeWindow() : &mainWindow.widget();
    if (state.lineNumber <= 0) {
        platform.showMessage(parent, QStringLiteral("Dikkat!"),
                             QStringLiteral("Noktalar eklenmedi: önce \"İlk / Başka Çizgi\" ile "
                                            "bir çizgi başlatınız."),
                             MessageIcon::Exclamation);
        return false;
    }
    if (pixels.empty())
        return false;
    if (mainWindow.graphSelection().awaitsConfirmation()) {
        platform.showMessage(parent, QStringLiteral("Dikkat!"),
                             QStringLiteral("Noktalar eklenmedi: gösterilen resim henüz \"Tamam\" "
                                            "ile seçilmedi."),
                             MessageIcon::Exclamation);
        return false;
    }
    const QString refused = QStringLiteral("Noktalar eklenmedi: ölçeklendirme noktalara değer "
                                           "vermiyor.");
    if (!calibrationGivesValues(mainWindow, parent, refused))
        return false;
    readPatternOptions(c, state);
    state.pointsFileName = makePointsFileName(state.graphBaseName, state.lineNumber);
    c.pointsFileLabel->setText(shownText(state.pointsFileName));

    // Every point as a press there would record it: the same transform, positions kept to
    // their fraction of a pixel (no rounding to whole twips).
    std::vector<CanvasPoint> positions;
    std::vector<std::pair<std::string, std::string>> texts;
    positions.reserve(pixels.size());
    texts.reserve(pixels.size());
    for (const QPointF &p : pixels) {
        const CanvasPoint at = canvasPointAt(p);
        const PointReadout r = readOutPoint(mainWindow, at.x, at.y);
        // One point without values keeps the whole batch out.
        if (!pointHasValues(mainWindow, parent, refused, r))
            return false;
        texts.emplace_back(r.xText, r.yText);
        positions.push_back(at);
    }
    const IoStatus written = mainWindow.recorder().record(
        state.lineNumber, positions, texts, markerStyleOfLine(state), PointsTaken::Added);
    if (!written) {
        platform.showMessage(parent, QStringLiteral("Dikkat!"),
                             QStringLiteral("Noktalar dosyaya yazılamadı, hiçbiri eklenmedi: "
                                            "%1\n%2")
                                 .arg(shownText(state.pointsFileName), shownText(written.reason())),
                             MessageIcon::Exclamation);
        return false;
    }
    c.realXBox->setText(QString::fromStdString(texts.back().first));
    c.realYBox->setText(QString::fromStdString(texts.back().second));
    return true;
}

bool withdrawLastPointBatch(MainWindow &mainWindow)
{
    Platform &platform = mainWindow.platform();
    QWidget *parent =
        QApplication::activeWindow() ? QApplication::activeWindow() : &mainWindow.widget();
    PointRecorder &recorder = mainWindow.recorder();
    const TakeBackOutcome outcome = recorder.takeBackLast();
    switch (outcome.result) {
    case TakeBackResult::TakenBack:
        return true;
    case TakeBackResult::NothingAdded:
        platform.showMessage(parent, QStringLiteral("Otomatik Çıkarım"),
                             QStringLiteral("Geri alınacak eklenmiş nokta yok."),
                             MessageIcon::Information);
        return false;
    case TakeBackResult::Covered:
        platform.showMessage(parent, QStringLiteral("Otomatik Çıkarım"),
                             QStringLiteral("Son eklenen noktalar geri alınamaz: ardından başka "
                                            "bir nokta kaydedildi ya da silindi, ya da yeni bir "
                                            "çizgi başlatıldı. Noktalar dosyada kalıyor; "
                                            "gerekirse \"Son Noktayı Sil\" ile tek tek "
                                            "silebilirsiniz."),
                             MessageIcon::Information);
        return false;
    case TakeBackResult::Failed:
        platform.showMessage(
            parent, QStringLiteral("Dikkat!"),
            QStringLiteral("Eklenen noktalar geri alınamadı: %1").arg(shownText(outcome.reason)),
            MessageIcon::Exclamation);
        return false;
    }
    return false;
}

void connectAutomaticExtraction(MainWindow &mainWindow)
{
    auto *extraction = new AutomaticExtraction(mainWindow);
    const MainWindowControls &c = mainWindow.controls();
    QObject::connect(c.automaticExtractionButton, &QPushButton::clicked, extraction,
                     &AutomaticExtraction::open);
    QObject::connect(c.canvas, &GraphCanvas::pickPressed, extraction, &AutomaticExtraction::pick);
    QObject::connect(c.canvas, &GraphCanvas::pickRightPressed, extraction,
                     &AutomaticExtraction::toggleDropped);
}

} // namespace tarlen

#include "automatic_extraction.moc"
