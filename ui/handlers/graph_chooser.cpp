/*
 * Opens graph pictures, either image files or single PDF pages, and makes one of them the run's
 * graph. In the chooser window, a file click reads the picture and shows it at once. "Tamam"
 * confirms it: the calibration panel is blanked and the points file names are derived. "Vazgeç"
 * brings the confirmed picture back. openGraphPicture reads and confirms in one step, and
 * redrawGraphPage draws the current PDF page again at another resolution. All reading goes through
 * the picture reader, which passes each result to a callback, and graphRefusal turns every failed
 * status into the message the user sees.
 */
#include "core/files/graph_names.h"
#include "core/files/points_file.h"
#include "ui/canvas/graph_canvas.h"
#include "ui/graphfile/graph_chooser_window.h"
#include "ui/graphfile/graph_picture.h"
#include "ui/handlers/calibration_placement.h"
#include "ui/handlers/graph_opening.h"
#include "ui/handlers/handlers.h"
#include "ui/handlers/main_window.h"
#include "ui/handlers/picture_reading.h"
#include "ui/modules/adapter_modules.h"
#include "ui/platform/file_name_bytes.h"
#include "ui/platform/platform.h"
#include "ui/session/calibration_session.h"
#include "ui/session/graph_selection.h"
#include "ui/windows/page_choice_window.h"
#include "ui/windows/values_window.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace tarlen {

namespace {

// Confirming a graph swaps the offsets of the two x position labels that start-up uses.
constexpr int kGraphX0LabelOffset = 8;
constexpr int kGraphX1LabelOffset = 12;

} // namespace

