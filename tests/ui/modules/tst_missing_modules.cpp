/*
 * Checks that a PDF or OCR module that cannot be loaded is reported once to the user and leaves
 * the window unchanged. initTestCase points module lookup at an empty temporary folder before any
 * row runs. Each row puts either no file or a four-byte file where the module should be, and sets
 * a known white picture. It then either opens a freshly written PDF or asks for the axes to be
 * read. The single message must carry the row's text and end with the detail that names that
 * folder, while the picture, the page and the x0 box stay as they were.
 */
#include "tests/support/hand_pdf.h"
#include "tests/support/main_window_test.h"
#include "tests/support/picture_reading_wait.h"
#include "ui/canvas/graph_canvas.h"
#include "ui/handlers/graph_opening.h"
#include "ui/handlers/main_window_controls.h"
#include "ui/main/digitizer_window.h"
#include "ui/modules/adapter_modules.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace tarlen;

class TestMissingModules : public testing::MainWindowTest {
    Q_OBJECT

private slots:
    void initTestCase();
    void missingModuleIsToldAndChangesNothing_data();
    void missingModuleIsToldAndChangesNothing();

private:
    // The only folder modules are looked for in: an install that lacks them.
    QTemporaryDir modules_;
};

void TestMissingModules::initTestCase()
{
    QVERIFY(modules_.isValid());
    // This runs before any row, so every load attempt the rows make looks only in this folder,
    // which starts empty.
    lookForModulesOnlyIn(QFile::encodeName(modules_.path()).toStdString());
}

void TestMissingModules::missingModuleIsToldAndChangesNothing_data()
{
    QTest::addColumn<bool>("pdf");          // a PDF opened, or the axes read
    QTest::addColumn<QByteArray>("module"); // what lies where the module should; none if empty
    QTest::addColumn<QString>("told");
    QTest::addColumn<QString>("detail"); // %1: the folder of modules

    const QString pdfTold = QStringLiteral(
        "rapor.pdf\" açılamadı: PDF dosyalarını okuyan modül (tarlen_pdf.so) yüklenemedi; "
        "Tarlen eksik kurulmuş olabilir. Tarlen'i yeniden kurunuz.");
    const QString ocrTold = QStringLiteral(
        "Eksenler okunmadı: yazıları okuyan OCR modülü (tarlen_ocr.so) yüklenemedi; Tarlen "
        "eksik kurulmuş olabilir. Tarlen'i yeniden kurunuz.");
    // Missing, the folder looked in is named; there but no library, the loader's reason.
    const QByteArray cutOff("\x7f"
                            "ELF");
    QTest::newRow("PDF module missing")
        << true << QByteArray() << pdfTold
        << QStringLiteral("tarlen_pdf.so bulunamadı (aranan yer: %1)");
    QTest::newRow("PDF module cut off")
        << true << cutOff << pdfTold << QStringLiteral("%1/tarlen_pdf.so: file too short");
    QTest::newRow("OCR module missing")
        << false << QByteArray() << ocrTold
        << QStringLiteral("tarlen_ocr.so bulunamadı (aranan yer: %1)");
    QTest::newRow("OCR module cut off")
        << false << cutOff << ocrTold << QStringLiteral("%1/tarlen_ocr.so: file too short");
}

void TestMissingModules::missingModuleIsToldAndChangesNothing()
{
    QFETCH(bool, pdf);
    QFETCH(QByteArray, module);
    QFETCH(QString, told);
    QFETCH(QString, detail);

    // The folder is shared by all rows, so a file left by an earlier cut-off row is removed first;
    // a missing row therefore finds no file at all.
    const QString modulePath =
        QDir(modules_.path())
            .filePath(moduleFileName(pdf ? AdapterModule::Pdf : AdapterModule::Ocr));
    QFile::remove(modulePath);
    if (!module.isEmpty()) {
        QFile file(modulePath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(module);
    }
    // This picture is set before the attempt, so that the comparison at the end shows the failure
    // left the canvas untouched.
    QImage picture(300, 200, QImage::Format_RGB32);
    picture.fill(Qt::white);
    controls().canvas->setPicture(picture);

    if (pdf) {
        QFile file(QStringLiteral("rapor.pdf"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        const std::string bytes = testing::handWrittenPdf({testing::handPdfPage(144, 72)});
        file.write(bytes.data(), qint64(bytes.size()));
        file.close();
        // The opening itself must report failure, besides the message it shows.
        QVERIFY(!testing::openGraphPictureNow(mainWindow(), QStringLiteral("rapor.pdf")));
    } else {
        controls().axesButton->click();
    }

    // Exactly one message: the failure is told once, with no second box.
    QCOMPARE(platform().messages.size(), 1);
    const QString text = platform().messages.first().text;
    QVERIFY2(text.contains(told), qPrintable(text));
    // The detail has its %1 filled with the temporary folder's path, and it must close the text
    // after "Ayrıntı: ".
    QVERIFY2(text.endsWith(QStringLiteral("Ayrıntı: ") + detail.arg(modules_.path())),
             qPrintable(text));
    QCOMPARE(controls().canvas->picture(), picture);
    // Page 0 and an empty x0 box mean no page was taken from the PDF and no axis value was read.
    QCOMPARE(mainWindow().state().graphPage, 0);
    QCOMPARE(controls().x0ValueBox->text(), QString());
}

QTEST_MAIN(TestMissingModules)
#include "tst_missing_modules.moc"
