/*
 * Reads the axes of the picture on the canvas in the background and turns the result into the
 * calibration, as the assign buttons and typed values would. A click on the axes button calls
 * start. It refuses when the calibration is locked, when there is no picture or when no label
 * reader can be had, and it asks before replacing references the user set. It then hands the
 * worker its own copy of the picture, the shown PDF page and the last place pointed at. The worker
 * tries the page's drawn axes first, then the page's text and then OCR. finished applies the
 * readout and records in read_ the references it set, so a later start can tell whether the user
 * has changed them since.
 */
#include "ui/handlers/axes_recognition.h"

#include "adapters/pdf/pdf_page_drawing.h"
#include "core/axes/axes_reading.h"
#include "core/axes/page_axes.h"
#include "core/axes/page_text_labels.h"
#include "core/calibration/canvas_point.h"
#include "core/numbers/general_number_text.h"
#include "ui/canvas/graph_canvas.h"
#include "ui/canvas/picture_view_of.h"
#include "ui/graphfile/graph_picture.h"
#include "ui/handlers/calibration_scale.h"
#include "ui/handlers/handlers.h"
#include "ui/handlers/main_window.h"
#include "ui/handlers/pattern_switch.h"
#include "ui/handlers/reference_assignment.h"
#include "ui/handlers/shown_pdf_page.h"
#include "ui/modules/adapter_modules.h"
#include "ui/platform/file_name_bytes.h"
#include "ui/platform/platform.h"
#include "ui/session/background_run.h"
#include "ui/session/calibration_session.h"
#include "ui/session/work_continuity.h"
#include "ui/windows/work_progress_window.h"

#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStringList>
#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace tarlen {

namespace {

// Title of every message and of the progress window; held as UTF-8 bytes and turned into a QString
// with fromUtf8 at each use.
constexpr auto kTitle = "Eksenleri Tanı";
// Axes turned by more than this are read as tilted; so is a plot turned a quarter on its page,
// its x axis upright and its y axis level.
constexpr double kTiltedDegrees = 0.05;

// Builds the message for a label refused as a number; the caller fills its %1 with the label text.
QString refusalText(LabelRefusal refusal)
{
    switch (refusal) {
    case LabelRefusal::DateOrTime:
        return QStringLiteral("\"%1\" etiketi bir tarih ya da saat; sayı olarak okunmaz");
    case LabelRefusal::LeadingZero:
        return QStringLiteral("\"%1\" etiketi sıfırla başlıyor (tarih ya da kod olabilir); "
                              "sayı olarak okunmaz");
    case LabelRefusal::Words:
        return QStringLiteral("\"%1\" etiketi bir sayı değil");
    }
    // Reached only for a value outside the enumeration, and gives an empty text.
    return {};
}

// Builds the clause that follows "x ekseni okunmadı: " or "y ekseni okunmadı: " in apply's
// message; axis.named carries the label, modifier or unit text that the reason is about.
QString reasonText(const AxisReadout &axis)
{
    const QString named = QString::fromStdString(axis.named);
    switch (axis.decline) {
    case AxisDecline::NoAxisLine:
        return QStringLiteral("eksen çizgisi bulunamadı");
    case AxisDecline::TooFewLabels:
        // For example, labelsRead 0 gives the no-labels text, and labelsRead 2 gives "yalnızca 2
        // etiket okundu, en az üç gerekir".
        return axis.labelsRead == 0
                   ? QStringLiteral("çentiklerinde okunabilen etiket yok")
                   : QStringLiteral("çentiklerinde yalnızca %1 etiket okundu, en az üç gerekir")
                         .arg(axis.labelsRead);
    case AxisDecline::LabelsDisagree:
        return QStringLiteral("etiketleri tek bir doğrusal ya da logaritmik ölçeğe uymuyor");
    case AxisDecline::RuleUnclear:
        return QStringLiteral("etiketlerinden doğrusal mı logaritmik mi olduğu anlaşılmıyor");
    case AxisDecline::SeparatorUnclear:
        return QStringLiteral("etiketlerindeki virgül ya da noktanın ondalık mı binlik mi "
                              "olduğu anlaşılmıyor");
    case AxisDecline::ModifierUnreadable:
        return axis.named.empty()
                   ? QStringLiteral("ucundaki çarpan ya da ekleme yazısı okunamadı")
                   : QStringLiteral("ucundaki \"%1\" yazısı çarpan ya da ekleme olarak kesin "
                                    "okunamadı")
                         .arg(named);
    case AxisDecline::NotANumber:
        // When no refusal was recorded, the label is described as words rather than a number.
        return refusalText(axis.refusal.value_or(LabelRefusal::Words)).arg(named);
    case AxisDecline::UnitsDiffer:
        return QStringLiteral("etiketleri farklı birimlerle yazılmış (%1); birimler birbirine "
                              "çevrilmez")
            .arg(named);
    case AxisDecline::UnitUnclear:
        return QStringLiteral("etiketlerinin sonundaki \"%1\" metre mi mili mi anlaşılmıyor")
            .arg(named);
    case AxisDecline::AxesApart:
        return QStringLiteral("bulunan x ve y eksenleri aynı grafiğin değil; okunacak grafiğin "
                              "içine tıklayıp yeniden deneyiniz");
    case AxisDecline::Cancelled:
        return QStringLiteral("okuma durduruldu");
    }
    return {};
}

// The reader of the labels of a PDF page from the characters it draws; none where the page
// draws no text (a scan) or cannot be read again.
std::shared_ptr<LabelReader> pageTextReader(const PageDrawing *drawing, double pixelsPerPoint)
{
    // With no page drawing, or one without characters, the caller gets none and falls back to the
    // OCR reader.
    if (!drawing || drawing->characters.empty())
        return nullptr;
    return std::make_shared<PageTextLabelReader>(drawing->characters, pixelsPerPoint);
}

} // namespace

