#include "adapters/pdf/pdf_page_drawing.h"
#include "tests/support/hand_pdf.h"
#include "tests/support/main_window_test.h"
#include "tests/support/picture_reading_wait.h"
#include "tests/support/sample_calibration.h"
#include "ui/canvas/graph_canvas.h"
#include "ui/graphfile/graph_chooser_window.h"
#include "ui/handlers/graph_opening.h"
#include "ui/handlers/main_window_controls.h"
#include "ui/handlers/picture_reading.h"
#include "ui/main/digitizer_window.h"
#include "ui/modules/page_drawer_protocol.h"
#include "ui/modules/separate_page_drawing.h"
#include "ui/windows/extraction_window.h"
#include "ui/windows/loading_window.h"
#include "ui/windows/page_choice_window.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeySequence>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <memory>
#include <thread>

using namespace tarlen;
using testing::HandPdfPage;

namespace {

// Pages told apart by their size: page k is k inches wide and two high, with a black
// diagonal, so at 200 dpi it is 200k by 400 pixels.
std::vector<HandPdfPage> pagesOfWidths(int count)
{
    std::vector<HandPdfPage> pages;
    for (int k = 1; k <= count; ++k)
        pages.push_back(testing::handPdfPage(
            72.0 * k, 144, "0 G 2 w 0 0 m " + std::to_string(72 * k) + " 144 l S"));
    return pages;
}

void writePdf(const QString &name, const std::vector<HandPdfPage> &pages, bool locked = false)
{
    QFile file(name);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    const std::string bytes = testing::handWrittenPdf(pages, locked);
    QCOMPARE(file.write(bytes.data(), qint64(bytes.size())), qint64(bytes.size()));
}

// Answers "Sayfa Seç" with a page and a resolution, pressing "Tamam" as the user would.
std::function<bool(QDialog &)> choosePage(int page, int dpi)
{
    return [page, dpi](QDialog &dialog) {
        dialog.findChild<QSpinBox *>(QStringLiteral("pageBox"))->setValue(page);
        dialog.findChild<QSpinBox *>(QStringLiteral("dpiBox"))->setValue(dpi);
        dialog.findChild<QPushButton *>(QStringLiteral("okButton"))->click();
        return dialog.result() == QDialog::Accepted;
    };
}

// Presses "Durdur" in the loading window whenever one is shown, as long as the timer runs.
void pressDurdurWhenShown(QTimer &timer)
{
    QObject::connect(&timer, &QTimer::timeout, [] {
        for (QWidget *window : QApplication::topLevelWidgets())
            if (auto *loading = qobject_cast<LoadingWindow *>(window);
                loading && loading->isVisible())
                loading->findChild<QPushButton *>(QStringLiteral("stopButton"))->click();
    });
    timer.start(20);
}

// A page that takes seconds to draw, most of it in one step that no stop is asked in: a JPEG 2000
// picture of 144 million samples (within the limit), which the decoder fills whole, then
// hundreds of page-wide fills.
HandPdfPage slowPage()
{
    std::string fills;
    for (int i = 0; i < 600; ++i)
        fills += std::to_string(i % 10 / 10.0) + " g 0 0 m 200 " + std::to_string(i % 200) +
                 " l 0 200 l h f\n";
    HandPdfPage page =
        testing::handPdfPage(200, 200, "q 100 0 0 100 50 50 cm /Scan Do Q\n" + fills);
    page.scanWidth = 50;
    page.scanHeight = 50;
    page.scanEncoding = "/Filter /JPXDecode";
    page.scanSamples = testing::handJpeg2000(12000, 12000, 1);
    return page;
}

// Whether the process has ended and been waited for.
bool processGone(qint64 pid)
{
    return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

} // namespace

class TestPdfOpening : public testing::MainWindowTest {
    Q_OBJECT

private slots:
    void opensTheAskedPage_data();
    void opensTheAskedPage();
    void refusedPdfsSaySo_data();
    void refusedPdfsSaySo();
    void pageQuestionVazgecChangesNothing();
    void pageQuestionDefaultsAndPreview();
    void chooserClickOnAPdfAsksForThePage();
    void evetDrawsThePageAtTheResolutionOfTheWork();
    void durdurEndsALongReading();
    void durdurEndsThePageDrawer();
    void windowClosedWhileAPageIsDrawn_data();
    void windowClosedWhileAPageIsDrawn();
    void pageDrawerEndsAreTold_data();
    void pageDrawerEndsAreTold();
    void herKoseGivesOneRecordPerVertex();
    void scannedPartFallsBackToThePixelFinder();
    void pageTooLargeToReadSaysWhyItUsedThePixels();
    void simgelerGivesTheDrawnSeriesWithoutItsLegendSample();
    void scannedPlotSaysItUsedThePixels_data();
    void scannedPlotSaysItUsedThePixels();

private:
    ExtractionWindow *openExtraction();
    void openDatasheet();
};

// A datasheet page at 72 dpi (a point a pixel): a red curve of twelve vertices whose canvas x
// positions are the sample calibration's 10, 11, ... 21, and a scanned picture holding a dark
// line of its own.
void TestPdfOpening::openDatasheet()
{
    std::string curve = "1 0 0 RG 1.2 w\n";
    for (int k = 0; k < 12; ++k)
        curve += QStringLiteral("%1 %2 %3\n")
                     .arg(88.5 + 7.4 * k, 0, 'f', 1)
                     .arg(200 + 9 * (k % 4))
                     .arg(k == 0 ? QStringLiteral("m") : QStringLiteral("l"))
                     .toStdString();
    HandPdfPage page =
        testing::handPdfPage(400, 300, curve + "S\nq 200 0 0 40 150 20 cm /Scan Do Q");
    page.scanWidth = 100;
    page.scanHeight = 20;
    page.scanSamples = std::string(100 * 20, '\xff');
    page.scanSamples.replace(100 * 10, 100, std::string(100, '\0'));
    writePdf(QStringLiteral("veri.pdf"), {page});
    QVERIFY(testing::openGraphPictureNow(mainWindow(), QStringLiteral("veri.pdf"), {1, 72}));
    testing::calibrateSampleGraph(mainWindow());
    mainWindow().state().lineNumber = 1;
}

ExtractionWindow *TestPdfOpening::openExtraction()
{
    controls().automaticExtractionButton->click();
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *window = qobject_cast<ExtractionWindow *>(top); window && window->isVisible())
            return window;
    return nullptr;
}