namespace {

void warn(MainWindow &mainWindow, QWidget *parent, const QString &text)
{
    mainWindow.platform().showMessage(parent, QStringLiteral("Dikkat!"), text,
                                      MessageIcon::Exclamation);
}

// A blank, editable calibration panel at line 0 for a newly confirmed graph: no reference counts
// as assigned on it, whatever positions the state still holds from the last one.
void blankCalibrationEntry(MainWindow &mainWindow)
{
    const MainWindowControls &c = mainWindow.controls();
    // The state's line number and its label are reset together, so the label never shows a line
    // the state does not hold.
    mainWindow.state().lineNumber = 0;
    c.lineNumberLabel->setText(QStringLiteral("0"));
    // The values window is created hidden when missing; its list keeps its lines.
    if (ValuesWindow *values =
            mainWindow.windows().window<ValuesWindow>(SecondaryWindow::ValuesWindow))
        values->clearDrawingSurface();
    // Blank boxes, linear upright axes, no plane points (they belong to the picture they were
    // marked on), open to change; the positions stay, none counting as assigned.
    mainWindow.calibration().change([](CalibrationSetting &s) {
        // Everything the calibration reads is cleared inside one change call rather than field by
        // field.
        s.assigned = {};
        s.texts = {};
        s.xAxisMode = s.yAxisMode = 0;
        s.tiltedAxes = false;
        s.perspective = false;
        s.planePoints.clear();
        s.locked = false;
    });
    for (QLineEdit *box : {c.realXBox, c.realYBox})
        box->clear();
    // The controls are enabled to match the setting, which the change above has just unlocked.
    for (QWidget *control : c.visibleCalibrationPanel())
        control->setEnabled(true);
    // The reference labels go back to their plain names.
    c.x0Label->setText(QStringLiteral("x0"));
    c.y0Label->setText(QStringLiteral("y0"));
    c.x1Label->setText(QStringLiteral("xL"));
    c.y1Label->setText(QStringLiteral("yL"));
}

// Why a page of a PDF could not be drawn; empty for any other status.
QString pdfPageRefusal(const GraphPicture &picture, const QString &shown)
{
    // The statuses that graphRefusal words itself are listed here only to give an empty result.
    switch (picture.status) {
    case GraphPictureStatus::Loaded:
    case GraphPictureStatus::PdfPageNotChosen:
    case GraphPictureStatus::Stopped:
    case GraphPictureStatus::NotAPicture:
    case GraphPictureStatus::Unsupported:
    case GraphPictureStatus::NamesTooLong:
    case GraphPictureStatus::TooLarge:
    case GraphPictureStatus::Unreadable:
    case GraphPictureStatus::NotAFile:
    case GraphPictureStatus::PdfPasswordProtected:
    case GraphPictureStatus::PdfBroken:
    case GraphPictureStatus::PdfModuleMissing:
        return {};
    case GraphPictureStatus::PdfPageOutOfMemory:
        return QStringLiteral("\"%1\" açılamadı: %2. sayfa çizilirken %3 MB bellek sınırına "
                              "ulaşıldı; bu sayfa çizilmedi. Daha düşük bir çözünürlükle "
                              "deneyiniz.")
            .arg(shown)
            .arg(picture.pdfPage)
            .arg(picture.drawing.memoryLimit >> 20);
    case GraphPictureStatus::PdfPageTooLong:
        return QStringLiteral("\"%1\" açılamadı: %2. sayfanın çizimi %3 saniyelik işlemci "
                              "süresini aştı; bu sayfa çizilmedi.")
            .arg(shown)
            .arg(picture.pdfPage)
            .arg(picture.drawing.cpuSeconds);
    case GraphPictureStatus::PdfPageDrawerEnded: {
        // The signal part is added only when the drawing process reports a positive signal.
        // Otherwise the text joins straight on to "sona erdi".
        const QString how = picture.drawing.signal > 0
                                ? QStringLiteral(" (sinyal %1)").arg(picture.drawing.signal)
                                : QString();
        return QStringLiteral("\"%1\" açılamadı: %2. sayfayı çizen süreç beklenmedik biçimde "
                              "sona erdi%3; bu sayfa çizilmedi.")
            .arg(shown)
            .arg(picture.pdfPage)
            .arg(how);
    }
    case GraphPictureStatus::PdfPageDrawerMissing:
        return QStringLiteral("\"%1\" açılamadı: %2. sayfayı çizecek program (%3) "
                              "başlatılamadı; Tarlen eksik kurulmuş olabilir. Tarlen'i yeniden "
                              "kurunuz.\n\nAyrıntı: %4")
            .arg(shown)
            .arg(picture.pdfPage)
            .arg(pageDrawerFileName(), picture.drawing.problem);
    case GraphPictureStatus::PdfNoSuchPage:
        return QStringLiteral("\"%1\" açılamadı: PDF'te %2. sayfa yok; %3 sayfa var.")
            .arg(shown)
            .arg(picture.pdfPage)
            .arg(picture.pdfPageCount);
    case GraphPictureStatus::PdfImageTooLarge: {
        const DeclaredImageSize &image = picture.largeImage;
        // The colour component count is named only when the image declares more than one
        // component.
        const QString components =
            image.components > 1 ? QStringLiteral(" ve %1 renk bileşeni").arg(image.components)
                                 : QString();
        return QStringLiteral(
                   "\"%1\" açılamadı: %2. sayfadaki bir resim %3\u00a0×\u00a0%4 piksel%5 "
                   "olduğunu söylüyor. Tarlen bir resimde en çok %6 milyon örnek "
                   "çözer; bu sayfa çizilmedi.")
            .arg(shown)
            .arg(picture.pdfPage)
            .arg(image.width)
            .arg(image.height)
            .arg(components)
            .arg(kMaxPdfImageSamples / 1'000'000);
    }
    case GraphPictureStatus::PdfPageTooLarge: {
        // A largest resolution of zero or less means that no resolution fits, and the message says
        // so instead of giving a figure.
        const QString fits =
            picture.largestDpi > 0
                ? QStringLiteral("Bu sayfa en çok %1 dpi ile açılabilir.").arg(picture.largestDpi)
                : QStringLiteral("Bu sayfa hiçbir çözünürlükte açılamaz.");
        return QStringLiteral("\"%1\" açılamadı: %2. sayfa %3 dpi çözünürlükte %4 milyon "
                              "pikselden büyük olur. %5")
            .arg(shown)
            .arg(picture.pdfPage)
            .arg(picture.pdfDpi)
            .arg(kMaxGraphPixels / 1'000'000)
            .arg(fits);
    }
    }
    // Reached only for a status value outside the listed enumerators.
    return {};
}

} // namespace