// Qt-parented to the main window's widget, so it lives as long as that widget does; it runs at
// most one reading at a time through background_.
class AxesRecognition : public QObject {
    Q_OBJECT

public:
    AxesRecognition(MainWindow &mainWindow, PatternSwitch &digits, WorkContinuity &work)
        : QObject(&mainWindow.widget()), mainWindow_(mainWindow), digits_(digits), work_(work),
          background_(new BackgroundRun(this))
    {
        // The progress window is created only on the first progress report, so a quick reading may
        // never show it.
        connect(background_, &BackgroundRun::progressed, this, &AxesRecognition::showProgress);
        GraphCanvas *canvas = mainWindow.controls().canvas;
        // Presses and moves are recorded even while no reading runs, so the place is already known
        // when start is next called.
        connect(canvas, &GraphCanvas::mousePressed, this, &AxesRecognition::notePress);
        connect(canvas, &GraphCanvas::mouseMoved, this, &AxesRecognition::noteMove);
    }
    // Stops any running reading and hides its window before the members it reports to are
    // destroyed.
    ~AxesRecognition() override { stopWork(); }

    void start();
    // Replaces the label reader; while none is set, start loads one from the OCR module.
    void setReader(std::shared_ptr<LabelReader> reader) { reader_ = std::move(reader); }

private:
    void finished(const AxesReadout &readout);
    void apply(const AxesReadout &readout);
    void stopWork();
    void showProgress(int percent);
    void hideProgress();

    // Where the user last pointed at the picture: a press, or else the pointer's last place.
    struct Pointed {
        qint64 picture = 0; // the cache key of the picture it was on
        // In the picture coordinates the canvas signals carry.
        PicturePoint at;
    };
    void notePress(Qt::MouseButton button, Qt::KeyboardModifiers, QPointF at);
    void noteMove(Qt::MouseButtons, Qt::KeyboardModifiers, QPointF at);
    std::optional<PicturePoint> pointedAt(const QImage &picture) const;

    // One reference as it stands: its canvas position, its typed value and its axis's rule.
    struct ReferenceInPlace {
        CanvasPoint point;
        std::string value;
        bool logarithmic = false;
        bool operator==(const ReferenceInPlace &) const = default;
    };
    // Ordered x0, x1, y0, y1, the same order as read_ and the assigned flags.
    std::array<ReferenceInPlace, 4> referencesInPlace() const;
    void noteReferencesRead(const AxesReadout &readout);
    bool calibratedByHand() const;

    MainWindow &mainWindow_;
    PatternSwitch &digits_;
    WorkContinuity &work_;
    // The references x0, x1, y0, y1 as the last reading left them; none for those it did not set.
    std::array<std::optional<ReferenceInPlace>, 4> read_;
    // A recorded press wins over the last move in pointedAt.
    std::optional<Pointed> pressed_;
    std::optional<Pointed> moved_;
    std::shared_ptr<LabelReader> reader_;
    BackgroundRun *background_;
    QPointer<WorkProgressWindow> progress_;
};