void TestPdfOpening::opensTheAskedPage_data()
{
    QTest::addColumn<int>("pageCount");
    QTest::addColumn<int>("page");     // --page, 0 for none
    QTest::addColumn<int>("dpi");      // --dpi, 0 for none
    QTest::addColumn<int>("answered"); // the page chosen in "Sayfa Seç" at 100 dpi, 0: not asked
    QTest::addColumn<int>("shownPage");
    QTest::addColumn<int>("shownDpi");

    QTest::newRow("one page without --page, not asked") << 1 << 0 << 0 << 0 << 1 << 200;
    QTest::newRow("one page with --dpi") << 1 << 0 << 150 << 0 << 1 << 150;
    QTest::newRow("--page 2 of three, not asked") << 3 << 2 << 0 << 0 << 2 << 200;
    QTest::newRow("--page 3 --dpi 72") << 3 << 3 << 72 << 0 << 3 << 72;
    QTest::newRow("three pages without --page: asked") << 3 << 0 << 0 << 3 << 3 << 100;
}

void TestPdfOpening::opensTheAskedPage()
{
    QFETCH(int, pageCount);
    QFETCH(int, page);
    QFETCH(int, dpi);
    QFETCH(int, answered);
    QFETCH(int, shownPage);
    QFETCH(int, shownDpi);

    writePdf(QStringLiteral("rapor.pdf"), pagesOfWidths(pageCount));
    if (answered > 0)
        platform().answerDialog = choosePage(answered, 100);
    GraphOpening opening;
    if (page > 0)
        opening.page = page;
    if (dpi > 0)
        opening.dpi = dpi;

    QVERIFY(testing::openGraphPictureNow(mainWindow(), QStringLiteral("rapor.pdf"), opening));

    QCOMPARE(platform().messages.size(), 0);
    QCOMPARE(platform().dialogs,
             answered > 0 ? QList<QString>{QStringLiteral("Sayfa Seç")} : QList<QString>{});
    const QImage &picture = mainWindow().controls().canvas->picture();
    QCOMPARE(picture.size(), QSize(shownPage * shownDpi, 2 * shownDpi));
    // Drawn on white, the diagonal (from the bottom left) dark through the middle.
    QCOMPARE(picture.pixelColor(2, 1), QColor(Qt::white));
    QVERIFY(qGray(picture.pixel(picture.width() / 2, picture.height() / 2)) < 128);
    QCOMPARE(mainWindow().state().graphPage, shownPage);
    QCOMPARE(mainWindow().state().graphDpi, shownDpi);
    const QString base = QStringLiteral("rapor-s%1").arg(shownPage);
    QCOMPARE(QString::fromStdString(mainWindow().state().graphBaseName), base);
    QCOMPARE(mainWindow().controls().pointsFileLabel->text(), base + QStringLiteral("_0.txt"));
}

