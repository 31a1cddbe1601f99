#include "core/files/graph_names.h"
#include "core/files/points_file.h"
#include "ui/canvas/graph_canvas.h"
#include "ui/graphfile/graph_chooser_window.h"
#include "ui/graphfile/graph_picture.h"
#include "ui/handlers/calibration_placement.h"
#include "ui/handlers/graph_opening.h"
#include "ui/handlers/graph_selection.h"
#include "ui/handlers/handlers.h"
#include "ui/handlers/main_window.h"
#include "ui/handlers/work_continuity.h"
#include "ui/platform/file_name_bytes.h"
#include "ui/platform/platform.h"
#include "ui/windows/values_window.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <memory>

namespace tarlen {

namespace {

// Confirming a graph swaps the offsets of the two x position labels that start-up uses.
constexpr int kGraphX0LabelOffset = 8;
constexpr int kGraphX1LabelOffset = 12;

} // namespace

GraphSelection::GraphSelection(MainWindow &form) : QObject(&form.widget()) {}

void GraphSelection::keepConfirmed(const QImage &picture, const std::string &graphPath)
{
    if (awaiting_)
        return;
    confirmedPicture_ = picture;
    confirmedPath_ = graphPath;
    awaiting_ = true;
}

void GraphSelection::confirm()
{
    awaiting_ = false;
    confirmedPicture_ = QImage();
}

void GraphSelection::restore(MainWindow &form)
{
    if (!awaiting_)
        return;
    form.controls().canvas->setPicture(confirmedPicture_);
    form.state().graphPath = confirmedPath_;
    confirm();
}

namespace {

void warn(MainWindow &form, QWidget *parent, const QString &text)
{
    form.platform().showMessage(parent, QStringLiteral("Dikkat!"), text, MessageIcon::Exclamation);
}

// A blank, editable calibration panel at line 0 for a new graph; with the chooser on the
// screen when it comes from "&Grafik Değiştir".
void blankCalibrationEntry(MainWindow &form, bool showChooser)
{
    const MainWindowControls &c = form.controls();
    form.state().lineNumber = 0;
    c.lineNumberLabel->setText(QStringLiteral("0"));
    if (showChooser)
        form.windows().show(SecondaryWindow::GraphChooserWindow);
    // The values window is created hidden when missing; its list keeps its lines.
    if (ValuesWindow *values = form.windows().window<ValuesWindow>(SecondaryWindow::ValuesWindow))
        values->clearDrawingSurface();
    for (QLineEdit *box :
         {c.x0ValueBox, c.y0ValueBox, c.x1ValueBox, c.y1ValueBox, c.realXBox, c.realYBox})
        box->clear();
    c.x0Label->setText(QStringLiteral("x0"));
    c.y0Label->setText(QStringLiteral("y0"));
    c.x1Label->setText(QStringLiteral("xL"));
    c.y1Label->setText(QStringLiteral("yL"));
    c.xLogarithmicBox->setChecked(false);
    c.yLogarithmicBox->setChecked(false);
    c.tiltedAxesBox->setChecked(false);
    QWidget *const unlocked[] = {
        c.x0AssignButton, c.y0AssignButton, c.x1AssignButton,  c.y1AssignButton,  c.x0ValueBox,
        c.y0ValueBox,     c.x1ValueBox,     c.y1ValueBox,      c.x0Label,         c.y0Label,
        c.x1Label,        c.y1Label,        c.xLogarithmicBox, c.yLogarithmicBox, c.tiltedAxesBox};
    for (QWidget *control : unlocked)
        control->setEnabled(true);
}

} // namespace

QString graphRefusal(GraphPictureStatus status, const QString &graphPath)
{
    const QString shown = shownPath(graphPath);
    switch (status) {
    case GraphPictureStatus::Loaded:
        return {};
    case GraphPictureStatus::NotAPicture:
        return QStringLiteral("\"%1\" açılamadı: dosya bozuk ya da eksik, ya da BMP, JPEG, GIF, "
                              "PNG veya TIFF biçiminde bir resim değil.")
            .arg(shown);
    case GraphPictureStatus::Unsupported:
        return QStringLiteral("\"%1\" açılamadı: resim bozuk değil, ama piksel türü (örneğin 16 "
                              "bitlik CMYK ya da 12 bitlik JPEG) desteklenmiyor. Resmi 8 bitlik "
                              "RGB olarak kaydedip yeniden deneyiniz.")
            .arg(shown);
    case GraphPictureStatus::NamesTooLong:
        return QStringLiteral("\"%1\" açılamadı: resmin adı çok uzun. Noktaların yazılacağı "
                              "dosyaların adları (resmin adı, \"_\", çizgi numarası ve \".txt\") "
                              "en çok %2 bayt olabilir; resmin adını kısaltıp yeniden deneyiniz.")
            .arg(shown)
            .arg(longestFileName("."));
    case GraphPictureStatus::TooLarge:
        return QStringLiteral("\"%1\" açılamadı: resim çok büyük. En çok %2 milyon piksellik "
                              "resimler yüklenebilir.")
            .arg(shown)
            .arg(kMaxGraphPixels / 1'000'000);
    case GraphPictureStatus::Unreadable:
        return QStringLiteral("\"%1\" açılamadı: dosya okunamıyor ya da artık yok.").arg(shown);
    case GraphPictureStatus::NotAFile:
        return QStringLiteral("\"%1\" açılamadı: bu bir resim dosyası değil, bir klasör ya da "
                              "aygıt.")
            .arg(shown);
    }
    return {};
}

namespace {

// The picture at the path, or why it is refused: first whether its points files could be
// named in the working folder, then what the reader makes of it.
GraphPicture loadGraphPicture(const QString &graphPath)
{
    const GraphNames names =
        deriveGraphNames(pathBytes(graphPath).toStdString(), QDir::separator().toLatin1(), 0);
    if (!pointsFileNamesFit(names.graphBaseName, longestFileName(".")))
        return {GraphPictureStatus::NamesTooLong, {}};
    return readGraphPicture(graphPath);
}

// Decoding a large scan takes seconds on this thread: the main window is painted first, so that
// it never stands unpainted meanwhile, and the pointer shows that the program is busy.
GraphPicture readShowingBusy(MainWindow &form, const QString &graphPath)
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restore = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
    if (form.widget().isVisible())
        form.widget().repaint();
    return loadGraphPicture(graphPath);
}

// A file click: the picture goes on the canvas at once, and graphPath names it. A file that
// does not load leaves both as they were, and the highlight goes back to the picture shown,
// so graphPath always names it.
void showClickedPicture(MainWindow &form, GraphSelection &selection, GraphChooserWindow *chooser,
                        const QString &graphPath)
{
    const GraphPicture picture = readShowingBusy(form, graphPath);
    if (picture.status != GraphPictureStatus::Loaded) {
        chooser->highlightFile(pathFromBytes(QByteArray::fromStdString(form.state().graphPath)));
        warn(form, chooser, graphRefusal(picture.status, graphPath));
        return;
    }
    selection.keepConfirmed(form.controls().canvas->picture(), form.state().graphPath);
    form.controls().canvas->setPicture(picture.image);
    form.state().graphPath = pathBytes(graphPath).toStdString();
}

// "Vazgeç" or the frame's close box: the confirmed picture comes back on the canvas with its
// path, so the picture shown, the names and the placement around it agree again.
void abandonChoice(MainWindow &form, GraphSelection &selection, GraphChooserWindow *chooser)
{
    selection.restore(form);
    chooser->highlightFile(pathFromBytes(QByteArray::fromStdString(form.state().graphPath)));
    // The work file of the confirmed picture goes on recording.
    if (WorkContinuity *work = form.links().workContinuity)
        work->resume();
}

// "Tamam": the clicked picture becomes the graph of the run.
void confirmGraph(MainWindow &form, GraphSelection &selection, QWidget *chooser)
{
    DigitizerState &state = form.state();
    const MainWindowControls &c = form.controls();
    // Without a clicked picture there are no names to derive; nothing changes.
    if (state.graphPath.empty()) {
        warn(form, chooser, QStringLiteral("Önce bir grafik dosyası seçiniz."));
        return;
    }

    QWidget *const unlocked[] = {
        c.x0AssignButton, c.y0AssignButton, c.x1AssignButton, c.y1AssignButton, c.y2AssignButton,
        c.x0ValueBox,     c.y0ValueBox,     c.x1ValueBox,     c.y1ValueBox,     c.y2ValueBox};
    for (QWidget *control : unlocked)
        control->setEnabled(true);

    selection.confirm();
    GraphNames names =
        deriveGraphNames(state.graphPath, QDir::separator().toLatin1(), state.lineNumber);
    state.graphFileName = std::move(names.graphFileName);
    state.graphBaseName = std::move(names.graphBaseName);
    state.pointsFileName = std::move(names.pointsFileName);

    if (chooser)
        chooser->hide();
    placeCalibrationControls(c, kGraphX0LabelOffset, kGraphX1LabelOffset);

    c.pointsFileLabel->setText(shownText(state.pointsFileName));
    QPalette palette = c.pointsFileLabel->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    c.pointsFileLabel->setPalette(palette);

    takeUpWorkOfGraph(form);
}

} // namespace

