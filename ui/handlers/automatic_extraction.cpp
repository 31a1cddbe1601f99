#include "ui/handlers/automatic_extraction.h"

#include "core/extraction/line_tracker.h"
#include "core/extraction/mark_coverage.h"
#include "core/extraction/marker_finder.h"
#include "core/extraction/point_placement.h"
#include "core/files/points_file.h"
#include "ui/canvas/graph_canvas.h"
#include "ui/handlers/graph_selection.h"
#include "ui/handlers/handlers.h"
#include "ui/handlers/main_window.h"
#include "ui/handlers/point_recorder.h"
#include "ui/handlers/position_readout.h"
#include "ui/look/twips.h"
#include "ui/platform/file_name_bytes.h"
#include "ui/platform/platform.h"
#include "ui/windows/extraction_window.h"
#include "ui/windows/secondary_windows.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QThread>
#include <QTimer>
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

// Work shorter than this shows no progress bar.
constexpr int kProgressDelayMs = 330;

// What a finder run hands back: the centre line or the marker centres, in picture pixels.
struct Found {
    enum class Outcome { Found, Nothing, Cancelled };
    Outcome outcome = Outcome::Nothing;
    std::vector<PicturePoint> points;
    bool closed = false;
};

std::optional<PictureView> viewOf(const QImage &image)
{
    PictureView view{image.constBits(), image.width(), image.height(), image.bytesPerLine(),
                     PixelFormat::Bgra32};
    // The layouts the finder reads in place; any other is converted first.
    const QImage::Format format = image.format();
    if (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
        format == QImage::Format_ARGB32_Premultiplied)
        return view;
    if (format == QImage::Format_RGB888) {
        view.format = PixelFormat::Rgb24;
        return view;
    }
    if (format == QImage::Format_Grayscale8) {
        view.format = PixelFormat::Gray8;
        return view;
    }
    return std::nullopt;
}