void TestPdfOpening::refusedPdfsSaySo_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<QString>("reason");

    const auto pdf = [](const std::vector<HandPdfPage> &pages, bool locked = false) {
        return QByteArray::fromStdString(testing::handWrittenPdf(pages, locked));
    };
    QTest::newRow("password") << pdf(pagesOfWidths(1), true) << 0 << 0
                              << QStringLiteral("açılamadı: PDF parolayla korunuyor.");
    QTest::newRow("broken") << QByteArray("%PDF-1.4\n1 0 obj << /Type /Cat") << 0 << 0
                            << QStringLiteral("açılamadı: PDF dosyası bozuk.");
    QTest::newRow("a page past the last") << pdf(pagesOfWidths(3)) << 5 << 0
                                          << QStringLiteral("açılamadı: PDF'te 5. sayfa yok; 3 "
                                                            "sayfa var.");
    // 1000 pt square: 12236 pixels a side at 881 dpi (149.7 million), 12250 at 882 (150.06).
    QTest::newRow("page too large at the resolution")
        << pdf({testing::handPdfPage(1000, 1000)}) << 1 << 2400
        << QStringLiteral("açılamadı: 1. sayfa 2400 dpi çözünürlükte 150 milyon pikselden büyük "
                          "olur. Bu sayfa en çok 881 dpi ile açılabilir.");
    // A picture of a few dozen bytes whose header declares billions of samples: its decoder
    // would take minutes and gigabytes before "Durdur" could act, so the page is refused first.
    const auto pageWithPicture = [&pdf](const std::string &encoding, const std::string &data) {
        HandPdfPage page = testing::handPdfPage(200, 200, "q 100 0 0 100 50 50 cm /Scan Do Q");
        page.scanWidth = 50;
        page.scanHeight = 50;
        page.scanEncoding = encoding;
        page.scanSamples = data;
        return pdf({page});
    };
    QTest::newRow("huge JPEG 2000 picture")
        << pageWithPicture("/Filter /JPXDecode", testing::handJpeg2000(20000, 20000, 3)) << 0 << 0
        << QStringLiteral(
               "açılamadı: 1. sayfadaki bir resim 20000\u00a0×\u00a020000 piksel ve 3 renk "
               "bileşeni olduğunu söylüyor. Tarlen bir resimde en çok 150 milyon "
               "örnek çözer; bu sayfa çizilmedi.");
    QTest::newRow("huge JBIG2 picture")
        << pageWithPicture("/ColorSpace /DeviceGray /BitsPerComponent 1 /Filter /JBIG2Decode",
                           testing::handJbig2(60000, 60000))
        << 0 << 0
        << QStringLiteral(
               "açılamadı: 1. sayfadaki bir resim 60000\u00a0×\u00a060000 piksel olduğunu "
               "söylüyor.");
}

