/*
 * Builds the modeless extraction dialog: a kind box, a spacing box, a tolerance row, a status
 * label, a hidden progress row and three buttons. Every widget gets its starting state before
 * connectControls wires it, so building the dialog emits nothing. After that, every change to a
 * setting ends in a single settingsChanged. settings() reads the widgets' current state into an
 * ExtractionSettings each time it is called. The show methods all write the one status label,
 * while showProgress shows or hides the work row. A hide, however it comes, emits closed.
 */
#include "ui/windows/extraction_window.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tarlen {

ExtractionWindow::ExtractionWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ExtractionWindow"));
    setWindowTitle(QStringLiteral("Otomatik Çıkarım"));
    setModal(false);

    // Made in this order, which is also the keyboard's.
    QGroupBox *kindBox = makeKindBox();
    QGroupBox *spacingBox = makeSpacingBox();
    QLayout *toleranceRow = makeToleranceRow();
    makeCount();
    QLayout *workRow = makeWorkRow();
    QLayout *buttons = makeButtons();

    // Installs the column on the dialog. The row layouts made without a parent are taken into it
    // by addLayout.
    auto *column = new QVBoxLayout(this);
    column->addWidget(kindBox);
    column->addWidget(spacingBox);
    column->addLayout(toleranceRow);
    column->addWidget(count_);
    column->addLayout(workRow);
    column->addLayout(buttons);
    // Connected last, after the defaults are set, so construction fires no settingsChanged and no
    // enabling toggles.
    connectControls(spacingBox);
}

// What to find: a curve or markers, and whether markers only like the one pressed.
QGroupBox *ExtractionWindow::makeKindBox()
{
    auto *kindBox = new QGroupBox(QStringLiteral("Bulunacak"), this);
    // Radio buttons are auto-exclusive among siblings, so the two kinds, both children of kindBox,
    // exclude each other.
    lineKind_ = new QRadioButton(QStringLiteral("Eğ&ri"), kindBox);
    lineKind_->setObjectName(QStringLiteral("lineKind"));
    lineKind_->setToolTip(
        QStringLiteral("Eğri (Alt+R): tıklanan eğriyi iki yöne izler ve üzerine noktalar koyar"));
    markerKind_ = new QRadioButton(QStringLiteral("&Simgeler"), kindBox);
    markerKind_->setObjectName(QStringLiteral("markerKind"));
    markerKind_->setToolTip(
        QStringLiteral("Simgeler (Alt+S): tıklanan simgeyle aynı renk, şekil ve "
                       "boyuttaki bütün simgeleri bulur"));
    lineKind_->setChecked(true);
    looseMarkers_ = new QCheckBox(QStringLiteral("Benzerleri &de al"), kindBox);
    looseMarkers_->setObjectName(QStringLiteral("looseMarkers"));
    looseMarkers_->setToolTip(
        QStringLiteral("Benzerleri de al (Alt+D): simgeyle aynı renkte ve aşağı yukarı aynı "
                       "boyutta olup pikseli pikseline uymayan izleri de alır"));
    // Off to match the Line default, since connectControls ties it to markerKind_ only afterwards.
    looseMarkers_->setEnabled(false);
    auto *kindRow = new QHBoxLayout(kindBox);
    kindRow->addWidget(lineKind_);
    kindRow->addWidget(markerKind_);
    kindRow->addWidget(looseMarkers_);

    return kindBox;
}

