#include "ui/session/calibration_session.h"

#include <QSignalSpy>
#include <QTest>
#include <functional>

using namespace tarlen;

using SessionEdit = std::function<void(CalibrationSession &)>;
Q_DECLARE_METATYPE(SessionEdit)

// What follows the calibration (the grid, the boxes, the plane points) is redrawn once per
// change: the session says so once for each edit that changes it, and never for one that does
// not.
class TestCalibrationSession : public QObject {
    Q_OBJECT

private slots:
    void saysEachChangeOnce_data();
    void saysEachChangeOnce();
    void assignSetsTheReferenceAlongItsAxis();
};

namespace {

// The sample graph's values, typed, with x0 assigned at (1320, 4170).
void startFrom(CalibrationSession &session)
{
    session.change([](CalibrationSetting &s) {
        s.texts = {"10", "60", "0.1", "1e5"};
        s.yAxisMode = 1;
    });
    session.assign(ReferenceName::X0, {1320, 4170});
}

} // namespace

void TestCalibrationSession::saysEachChangeOnce_data()
{
    QTest::addColumn<SessionEdit>("edit");
    QTest::addColumn<int>("changes");

    QTest::newRow("a text typed") << SessionEdit([](CalibrationSession &s) {
        s.setText(ReferenceName::X1, "70");
    }) << 1;
    QTest::newRow("the same text again")
        << SessionEdit([](CalibrationSession &s) { s.setText(ReferenceName::X1, "60"); }) << 0;
    QTest::newRow("the log box as it is")
        << SessionEdit([](CalibrationSession &s) { s.setAxisMode(AxisName::Y, 1); }) << 0;
    QTest::newRow("the third state")
        << SessionEdit([](CalibrationSession &s) { s.setAxisMode(AxisName::X, 2); }) << 1;
    QTest::newRow("x0 assigned at its place again") << SessionEdit([](CalibrationSession &s) {
        s.assign(ReferenceName::X0, {1320, 4170});
    }) << 0;
    QTest::newRow("a whole setting, four boxes and both rules")
        << SessionEdit([](CalibrationSession &s) {
               CalibrationSetting setting = s.setting();
               setting.texts = {"1", "2", "3", "4"};
               setting.xAxisMode = 1;
               setting.yAxisMode = 0;
               setting.tiltedAxes = true;
               s.set(setting);
           })
        << 1;
    QTest::newRow("the whole setting as it is")
        << SessionEdit([](CalibrationSession &s) { s.set(s.setting()); }) << 0;
    QTest::newRow("a plane point") << SessionEdit([](CalibrationSession &s) {
        s.setPlanePoints({{{100, 200}, "1", "2"}});
    }) << 1;
    QTest::newRow("locked") << SessionEdit([](CalibrationSession &s) { s.setLocked(true); }) << 1;
}

void TestCalibrationSession::saysEachChangeOnce()
{
    QFETCH(SessionEdit, edit);
    QFETCH(int, changes);
    CalibrationSession session;
    startFrom(session);
    const CalibrationSetting before = session.setting();
    QSignalSpy said(&session, &CalibrationSession::changed);

    edit(session);

    QCOMPARE(said.count(), changes);
    QCOMPARE(session.setting() == before, changes == 0);
    // The calibration read is built from the setting as it now stands.
    QCOMPARE(session.calibration().typed(),
             typedValues(session.setting().texts.view(), session.setting().decimalSeparator));
}

// A reference keeps the press's coordinate along its own axis and the whole press for tilted
// axes, and counts as assigned; the other references are untouched.
void TestCalibrationSession::assignSetsTheReferenceAlongItsAxis()
{
    CalibrationSession session;
    session.assign(ReferenceName::Y1, {1320, 450});
    const CalibrationSetting &s = session.setting();
    QCOMPARE(s.references.y1Pos, 450.0f);
    QVERIFY(s.references.y1Point == (CanvasPoint{1320, 450}));
    QVERIFY(s.assigned == (AssignedReferences{false, false, false, true}));
    QCOMPARE(s.references.x1Pos, 0.0f);

    session.assign(ReferenceName::X1, {6870, 4170});
    QCOMPARE(s.references.x1Pos, 6870.0f);
    QCOMPARE(s.references.y1Pos, 450.0f);
}

QTEST_MAIN(TestCalibrationSession)
#include "tst_calibration_session.moc"