void TestPdfOpening::refusedPdfsSaySo()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, page);
    QFETCH(int, dpi);
    QFETCH(QString, reason);

    // The name does not say PDF: the bytes do.
    QFile file(QStringLiteral("belge.dat"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    GraphOpening opening;
    if (page > 0)
        opening.page = page;
    if (dpi > 0)
        opening.dpi = dpi;
    const QImage before = mainWindow().controls().canvas->picture();

    QVERIFY(!testing::openGraphPictureNow(mainWindow(), QStringLiteral("belge.dat"), opening));

    QCOMPARE(platform().messages.size(), 1);
    QVERIFY2(platform().messages.first().text.contains(reason),
             qPrintable(platform().messages.first().text));
    QVERIFY(platform().messages.first().text.contains(QStringLiteral("belge.dat")));
    QCOMPARE(mainWindow().controls().canvas->picture(), before);
    QCOMPARE(mainWindow().state().graphPage, 0);
}

void TestPdfOpening::pageQuestionVazgecChangesNothing()
{
    writePdf(QStringLiteral("rapor.pdf"), pagesOfWidths(2));
    platform().answerDialog = [](QDialog &dialog) {
        QTest::keyClick(&dialog, Qt::Key_Escape);
        return dialog.result() == QDialog::Accepted;
    };
    const QImage before = mainWindow().controls().canvas->picture();
    const std::string graphBefore = mainWindow().state().graphBaseName;

    QVERIFY(!testing::openGraphPictureNow(mainWindow(), QStringLiteral("rapor.pdf")));

    QCOMPARE(platform().dialogs.size(), 1);
    QCOMPARE(platform().messages.size(), 0);
    QCOMPARE(mainWindow().controls().canvas->picture(), before);
    QCOMPARE(mainWindow().state().graphBaseName, graphBefore);
}

void TestPdfOpening::pageQuestionDefaultsAndPreview()
{
    writePdf(QStringLiteral("rapor.pdf"), pagesOfWidths(3));
    QString previewsSeen;
    platform().answerDialog = [&](QDialog &dialog) {
        auto *pageBox = dialog.findChild<QSpinBox *>(QStringLiteral("pageBox"));
        auto *dpiBox = dialog.findChild<QSpinBox *>(QStringLiteral("dpiBox"));
        auto *preview = dialog.findChild<QLabel *>(QStringLiteral("pagePreview"));
        auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("okButton"));
        // Page 1 of 3 at 200 dpi, "Tamam" the default.
        previewsSeen += QStringLiteral("%1/%2 %3 %4;")
                            .arg(pageBox->value())
                            .arg(pageBox->maximum())
                            .arg(dpiBox->value())
                            .arg(ok->isDefault());
        // The preview follows the page: page 1 one inch wide, page 3 three.
        for (int page : {1, 3}) {
            pageBox->setValue(page);
            const QPixmap shown = preview->pixmap();
            previewsSeen += QStringLiteral("%1:%2;").arg(page).arg(
                shown.isNull() ? 0.0 : double(shown.width()) / shown.height(), 0, 'f', 1);
        }
        // Enter is "Tamam".
        dialog.show();
        QTest::keyClick(&dialog, Qt::Key_Return);
        return dialog.result() == QDialog::Accepted;
    };

    QVERIFY(testing::openGraphPictureNow(mainWindow(), QStringLiteral("rapor.pdf")));

    QCOMPARE(previewsSeen, QStringLiteral("1/3 200 1;1:0.5;3:1.5;"));
    QCOMPARE(mainWindow().state().graphPage, 3);
    QCOMPARE(mainWindow().controls().canvas->picture().size(), QSize(600, 400));
}

void TestPdfOpening::chooserClickOnAPdfAsksForThePage()
{
    writePdf(QStringLiteral("Veri.PDF"), pagesOfWidths(2));
    platform().answerDialog = choosePage(2, 150);
    mainWindow().controls().changeGraphButton->click();
    auto *chooser = qobject_cast<GraphChooserWindow *>(
        mainWindow().windows().loaded(SecondaryWindow::GraphChooserWindow));
    QVERIFY(chooser);
    QListWidget *list = chooser->fileList();
    const QList<QListWidgetItem *> found =
        list->findItems(QStringLiteral("Veri.PDF"), Qt::MatchExactly);
    QCOMPARE(found.size(), 1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(found.first()).center());
    QVERIFY(testing::waitForPictureReading());
    QCOMPARE(platform().dialogs, QList<QString>{QStringLiteral("Sayfa Seç")});
    QCOMPARE(mainWindow().controls().canvas->picture().size(), QSize(300, 300));

    chooser->confirmButton()->click();

    QCOMPARE(mainWindow().controls().pointsFileLabel->text(), QStringLiteral("Veri-s2_0.txt"));
    QCOMPARE(platform().messages.size(), 0);
}