// Where on a curve the points go.
QGroupBox *ExtractionWindow::makeSpacingBox()
{
    auto *spacingBox = new QGroupBox(QStringLiteral("Eğride noktalar"), this);
    spacingBox->setObjectName(QStringLiteral("spacingBox"));
    // The three spacing buttons share spacingBox as parent, which makes them exclusive among
    // themselves.
    byPixels_ = new QRadioButton(QStringLiteral("Her"), spacingBox);
    byPixels_->setToolTip(QStringLiteral("Eğri boyunca her bu kadar pikselde bir nokta"));
    byPixels_->setObjectName(QStringLiteral("byPixels"));
    byPixels_->setChecked(true);
    pixels_ = new QSpinBox(spacingBox);
    pixels_->setObjectName(QStringLiteral("pixelSpacing"));
    // A floor of 1 keeps the spacing from being zero. The default of 10 matches
    // ExtractionSettings::pixels.
    pixels_->setRange(1, 1000);
    pixels_->setValue(10);
    pixels_->setSuffix(QStringLiteral(" piksel"));
    pixels_->setToolTip(QStringLiteral("Eğri boyunca iki nokta arasındaki uzaklık"));
    byRealX_ = new QRadioButton(QStringLiteral("Her x adımı"), spacingBox);
    byRealX_->setToolTip(QStringLiteral("Gerçek x bu adımın her katı olduğunda bir nokta"));
    byRealX_->setObjectName(QStringLiteral("byRealX"));
    // Free text, read and checked by settings(), not by the field.
    realXStep_ = new QLineEdit(spacingBox);
    realXStep_->setObjectName(QStringLiteral("realXStep"));
    realXStep_->setPlaceholderText(QStringLiteral("örn. 0.5"));
    realXStep_->setToolTip(QStringLiteral("Noktaların konacağı gerçek x adımı"));
    byVertices_ = new QRadioButton(QStringLiteral("&Her köşe"), spacingBox);
    byVertices_->setObjectName(QStringLiteral("byVertices"));
    byVertices_->setToolTip(QStringLiteral("Her köşe (Alt+H): PDF sayfasında çizili eğrinin her "
                                           "köşesine bir nokta, çizim programının çizdiği "
                                           "veri noktaları"));
    auto *spacingGrid = new QFormLayout(spacingBox);
    spacingGrid->addRow(byPixels_, pixels_);
    spacingGrid->addRow(byRealX_, realXStep_);
    // A row with one widget spans both columns of the form.
    spacingGrid->addRow(byVertices_);

    return spacingBox;
}

QLayout *ExtractionWindow::makeToleranceRow()
{
    tolerance_ = new QSpinBox(this);
    tolerance_->setObjectName(QStringLiteral("colourTolerance"));
    // The default of 40 matches ExtractionSettings::tolerance.
    tolerance_->setRange(5, 150);
    tolerance_->setValue(40);
    auto *toleranceRow = new QFormLayout;
    toleranceRow->addRow(QStringLiteral("Renk toleransı:"), tolerance_);
    tolerance_->setToolTip(QStringLiteral("Büyük değer: JPEG taramalarda renk sapmalarını da "
                                          "kabul eder"));

    return toleranceRow;
}

// The count of points found, or a note.
void ExtractionWindow::makeCount()
{
    count_ = new QLabel(this);
    count_->setObjectName(QStringLiteral("foundCount"));
    count_->setWordWrap(true);
    count_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Room of its own for three lines, whatever it says: a longer note never takes the room of
    // the controls above and below it.
    count_->setFixedHeight(3 * count_->fontMetrics().lineSpacing() + 2 * count_->margin() + 2);
    showPrompt();
    // Wide enough for the longest note in those three lines, with a word's slack in each.
    count_->setMinimumWidth(count_->fontMetrics().horizontalAdvance(QStringLiteral(
                                "Bulunan nokta: 0 — Burada bir çizgi izlenemedi; çizginin üzerine, "
                                "kesişmelerden uzağa basın")) /
                                3 +
                            12 * count_->fontMetrics().averageCharWidth());
}

// The progress of the work and "Durdur", both hidden until work runs.
QLayout *ExtractionWindow::makeWorkRow()
{
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("workProgress"));
    // 0 to 100, the percent that showProgress passes in.
    progress_->setRange(0, 100);
    stop_ = new QPushButton(QStringLiteral("Durdur"), this);
    stop_->setObjectName(QStringLiteral("stopWork"));
    stop_->setToolTip(QStringLiteral("Durdur: süren aramayı keser"));
    // Not auto-default, so focus on it does not take Enter away from "Ekle". The same holds for
    // the other two buttons.
    stop_->setAutoDefault(false);
    auto *workRow = new QHBoxLayout;
    workRow->addWidget(progress_, 1);
    workRow->addWidget(stop_);
    progress_->hide();
    stop_->hide();

    return workRow;
}

// "Ekle", "Geri Al" and "Vazgeç".
QLayout *ExtractionWindow::makeButtons()
{
    // "Ekle" has Enter alone: each of its letters is an access key of the main window, which
    // the main window's keys keep here too.
    add_ = new QPushButton(QStringLiteral("Ekle"), this);
    add_->setObjectName(QStringLiteral("addPoints"));
    add_->setToolTip(QStringLiteral("Ekle (Enter): bulunan noktaları o anki çizginin dosyasına "
                                    "ekler"));
    // Enter presses "Ekle" wherever focus is in the dialog.
    add_->setDefault(true);
    undo_ = new QPushButton(QStringLiteral("Ger&i Al"), this);
    undo_->setObjectName(QStringLiteral("undoPoints"));
    undo_->setToolTip(QStringLiteral("Geri Al (Alt+I): son eklenen nokta grubunu dosyadan "
                                     "bütünüyle geri alır"));
    undo_->setAutoDefault(false);
    cancel_ = new QPushButton(QStringLiteral("Vazgeç"), this);
    cancel_->setObjectName(QStringLiteral("closeExtraction"));
    cancel_->setToolTip(QStringLiteral("Vazgeç (Esc): pencereyi kapatır"));
    cancel_->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(add_);
    buttons->addWidget(undo_);
    buttons->addWidget(cancel_);

    return buttons;
}

