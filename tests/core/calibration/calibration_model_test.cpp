#include "core/calibration/calibration_model.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace tarlen {
namespace {

// The sample graph as a user leaves it: x linear, 1320 twips is 10 and 6870 is 60; y
// logarithmic, 4170 twips is 0.1 and 450 is 1e5; every reference assigned.
CalibrationSetting sampleGraph()
{
    CalibrationSetting s;
    s.references = {1320, 6870, 4170, 450, {1320, 4170}, {6870, 4170}, {1320, 4170}, {1320, 450}};
    s.assigned = {true, true, true, true};
    s.texts = {"10", "60", "0.1", "1e5"};
    s.xAxisMode = 0;
    s.yAxisMode = 1;
    s.decimalSeparator = ',';
    return s;
}

// A photo of a plot taken at an angle: the plane's square 0..10 × 0..10 seen as a trapezium.
std::vector<PlanePoint> photographedSquare()
{
    return {{{1000, 5000}, "0", "0"},
            {{5000, 5000}, "10", "0"},
            {{1300, 1000}, "0", "10"},
            {{4600, 1200}, "10", "10"}};
}

struct ModelCase {
    std::string name;
    std::function<void(CalibrationSetting &)> change;
    CanvasPoint at; // a canvas position read both ways
};

void PrintTo(const ModelCase &c, std::ostream *out)
{
    *out << c.name;
}

bool near(double a, double b)
{
    return std::abs(a - b) <= 1e-5 * std::max(1.0, std::abs(b));
}

class CalibrationRoundTrip : public ::testing::TestWithParam<ModelCase> {};

// toCanvas undoes toReal: a position read as values lies where the values are drawn back.
TEST_P(CalibrationRoundTrip, ValuesLieWhereTheyWereRead)
{
    CalibrationSetting setting = sampleGraph();
    GetParam().change(setting);
    const Calibration calibration(setting);
    const CanvasPoint at = GetParam().at;
    const RealPoint real = toReal(calibration, at.x, at.y);
    ASSERT_TRUE(real.x && real.y);
    const auto back = toCanvas(calibration, real.x->value, real.y->value);
    ASSERT_TRUE(back);
    EXPECT_NEAR(back->x, at.x, 0.01);
    EXPECT_NEAR(back->y, at.y, 0.01);
}

class ReferenceRoundTrip : public ::testing::TestWithParam<ModelCase> {};

// Each reference reads as its typed value, and its value lies at its place.
TEST_P(ReferenceRoundTrip, ReferencesReadAsTyped)
{
    CalibrationSetting setting = sampleGraph();
    GetParam().change(setting);
    const Calibration calibration(setting);
    const CalibrationSetting &s = calibration.setting();
    const auto x0 = toCanvas(calibration, 10, 0.1);
    const auto x1y1 = toCanvas(calibration, 60, 1e5);
    ASSERT_TRUE(x0 && x1y1);
    const RealPoint atX0 = toReal(calibration, s.references.x0Point.x, s.references.x0Point.y);
    const RealPoint atY1 = toReal(calibration, s.references.y1Point.x, s.references.y1Point.y);
    ASSERT_TRUE(atX0.x && atY1.y);
    EXPECT_TRUE(near(atX0.x->value, 10));
    EXPECT_TRUE(near(atY1.y->value, 1e5));
    EXPECT_TRUE(near(toReal(calibration, x1y1->x, x1y1->y).x->value, 60));
}

const ModelCase kReferenceRows[] = {
    ModelCase{"SampleGraph", [](CalibrationSetting &) {}, {1875, 4005}},
    ModelCase{"BothLogarithmic", [](CalibrationSetting &s) { s.xAxisMode = 1; }, {3000, 2000}},
    ModelCase{"BothLinear", [](CalibrationSetting &s) { s.yAxisMode = 0; }, {6000, 800}},
    ModelCase{"CommaDecimals",
              [](CalibrationSetting &s) {
                  s.texts.x0 = "10,0";
                  s.texts.y0 = "0,1";
              },
              {2500, 3000}},
    ModelCase{"TiltedTurnedPicture",
              [](CalibrationSetting &s) {
                  // The sample graph turned by a few degrees about (1320, 4170).
                  s.tiltedAxes = true;
                  s.references.x1Point = {6862, 4460};
                  s.references.y1Point = {1125, 456};
              },
              {4000, 2500}}};

const ModelCase kPlaneRow = {"PhotographedPlane",
                             [](CalibrationSetting &s) {
                                 s.perspective = true;
                                 s.xAxisMode = s.yAxisMode = 0;
                                 s.planePoints = photographedSquare();
                             },
                             {3000, 3000}};

// The calibration reads its boxes once: every position gives exactly what the transform gives
// reading them afresh, single or double precision alike.
TEST_P(ReferenceRoundTrip, ReadsAsTheTransformReadingTheBoxesAfresh)
{
    CalibrationSetting setting = sampleGraph();
    GetParam().change(setting);
    const Calibration calibration(setting);
    const CanvasPoint at = GetParam().at;
    const RealPoint cached = toReal(calibration, at.x, at.y);
    const Conversion afresh = canvasToReal(setting.references, calibration.inputs(), at.x, at.y);
    EXPECT_EQ(cached.x, afresh.real.x);
    EXPECT_EQ(cached.y, afresh.real.y);
    EXPECT_EQ(calibration.typed(), afresh.typed);
}

const auto kRowName = [](const ::testing::TestParamInfo<ModelCase> &row) { return row.param.name; };

INSTANTIATE_TEST_SUITE_P(Calibrations, CalibrationRoundTrip,
                         ::testing::Values(kReferenceRows[0], kReferenceRows[1], kReferenceRows[2],
                                           kReferenceRows[3], kReferenceRows[4], kPlaneRow),
                         kRowName);
INSTANTIATE_TEST_SUITE_P(Calibrations, ReferenceRoundTrip, ::testing::ValuesIn(kReferenceRows),
                         kRowName);

// The worked example, and the typed values kept once for the linear rule.
TEST(CalibrationModel, ReadsTheSampleGraphAsTyped)
{
    const Calibration calibration(sampleGraph());
    const RealPoint real = toReal(calibration, 1875, 4005);
    ASSERT_TRUE(real.x && real.y);
    EXPECT_EQ(real.x->value, 15.0);
    EXPECT_NEAR(real.y->value, 0.18456, 1e-5);
    EXPECT_EQ(calibration.typed(), (TypedValues{10, 60, 0.1f, 1e5f}));
    EXPECT_TRUE(referenceProblems(calibration).empty());
}

struct RefusalCase {
    std::string name;
    std::function<void(CalibrationSetting &)> change;
    std::string said; // the gate's text; empty where the references are not what it reads
};

void PrintTo(const RefusalCase &c, std::ostream *out)
{
    *out << c.name;
}

class CalibrationRefusal : public ::testing::TestWithParam<RefusalCase> {};

// What the gate refuses gives no values either way, and the gate names it.
TEST_P(CalibrationRefusal, GivesNoValuesAndSaysWhy)
{
    CalibrationSetting setting = sampleGraph();
    GetParam().change(setting);
    const Calibration calibration(setting);
    const RealPoint real = toReal(calibration, 1875, 4005);
    EXPECT_FALSE(real.x && real.y);
    EXPECT_FALSE(toCanvas(calibration, 15, 0.2));
    if (setting.perspective)
        EXPECT_FALSE(calibration.plane().calibration);
    else
        EXPECT_EQ(calibrationProblemsText(referenceProblems(calibration)), GetParam().said);
}

INSTANTIATE_TEST_SUITE_P(
    Calibrations, CalibrationRefusal,
    ::testing::Values(
        RefusalCase{"XReferencesAtOnePlace",
                    [](CalibrationSetting &s) { s.references.x1Pos = s.references.x0Pos; },
                    "x0 ve x1 aynı yere atandı: iki nokta eksenin ayrı yerlerinde olmalı."},
        RefusalCase{"ZeroOnALogarithmicAxis", [](CalibrationSetting &s) { s.texts.y0 = "0"; },
                    "y0 değeri \"0\": logaritmik y ekseninde değerler 0'dan büyük olmalı."},
        RefusalCase{"LogBoxInItsThirdState", [](CalibrationSetting &s) { s.yAxisMode = 2; },
                    "\"y Logaritmik\" kutusu ne işaretli ne boş: işaretleyiniz ya da "
                    "işaretini kaldırınız."},
        RefusalCase{"TiltedAxesParallel",
                    [](CalibrationSetting &s) {
                        s.tiltedAxes = true;
                        s.references.y0Point = {1320, 4170};
                        s.references.y1Point = {6870, 4170};
                    },
                    "Eğik eksenler birbirine paralel: x ve y noktaları iki ayrı eksen "
                    "belirtmiyor."},
        RefusalCase{"PlaneOfThreePoints",
                    [](CalibrationSetting &s) {
                        s.perspective = true;
                        s.planePoints = photographedSquare();
                        s.planePoints.pop_back();
                    },
                    ""}),
    [](const ::testing::TestParamInfo<RefusalCase> &row) { return row.param.name; });

} // namespace
} // namespace tarlen