void TestPdfOpening::evetDrawsThePageAtTheResolutionOfTheWork()
{
    writePdf(QStringLiteral("rapor.pdf"), pagesOfWidths(3));
    QVERIFY(testing::openGraphPictureNow(mainWindow(), QStringLiteral("rapor.pdf"), {2, 150}));
    const MainWindowControls &c = mainWindow().controls();
    testing::pressAt(mainWindow(), 1500, 3000);
    QTest::mouseClick(c.x0AssignButton, Qt::LeftButton);
    QVERIFY(testing::fileBytes(QStringLiteral("rapor-s2.tarlen")).contains("\npage 2 150\n"));

    // The next day the same page is asked for without a resolution: "Evet" draws it at 150.
    mainWindow().close(); // the work file is the next window's
    DigitizerWindow again(platform());
    again.startUp();
    platform().answer = true;
    QVERIFY(testing::openGraphPictureNow(again, QStringLiteral("rapor.pdf"), {2, std::nullopt}));
    QCOMPARE(platform().questions.size(), 1);
    QCOMPARE(platform().messages.size(), 0);
    QCOMPARE(again.controls().canvas->picture().size(), QSize(300, 300));
    QCOMPARE(again.state().graphDpi, 150);
    QCOMPARE(again.calibration().setting().references.x0Pos,
             mainWindow().calibration().setting().references.x0Pos);
    QCOMPARE(again.controls().x0Label->text(), c.x0Label->text());

    // "Hayır" keeps the resolution asked for.
    again.close();
    DigitizerWindow third(platform());
    third.startUp();
    platform().answer = false;
    QVERIFY(testing::openGraphPictureNow(third, QStringLiteral("rapor.pdf"), {2, std::nullopt}));
    QCOMPARE(third.controls().canvas->picture().size(), QSize(400, 400));
    QCOMPARE(third.state().graphDpi, 200);
}

void TestPdfOpening::durdurEndsALongReading()
{
    // A reading that ends only when told to stop: the window with "Durdur" comes, and its
    // press gives Stopped at once.
    std::atomic_bool readingSawStop{false};
    QTimer pressDurdur;
    pressDurdurWhenShown(pressDurdur);

    const GraphPicture picture = testing::readPictureNow(
        mainWindow(), QStringLiteral("tarama.png"), [&](const std::atomic_bool &stop) {
            while (!stop.load())
                std::this_thread::yield();
            readingSawStop = true;
            return GraphPicture(GraphPictureStatus::Loaded, QImage(1, 1, QImage::Format_RGB32));
        });

    QCOMPARE(picture.status, GraphPictureStatus::Stopped);
    QTRY_VERIFY(readingSawStop.load());

    // A quick reading gives its result and shows no window.
    pressDurdur.stop();
    const GraphPicture quick =
        testing::readPictureNow(mainWindow(), QStringLiteral("a.png"), [](const auto &) {
            return GraphPicture(GraphPictureStatus::Loaded, QImage(3, 2, QImage::Format_RGB32));
        });
    QCOMPARE(quick.status, GraphPictureStatus::Loaded);
    QCOMPARE(quick.image.size(), QSize(3, 2));
}

void TestPdfOpening::durdurEndsThePageDrawer()
{
    // The page is drawn by a process of its own, which "Durdur" ends: it is gone long before
    // the page could have been drawn, and nothing is said.
    writePdf(QStringLiteral("tarama.pdf"), {slowPage()});
    std::atomic<qint64> drawer{0};
    watchPageDrawers([&drawer](qint64 pid) { drawer = pid; });
    const auto unwatch = qScopeGuard([] { watchPageDrawers({}); });
    const QImage before = controls().canvas->picture();
    QTimer pressDurdur;
    pressDurdurWhenShown(pressDurdur);

    QVERIFY(!testing::openGraphPictureNow(mainWindow(), QStringLiteral("tarama.pdf"), {}));

    pressDurdur.stop();
    QVERIFY(drawer.load() > 0);
    QTRY_VERIFY_WITH_TIMEOUT(processGone(drawer.load()), 5000);
    QCOMPARE(platform().messages.size(), 0);
    QCOMPARE(controls().canvas->picture(), before);
    QCOMPARE(mainWindow().state().graphPath, std::string());
}

void TestPdfOpening::windowClosedWhileAPageIsDrawn_data()
{
    QTest::addColumn<bool>("destroyed");
    QTest::newRow("the window closes, ending the program") << false;
    QTest::newRow("the window is destroyed") << true;
}