void AxesRecognition::notePress(Qt::MouseButton button, Qt::KeyboardModifiers, QPointF at)
{
    // Only a left press marks the plot to read; a press of any other button keeps the earlier one.
    if (button == Qt::LeftButton)
        pressed_ = Pointed{mainWindow_.controls().canvas->picture().cacheKey(), {at.x(), at.y()}};
}

void AxesRecognition::noteMove(Qt::MouseButtons, Qt::KeyboardModifiers, QPointF at)
{
    moved_ = Pointed{mainWindow_.controls().canvas->picture().cacheKey(), {at.x(), at.y()}};
}

std::array<AxesRecognition::ReferenceInPlace, 4> AxesRecognition::referencesInPlace() const
{
    const CalibrationSetting &s = mainWindow_.calibration().setting();
    // Mode 1 means logarithmic; any other mode, including a partly checked box, counts as not
    // logarithmic here.
    const bool xLog = s.xAxisMode == 1;
    const bool yLog = s.yAxisMode == 1;
    return {ReferenceInPlace{s.references.x0Point, s.texts.x0, xLog},
            ReferenceInPlace{s.references.x1Point, s.texts.x1, xLog},
            ReferenceInPlace{s.references.y0Point, s.texts.y0, yLog},
            ReferenceInPlace{s.references.y1Point, s.texts.y1, yLog}};
}

void AxesRecognition::noteReferencesRead(const AxesReadout &readout)
{
    // Called right after apply, so now holds the references apply has just set.
    const std::array<ReferenceInPlace, 4> now = referencesInPlace();
    for (std::size_t i = 0; i < now.size(); ++i)
        if (i < 2 ? readout.x.calibration.has_value() : readout.y.calibration.has_value())
            read_[i] = now[i];
}

// Whether an assigned reference is not as the last reading left it: the user set or changed it.
bool AxesRecognition::calibratedByHand() const
{
    const AssignedReferences &a = mainWindow_.calibration().setting().assigned;
    const std::array<bool, 4> assigned{a.x0, a.x1, a.y0, a.y1};
    const std::array<ReferenceInPlace, 4> now = referencesInPlace();
    for (std::size_t i = 0; i < now.size(); ++i)
        if (assigned[i] && read_[i] != now[i])
            return true;
    return false;
}

std::optional<PicturePoint> AxesRecognition::pointedAt(const QImage &picture) const
{
    // Each recorded place counts only if it was taken on this same picture (the same cache key),
    // so a point on a picture shown earlier is ignored.
    for (const std::optional<Pointed> &p : {pressed_, moved_})
        if (p && p->picture == picture.cacheKey())
            return p->at;
    return std::nullopt;
}