bool openGraphPicture(MainWindow &form, const QString &path)
{
    const QString graphPath = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    const GraphPicture picture = readShowingBusy(form, graphPath);
    if (picture.status != GraphPictureStatus::Loaded) {
        warn(form, &form.widget(), graphRefusal(picture.status, graphPath));
        return false;
    }
    blankCalibrationEntry(form, false);
    form.controls().canvas->setPicture(picture.image);
    form.state().graphPath = pathBytes(graphPath).toStdString();
    confirmGraph(form, *form.links().graphSelection,
                 form.windows().loaded(SecondaryWindow::GraphChooserWindow));
    return true;
}

bool pictureAwaitsConfirmation(const MainWindow &form)
{
    const GraphSelection *selection = form.links().graphSelection;
    return selection && selection->awaitsConfirmation();
}

void connectGraphChooser(MainWindow &form)
{
    GraphSelection *const selection = new GraphSelection(form);
    form.links().graphSelection = selection;
    form.windows().registerFactory(SecondaryWindow::GraphChooserWindow, [&form, selection] {
        auto chooser = std::make_unique<GraphChooserWindow>(form.platform());
        GraphChooserWindow *const raw = chooser.get();
        QObject::connect(raw, &GraphChooserWindow::fileClicked, &form.widget(),
                         [&form, selection, raw](const QString &path) {
                             showClickedPicture(form, *selection, raw, path);
                         });
        QObject::connect(raw, &GraphChooserWindow::confirmRequested, &form.widget(),
                         [&form, selection, raw] { confirmGraph(form, *selection, raw); });
        QObject::connect(raw, &GraphChooserWindow::cancelled, &form.widget(),
                         [&form, selection, raw] { abandonChoice(form, *selection, raw); });
        QObject::connect(raw, &GraphChooserWindow::mainWindowRequested, &form.widget(),
                         [&form] { form.bringToFront(); });
        return std::unique_ptr<QWidget>(std::move(chooser));
    });
    QObject::connect(form.controls().changeGraphButton, &QPushButton::clicked, &form.widget(),
                     [&form] { blankCalibrationEntry(form, true); });
}

} // namespace tarlen