QString graphRefusal(const GraphPicture &picture, const QString &graphPath)
{
    // Every message names the file in its shown form, not in its raw path form.
    const QString shown = shownPath(graphPath);
    switch (picture.status) {
    case GraphPictureStatus::Loaded:
    case GraphPictureStatus::PdfPageNotChosen:
    case GraphPictureStatus::Stopped:
        // These three statuses give no message. A loaded picture is no refusal, an unchosen page
        // leads to the page question, and a stop was the user's own choice.
        return {};
    case GraphPictureStatus::NotAPicture:
        return QStringLiteral("\"%1\" açılamadı: dosya bozuk ya da eksik, ya da BMP, JPEG, GIF, "
                              "PNG, TIFF veya PDF biçiminde bir dosya değil.")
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
    case GraphPictureStatus::PdfPasswordProtected:
        return QStringLiteral("\"%1\" açılamadı: PDF parolayla korunuyor. Parolasız bir "
                              "kopyasını açınız.")
            .arg(shown);
    case GraphPictureStatus::PdfBroken:
        return QStringLiteral("\"%1\" açılamadı: PDF dosyası bozuk.").arg(shown);
    case GraphPictureStatus::PdfModuleMissing:
        return QStringLiteral("\"%1\" açılamadı: PDF dosyalarını okuyan modül (%2) "
                              "yüklenemedi; Tarlen eksik kurulmuş olabilir. Tarlen'i yeniden "
                              "kurunuz.\n\nAyrıntı: %3")
            .arg(shown, moduleFileName(AdapterModule::Pdf), moduleProblem(AdapterModule::Pdf));
    case GraphPictureStatus::PdfPageOutOfMemory:
    case GraphPictureStatus::PdfPageTooLong:
    case GraphPictureStatus::PdfPageDrawerEnded:
    case GraphPictureStatus::PdfPageDrawerMissing:
    case GraphPictureStatus::PdfNoSuchPage:
    case GraphPictureStatus::PdfImageTooLarge:
    case GraphPictureStatus::PdfPageTooLarge:
        // Every page-level PDF failure is worded by pdfPageRefusal, which gets the same shown
        // name.
        return pdfPageRefusal(picture, shown);
    }
    return {};
}

