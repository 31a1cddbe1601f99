/*
 * Checks that the reference-assign buttons copy the latest canvas press into the calibration
 * references and into their labels. Each test starts the window itself, so a platform setting can
 * come first. It then presses the canvas with pressAt and clicks an assign button. x buttons take
 * the press's x and y buttons its y, while the whole CanvasPoint is stored too, and the other
 * references and captions stay as they were. position and point turn a field name into the
 * matching reference member, so data rows can name fields as text.
 */
#include "tests/support/control_members.h"
#include "tests/support/fake_platform.h"
#include "tests/support/main_window_test.h"
#include "ui/canvas/graph_canvas.h"
#include "ui/handlers/main_window_controls.h"
#include "ui/main/digitizer_window.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <memory>

using namespace tarlen;
using namespace tarlen::testing;

namespace {

// The four reference positions by the references the assign buttons set.
float position(const AxisReferences &state, const QString &field)
{
    if (field == QLatin1String("x0"))
        return state.x0Pos;
    if (field == QLatin1String("x1"))
        return state.x1Pos;
    if (field == QLatin1String("y0"))
        return state.y0Pos;
    if (field == QLatin1String("y1"))
        return state.y1Pos;
    // An unknown name gives -1, which equals none of the positions asserted here, so a misspelt
    // field fails the comparison instead of passing.
    return -1;
}

// The whole canvas point each of those references keeps for tilted axes.
CanvasPoint point(const AxisReferences &state, const QString &field)
{
    if (field == QLatin1String("x0"))
        return state.x0Point;
    if (field == QLatin1String("x1"))
        return state.x1Point;
    if (field == QLatin1String("y0"))
        return state.y0Point;
    if (field == QLatin1String("y1"))
        return state.y1Point;
    return {-1, -1};
}

// Only four names: y2 has no reference of its own, because its button writes y1.
const QStringList kPositionFields = {"x0", "x1", "y0", "y1"};

} // namespace

class TestReferenceAssignment : public testing::MainWindowTest {
    Q_OBJECT

public:
    // The decimal separator is the platform's from start-up on, so a test may set it first.
    TestReferenceAssignment() : MainWindowTest(Start::ByTheTest) {}

private slots:
    void assignTakesThePendingClick_data();
    void assignTakesThePendingClick();
    void onePressServesBothAxes();
    void lastPressWins();
    void beforeAnyPressAssignsZero();
    void fractionUsesTheDecimalSeparator_data();
    void fractionUsesTheDecimalSeparator();
};

void TestReferenceAssignment::assignTakesThePendingClick_data()
{
    QTest::addColumn<ButtonMember>("button");
    QTest::addColumn<LabelMember>("label");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("shown");

    using C = MainWindowControls;
    // The press is at (1875, 450): x buttons take 1875, y buttons 450.
    QTest::newRow("x0") << &C::x0AssignButton << &C::x0Label << "x0"
                        << "1875";
    QTest::newRow("y0") << &C::y0AssignButton << &C::y0Label << "y0"
                        << "450";
    QTest::newRow("x1") << &C::x1AssignButton << &C::x1Label << "x1"
                        << "1875";
    QTest::newRow("y1") << &C::y1AssignButton << &C::y1Label << "y1"
                        << "450";
    // The y2 button writes y1's reference but shows on its own y2Label, so the field is y1 while
    // the label checked is y2Label.
    QTest::newRow("y2 sets y1") << &C::y2AssignButton << &C::y2Label << "y1"
                                << "450";
}

void TestReferenceAssignment::assignTakesThePendingClick()
{
    QFETCH(ButtonMember, button);
    QFETCH(LabelMember, label);
    QFETCH(QString, field);
    QFETCH(QString, shown);

    startWindow();
    const MainWindowControls &c = controls();
    // Captions are read before any press, so the later loop can show that only the clicked
    // button's label changed; y2Label is included so the y2 row also checks the y1 label.
    const QList<QLabel *> positionLabels = {c.x0Label, c.y0Label, c.x1Label, c.y1Label, c.y2Label};
    QStringList designCaptions;
    for (const QLabel *other : positionLabels)
        designCaptions.append(other->text());

    pressAt(mainWindow(), 1875, 450);
    QPushButton *assign = c.*button;
    assign->click();

    QCOMPARE((c.*label)->text(), shown);
    // toFloat turns "1875" into 1875.0f, and every row here is whole, so the decimal separator
    // plays no part.
    QCOMPARE(position(mainWindow().calibration().setting().references, field), shown.toFloat());
    // The reference keeps the press's whole position, x and y, for tilted axes.
    QVERIFY(point(mainWindow().calibration().setting().references, field) ==
            (CanvasPoint{1875, 450}));
    // Nothing else moves: the other positions stay 0 and the other labels keep their captions.
    for (const QString &other : kPositionFields)
        if (other != field) {
            // A freshly started window has assigned nothing, so each reference the click did not
            // name must still read zero.
            QCOMPARE(position(mainWindow().calibration().setting().references, other), 0.0f);
            QVERIFY(point(mainWindow().calibration().setting().references, other) == CanvasPoint{});
        }
    // Labels are matched by pointer, because the y2 row's label has no name in kPositionFields.
    for (int i = 0; i < positionLabels.size(); ++i)
        if (positionLabels[i] != c.*label)
            QCOMPARE(positionLabels[i]->text(), designCaptions[i]);

    // Pressed again without a new press on the canvas, it keeps what it has.
    assign->click();
    QCOMPARE((c.*label)->text(), shown);
    QCOMPARE(position(mainWindow().calibration().setting().references, field), shown.toFloat());
}

