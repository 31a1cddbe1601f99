#include "ui/look/cached_panel_style.h"

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionFrame>
#include <QTest>
#include <memory>

using namespace tarlen;

namespace {

constexpr QRgb kWindowGrey = qRgb(212, 208, 200);

// The panel of a line edit in the given state, drawn by the style on the window's grey at a
// place of the picture.
QImage panelPicture(QStyle &style, QStyle::State state, QSize size, QPoint at, QColor base,
                    QPointF shift = {})
{
    QImage picture(size + QSize(2 * at.x() + 4, 2 * at.y() + 4), QImage::Format_RGB32);
    picture.fill(kWindowGrey);
    QStyleOptionFrame frame;
    frame.state = state;
    frame.rect = QRect(at, size);
    frame.lineWidth = style.pixelMetric(QStyle::PM_DefaultFrameWidth);
    frame.palette = style.standardPalette();
    frame.palette.setColor(QPalette::Base, base);
    QPainter painter(&picture);
    painter.translate(shift);
    style.drawPrimitive(QStyle::PE_PanelLineEdit, &frame, &painter);
    return picture;
}

} // namespace

class TestCachedPanelStyle : public QObject {
    Q_OBJECT

private slots:
    void drawsTheStylesPixels_data();
    void drawsTheStylesPixels();
    void aLineEditLooksAsWithTheStyle();
};

void TestCachedPanelStyle::drawsTheStylesPixels_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QColor>("base");
    QTest::addColumn<QPointF>("shift");

    const QStyle::State enabled = QStyle::State_Enabled;
    QTest::newRow("enabled 73x19")
        << int(enabled) << QSize(73, 19) << QPoint(3, 5) << QColor(Qt::white) << QPointF();
    QTest::newRow("focused 73x19") << int(enabled | QStyle::State_HasFocus) << QSize(73, 19)
                                   << QPoint(3, 5) << QColor(Qt::white) << QPointF();
    QTest::newRow("disabled 73x19") << int(QStyle::State_None) << QSize(73, 19) << QPoint(0, 0)
                                    << QColor(Qt::white) << QPointF();
    QTest::newRow("read-only under the pointer 200x30")
        << int(enabled | QStyle::State_ReadOnly | QStyle::State_MouseOver) << QSize(200, 30)
        << QPoint(7, 2) << QColor(Qt::white) << QPointF();
    // A half-transparent base blends with the window otherwise when copied: the style draws.
    QTest::newRow("half-transparent base")
        << int(enabled) << QSize(60, 22) << QPoint(4, 4) << QColor(0, 128, 255, 100) << QPointF();
    // A painter shifted by half a pixel cannot take a copy: the style draws.
    QTest::newRow("painter shifted half a pixel")
        << int(enabled | QStyle::State_HasFocus) << QSize(73, 19) << QPoint(3, 5)
        << QColor(Qt::white) << QPointF(0.5, 0.5);
    QTest::newRow("painter shifted whole pixels")
        << int(enabled) << QSize(73, 19) << QPoint(3, 5) << QColor(Qt::white) << QPointF(2, 1);
}

void TestCachedPanelStyle::drawsTheStylesPixels()
{
    QFETCH(int, state);
    QFETCH(QSize, size);
    QFETCH(QPoint, at);
    QFETCH(QColor, base);
    QFETCH(QPointF, shift);

    const std::unique_ptr<QStyle> plain(QStyleFactory::create(QStringLiteral("Fusion")));
    CachedPanelStyle cached(QStyleFactory::create(QStringLiteral("Fusion")));
    const QStyle::State asState(state);
    const QImage expected = panelPicture(*plain, asState, size, at, base, shift);
    // The first drawing fills the cache, the second is its copy.
    for (int time = 0; time < 2; ++time) {
        const QImage got = panelPicture(cached, asState, size, at, base, shift);
        QCOMPARE(got, expected);
    }
}

// A line edit with a new text, shown with the cached panel, has the pixels it has with the style.
void TestCachedPanelStyle::aLineEditLooksAsWithTheStyle()
{
    QWidget window;
    window.resize(200, 60);
    auto *plainBox = new QLineEdit(QStringLiteral("12.5"), &window);
    auto *cachedBox = new QLineEdit(QStringLiteral("12.5"), &window);
    const std::unique_ptr<QStyle> plain(QStyleFactory::create(QStringLiteral("Fusion")));
    CachedPanelStyle cached(QStyleFactory::create(QStringLiteral("Fusion")));
    plainBox->setStyle(plain.get());
    cachedBox->setStyle(&cached);
    for (QLineEdit *box : {plainBox, cachedBox}) {
        box->setAlignment(Qt::AlignRight);
        box->resize(73, 19);
    }
    cachedBox->move(100, 0);
    for (const QString &text : {QStringLiteral("1.5E+07"), QStringLiteral("-0.25")}) {
        plainBox->setText(text);
        cachedBox->setText(text);
        QCOMPARE(cachedBox->grab().toImage(), plainBox->grab().toImage());
    }
}

QTEST_MAIN(TestCachedPanelStyle)
#include "tst_cached_panel_style.moc"
