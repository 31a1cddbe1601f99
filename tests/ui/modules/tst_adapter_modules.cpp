#include "tests/support/hand_pdf.h"
#include "tests/support/main_window_test.h"
#include "tests/support/picture_reading_wait.h"
#include "ui/canvas/graph_canvas.h"
#include "ui/handlers/graph_opening.h"
#include "ui/handlers/main_window_controls.h"
#include "ui/main/digitizer_window.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace tarlen;

namespace {

// The libraries of Poppler and Tesseract mapped into this process now, by name.
QStringList mappedAdapterLibraries()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {QStringLiteral("<maps unreadable>")};
    QStringList found;
    const QString text = QString::fromLocal8Bit(maps.readAll());
    for (const QString &library :
         {QStringLiteral("libpoppler"), QStringLiteral("libtesseract"), QStringLiteral("liblept")})
        if (text.contains(QLatin1Char('/') + library))
            found << library;
    return found;
}

} // namespace

class TestAdapterModules : public testing::MainWindowTest {
    Q_OBJECT

private slots:
    void popplerAndTesseractLoadAtTheirFirstUse();
};

// One run of the program: started, a PDF opened, the axes read; each library comes in at the
// step that needs it and not before.
void TestAdapterModules::popplerAndTesseractLoadAtTheirFirstUse()
{
    QCOMPARE(mappedAdapterLibraries(), QStringList());

    QFile file(QStringLiteral("rapor.pdf"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    const std::string pdf =
        testing::handWrittenPdf({testing::handPdfPage(144, 72, "0 G 2 w 0 0 m 144 72 l S")});
    file.write(pdf.data(), qint64(pdf.size()));
    file.close();
    QVERIFY(testing::openGraphPictureNow(mainWindow(), QStringLiteral("rapor.pdf")));
    QCOMPARE(controls().canvas->picture().size(), QSize(400, 200));
    QCOMPARE(mappedAdapterLibraries(), QStringList{QStringLiteral("libpoppler")});

    controls().axesButton->click();
    QVERIFY(QTest::qWaitFor([&] { return !platform().messages.isEmpty(); }, 20000));
    // A diagonal has no ticks: the reading declines, but only after Tesseract was loaded.
    QVERIFY2(!platform().messages.first().text.contains(QStringLiteral("modül")),
             qPrintable(platform().messages.first().text));
    QCOMPARE(mappedAdapterLibraries(),
             (QStringList{QStringLiteral("libpoppler"), QStringLiteral("libtesseract"),
                          QStringLiteral("liblept")}));
}

QTEST_MAIN(TestAdapterModules)
#include "tst_adapter_modules.moc"