namespace {

bool namesFit(const QString &graphPath, int pdfPage)
{
    const GraphNames names = deriveGraphNames(pathBytes(graphPath).toStdString(),
                                              QDir::separator().toLatin1(), 0, pdfPage);
    return pointsFileNamesFit(names.graphBaseName, longestFileName("."));
}

// "Sayfa Seç" for a PDF of several pages: the page and the resolution, or none for "Vazgeç".
std::optional<PdfPageRequest> askPdfPage(MainWindow &mainWindow, QWidget *parent,
                                         const QString &graphPath, const GraphPicture &picture,
                                         int dpi)
{
    // The document is shared with the preview lambda, so it stays alive for as long as the page
    // window can ask for previews.
    const std::shared_ptr<const PdfDocument> pdf = picture.pdf;
    // A small picture of the page; one that takes long to draw is given up.
    auto preview = [pdf](int page, QSize room) {
        constexpr auto kLongest = std::chrono::milliseconds(500);
        const QSizeF points = pdf->pageSize(page);
        if (points.isEmpty())
            return QImage();
        // PDF page sizes are in points, 72 to the inch, so this is the resolution that fits the
        // page into the room. A 612×792 point page in a 300×400 room gives 72 × min(0.490, 0.505)
        // ≈ 35.3.
        const double fit =
            72.0 * std::min(room.width() / points.width(), room.height() / points.height());
        return pdf
            ->render(page, fit, PdfRenderStop{nullptr, std::chrono::steady_clock::now() + kLongest})
            .image;
    };
    PageChoiceWindow window(shownPath(QFileInfo(graphPath).fileName()), picture.pdfPageCount, dpi,
                            preview, parent);
    // The dialog returns false for "Vazgeç", which the caller treats as a stop.
    if (!mainWindow.platform().runDialog(window))
        return std::nullopt;
    return PdfPageRequest{window.page(), window.dpi()};
}

// Gives `then` the picture at the path, or why it is refused: first whether its points files
// could be named in the working folder, then what the reader makes of it. A PDF of several pages
// opened without a page asks which one. Reading runs off the event loop; "Durdur" or "Vazgeç" in
// the page question give Stopped, which is told nothing.
void loadGraphPicture(MainWindow &mainWindow, QWidget *parent, const QString &graphPath,
                      const GraphOpening &opening, std::function<void(GraphPicture)> then)
{
    // A name that is too long is refused before the file is read at all.
    if (!namesFit(graphPath, 0)) {
        then({GraphPictureStatus::NamesTooLong, {}});
        return;
    }
    if (parent && parent->isVisible())
        parent->repaint();
    // With no page given, page 0 is requested. With no resolution given, kDefaultPdfDpi is used.
    const PdfPageRequest request{opening.page.value_or(0), opening.dpi.value_or(kDefaultPdfDpi)};
    const QString shown = shownPath(QFileInfo(graphPath).fileName());
    // The page read is named in the working folder too.
    auto named = [graphPath, then](const GraphPicture &picture) {
        if (picture.status == GraphPictureStatus::Loaded && picture.pdfPage > 0 &&
            !namesFit(graphPath, picture.pdfPage))
            then({GraphPictureStatus::NamesTooLong, {}});
        else
            then(picture);
    };
    PictureReader &reader = pictureReader(mainWindow);
    reader.read(
        parent, shown,
        [graphPath, request](const std::atomic_bool &stop) {
            return readGraphPicture(graphPath, request, &stop);
        },
        [&mainWindow, &reader, parent = QPointer<QWidget>(parent), graphPath, request, shown,
         named](const GraphPicture &picture) {
            // Only a PDF whose page is not yet chosen asks the question. Every other result goes
            // straight through the name check.
            if (picture.status != GraphPictureStatus::PdfPageNotChosen) {
                named(picture);
                return;
            }
            const std::optional<PdfPageRequest> chosen =
                askPdfPage(mainWindow, parent, graphPath, picture, request.dpi);
            if (!chosen) {
                // A cancelled page question passes Stopped to `then`, and graphRefusal gives that
                // status no message.
                named({GraphPictureStatus::Stopped, {}});
                return;
            }
            // The second read draws the chosen page from the document that is already open, and
            // its result takes the same name check.
            reader.read(
                parent, shown,
                [pdf = picture.pdf, chosen](const std::atomic_bool &stop) {
                    return drawPdfPage(pdf, *chosen, &stop);
                },
                named);
        });
}

// The picture read becomes the canvas's, and graphPath with its page names it.
void showPicture(MainWindow &mainWindow, const GraphPicture &picture, const QString &graphPath)
{
    mainWindow.controls().canvas->setPicture(picture.image);
    DigitizerState &state = mainWindow.state();
    state.graphPath = pathBytes(graphPath).toStdString();
    state.graphPage = picture.pdfPage;
    // A picture with no PDF page keeps resolution 0 in the state.
    state.graphDpi = picture.pdfPage > 0 ? picture.pdfDpi : 0;
}

// A file click: the picture goes on the canvas at once, and graphPath names it. A file that
// does not load leaves both as they were, and the highlight goes back to the picture shown,
// so graphPath always names it.
void showClickedPicture(MainWindow &mainWindow, GraphSelection &selection,
                        GraphChooserWindow *chooser, const QString &graphPath)
{
    loadGraphPicture(
        mainWindow, chooser, graphPath, {},
        [&mainWindow, &selection, chooser = QPointer<GraphChooserWindow>(chooser),
         graphPath](const GraphPicture &picture) {
            // The state was left untouched, so the highlight goes back to the picture that is
            // still on the canvas.
            if (picture.status != GraphPictureStatus::Loaded) {
                if (chooser)
                    chooser->highlightFile(
                        pathFromBytes(QByteArray::fromStdString(mainWindow.state().graphPath)));
                if (const QString refusal = graphRefusal(picture, graphPath); !refusal.isEmpty())
                    warn(mainWindow, chooser, refusal);
                return;
            }
            // The selection is handed the canvas picture before showPicture replaces it.
            selection.keepConfirmed(mainWindow.controls().canvas->picture());
            showPicture(mainWindow, picture, graphPath);
        });
}

// "Vazgeç" or the frame's close box: the confirmed picture comes back on the canvas with its
// path, so the picture shown, the names and the placement around it agree again.
void abandonChoice(MainWindow &mainWindow, GraphSelection &selection, GraphChooserWindow *chooser)
{
    selection.abandon();
    // The highlight is read after abandon, so it follows whatever path the state holds at that
    // point.
    chooser->highlightFile(pathFromBytes(QByteArray::fromStdString(mainWindow.state().graphPath)));
}

// "Tamam": the clicked picture becomes the graph of the run.
void confirmGraph(MainWindow &mainWindow, GraphSelection &selection, QWidget *chooser)
{
    DigitizerState &state = mainWindow.state();
    const MainWindowControls &c = mainWindow.controls();
    // Without a clicked picture there are no names to derive; nothing changes.
    if (state.graphPath.empty()) {
        warn(mainWindow, chooser, QStringLiteral("Önce bir grafik dosyası seçiniz."));
        return;
    }

    // Only now is the calibration of the graph before given up: "Vazgeç" keeps it whole.
    blankCalibrationEntry(mainWindow);
    // The reference entry controls are enabled on top of the calibration panel.
    for (QWidget *control : c.referenceEntry())
        control->setEnabled(true);

    // confirm runs before the names change, and finishConfirmation runs only after the labels and
    // the placement are done.
    selection.confirm();
    GraphNames names = deriveGraphNames(state.graphPath, QDir::separator().toLatin1(),
                                        state.lineNumber, state.graphPage);
    state.graphFileName = std::move(names.graphFileName);
    state.graphBaseName = std::move(names.graphBaseName);
    state.pointsFileName = std::move(names.pointsFileName);

    // The chooser is null when openGraphPicture confirms without a chooser window loaded.
    if (chooser)
        chooser->hide();
    // The confirmed graph uses its own label offsets, which are swapped relative to start-up.
    placeCalibrationControls(c, kGraphX0LabelOffset, kGraphX1LabelOffset);

    c.pointsFileLabel->setText(shownText(state.pointsFileName));
    QPalette palette = c.pointsFileLabel->palette();
    // The points file label is set to black text whatever colour it had before.
    palette.setColor(QPalette::WindowText, Qt::black);
    c.pointsFileLabel->setPalette(palette);

    selection.finishConfirmation();
}

} // namespace