void TestPdfOpening::windowClosedWhileAPageIsDrawn()
{
    // The window closes without waiting for the page: its drawer is ended, the opening gives
    // no answer, nothing is said and no file is written.
    QFETCH(bool, destroyed);
    writePdf(QStringLiteral("tarama.pdf"), {slowPage()});
    std::atomic<qint64> drawer{0};
    watchPageDrawers([&drawer](qint64 pid) { drawer = pid; });
    const auto unwatch = qScopeGuard([] { watchPageDrawers({}); });
    auto answered = std::make_shared<bool>(false);
    openGraphPicture(mainWindow(), QStringLiteral("tarama.pdf"), {},
                     [answered](bool) { *answered = true; });
    QTRY_VERIFY(drawer.load() > 0);

    if (destroyed)
        makeWindow();
    else
        mainWindow().close();

    QTRY_VERIFY_WITH_TIMEOUT(processGone(drawer.load()), 5000);
    QTest::qWait(100); // whatever the reading sent back has come by now
    QVERIFY(!*answered);
    QCOMPARE(platform().messages.size(), 0);
    QCOMPARE(QDir().entryList(QDir::Files | QDir::Hidden), QStringList{"tarama.pdf"});
}

void TestPdfOpening::pageDrawerEndsAreTold_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<qint64>("memoryLimit");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<QString>("reason");

    QTest::newRow("killed from outside")
        << int(SIGKILL) << qint64{0} << 72
        << QStringLiteral("1. sayfayı çizen süreç beklenmedik biçimde sona erdi (sinyal 9); bu "
                          "sayfa çizilmedi.");
    QTest::newRow("crashed") << int(SIGSEGV) << qint64{0} << 72
                             << QStringLiteral("sona erdi (sinyal 11); bu sayfa çizilmedi.");
    QTest::newRow("processor time ran out")
        << int(SIGXCPU) << qint64{0} << 72
        << QStringLiteral("1. sayfanın çizimi 60 saniyelik işlemci süresini aştı; bu sayfa "
                          "çizilmedi.");
    // At 4000 dpi the page is 123 million pixels, 494 MB: more than the drawer may have. Poppler
    // then gives a picture of one pixel, which is no page.
    QTest::newRow("memory limit reached")
        << 0 << qint64{300'000'000} << 4000
        << QStringLiteral("1. sayfa çizilirken 286 MB bellek sınırına ulaşıldı; bu sayfa "
                          "çizilmedi.");
}

void TestPdfOpening::pageDrawerEndsAreTold()
{
    QFETCH(int, signal);
    QFETCH(qint64, memoryLimit);
    QFETCH(int, dpi);
    QFETCH(QString, reason);
    if (memoryLimit > 0 && !page_drawer::kAddressSpaceLimited)
        QSKIP("a build with the address sanitizer limits no address space");

    writePdf(QStringLiteral("rapor.pdf"),
             {testing::handPdfPage(200, 200, "0 G 0 0 m 200 200 l S")});
    watchPageDrawers([signal](qint64 pid) {
        if (signal != 0)
            ::kill(pid_t(pid), signal);
    });
    if (memoryLimit > 0)
        limitPageDrawerMemory(memoryLimit);
    const auto restore = [] {
        watchPageDrawers({});
        limitPageDrawerMemory(std::nullopt);
    };
    const auto restoreAtEnd = qScopeGuard(restore);
    const QImage before = controls().canvas->picture();

    QVERIFY(!testing::openGraphPictureNow(mainWindow(), QStringLiteral("rapor.pdf"),
                                          {std::nullopt, dpi}));

    QCOMPARE(platform().messages.size(), 1);
    const QString told = platform().messages.first().text;
    QVERIFY2(told.contains(reason), qPrintable(told));
    QVERIFY(told.contains(QStringLiteral("rapor.pdf")));
    QCOMPARE(controls().canvas->picture(), before);

    // The program goes on, and the next drawing of the page is whole.
    restore();
    QVERIFY(testing::openGraphPictureNow(mainWindow(), QStringLiteral("rapor.pdf"),
                                         {std::nullopt, 72}));
    QCOMPARE(controls().canvas->picture().size(), QSize(200, 200));
}