Found runFinder(QImage picture, PicturePoint press, ExtractionSettings settings,
                const WorkHooks &hooks)
{
    if (!viewOf(picture))
        picture = picture.convertToFormat(QImage::Format_RGB32);
    const PictureView view = *viewOf(picture);
    Found found;
    const std::optional<Rgb> mark = sampleMarkColour(view, press);
    if (!mark)
        return found;
    CoverageField field(view, *mark, float(settings.tolerance));
    switch (settings.kind) {
    case ExtractionSettings::Kind::Line: {
        const LineTrace trace = traceLine(field, press, {}, hooks);
        if (trace.outcome == TraceOutcome::Cancelled)
            found.outcome = Found::Outcome::Cancelled;
        else if (trace.outcome == TraceOutcome::Traced) {
            found.outcome = Found::Outcome::Found;
            found.points = trace.centre;
            found.closed = trace.closed;
        }
        return found;
    }
    case ExtractionSettings::Kind::Markers: {
        const unsigned threads = std::max(1u, std::min(4u, std::thread::hardware_concurrency()));
        const MarkerSearch search = findMarkers(field, press, {threads}, hooks);
        if (search.outcome == MarkerOutcome::Cancelled)
            found.outcome = Found::Outcome::Cancelled;
        else if (search.outcome == MarkerOutcome::Found) {
            found.outcome = Found::Outcome::Found;
            found.points = search.centres;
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
    explicit AutomaticExtraction(MainWindow &form) : QObject(&form.widget()), form_(form)
    {
        setObjectName(QStringLiteral("automaticExtraction"));
        progressTimer_.setInterval(100);
        connect(&progressTimer_, &QTimer::timeout, this, &AutomaticExtraction::showProgress);
    }

    ~AutomaticExtraction() override { stopWork(); }

    void open();
    void pick(float xTwips, float yTwips);

private:
    void find();
    void finished(int run, const Found &found);
    void place();
    void add();
    void undo();
    void closed();
    void stopWork();
    void showProgress();
    void placeWindow();

    MainWindow &form_;
    QPointer<ExtractionWindow> window_;
    std::optional<PicturePoint> press_;
    std::optional<Found> found_;
    std::vector<QPointF> placed_;
    // The run in progress: its number (older runs' results are dropped), its cancel flag and
    // its progress, shared with the worker.
    int run_ = 0;
    QThread *worker_ = nullptr;
    std::shared_ptr<std::atomic<bool>> cancel_;
    std::shared_ptr<std::atomic<int>> percent_;
    QElapsedTimer started_;
    QTimer progressTimer_;
    ExtractionSettings::Kind lastKind_ = ExtractionSettings::Kind::Line;
    int lastTolerance_ = 0;
};

void AutomaticExtraction::open()
{
    if (!window_) {
        window_ = new ExtractionWindow(&form_.widget());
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
        window_->adjustSize();
        placeWindow();
    }
    form_.controls().canvas->setPicking(true);
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void AutomaticExtraction::placeWindow()
{
    // Beside the canvas, never over it: right of it where there is room, else left of it,
    // else below it.
    const GraphCanvas *canvas = form_.controls().canvas;
    const QRect onScreen(canvas->mapToGlobal(QPoint(0, 0)), canvas->size());
    const QSize screen = form_.platform().screenSize();
    const QSize size = window_->frameGeometry().size().expandedTo(window_->sizeHint());
    constexpr int kGap = 8;
    QPoint at(onScreen.right() + 1 + kGap, onScreen.top());
    if (at.x() + size.width() > screen.width()) {
        if (onScreen.left() - kGap - size.width() >= 0)
            at.setX(onScreen.left() - kGap - size.width());
        else
            at = QPoint(onScreen.left(), onScreen.bottom() + 1 + kGap);
    }
    at.setX(std::clamp(at.x(), 0, std::max(0, screen.width() - size.width())));
    at.setY(std::clamp(at.y(), 0, std::max(0, screen.height() - size.height())));
    window_->move(at);
}

void AutomaticExtraction::pick(float xTwips, float yTwips)
{
    press_ = PicturePoint{double(xTwips) / kTwipsPerPixel, double(yTwips) / kTwipsPerPixel};
    find();
}

void AutomaticExtraction::find()
{
    if (!window_ || !press_)
        return;
    stopWork();
    found_.reset();
    placed_.clear();
    form_.controls().canvas->clearPreview();
    const ExtractionSettings settings = window_->settings();
    lastKind_ = settings.kind;
    lastTolerance_ = settings.tolerance;
    const int run = ++run_;
    cancel_ = std::make_shared<std::atomic<bool>>(false);
    percent_ = std::make_shared<std::atomic<int>>(0);
    // The worker keeps its own reference to the picture: a picture opened meanwhile replaces
    // the canvas's, never the one searched.
    const QImage picture = form_.controls().canvas->picture();
    const PicturePoint press = *press_;
    auto cancel = cancel_;
    auto percent = percent_;
    QPointer<AutomaticExtraction> self(this);
    worker_ = QThread::create([=] {
        WorkHooks hooks;
        hooks.cancelled = [cancel] { return cancel->load(); };
        hooks.progress = [percent](double f) { percent->store(int(std::lround(100 * f))); };
        const Found found = runFinder(picture, press, settings, hooks);
        QMetaObject::invokeMethod(
            self,
            [self, run, found] {
                if (self)
                    self->finished(run, found);
            },
            Qt::QueuedConnection);
    });
    connect(worker_, &QThread::finished, worker_, &QObject::deleteLater);
    started_.start();
    progressTimer_.start();
    window_->showNote(QStringLiteral("Aranıyor..."));
    worker_->start();
}

void AutomaticExtraction::showProgress()
{
    if (window_ && percent_ && started_.elapsed() >= kProgressDelayMs)
        window_->showProgress(percent_->load());
}

void AutomaticExtraction::stopWork()
{
    if (cancel_)
        cancel_->store(true);
    if (worker_) {
        worker_->wait();
        worker_ = nullptr;
    }
    ++run_;
    progressTimer_.stop();
    if (window_)
        window_->showProgress(std::nullopt);
}

void AutomaticExtraction::finished(int run, const Found &found)
{
    if (run != run_)
        return; // a run that was cancelled or overtaken
    worker_ = nullptr;
    progressTimer_.stop();
    if (!window_)
        return;
    window_->showProgress(std::nullopt);
    switch (found.outcome) {
    case Found::Outcome::Found:
        found_ = found;
        place();
        return;
    case Found::Outcome::Nothing:
        window_->showNote(QStringLiteral("Tıklanan yerde eğri ya da simge bulunamadı."));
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
    } else if (settings.spacing == ExtractionSettings::Spacing::RealXStep) {
        if (!settings.realXStep) {
            window_->showNote(QStringLiteral("Gerçek x adımını yazınız (0'dan büyük bir sayı)."));
            form_.controls().canvas->clearPreview();
            placed_.clear();
            return;
        }
        // The x of a position as a press there reads it, with the calibration in force.
        const DigitizerState state = form_.state();
        const MainWindowControls &c = form_.controls();
        const char separator = form_.platform().decimalSeparator();
        points = placeAtRealXSteps(found_->points, *settings.realXStep, [&](PicturePoint p) {
            DigitizerState scratch = state;
            const PointReadout r = readOutPoint(c, scratch, separator, float(p.x * kTwipsPerPixel),
                                                float(p.y * kTwipsPerPixel));
            return r.real.x ? std::optional<double>(r.real.x->value) : std::nullopt;
        });
    } else {
        points = placeAlongLine(found_->points, settings.pixels, found_->closed);
    }
    placed_.clear();
    QVector<QPointF> preview;
    for (const PicturePoint &p : points) {
        placed_.push_back(QPointF(p.x, p.y));
        preview.push_back(QPointF(p.x, p.y));
    }
    form_.controls().canvas->setPreview(preview, QColor::fromRgba(kPreviewColour));
    window_->showCount(int(placed_.size()));
}

void AutomaticExtraction::add()
{
    if (placed_.empty()) {
        form_.platform().showMessage(window_, QStringLiteral("Otomatik Çıkarım"),
                                     QStringLiteral("Eklenecek nokta yok: önce bir eğriye ya da "
                                                    "simgeye tıklayınız."),
                                     MessageIcon::Information);
        return;
    }
    if (addPointBatch(form_, placed_)) {
        placed_.clear();
        found_.reset();
        form_.controls().canvas->clearPreview();
        if (window_)
            window_->showNote(QStringLiteral("Noktalar eklendi. Yeni bir eğriye ya da simgeye "
                                             "tıklayabilirsiniz."));
    }
}

void AutomaticExtraction::undo()
{
    withdrawLastPointBatch(form_);
}

void AutomaticExtraction::closed()
{
    stopWork();
    found_.reset();
    placed_.clear();
    press_.reset();
    form_.controls().canvas->clearPreview();
    form_.controls().canvas->setPicking(false);
}

} // namespace

bool addPointBatch(MainWindow &form, const std::vector<QPointF> &pixels)
{
    DigitizerState &state = form.state();
    const MainWindowControls &c = form.controls();
    Platform &platform = form.platform();
    QWidget *parent = QApplication::activeWindow() ? QApplication::activeWindow() : &form.widget();
    if (state.lineNumber <= 0) {
        platform.showMessage(parent, QStringLiteral("Dikkat!"),
                             QStringLiteral("Noktalar eklenmedi: önce \"İlk / Başka Çizgi\" ile "
                                            "bir çizgi başlatınız."),
                             MessageIcon::Exclamation);
        return false;
    }
    if (pixels.empty())
        return false;
    if (pictureAwaitsConfirmation(form)) {
        platform.showMessage(parent, QStringLiteral("Dikkat!"),
                             QStringLiteral("Noktalar eklenmedi: gösterilen resim henüz \"Tamam\" "
                                            "ile seçilmedi."),
                             MessageIcon::Exclamation);
        return false;
    }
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
        const CanvasPoint at{float(p.x() * kTwipsPerPixel), float(p.y() * kTwipsPerPixel)};
        const PointReadout r = readOutPoint(c, state, platform.decimalSeparator(), at.x, at.y);
        texts.emplace_back(r.xText, r.yText);
        positions.push_back(at);
    }
    const bool drawn = state.lineNumber >= 1 && state.lineNumber <= 6;
    if (drawn && state.symbolSize == 0)
        state.symbolSize = 1; // a marker of size 0 is drawn as 1, and the size kept as 1
    const WorkMarkerStyle style{state.symbolKind, state.symbolSize, state.markerColor};
    const IoStatus written =
        form.links().recorder->recordBatch(state.lineNumber, positions, style, drawn, texts);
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
    state.pointCount = static_cast<std::int16_t>(std::min<std::size_t>(
        std::size_t(state.pointCount) + texts.size(), std::numeric_limits<std::int16_t>::max()));
    return true;
}

bool withdrawLastPointBatch(MainWindow &form)
{
    Platform &platform = form.platform();
    QWidget *parent = QApplication::activeWindow() ? QApplication::activeWindow() : &form.widget();
    PointRecorder &recorder = *form.links().recorder;
    const std::size_t before = recorder.points().size();
    const BatchWithdrawalOutcome outcome = recorder.withdrawLastBatch();
    switch (outcome.result) {
    case BatchWithdrawal::Withdrawn: {
        const std::size_t taken = before - recorder.points().size();
        form.state().pointCount = static_cast<std::int16_t>(
            std::max<long long>(0, (long long)form.state().pointCount - (long long)taken));
        return true;
    }
    case BatchWithdrawal::NoBatch:
        platform.showMessage(parent, QStringLiteral("Otomatik Çıkarım"),
                             QStringLiteral("Geri alınacak eklenmiş nokta yok."),
                             MessageIcon::Information);
        return false;
    case BatchWithdrawal::NotLast:
        platform.showMessage(parent, QStringLiteral("Otomatik Çıkarım"),
                             QStringLiteral("Son eklenen noktalar geri alınamaz: ardından başka "
                                            "bir nokta kaydedildi ya da silindi, ya da yeni bir "
                                            "çizgi başlatıldı. Noktalar dosyada kalıyor; "
                                            "gerekirse \"Son Noktayı Sil\" ile tek tek "
                                            "silebilirsiniz."),
                             MessageIcon::Information);
        return false;
    case BatchWithdrawal::Failed:
        platform.showMessage(
            parent, QStringLiteral("Dikkat!"),
            QStringLiteral("Eklenen noktalar geri alınamadı: %1").arg(shownText(outcome.reason)),
            MessageIcon::Exclamation);
        return false;
    }
    return false;
}

void connectAutomaticExtraction(MainWindow &form)
{
    auto *extraction = new AutomaticExtraction(form);
    const MainWindowControls &c = form.controls();
    QObject::connect(c.automaticExtractionButton, &QPushButton::clicked, extraction,
                     &AutomaticExtraction::open);
    QObject::connect(c.canvas, &GraphCanvas::pickPressed, extraction, &AutomaticExtraction::pick);
}

} // namespace tarlen

#include "automatic_extraction.moc"