void openGraphPicture(MainWindow &mainWindow, const QString &path, const GraphOpening &opening,
                      std::function<void(bool opened)> done)
{
    // The path is made absolute with native separators, which is the form that deriveGraphNames
    // splits with QDir::separator().
    const QString graphPath = QDir::toNativeSeparators(absolutePathOf(path));
    loadGraphPicture(
        mainWindow, &mainWindow.widget(), graphPath, opening,
        [&mainWindow, graphPath, done = std::move(done)](const GraphPicture &picture) {
            const bool loaded = picture.status == GraphPictureStatus::Loaded;
            if (!loaded) {
                if (const QString refusal = graphRefusal(picture, graphPath); !refusal.isEmpty())
                    warn(mainWindow, &mainWindow.widget(), refusal);
            } else {
                showPicture(mainWindow, picture, graphPath);
                // The chooser's click step is skipped here. The picture is shown and confirmed at
                // once, and an open chooser is hidden.
                confirmGraph(mainWindow, mainWindow.graphSelection(),
                             mainWindow.windows().loaded(SecondaryWindow::GraphChooserWindow));
            }
            // done is told the result after any warning, whether or not the picture loaded.
            if (done)
                done(loaded);
        });
}

void redrawGraphPage(MainWindow &mainWindow, int dpi, std::function<void(bool drawn)> done)
{
    const DigitizerState &state = mainWindow.state();
    // The stored page is reused, so only the resolution changes. Names are not derived again and
    // no page question is asked.
    const QString graphPath = pathFromBytes(QByteArray::fromStdString(state.graphPath));
    pictureReader(mainWindow)
        .read(
            &mainWindow.widget(), shownPath(QFileInfo(graphPath).fileName()),
            [graphPath,
             request = PdfPageRequest{state.graphPage, dpi}](const std::atomic_bool &stop) {
                return readGraphPicture(graphPath, request, &stop);
            },
            [&mainWindow, graphPath, done = std::move(done)](const GraphPicture &picture) {
                const bool drawn = picture.status == GraphPictureStatus::Loaded;
                if (!drawn) {
                    if (const QString refusal = graphRefusal(picture, graphPath);
                        !refusal.isEmpty())
                        warn(mainWindow, &mainWindow.widget(), refusal);
                } else {
                    mainWindow.controls().canvas->setPicture(picture.image);
                    // Only the picture and its resolution change. The path, the page and the names
                    // stay as they were.
                    mainWindow.state().graphDpi = picture.pdfDpi;
                    // The controls are placed again around the canvas as setPicture left it.
                    placeCalibrationControls(mainWindow.controls(), kGraphX0LabelOffset,
                                             kGraphX1LabelOffset);
                }
                if (done)
                    done(drawn);
            });
}