void ExtractionWindow::connectControls(QGroupBox *spacingBox)
{
    // Toggled fires for the button turning off as well as the one turning on, so only the "on"
    // edge emits. Going from byPixels_ to byRealX_ therefore gives exactly one settingsChanged.
    for (QRadioButton *option : {lineKind_, markerKind_, byPixels_, byRealX_, byVertices_})
        connect(option, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                emit settingsChanged();
        });
    // The spacing box is usable only while a curve is chosen, and looseMarkers_ only while markers
    // are chosen.
    connect(lineKind_, &QRadioButton::toggled, spacingBox, &QWidget::setEnabled);
    connect(markerKind_, &QRadioButton::toggled, looseMarkers_, &QWidget::setEnabled);
    connect(looseMarkers_, &QCheckBox::toggled, this, &ExtractionWindow::settingsChanged);
    connect(pixels_, &QSpinBox::valueChanged, this, &ExtractionWindow::settingsChanged);
    connect(tolerance_, &QSpinBox::valueChanged, this, &ExtractionWindow::settingsChanged);
    // Fires on Enter or on focus loss, not on every keystroke, so a half-typed step does not
    // trigger a search.
    connect(realXStep_, &QLineEdit::editingFinished, this, &ExtractionWindow::settingsChanged);
    connect(add_, &QPushButton::clicked, this, &ExtractionWindow::addRequested);
    connect(undo_, &QPushButton::clicked, this, &ExtractionWindow::undoRequested);
    connect(stop_, &QPushButton::clicked, this, &ExtractionWindow::cancelWorkRequested);
    // reject hides the dialog, and the hide then emits closed from hideEvent.
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

ExtractionSettings ExtractionWindow::settings() const
{
    ExtractionSettings s;
    s.kind = markerKind_->isChecked() ? ExtractionSettings::Kind::Markers
                                      : ExtractionSettings::Kind::Line;
    // Pixels is the fallback when neither of the other two spacing buttons is checked.
    s.spacing = byRealX_->isChecked()      ? ExtractionSettings::Spacing::RealXStep
                : byVertices_->isChecked() ? ExtractionSettings::Spacing::Vertices
                                           : ExtractionSettings::Spacing::Pixels;
    s.pixels = pixels_->value();
    s.tolerance = tolerance_->value();
    s.looseMarkers = looseMarkers_->isChecked();
    // The step is read with the full stop or the user's own decimal separator.
    QString typed = realXStep_->text().trimmed();
    bool ok = false;
    double step = QLocale().toDouble(typed, &ok);
    if (!ok)
        step = typed.replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    // Empty, unreadable, zero or negative text leaves realXStep unset. "-1", for example, parses
    // but is dropped.
    if (ok && step > 0)
        s.realXStep = step;
    return s;
}

void ExtractionWindow::showCount(int points, const QString &why)
{
    const QString count = QStringLiteral("Bulunan nokta: %1").arg(points);
    // showCount(0, "x") shows "Bulunan nokta: 0 — x". An empty why shows the count alone.
    count_->setText(why.isEmpty() ? count : count + QStringLiteral(" — ") + why);
}

void ExtractionWindow::showPrompt()
{
    count_->setText(QStringLiteral("Eğriye ya da simgeye tıklayınız."));
}

QString ExtractionWindow::status() const
{
    // Whatever the last of showCount, showNote or showPrompt wrote.
    return count_->text();
}

void ExtractionWindow::showNote(const QString &note)
{
    count_->setText(note);
}

void ExtractionWindow::showProgress(std::optional<int> percent)
{
    // nullopt hides both the bar and "Durdur" and leaves the bar's last value as it was.
    progress_->setVisible(percent.has_value());
    stop_->setVisible(percent.has_value());
    if (percent)
        progress_->setValue(*percent);
}

void ExtractionWindow::closeEvent(QCloseEvent *event)
{
    // Closing ends in a hide, and that hide is what emits closed.
    QDialog::closeEvent(event);
}

void ExtractionWindow::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    // Emitted on every hide, whether it comes from "Vazgeç", Esc or the close box.
    emit closed();
}

} // namespace tarlen
