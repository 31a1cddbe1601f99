#include "ui/handlers/pattern_switch.h"

#include "core/calibration/kept_digits.h"
#include "ui/handlers/calibration_binding.h"
#include "ui/handlers/main_window.h"
#include "ui/platform/platform.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <array>
#include <optional>

namespace tarlen {

namespace {

// One axis's pattern options and its pattern.
struct AxisControls {
    bool isX;
    QRadioButton *MainWindowControls::*options[3];
    NumberFormatIndex DigitizerState::*index;
};

constexpr AxisControls kAxes[] = {
    {true,
     {&MainWindowControls::xOneDecimalOption, &MainWindowControls::xFourDecimalsOption,
      &MainWindowControls::xScientificOption},
     &DigitizerState::xFormatIndex},
    {false,
     {&MainWindowControls::yOneDecimalOption, &MainWindowControls::yFourDecimalsOption,
      &MainWindowControls::yScientificOption},
     &DigitizerState::yFormatIndex},
};

constexpr NumberFormatIndex kScientific = 3;

// What an axis's pattern is judged against: its typed values as the transform reads them and
// its rule.
struct AxisCalibration {
    float first = 0;
    float second = 0;
    int mode = 0;

    bool operator==(const AxisCalibration &) const = default;
};

QString patternText(NumberFormatIndex index)
{
    switch (index) {
    case 1:
        return QStringLiteral("0.0");
    case 2:
        return QStringLiteral("0.0000");
    default:
        return QStringLiteral("0.000E+00");
    }
}

} // namespace

// Keeps, per axis, the calibration its pattern was last judged against or chosen for.
class PatternSwitch : public QObject {
public:
    explicit PatternSwitch(MainWindow &mainWindow)
        : QObject(&mainWindow.widget()), mainWindow_(mainWindow)
    {
    }

    AxisCalibration calibrationOf(const AxisControls &axis) const
    {
        const Calibration &calibration = currentCalibration(mainWindow_);
        const TypedValues &typed = calibration.typed();
        const CalibrationSetting &s = calibration.setting();
        return axis.isX ? AxisCalibration{typed.x0, typed.x1, s.xAxisMode}
                        : AxisCalibration{typed.y0, typed.y1, s.yAxisMode};
    }

    void judge()
    {
        const MainWindowControls &c = mainWindow_.controls();
        DigitizerState &state = mainWindow_.state();
        bool switched = false;
        for (std::size_t i = 0; i < std::size(kAxes); ++i) {
            const AxisControls &axis = kAxes[i];
            const AxisCalibration now = calibrationOf(axis);
            if (judged_[i] == now)
                continue;
            judged_[i] = now;
            NumberFormatIndex &index = state.*axis.index;
            index = indexFromOptions((c.*axis.options[0])->isChecked(),
                                     (c.*axis.options[1])->isChecked(),
                                     (c.*axis.options[2])->isChecked(), index);
            if (now.mode != 0 && now.mode != 1)
                continue; // the third state gives no values to write
            const PatternChoice choice =
                picked_[i] ? PatternChoice::Picked : PatternChoice::Standing;
            if (!scientificHoldsAxisBetter(index, {now.first, now.second, now.mode == 1}, choice))
                continue;
            switchedFrom_[i] = index;
            switched = true;
            index = kScientific;
            (c.*axis.options[2])->setChecked(true);
            picked_[i] = false;
        }
        if (switched)
            showNote();
    }

    // The axis's pattern was selected for the calibration it has now; `byUser` when the user
    // picked it.
    void chosen(std::size_t axis, bool byUser)
    {
        judged_[axis] = calibrationOf(kAxes[axis]);
        picked_[axis] = picked_[axis] || byUser;
        // The note told of the program's choice; the user's own choice replaces it.
        if (byUser && switchedFrom_[axis]) {
            switchedFrom_[axis].reset();
            showNote();
        }
    }

private:
    MainWindow &mainWindow_;
    std::array<std::optional<AxisCalibration>, std::size(kAxes)> judged_;
    std::array<bool, std::size(kAxes)> picked_{};
    // The pattern each axis had when the program selected "0.000E+00" for it, until the user
    // picks one.
    std::array<std::optional<NumberFormatIndex>, std::size(kAxes)> switchedFrom_;

    // The status line names the axes the program switched and the patterns they had.
    void showNote() const
    {
        const std::optional<NumberFormatIndex> &x = switchedFrom_[0];
        const std::optional<NumberFormatIndex> &y = switchedFrom_[1];
        QString note;
        if (x && y && *x == *y)
            note = QStringLiteral("x ve y eksenleri: %1 yetmez, biçim 0.000E+00 oldu")
                       .arg(patternText(*x));
        else if (x && y)
            note = QStringLiteral("x: %1, y: %2 yetmez; biçim 0.000E+00 oldu")
                       .arg(patternText(*x), patternText(*y));
        else if (x || y)
            note =
                QStringLiteral("%1 ekseni: %2 yetmez, biçim 0.000E+00 oldu")
                    .arg(x ? QStringLiteral("x") : QStringLiteral("y"), patternText(x ? *x : *y));
        mainWindow_.controls().patternNoteLabel->setText(note);
    }
};

void keepDigitsOfCalibration(PatternSwitch &digits)
{
    digits.judge();
}

PatternSwitch &connectPatternSwitch(MainWindow &mainWindow)
{
    auto *keeper = new PatternSwitch(mainWindow);
    const MainWindowControls &c = mainWindow.controls();
    const auto judge = [keeper] { keeper->judge(); };
    for (QLineEdit *box : {c.x0ValueBox, c.x1ValueBox, c.y0ValueBox, c.y1ValueBox})
        QObject::connect(box, &QLineEdit::editingFinished, keeper, judge);
    for (std::size_t i = 0; i < std::size(kAxes); ++i) {
        for (QRadioButton *MainWindowControls::*option : kAxes[i].options) {
            QObject::connect(c.*option, &QRadioButton::toggled, keeper, [keeper, i](bool on) {
                if (on)
                    keeper->chosen(i, false);
            });
            QObject::connect(c.*option, &QRadioButton::clicked, keeper,
                             [keeper, i] { keeper->chosen(i, true); });
        }
    }
    return *keeper;
}

} // namespace tarlen