void TestPdfOpening::herKoseGivesOneRecordPerVertex()
{
    openDatasheet();
    ExtractionWindow *window = openExtraction();
    QVERIFY(window);
    auto *byVertices = window->findChild<QRadioButton *>(QStringLiteral("byVertices"));
    QVERIFY(byVertices);
    QCOMPARE(byVertices->text(), QStringLiteral("&Her köşe"));
    QCOMPARE(QKeySequence::mnemonic(byVertices->text()), QKeySequence(Qt::ALT | Qt::Key_H));
    byVertices->setChecked(true);

    // A press beside the fifth vertex (page 118.1, 100 from the top) picks the drawn curve.
    testing::pressAt(mainWindow(), int(std::lround((118.1 - 0.5 + 1.5) * 15)),
                     int((100 - 0.5) * 15));
    QTRY_COMPARE(controls().canvas->preview().size(), 12);
    QTest::keyClick(window, Qt::Key_Return);

    const QList<QByteArray> records =
        testing::fileBytes(QStringLiteral("veri-s1_1.txt")).trimmed().split('\n');
    QCOMPARE(records.size(), 12);
    for (int k = 0; k < 12; ++k)
        QCOMPARE(records[k].split(' ').front(), QByteArray::number(10 + k) + ",0000");
    QVERIFY(platform().messages.isEmpty());
}

void TestPdfOpening::scannedPartFallsBackToThePixelFinder()
{
    openDatasheet();
    ExtractionWindow *window = openExtraction();
    QVERIFY(window);
    // The scanned line (row 10 of 20 over the page's 20 to 60 from its foot) lies 38 to 40
    // points up: pixels 260 and 261 from the top, centred on 260.
    testing::pressAt(mainWindow(), 250 * 15, 260 * 15);
    QTRY_VERIFY(controls().canvas->preview().size() >= 15);
    for (const QPointF &p : controls().canvas->preview())
        QVERIFY2(std::abs(p.y() - 260) < 1, qPrintable(QString::number(p.y())));
    // The window says the points come from the page's pixels, not from its drawing.
    QVERIFY2(
        window->status().contains(QStringLiteral("PDF'in çiziminde bulunamadı; resimden bulundu.")),
        qPrintable(window->status()));

    // "Her köşe" has no vertices to give on a scan, and says so.
    window->findChild<QRadioButton *>(QStringLiteral("byVertices"))->setChecked(true);
    QTRY_VERIFY(controls().canvas->preview().isEmpty());
    QVERIFY(window->status().contains(QStringLiteral("Her köşe yalnız PDF")));
}

// A page that draws more points than a drawing may hold is given up as a drawing; the points of a
// press then come from its pixels, and the window says why.
void TestPdfOpening::pageTooLargeToReadSaysWhyItUsedThePixels()
{
    // A level black line 150 points from the top, and in a corner one path of too many vertices.
    std::string content = "0 0 0 RG 2 w 50 150 m 350 150 l S\n0.5 w 5 5 m\n";
    content.reserve(content.size() + (kMaxDrawingPoints + 100) * 6);
    for (std::size_t i = 1; i < kMaxDrawingPoints + 100; ++i)
        content += i % 2 ? "9 6 l\n" : "6 9 l\n";
    content += "S\n";
    writePdf(QStringLiteral("kalabalik.pdf"), {testing::handPdfPage(400, 300, content)});
    QVERIFY(testing::openGraphPictureNow(mainWindow(), QStringLiteral("kalabalik.pdf"), {1, 72}));
    testing::calibrateSampleGraph(mainWindow());
    mainWindow().state().lineNumber = 1;
    ExtractionWindow *window = openExtraction();
    QVERIFY(window);
    testing::pressAt(mainWindow(), 200 * 15, int((150 - 0.5) * 15));
    QTRY_VERIFY_WITH_TIMEOUT(controls().canvas->preview().size() >= 15, 60000);
    for (const QPointF &p : controls().canvas->preview())
        QVERIFY2(std::abs(p.y() - 149.5) < 1, qPrintable(QString::number(p.y())));
    QVERIFY2(window->status().contains(QStringLiteral(
                 "PDF'in çizimi 4 milyondan çok nokta tuttuğundan okunmadı; resimden bulundu.")),
             qPrintable(window->status()));
}

