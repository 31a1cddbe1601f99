/*
 * Checks that `ReadoutLabel` renders pixel for pixel like a plain-text `QLabel` given the same
 * font, palette, alignment, margins and geometry. The texts cover numbers with either decimal
 * mark, captions, `NaN`, a Turkish file name, two lines and empty. Further tests cover a font
 * changed after a first paint and a label drawn without its own background over a parent window.
 */
#include "ui/look/readout_label.h"
#include "ui/main/main_window_layout.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

using namespace tarlen;

namespace {

// Both labels alike but for their class: font, colours, background, size and alignment.
template <class Label>
void dress(Label &label, const QFont &font, Qt::Alignment align, QMargins inset = {})
{
    // As a template, `dress` applies identical settings to a `ReadoutLabel` and a `QLabel`.
    // Alignment is always top, and the geometry is a fixed 41 by 17.
    label.setContentsMargins(inset);
    label.setFont(font);
    label.setAlignment(align | Qt::AlignTop);
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 128));
    palette.setColor(QPalette::Window, QColor(212, 208, 200));
    label.setPalette(palette);
    label.setAutoFillBackground(true);
    label.setGeometry(0, 0, 41, 17);
}

QImage pixelsOf(QWidget &widget)
{
    // Grabbing and converting to RGB32 lets the two labels' renders be compared with `QCOMPARE`.
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

class TestReadoutLabel : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void looksAsAPlainLabel_data();
    void looksAsAPlainLabel();
    void followsAFontChange();
    void showsTheWindowBeneath();
};

void TestReadoutLabel::initTestCase()
{
    installFontSubstitutions();
}

void TestReadoutLabel::looksAsAPlainLabel_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<Qt::Alignment>("align");
    QTest::addColumn<QMargins>("inset");

    const QStringList numbers = {u"0"_qs,    u"1875"_qs,    u"4005"_qs,    u"-15"_qs,
                                 u"7605"_qs, u"1,5E+07"_qs, u"1.5E-06"_qs, u"0,5"_qs};
    // Each number gets three rows: centred, right-aligned bold, and centred inside a margin of 3
    // pixels at the left and 1 at the top.
    for (const QString &number : numbers) {
        QTest::addRow("%s centred", qPrintable(number))
            << number << false << Qt::Alignment(Qt::AlignHCenter) << QMargins();
        QTest::addRow("%s right, bold", qPrintable(number))
            << number << true << Qt::Alignment(Qt::AlignRight) << QMargins();
        // Inside a margin the text starts at a whole pixel plus the centring's fraction.
        QTest::addRow("%s centred, inset", qPrintable(number))
            << number << false << Qt::Alignment(Qt::AlignHCenter) << QMargins(3, 1, 0, 0);
    }
    QTest::newRow("left") << u"360"_qs << false << Qt::Alignment(Qt::AlignLeft) << QMargins();
    // Twelve digits do not fit in 41 pixels, so both labels must overflow or clip alike.
    QTest::newRow("wider than the label")
        << u"123456789012"_qs << false << Qt::Alignment(Qt::AlignHCenter) << QMargins();
    // Texts of other characters are painted by the label itself.
    QTest::newRow("caption") << u"Label4"_qs << false << Qt::Alignment(Qt::AlignHCenter)
                             << QMargins();
    QTest::newRow("absent value") << u"NaN"_qs << false << Qt::Alignment(Qt::AlignHCenter)
                                  << QMargins();
    QTest::newRow("Turkish file name")
        << u"eğri_1.txt"_qs << true << Qt::Alignment(Qt::AlignLeft) << QMargins();
    QTest::newRow("two lines") << u"12\n34"_qs << false << Qt::Alignment(Qt::AlignHCenter)
                               << QMargins();
    QTest::newRow("empty") << QString() << false << Qt::Alignment(Qt::AlignHCenter) << QMargins();
}

void TestReadoutLabel::looksAsAPlainLabel()
{
    QFETCH(QString, text);
    QFETCH(bool, bold);
    QFETCH(Qt::Alignment, align);
    QFETCH(QMargins, inset);

    QFont font = standardControlFont();
    font.setBold(bold);
    ReadoutLabel readout(text);
    dress(readout, font, align, inset);
    QLabel plain(text);
    // `PlainText` keeps `QLabel` from treating the text as rich text, giving the exact layout the
    // readout must match.
    plain.setTextFormat(Qt::PlainText);
    dress(plain, font, align, inset);

    QCOMPARE(pixelsOf(readout), pixelsOf(plain));
}

void TestReadoutLabel::followsAFontChange()
{
    ReadoutLabel readout(u"4005"_qs);
    QLabel plain(u"4005"_qs);
    dress(readout, standardControlFont(), Qt::AlignHCenter);
    dress(plain, standardControlFont(), Qt::AlignHCenter);
    (void)pixelsOf(readout); // the glyphs of the first font are looked up here

    QFont larger = standardControlFont();
    // The first grab has already painted with the old font, so any glyphs kept from it would show
    // as a difference at pixel size 15.
    larger.setPixelSize(15);
    readout.setFont(larger);
    plain.setFont(larger);
    QCOMPARE(pixelsOf(readout), pixelsOf(plain));
}

void TestReadoutLabel::showsTheWindowBeneath()
{
    // Without a background of its own, a label shows the window's colour around its text.
    const auto onWindow = [](auto &label) {
        // The window is a local, so each label gets a fresh parent with the face colour filled
        // behind it.
        QWidget window;
        QPalette palette = window.palette();
        palette.setColor(QPalette::Window, QColor(212, 208, 200));
        window.setPalette(palette);
        window.setAutoFillBackground(true);
        window.resize(60, 30);
        label.setParent(&window);
        label.setFont(standardControlFont());
        label.setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        label.setGeometry(5, 5, 41, 17);
        const QImage shown = pixelsOf(window);
        // Detaching the label before the local window is destroyed stops the window's destructor
        // from deleting a label that lives on the caller's stack.
        label.setParent(nullptr);
        return shown;
    };
    ReadoutLabel readout(u"1875"_qs);
    QLabel plain(u"1875"_qs);
    // Neither label has `autoFillBackground` set, so the window's colour shows around the text in
    // both grabs.
    QCOMPARE(onWindow(readout), onWindow(plain));
}

QTEST_MAIN(TestReadoutLabel)
#include "tst_readout_label.moc"