void AxesRecognition::start()
{
    const MainWindowControls &c = mainWindow_.controls();
    Platform &platform = mainWindow_.platform();
    // A locked calibration is never changed here; the message tells the user how to unlock it.
    if (mainWindow_.calibration().setting().locked) {
        platform.showMessage(&mainWindow_.widget(), QString::fromUtf8(kTitle),
                             QStringLiteral("Eksenler okunmadı: kalibrasyon kilitli. Yeniden "
                                            "kalibre etmek için önce \"Farklı Eksen\"e basınız."),
                             MessageIcon::Exclamation);
        return;
    }
    const QImage picture = c.canvas->picture();
    if (picture.isNull()) {
        platform.showMessage(&mainWindow_.widget(), QString::fromUtf8(kTitle),
                             QStringLiteral("Eksenler okunmadı: önce bir grafik açınız."),
                             MessageIcon::Exclamation);
        return;
    }
    // A calibration the user made is replaced only when the user says so.
    if (calibratedByHand() &&
        !platform.askYesNo(&mainWindow_.widget(), QString::fromUtf8(kTitle),
                           QStringLiteral("Eldeki ölçekleme değiştirilsin mi?")))
        return;
    // Any earlier reading is stopped first, so only one worker's readout reaches finished.
    stopWork();
    // The reader is made once and kept; if loading fails, it is tried again at the next start.
    if (!reader_) {
        if (const OcrModule *ocr = ocrModule())
            reader_ = ocr->newLabelReader();
    }
    if (!reader_) {
        platform.showMessage(
            &mainWindow_.widget(), QString::fromUtf8(kTitle),
            QStringLiteral("Eksenler okunmadı: yazıları okuyan OCR modülü (%1) "
                           "yüklenemedi; Tarlen eksik kurulmuş olabilir. "
                           "Tarlen'i yeniden kurunuz.\n\nAyrıntı: %2")
                .arg(moduleFileName(AdapterModule::Ocr), moduleProblem(AdapterModule::Ocr)),
            MessageIcon::Critical);
        return;
    }
    // A copy of the pointer for the worker to capture, so the reader outlives a later setReader
    // during the run.
    auto reader = reader_;
    // The worker keeps its own copy of the picture: one opened meanwhile never changes it. An
    // indexed picture (a GIF) is read through its colours, not converted whole.
    const ReadablePicture readable(picture);
    const DigitizerState &state = mainWindow_.state();
    const std::optional<PdfPageSource> pdf = shownPdfPage(state);
    // On a page of several plots, the one the user pressed in (or points at) is read.
    const std::optional<PicturePoint> pointed = pointedAt(picture);
    // Captures by value and reads no member, so it can run away from the window's thread.
    const auto work = [=](const WorkHooks &hooks, const std::atomic_bool &stop) {
        // A page that draws its axes is read from its own ticks and text, exactly; one that
        // draws only its labels as text from its pixels and that text; OCR otherwise.
        const std::shared_ptr<const PageDrawing> drawing =
            pdf ? shownPageDrawing(*pdf, &stop) : nullptr;
        // PDF points are 1/72 inch, so a page shown at 144 dpi gives 2 pixels per point; a raster
        // picture keeps 1.
        const double pixelsPerPoint = pdf ? pdf->dpi / 72.0 : 1.0;
        // readPageAxes gives none when the page does not draw its axes itself; the labels are then
        // read from its text or by OCR.
        if (drawing)
            if (std::optional<AxesReadout> fromPage =
                    readPageAxes(*drawing, pixelsPerPoint, pointed))
                return *fromPage;
        const std::shared_ptr<LabelReader> pageText = pageTextReader(drawing.get(), pixelsPerPoint);
        // The page's own text is preferred to OCR whenever the page has characters.
        return readAxes(readable.view(), pageText ? *pageText : *reader, hooks, pointed);
    };
    // The readout is passed to finished, which applies it.
    background_->start(work, [this](const AxesReadout &readout) { finished(readout); });
}

void AxesRecognition::showProgress(int percent)
{
    // The window is made once and reused; QPointer clears itself if the window is destroyed.
    if (!progress_) {
        progress_ =
            new WorkProgressWindow(QString::fromUtf8(kTitle),
                                   QStringLiteral("Eksenler okunuyor..."), &mainWindow_.widget());
        // Its stop button asks the running work to stop through its stop flag.
        connect(progress_, &WorkProgressWindow::stopRequested, background_,
                &BackgroundRun::requestStop);
        progress_->adjustSize();
        const QWidget *canvas = mainWindow_.controls().canvas;
        // Placed 16 pixels in from the canvas's top-left corner, in screen coordinates.
        progress_->move(canvas->mapToGlobal(QPoint(16, 16)));
    }
    progress_->showProgress(percent);
    progress_->show();
}

void AxesRecognition::hideProgress()
{
    if (progress_)
        progress_->hide();
}

void AxesRecognition::stopWork()
{
    background_->stop();
    hideProgress();
}

void AxesRecognition::finished(const AxesReadout &readout)
{
    hideProgress();
    // A stopped reading changes nothing: neither apply nor noteReferencesRead runs.
    if (readout.cancelled) {
        mainWindow_.platform().showMessage(&mainWindow_.widget(), QString::fromUtf8(kTitle),
                                           QStringLiteral("Eksenlerin okunması durduruldu; hiçbir "
                                                          "şey değiştirilmedi."),
                                           MessageIcon::Information);
        return;
    }
    // apply must run first, so that noteReferencesRead records the references this reading set.
    apply(readout);
    noteReferencesRead(readout);
}