void TestReferenceAssignment::onePressServesBothAxes()
{
    startWindow();

    pressAt(mainWindow(), 1875, 450);
    QTest::mouseClick(controls().x0AssignButton, Qt::LeftButton);
    QTest::mouseClick(controls().y0AssignButton, Qt::LeftButton);

    QCOMPARE(mainWindow().calibration().setting().references.x0Pos, 1875.0f);
    QCOMPARE(mainWindow().calibration().setting().references.y0Pos, 450.0f);
    QCOMPARE(controls().x0Label->text(), QStringLiteral("1875"));
    QCOMPARE(controls().y0Label->text(), QStringLiteral("450"));
}

void TestReferenceAssignment::lastPressWins()
{
    startWindow();

    // Two presses before any click: only the second, (6870, 450), counts, giving x1 6870 and y1
    // 450 from one press.
    pressAt(mainWindow(), 1320, 4170);
    pressAt(mainWindow(), 6870, 450);
    controls().x1AssignButton->click();
    controls().y1AssignButton->click();
    QCOMPARE(mainWindow().calibration().setting().references.x1Pos, 6870.0f);
    QCOMPARE(mainWindow().calibration().setting().references.y1Pos, 450.0f);

    // A later press changes only the reference whose button is clicked afterwards; y1 keeps 450
    // from the earlier press.
    pressAt(mainWindow(), 6000, 600);
    controls().x1AssignButton->click();
    QCOMPARE(mainWindow().calibration().setting().references.x1Pos, 6000.0f);
    QCOMPARE(controls().x1Label->text(), QStringLiteral("6000"));
    QCOMPARE(mainWindow().calibration().setting().references.y1Pos, 450.0f);
    QCOMPARE(controls().y1Label->text(), QStringLiteral("450"));
}

void TestReferenceAssignment::beforeAnyPressAssignsZero()
{
    startWindow();
    // x0Pos is seeded with 1320, so reading 0 afterwards proves the click wrote the pending value
    // of a window with no press, rather than leaving the old one.
    mainWindow().calibration().change([](CalibrationSetting &s) { s.references.x0Pos = 1320; });

    controls().x0AssignButton->click();

    QCOMPARE(mainWindow().calibration().setting().references.x0Pos, 0.0f);
    QCOMPARE(controls().x0Label->text(), QStringLiteral("0"));
}

void TestReferenceAssignment::fractionUsesTheDecimalSeparator_data()
{
    QTest::addColumn<char>("separator");
    QTest::addColumn<float>("pending");
    QTest::addColumn<QString>("shown");

    QTest::newRow("comma") << ',' << 1875.5f << "1875,5";
    QTest::newRow("full stop") << '.' << 1875.5f << "1875.5";
    // 14033.57 has seven significant digits; the label must keep them all, where six would show
    // 14033,6.
    QTest::newRow("seven digits") << ',' << 14033.57f << "14033,57";
}

void TestReferenceAssignment::fractionUsesTheDecimalSeparator()
{
    QFETCH(char, separator);
    QFETCH(float, pending);
    QFETCH(QString, shown);

    // Set before startWindow, because the window takes the separator at start-up.
    platform().separator = separator;
    startWindow();
    // Canvas presses give whole twips; a fraction only reaches the label through the state.
    mainWindow().state().pendingX0 = pending;

    controls().x0AssignButton->click();

    QCOMPARE(controls().x0Label->text(), shown);
    QCOMPARE(mainWindow().calibration().setting().references.x0Pos, pending);
    // Shown whole: the label is as wide as its text needs.
    const QLabel *label = controls().x0Label;
    // The label's width must reach its size hint, so a long value such as "14033,57" is not cut
    // off.
    QVERIFY(label->width() >= label->sizeHint().width());
}

QTEST_MAIN(TestReferenceAssignment)
#include "tst_reference_assignment.moc"