namespace {

// Where a new chooser starts: the folder last shown in a chooser of this run, else the folder
// of the picture shown, else the user's home folder; the first of them that can be read.
QString chooserStartFolder(const MainWindow &mainWindow, const QString &lastShown)
{
    const QString graphPath =
        pathFromBytes(QByteArray::fromStdString(mainWindow.state().graphPath));
    const QString pictureFolder =
        graphPath.isEmpty() ? QString() : QFileInfo(graphPath).absolutePath();
    // The candidates are tried in order, and an empty or unreadable folder is skipped. If none can
    // be used, the result is empty.
    for (const QString &folder : {lastShown, pictureFolder, mainWindow.platform().homeFolder()})
        if (!folder.isEmpty() && QFileInfo(folder).isDir() && QFileInfo(folder).isReadable())
            return folder;
    return {};
}

} // namespace

void connectGraphChooser(MainWindow &mainWindow)
{
    GraphSelection *const selection = &mainWindow.graphSelection();
    // The last folder lives outside any one chooser, so a chooser made again starts where the
    // previous one was.
    auto lastShown = std::make_shared<QString>();
    mainWindow.windows().registerFactory(
        SecondaryWindow::GraphChooserWindow, [&mainWindow, selection, lastShown] {
            auto chooser = std::make_unique<GraphChooserWindow>(
                mainWindow.platform(), chooserStartFolder(mainWindow, *lastShown));
            GraphChooserWindow *const raw = chooser.get();
            *lastShown = raw->folderPath();
            QObject::connect(raw, &GraphChooserWindow::folderShown, &mainWindow.widget(),
                             [lastShown](const QString &folder) { *lastShown = folder; });
            // These connections are made on the chooser itself, so they end when that chooser is
            // destroyed.
            QObject::connect(raw, &GraphChooserWindow::fileClicked, &mainWindow.widget(),
                             [&mainWindow, selection, raw](const QString &path) {
                                 showClickedPicture(mainWindow, *selection, raw, path);
                             });
            QObject::connect(
                raw, &GraphChooserWindow::confirmRequested, &mainWindow.widget(),
                [&mainWindow, selection, raw] { confirmGraph(mainWindow, *selection, raw); });
            QObject::connect(
                raw, &GraphChooserWindow::cancelled, &mainWindow.widget(),
                [&mainWindow, selection, raw] { abandonChoice(mainWindow, *selection, raw); });
            QObject::connect(raw, &GraphChooserWindow::mainWindowRequested, &mainWindow.widget(),
                             [&mainWindow] { mainWindow.bringToFront(); });
            return std::unique_ptr<QWidget>(std::move(chooser));
        });
    // The chooser only: the graph, its calibration and its line change on "Tamam".
    QObject::connect(mainWindow.controls().changeGraphButton, &QPushButton::clicked,
                     &mainWindow.widget(), [&mainWindow] {
                         // The chooser is shown before the selection starts a choice.
                         mainWindow.windows().show(SecondaryWindow::GraphChooserWindow);
                         mainWindow.graphSelection().startChoice();
                     });
}

} // namespace tarlen