void TestPdfOpening::simgelerGivesTheDrawnSeriesWithoutItsLegendSample()
{
    // Eight circles drawn as a form along the page at 72 dpi, and one more beside "olcum" in a
    // framed legend box.
    HandPdfPage page = testing::handPdfPage(400, 300, "");
    page.forms.push_back({"C",
                          "0 0 1 RG 0.8 w -3 0 m -3 1.66 -1.66 3 0 3 c 1.66 3 3 1.66 3 0 c "
                          "3 -1.66 1.66 -3 0 -3 c -1.66 -3 -3 -1.66 -3 0 c S",
                          10});
    for (int k = 0; k < 8; ++k)
        page.content += QStringLiteral("q 1 0 0 1 %1 %2 cm /C Do Q\n")
                            .arg(40.25 + 40 * k)
                            .arg(100 + 5 * k)
                            .toStdString();
    page.content += "0 G 0.5 w 250 230 120 40 re S q 1 0 0 1 270 250 cm /C Do Q "
                    "BT /F1 10 Tf 1 0 0 1 290 246 Tm (olcum) Tj ET";
    writePdf(QStringLiteral("veri.pdf"), {page});
    QVERIFY(testing::openGraphPictureNow(mainWindow(), QStringLiteral("veri.pdf"), {1, 72}));
    ExtractionWindow *window = openExtraction();
    QVERIFY(window);
    window->findChild<QRadioButton *>(QStringLiteral("markerKind"))->setChecked(true);

    // A press on the third circle: page (120.25, 110), 190 from the top.
    testing::pressAt(mainWindow(), int(std::lround((120.25 - 0.5) * 15)), int((190 - 0.5) * 15));
    QTRY_COMPARE(controls().canvas->preview().size(), 8);
    QCOMPARE(window->status(), QStringLiteral("Bulunan nokta: 8"));
    // Each at the centre of its drawn circle, with its fraction.
    const QVector<QPointF> preview = controls().canvas->preview();
    for (int k = 0; k < 8; ++k) {
        QVERIFY(std::abs(preview[k].x() - (40.25 + 40 * k - 0.5)) < 1e-3);
        QVERIFY(std::abs(preview[k].y() - (300 - 100 - 5 * k - 0.5)) < 1e-3);
    }
}

void TestPdfOpening::scannedPlotSaysItUsedThePixels_data()
{
    QTest::addColumn<QString>("kind");  // the extraction window's choice
    QTest::addColumn<QPointF>("press"); // picture pixels at 300 dpi
    // Where matplotlib drew them (tests/data/pdf/matplotlib_plots.pdf, page 1): the sixth circle
    // and the plain line half way between its seventh and eighth points.
    QTest::newRow("circles") << QStringLiteral("markerKind") << QPointF(790.2532, 964.9188);
    QTest::newRow("plain line") << QStringLiteral("lineKind") << QPointF(935.19, 1166.32);
}

// A page scanned back from a plot draws no paths: markers and lines come from its pixels, and
// the window says so.
void TestPdfOpening::scannedPlotSaysItUsedThePixels()
{
    QFile::remove(QStringLiteral("tarama.pdf"));
    QVERIFY(QFile::copy(QStringLiteral(TARLEN_SOURCE_DIR "/tests/data/pdf/scanned_plot.pdf"),
                        QStringLiteral("tarama.pdf")));
    QVERIFY(testing::openGraphPictureNow(mainWindow(), QStringLiteral("tarama.pdf"), {1, 300}));
    testing::calibrateSampleGraph(mainWindow());
    mainWindow().state().lineNumber = 1;
    ExtractionWindow *window = openExtraction();
    QVERIFY(window);
    QFETCH(QString, kind);
    window->findChild<QRadioButton *>(kind)->setChecked(true);
    QFETCH(QPointF, press);
    // The page is larger than the canvas: scrolled so that the press is inside it.
    GraphCanvas *canvas = controls().canvas;
    canvas->scrollTo(QPoint(int(press.x()) - 400, int(press.y()) - 400));
    const QPointF inside = press - QPointF(canvas->scrollOffset());
    testing::pressAt(mainWindow(), int(std::lround(inside.x() * 15)),
                     int(std::lround(inside.y() * 15)));
    QTRY_VERIFY2(!canvas->preview().isEmpty(), qPrintable(window->status()));
    QVERIFY2(
        window->status().contains(QStringLiteral("PDF'in çiziminde bulunamadı; resimden bulundu.")),
        qPrintable(window->status()));
}

QTEST_MAIN(TestPdfOpening)
#include "tst_pdf_opening.moc"
