#pragma once

#include <QList>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTimer;
class QWidget;

namespace tarlen {

class GraphCanvas;
class PictureBox;

// Every control of the main window, by its name, for the handlers of all subsystems.
// The crosshair arms Line6, Line10, Line11 and Line12 live inside Picture1 (CrosshairLine).
struct MainWindowControls {
    // Command column, calibration buttons, "Kaydet" buttons and the magnifier button.
    QPushButton *deleteLastPointButton = nullptr;
    QPushButton *exitButton = nullptr;
    QPushButton *changeGraphButton = nullptr;
    QPushButton *x0AssignButton = nullptr;
    QPushButton *y0AssignButton = nullptr;
    QPushButton *x1AssignButton = nullptr;
    QPushButton *y1AssignButton = nullptr;
    QPushButton *nextLineButton = nullptr;
    QPushButton *userGuideButton = nullptr;
    QPushButton *addressButton = nullptr;
    QPushButton *differentAxisButton = nullptr;
    QPushButton *y2AssignButton = nullptr;
    QPushButton *xFormatSaveButton = nullptr;
    QPushButton *yFormatSaveButton = nullptr;
    QPushButton *clearMarkersButton = nullptr;
    QPushButton *magnifierButton = nullptr;
    QPushButton *automaticExtractionButton = nullptr; // "&Otomatik Çıkar"
    QPushButton *axesButton = nullptr;                // "Eksenleri &Tanı"

    QLabel *pointsFileCaption = nullptr;
    QLabel *canvasXLabel = nullptr;
    QLabel *canvasYLabel = nullptr;
    QLabel *x0Label = nullptr;
    QLabel *y0Label = nullptr;
    QLabel *x1Label = nullptr;
    QLabel *y1Label = nullptr;
    QLabel *y2Label = nullptr;
    QLabel *canvasXCaption = nullptr;
    QLabel *canvasYCaption = nullptr;
    QLabel *realXCaption = nullptr;
    QLabel *realYCaption = nullptr;
    QLabel *lineNumberCaption = nullptr;
    QLabel *lineNumberLabel = nullptr;
    QLabel *pointsFileLabel = nullptr;
    QLabel *markerSizeLabel = nullptr;
    QLabel *markerSizeCaption = nullptr;
    // The canvas's zoom, "Yakınlaştırma: %400".
    QLabel *zoomLabel = nullptr;
    // Why the program changed a number pattern, on the status line.
    QLabel *patternNoteLabel = nullptr;

    QLineEdit *x0ValueBox = nullptr;
    QLineEdit *y0ValueBox = nullptr;
    QLineEdit *x1ValueBox = nullptr;
    QLineEdit *y1ValueBox = nullptr;
    QLineEdit *y2ValueBox = nullptr;
    QLineEdit *realXBox = nullptr;
    QLineEdit *realYBox = nullptr;

    QCheckBox *xLogarithmicBox = nullptr;
    QCheckBox *yLogarithmicBox = nullptr;
    // "&Eğik eksenler": the axes are the lines through their references; locked with the panel.
    QCheckBox *tiltedAxesBox = nullptr;
    // "&Perspektif": presses read through the plane fitted on the marked points (a photo taken
    // at an angle); its points are marked in planePointsFrame. Locked with the panel.
    QCheckBox *perspectiveBox = nullptr;
    QGroupBox *planePointsFrame = nullptr;
    QLabel *planeXCaption = nullptr;
    QLabel *planeYCaption = nullptr;
    QLineEdit *planeXBox = nullptr;
    QLineEdit *planeYBox = nullptr;
    QPushButton *addPlanePointButton = nullptr;    // "Nokta Ekle": takes the last press
    QPushButton *removePlanePointButton = nullptr; // "Noktayı Çıkar": the selected or last one
    QListWidget *planePointsList = nullptr;        // each point with its residual
    QLabel *planeFitLabel = nullptr;               // the fit, or why there is none
    // "Ö&lçeği göster": the calibrated grid drawn over the picture, on screen only.
    QCheckBox *showScaleBox = nullptr;

    // Option1..3 choose the pointer style, Option4..6 the x pattern, Option7..9 the y pattern.
    QRadioButton *fullCrosshairPointerOption = nullptr;
    QRadioButton *smallCrossPointerOption = nullptr;
    QRadioButton *arrowPointerOption = nullptr;
    QRadioButton *xOneDecimalOption = nullptr;
    QRadioButton *xFourDecimalsOption = nullptr;
    QRadioButton *xScientificOption = nullptr;
    QRadioButton *yOneDecimalOption = nullptr;
    QRadioButton *yFourDecimalsOption = nullptr;
    QRadioButton *yScientificOption = nullptr;

    QGroupBox *pointerFrame = nullptr;
    QGroupBox *markerFrame = nullptr;
    QGroupBox *xFormatFrame = nullptr;
    QGroupBox *yFormatFrame = nullptr;

    QScrollBar *markerSizeScrollBar = nullptr;

    GraphCanvas *canvas = nullptr;
    PictureBox *symbolStrip = nullptr;      // symbol strip
    PictureBox *lineThicknessBox = nullptr; // line thickness
    PictureBox *colourPalette = nullptr;    // colour palette
    PictureBox *currentSymbolBox = nullptr; // current symbol

    QFrame *separatorLine = nullptr;
    QTimer *idleTimer = nullptr;

    // The groups the program treats as one; each command takes its group from here.

    // The five assign buttons: "xO Ata", "y0 Ata", "x1 Ata", "y1 Ata" and the hidden "y2 Ata".
    QList<QPushButton *> assignButtons() const;
    // The reference entry that "Tamam" unlocks for a new graph: the assign buttons and the five
    // value boxes beside them.
    QList<QWidget *> referenceEntry() const;
    // The hidden y2 group: value box, label and assign button; placed with the panel, never shown.
    QList<QWidget *> y2Group() const;
    // The calibration panel a started line locks: the reference entry, the four position labels
    // and the axis boxes ("x Logaritmik", "y Logaritmik", "Eğik eksenler").
    QList<QWidget *> calibrationPanel() const;
    // What "&Farklı Eksen" and "&Grafik Değiştir" unlock: the panel without the hidden y2 group,
    // which stays as it was.
    QList<QWidget *> visibleCalibrationPanel() const;
};

} // namespace tarlen