void AxesRecognition::apply(const AxesReadout &readout)
{
    const MainWindowControls &c = mainWindow_.controls();
    // The platform's separator both formats the values and is stored in the setting, so the texts
    // parse back the same way.
    const char separator = mainWindow_.platform().decimalSeparator();
    // The axes read set the references and values as the assign buttons and typed values would,
    // each tick at its position with its fraction; the boxes then show the values' texts.
    CalibrationSetting setting = mainWindow_.calibration().setting();
    // Values are narrowed to float before they are written as text.
    auto valueText = [&](double value) { return generalNumberText(float(value), separator); };
    // Turns a picture position into the canvas point the references keep.
    auto twipsOf = [](PicturePoint at) { return canvasPointAt(at.x, at.y); };
    AxisReferences &r = setting.references;
    QStringList unread;
    bool tilted = false;
    if (const std::optional<AxisCalibration> &x = readout.x.calibration) {
        r.x0Point = twipsOf(x->first);
        r.x1Point = twipsOf(x->second);
        r.x0Pos = r.x0Point.x;
        r.x1Pos = r.x1Point.x;
        setting.assigned.x0 = setting.assigned.x1 = true;
        setting.texts.x0 = valueText(x->firstValue);
        setting.texts.x1 = valueText(x->secondValue);
        setting.xAxisMode = x->rule == AxisRule::Logarithmic ? 1 : 0;
        showReferencePosition(*c.x0Label, r.x0Pos, separator);
        showReferencePosition(*c.x1Label, r.x1Pos, separator);
        // The x axis counts as tilted when it is not level or is turned by more than
        // kTiltedDegrees.
        tilted = tilted || !readout.x.line->level ||
                 std::abs(readout.x.line->turnDegrees()) > kTiltedDegrees;
    } else {
        unread << QStringLiteral("x ekseni okunmadı: %1.").arg(reasonText(readout.x));
    }
    if (const std::optional<AxisCalibration> &y = readout.y.calibration) {
        // y0 is the lower reference, y1 the upper one.
        r.y0Point = twipsOf(y->second);
        r.y1Point = twipsOf(y->first);
        r.y0Pos = r.y0Point.y;
        r.y1Pos = r.y1Point.y;
        setting.assigned.y0 = setting.assigned.y1 = true;
        setting.texts.y0 = valueText(y->secondValue);
        setting.texts.y1 = valueText(y->firstValue);
        setting.yAxisMode = y->rule == AxisRule::Logarithmic ? 1 : 0;
        showReferencePosition(*c.y0Label, r.y0Pos, separator);
        showReferencePosition(*c.y1Label, r.y1Pos, separator);
        // The test is reversed for y: a level y axis means the plot is turned a quarter, so the
        // axes are tilted.
        tilted = tilted || readout.y.line->level ||
                 std::abs(readout.y.line->turnDegrees()) > kTiltedDegrees;
    } else {
        unread << QStringLiteral("y ekseni okunmadı: %1.").arg(reasonText(readout.y));
    }
    // When neither axis was read, the setting is left alone and no work file is begun.
    if (readout.x.calibration || readout.y.calibration) {
        setting.tiltedAxes = tilted;
        setting.decimalSeparator = separator;
        // The grid is shown with the calibration read, drawn once: by the change below, or
        // here when the reading changed nothing.
        const bool scaleShown = c.showScaleBox->isChecked();
        {
            // The box is checked with its signals blocked, so checking it does not draw the grid
            // by itself.
            const QSignalBlocker quiet(c.showScaleBox);
            c.showScaleBox->setChecked(true);
        }
        // Compared before the setting is stored; if the reading changed it, storing the change
        // draws the grid.
        const bool changes = setting != mainWindow_.calibration().setting();
        mainWindow_.calibration().set(std::move(setting));
        // The grid is drawn here only when the reading changed nothing and the grid was not
        // already shown, so it is drawn once.
        if (!changes && !scaleShown)
            showCalibrationScale(mainWindow_);
        // The pattern is judged before the work file is written, so that it keeps the one chosen.
        keepDigitsOfCalibration(digits_);
        // Begun only after the calibration and the pattern are set, so the work file starts from
        // them.
        work_.begin();
    }
    // All unread axes go into one message, shown after any axis that was read has been applied.
    if (!unread.isEmpty()) {
        unread << QStringLiteral("Okunmayan eksen olduğu gibi bırakıldı.");
        mainWindow_.platform().showMessage(&mainWindow_.widget(), QString::fromUtf8(kTitle),
                                           unread.join(u'\n'), MessageIcon::Exclamation);
    }
}

// Lets code outside this file, which sees only the class's name, replace the reader.
void setAxisLabelReader(AxesRecognition &recognition, std::shared_ptr<LabelReader> reader)
{
    recognition.setReader(std::move(reader));
}

AxesRecognition &connectAxesRecognition(MainWindow &mainWindow, PatternSwitch &digits,
                                        WorkContinuity &work)
{
    // Parented to the main window's widget, so the caller must not delete it; the returned
    // reference stays valid while that widget lives.
    auto *recognition = new AxesRecognition(mainWindow, digits, work);
    QObject::connect(mainWindow.controls().axesButton, &QPushButton::clicked, recognition,
                     &AxesRecognition::start);
    return *recognition;
}

} // namespace tarlen

#include "axes_recognition.moc"
