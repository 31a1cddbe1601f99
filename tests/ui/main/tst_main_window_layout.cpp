/*
 * Checks the main window's controls against fixed names, captions, pixel rectangles, colours,
 * fonts, pictures, tab order, access keys and tool tips. makeWindow gives the window as built,
 * before start-up, so storedControls and colours see the design values; startWindow also runs
 * start-up, after which controls sit around the sample graph's canvas and pictures and captions
 * hold their start values. Controls are found by object name with findChild, so a renamed control
 * fails its row at QVERIFY rather than being passed over.
 */
#include "tests/support/button_faces.h"
#include "tests/support/control_captions.h"
#include "tests/support/main_window_test.h"
#include "ui/canvas/graph_canvas.h"
#include "ui/canvas/picture_box.h"
#include "ui/main/digitizer_window.h"
#include "ui/windows/extraction_window.h"
#include "ui/windows/pointer_selection_window.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <memory>

using namespace tarlen;

namespace {

// The widget must be a PictureBox; its picture is turned into a QImage so that two pictures
// compare pixel by pixel.
QImage pictureOf(const QWidget *widget)
{
    return qobject_cast<const PictureBox *>(widget)->picture().toImage();
}

// The keys a control answers to by itself: its access key, and Enter for a default button.
QStringList keysOf(const QWidget *control)
{
    QStringList keys;
    if (const auto *button = qobject_cast<const QAbstractButton *>(control)) {
        // QKeySequence::mnemonic takes the letter after the ampersand, so the caption "&Grafik
        // Değiştir" gives Alt+G, written "Alt+G" in portable text; a caption with no ampersand
        // gives an empty sequence and no key.
        const QKeySequence access = QKeySequence::mnemonic(button->text());
        if (!access.isEmpty())
            keys.append(access.toString(QKeySequence::PortableText));
    }
    // A default push button is pressed by Enter, so Enter counts among its keys.
    if (const auto *push = qobject_cast<const QPushButton *>(control); push && push->isDefault())
        keys.append(QStringLiteral("Enter"));
    return keys;
}

} // namespace

class TestMainWindowLayout : public testing::MainWindowTest {
    Q_OBJECT

public:
    TestMainWindowLayout() : MainWindowTest(Start::ByTheTest) {}

private slots:
    void storedControls_data();
    void storedControls();
    void placedAroundTheCanvas_data();
    void placedAroundTheCanvas();
    void startUpPictures();
    void controlsNameTheFamilyTheyAreDrawnIn_data();
    void controlsNameTheFamilyTheyAreDrawnIn();
    void applicationFontsStayAsTheyWere();
    void colours_data();
    void colours();
    void colouredButtonFacesAreFlat_data();
    void colouredButtonFacesAreFlat();
    void captionsFitTheirControls();
    void hiddenY2Group();
    void largerPictureGrowsRightAndDown();
    void tabOrderSkipsTheHiddenGroup();
    void accessKeysClickTheirButtons_data();
    void accessKeysClickTheirButtons();
    void everyControlHasATipNamingItsKeys_data();
    void everyControlHasATipNamingItsKeys();
};

void TestMainWindowLayout::storedControls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("geometry");

    // Geometries are relative to each control's parent widget, as QWidget::geometry reports them,
    // which is why several rows sit near 16,16.
    const auto row = [](const char *name, const char *caption, QRect geometry) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromUtf8(caption) << geometry;
    };
    row("Command3", "&Grafik Değiştir", {16, 16, 122, 25});
    row("Command8", "İlk / &Başka Çizgi", {16, 40, 122, 25});
    row("Command15", "Simgeleri Temizle", {16, 88, 122, 25});
    row("Command2", "ÇI&KIŞ", {16, 184, 122, 25});
    row("Frame2", "Simge", {16, 224, 122, 223});
    row("Picture2", "", {16, 16, 26, 151});
    row("Picture5", "", {64, 24, 21, 21});
    row("Label20", "1", {56, 88, 17, 17});
    row("VScroll1", "", {80, 80, 17, 25});
    row("Picture3", "", {72, 344, 50, 47});
    row("Picture4", "", {26, 400, 99, 35});
    row("Frame1", "İşaretçi ", {16, 448, 122, 54});
    row("Option2", "", {44, 16, 33, 33});
    row("Frame4", "y ekseni", {16, 608, 121, 89});
    row("Option9", "0.000E+00", {16, 48, 89, 13});
    row("Command14", "Kaydet", {24, 64, 73, 21});
    row("Command18", " Windows Büyüteci", {160, 628, 57, 69});
    row("Label3", "Dosya adı :  ", {168, 8, 57, 25});
    row("Label4", "Label4", {248, 24, 41, 17});
    row("Text6", " ", {456, 20, 73, 19});
    row("Label15", "Çizgi : ", {672, 24, 41, 17});
    row("Label16", "0", {712, 24, 41, 17});
    row("Picture1", "", {224, 48, 512, 353});
    row("Text4", "", {166, 48, 49, 24});
    row("Label9", "y1", {170, 74, 41, 17});
    row("Command7", "y1 Ata", {166, 88, 49, 25});
    row("Command4", "xO Ata", {280, 656, 49, 25});
    row("CheckTiltedAxes", "&Eğik eksenler", {424, 649, 97, 17});
    row("CheckShowScale", "Ö&lçeği göster", {516, 649, 85, 17});
    row("Line1", "", {152, 0, 1, 737});
}

void TestMainWindowLayout::storedControls()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QRect, geometry);

    // Built without start-up, so these are the values the window is made with, before start-up
    // moves controls such as Command4 and CheckTiltedAxes.
    makeWindow();
    auto *control = mainWindow().findChild<QWidget *>(name);
    QVERIFY(control);
    QCOMPARE(testing::captionOf(control), caption);
    QCOMPARE(control->geometry(), geometry);
}

void TestMainWindowLayout::placedAroundTheCanvas_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");

    // The sample graph's canvas spans 224..736 across and 48..401 down.
    const auto row = [](const char *name, QRect geometry) {
        QTest::newRow(name) << QString::fromLatin1(name) << geometry;
    };
    row("Picture1", {224, 48, 512, 353});
    // Canvas edges are 224 + 512 = 736 and 48 + 353 = 401. Text3 ends at 687 + 49 = 736 under the
    // right edge and Text1 starts at the left edge 224, both 10 pixels below at 411; Text2 ends at
    // 165 + 49 = 214, 10 pixels left of the canvas, with its bottom 377 + 24 = 401 on the canvas
    // bottom; Text5 starts 10 pixels right of it at 746.
    row("Text3", {687, 411, 49, 24});
    row("Command6", {687, 451, 49, 25});
    row("Label8", {695, 436, 41, 17});
    row("Text1", {224, 411, 49, 24});
    row("Command4", {224, 451, 49, 25});
    row("Label6", {236, 436, 33, 17});
    row("Text2", {165, 377, 49, 24});
    row("Command5", {165, 335, 49, 25});
    row("Label7", {174, 362, 33, 17});
    row("Text5", {746, 48, 49, 24});
    row("Label10", {761, 73, 41, 17});
    row("Command12", {746, 88, 49, 25});
    row("Check1", {380, 421, 81, 17});
    row("Check2", {490, 421, 81, 17});
    // A row lower within the log boxes' span: from where x Logaritmik starts to where y
    // Logaritmik ends.
    row("CheckTiltedAxes", {380, 446, 97, 17});
    // The pair spans from Check1's left edge 380 to 486 + 85 = 571, where Check2 also ends (490 +
    // 81), and sits 25 pixels below the log boxes at 446.
    row("CheckShowScale", {486, 446, 85, 17});
    // Text4 keeps its stored place, unlike Command4, which start-up moves from 280,656 to the
    // canvas's lower left.
    row("Text4", {166, 48, 49, 24});
}

void TestMainWindowLayout::placedAroundTheCanvas()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);

    startWindow();
    auto *control = mainWindow().findChild<QWidget *>(name);
    QVERIFY(control);
    QCOMPARE(control->geometry(), geometry);
}

void TestMainWindowLayout::startUpPictures()
{
    startWindow();

    // A separate pointer selection window is the source of the expected pictures.
    const PointerSelectionWindow store;
    // Start-up shows 2 in Label20 where the stored caption is 1.
    QCOMPARE(mainWindow().findChild<QLabel *>(QStringLiteral("Label20"))->text(),
             QStringLiteral("2"));
    QCOMPARE(pictureOf(mainWindow().findChild<QWidget *>(QStringLiteral("Picture5"))),
             store.picture(StorePicture::CircleSymbol).toImage());
    QCOMPARE(pictureOf(mainWindow().findChild<QWidget *>(QStringLiteral("Picture4"))),
             store.picture(StorePicture::BluePalette).toImage());
    QCOMPARE(pictureOf(mainWindow().findChild<QWidget *>(QStringLiteral("Picture3"))),
             store.picture(StorePicture::ThinThickness).toImage());
    // The canvas shows the sample graph's pixels, kept at build time from its picture file.
    const QImage sample = QImage(QStringLiteral(":/sample_graph.bmp"));
    QVERIFY(!sample.isNull());
    // The sample is converted to RGB32 before comparing, so the canvas picture is expected in that
    // format.
    QCOMPARE(mainWindow().findChild<GraphCanvas *>()->picture(),
             sample.convertToFormat(QImage::Format_RGB32));
}

// Each kind of control font names an installed family, so that drawing it asks fontconfig for
// no fallback family.
void TestMainWindowLayout::controlsNameTheFamilyTheyAreDrawnIn_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("standard") << QStringLiteral("Label3");
    QTest::newRow("bold") << QStringLiteral("Command3");
    QTest::newRow("Arial") << QStringLiteral("Label20");
    QTest::newRow("value box") << QStringLiteral("Text5");
}

void TestMainWindowLayout::controlsNameTheFamilyTheyAreDrawnIn()
{
    QFETCH(QString, name);
    startWindow();

    const QWidget *control = mainWindow().findChild<QWidget *>(name);
    QVERIFY(control);
    // QFontInfo reports the family the font actually resolved to; equality means the requested
    // family was found as named.
    QCOMPARE(QFontInfo(control->font()).family(), control->font().family());
}

// Making the window leaves the application's fonts as they were: the one every window starts
// from, and those the desktop gives single widget classes (tool tips here).
void TestMainWindowLayout::applicationFontsStayAsTheyWere()
{
    // The tool tip class font is given a distinct look, 17 pixels and italic, so that any change
    // made by makeWindow shows.
    const QFont application = QApplication::font();
    QFont tips = application;
    tips.setPixelSize(17);
    tips.setItalic(true);
    QApplication::setFont(tips, "QTipLabel");

    makeWindow();
    const QFont tipsAfter = QApplication::font("QTipLabel");
    const QFont applicationAfter = QApplication::font();
    // Clears the class font again for the other tests.
    QApplication::setFont(application);

    // Both fonts are read and the class font cleared before comparing, so a failing comparison,
    // which leaves the test at once, does not carry the changed tip font into later tests.
    QCOMPARE(tipsAfter, tips);
    QCOMPARE(applicationAfter, application);
}

void TestMainWindowLayout::colours_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("role");
    QTest::addColumn<QColor>("colour");

    // Colours are QRgb values in 0xAARRGGBB order with full alpha: Command3's 0xFF80FF80 is
    // QColor(128, 255, 128), the same face colouredButtonFacesAreFlat expects. The role travels as
    // an int and is cast back in colours.
    const auto row = [](const char *name, QPalette::ColorRole role, QRgb colour) {
        QTest::newRow(name) << QString::fromLatin1(name) << int(role) << QColor(colour);
    };
    row("Command3", QPalette::Button, 0xFF80FF80);
    row("Command2", QPalette::Button, 0xFFFF8080);
    row("Command18", QPalette::Button, 0xFFFFFFE1);
    row("Label21", QPalette::WindowText, 0xFF008000);
    row("Label15", QPalette::WindowText, 0xFF008080);
    row("Text2", QPalette::Text, 0xFFFF0000);
    row("Frame3", QPalette::Text, 0xFF000080);
    row("Option5", QPalette::WindowText, 0xFF000000);
}

void TestMainWindowLayout::colours()
{
    QFETCH(QString, name);
    QFETCH(int, role);
    QFETCH(QColor, colour);

    makeWindow();
    auto *control = mainWindow().findChild<QWidget *>(name);
    QVERIFY(control);
    QCOMPARE(control->palette().color(static_cast<QPalette::ColorRole>(role)), colour);
}

void TestMainWindowLayout::colouredButtonFacesAreFlat_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QColor>("face");

    QTest::newRow("Command3") << QStringLiteral("Command3") << QColor(128, 255, 128);
    QTest::newRow("Command2") << QStringLiteral("Command2") << QColor(255, 128, 128);
    QTest::newRow("Command13") << QStringLiteral("Command13") << QColor(212, 208, 200);
    QTest::newRow("Command14") << QStringLiteral("Command14") << QColor(212, 208, 200);
    QTest::newRow("Command18") << QStringLiteral("Command18") << QColor(255, 255, 225);
}

void TestMainWindowLayout::colouredButtonFacesAreFlat()
{
    QFETCH(QString, name);
    QFETCH(QColor, face);

    startWindow();
    auto *button = mainWindow().findChild<QAbstractButton *>(name);
    QVERIFY(button);

    verifyFlatButtonFace(*button, face);
}

void TestMainWindowLayout::captionsFitTheirControls()
{
    startWindow();

    for (QWidget *control : mainWindow().findChildren<QWidget *>()) {
        // captionFit gives no value for a control it does not measure, and that control is passed
        // over; for the others the pixels the caption needs must not exceed the room it has.
        const std::optional<testing::CaptionFit> fit = testing::captionFit(control);
        if (!fit)
            continue;
        QVERIFY2(fit->needed <= fit->room, qPrintable(QStringLiteral("%1 needs %2 pixels, has %3")
                                                          .arg(control->objectName())
                                                          .arg(fit->needed)
                                                          .arg(fit->room)));
    }
}

void TestMainWindowLayout::hiddenY2Group()
{
    startWindow();
    mainWindow().show();

    // The y2 group stays hidden yet enabled even after the window is shown, and Text5 still holds
    // 1.
    for (const char *name : {"Text5", "Label10", "Command12"}) {
        auto *control = mainWindow().findChild<QWidget *>(QString::fromLatin1(name));
        QVERIFY(control);
        QVERIFY2(!control->isVisible(), name);
        QVERIFY2(control->isEnabled(), name);
    }
    QCOMPARE(mainWindow().findChild<QLineEdit *>(QStringLiteral("Text5"))->text(),
             QStringLiteral("1"));
}

void TestMainWindowLayout::largerPictureGrowsRightAndDown()
{
    startWindow();
    auto *canvas = mainWindow().findChild<GraphCanvas *>(QStringLiteral("Picture1"));

    QImage larger(700, 500, QImage::Format_RGB32);
    larger.fill(Qt::gray);
    canvas->setPicture(larger);

    // A 700 × 500 picture gives the canvas 704 × 504, four pixels more each way, while its
    // top-left corner stays at 224,48; the drawing layer takes the picture's own size.
    QCOMPARE(canvas->geometry(), QRect(224, 48, 704, 504));
    QCOMPARE(canvas->drawingLayer().size(), QSize(700, 500));
}

void TestMainWindowLayout::tabOrderSkipsTheHiddenGroup()
{
    startWindow();
    mainWindow().show();
    // Focus and Tab presses only reach the controls once the window is active.
    QVERIFY(QTest::qWaitForWindowActive(&mainWindow()));

    // The focus chain of the visible controls that take focus by Tab.
    const QStringList order = {
        "Picture1",       "Command2",  "Command3",   "Command4",        "Command5",
        "Command6",       "Command7",  "Text1",      "Text2",           "Text3",
        "Text4",          "Check1",    "Check2",     "CheckTiltedAxes", "CheckPerspective",
        "CheckShowScale", "Command8",  "Command9",   "Command1",        "Command10",
        "Command11",      "Option1",   "Option2",    "Option3",         "Picture2",
        "VScroll1",       "Picture3",  "Picture4",   "Picture5",        "Option4",
        "Option5",        "Option6",   "Option7",    "Option8",         "Option9",
        "Command13",      "Command14", "Command15",  "Command18",       "Text6",
        "Text7",          "Command19", "CommandAxes"};
    QWidget *canvas = mainWindow().findChild<QWidget *>(QStringLiteral("Picture1"));
    QStringList chain;
    // The walk starts at the canvas and stops on coming back to it; the empty chain lets the first
    // step through while w is still the canvas. isVisibleTo the main window leaves out controls
    // hidden inside it, such as the y2 group.
    for (QWidget *w = canvas; chain.isEmpty() || w != canvas; w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(&mainWindow()))
            chain.append(w->objectName());
    }
    QCOMPARE(chain, order);

    // Tabbing round the window twice reaches the last control but never the hidden y2 group;
    // an option group takes one stop, as keyboard users expect.
    canvas->setFocus(Qt::TabFocusReason);
    QStringList visited;
    // 43 names give 86 Tab presses, twice round the window, so the last control is reached even
    // though an option group takes only one stop.
    for (int i = 0; i < 2 * int(order.size()); ++i) {
        QWidget *focused = mainWindow().focusWidget();
        QVERIFY(focused);
        visited.append(focused->objectName());
        QTest::keyClick(focused, Qt::Key_Tab);
    }
    QVERIFY(visited.contains(QStringLiteral("Text7")));
    // Either option of that group may be the group's one stop.
    QVERIFY(visited.contains(QStringLiteral("Option4")) ||
            visited.contains(QStringLiteral("Option5")));
    QVERIFY(!visited.contains(QStringLiteral("Command12")));
    QVERIFY(!visited.contains(QStringLiteral("Text5")));
}

void TestMainWindowLayout::accessKeysClickTheirButtons_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("key");

    QTest::newRow("Alt+K exit") << QStringLiteral("Command2") << int(Qt::Key_K);
    QTest::newRow("Alt+G chooser") << QStringLiteral("Command3") << int(Qt::Key_G);
    QTest::newRow("Alt+B next line") << QStringLiteral("Command8") << int(Qt::Key_B);
    QTest::newRow("Alt+N delete point") << QStringLiteral("Command1") << int(Qt::Key_N);
    QTest::newRow("Alt+F different axis") << QStringLiteral("Command11") << int(Qt::Key_F);
    QTest::newRow("Alt+U user guide") << QStringLiteral("Command9") << int(Qt::Key_U);
    QTest::newRow("Alt+A address") << QStringLiteral("Command10") << int(Qt::Key_A);
    QTest::newRow("Alt+E tilted axes") << QStringLiteral("CheckTiltedAxes") << int(Qt::Key_E);
    QTest::newRow("Alt+M perspective plane")
        << QStringLiteral("CheckPerspective") << int(Qt::Key_M);
    QTest::newRow("Alt+L show scale") << QStringLiteral("CheckShowScale") << int(Qt::Key_L);
}

void TestMainWindowLayout::accessKeysClickTheirButtons()
{
    QFETCH(QString, name);
    QFETCH(int, key);

    startWindow();
    mainWindow().show();
    QVERIFY(QTest::qWaitForWindowActive(&mainWindow()));
    auto *button = mainWindow().findChild<QAbstractButton *>(name);
    QVERIFY(button);
    // The button's shortcut comes from the ampersand in its caption, so it is Alt plus that
    // letter.
    QCOMPARE(button->shortcut(), QKeySequence(Qt::ALT | static_cast<Qt::Key>(key)));

    QSignalSpy clicked(button, &QAbstractButton::clicked);
    // Sent through the window, as the desktop delivers keys, so that shortcuts see it.
    QTest::keyClick(mainWindow().windowHandle(), static_cast<Qt::Key>(key), Qt::AltModifier);
    // An access key presses the button visibly first and clicks it a moment later.
    QTRY_COMPARE(clicked.count(), 1);
    // Only the exit button, Command2, ends the program; every other access key leaves
    // endProgramCalls at 0.
    QCOMPARE(platform().endProgramCalls, name == u"Command2" ? 1 : 0);
}

void TestMainWindowLayout::everyControlHasATipNamingItsKeys_data()
{
    QTest::addColumn<bool>("ofTheMainWindow");
    QTest::newRow("main window") << true;
    QTest::newRow("Otomatik Çıkarım") << false;
}

// Every control the user sees carries a tip, in one line, naming the keys it answers to, so
// that a user finds them from the window itself; a command of the main window says what it does
// to the files.
void TestMainWindowLayout::everyControlHasATipNamingItsKeys()
{
    QFETCH(bool, ofTheMainWindow);

    std::unique_ptr<ExtractionWindow> extraction;
    QList<QWidget *> controls;
    if (ofTheMainWindow) {
        startWindow();
        for (QWidget *control : mainWindow().findChildren<QWidget *>()) {
            // The window's own controls and those in its frames, not the parts of a control,
            // nor a separator line or a control the user never sees.
            QWidget *parent = control->parentWidget();
            const bool onTheWindow = parent == &mainWindow() || qobject_cast<QGroupBox *>(parent);
            // Comparing the meta object exactly picks out plain QFrame widgets such as the
            // separator Line1, while subclasses of QFrame such as labels are kept.
            const bool decoration = control->metaObject() == &QFrame::staticMetaObject;
            // isHidden is true only for a control hidden by itself, as the y2 group is, so
            // controls of a window not yet shown still count.
            if (onTheWindow && !control->isWindow() && !decoration && !control->isHidden())
                controls.append(control);
        }
        // These names guard the filter: each must be among the controls checked, so a filter that
        // drops one of them fails here.
        for (const char *name : {"Command3", "Picture1", "Text4", "Option5", "Frame3", "Label19",
                                 "LabelZoom", "Command19", "CheckTiltedAxes", "CheckPerspective"})
            QVERIFY2(controls.contains(mainWindow().findChild<QWidget *>(name)), name);
    } else {
        // The extraction window is made on its own; only its buttons, spin boxes and line edits
        // are checked, and a line edit inside a spin box is left out as part of that spin box.
        extraction = std::make_unique<ExtractionWindow>();
        for (QWidget *control : extraction->findChildren<QWidget *>())
            if (qobject_cast<QAbstractButton *>(control) ||
                qobject_cast<QAbstractSpinBox *>(control) || qobject_cast<QLineEdit *>(control))
                if (!control->parentWidget()->inherits("QAbstractSpinBox"))
                    controls.append(control);
        QVERIFY(!controls.isEmpty());
    }

    for (const QWidget *control : controls) {
        // A control without an object name is reported by its class name.
        const QString name = control->objectName().isEmpty() ? control->metaObject()->className()
                                                             : control->objectName();
        const QString tip = control->toolTip();
        QVERIFY2(!tip.trimmed().isEmpty(), qPrintable(name + " has no tip"));
        QVERIFY2(!tip.contains(u'\n'), qPrintable(name + "'s tip is more than a line"));
        // For Command3 keysOf gives "Alt+G", which its tip must contain exactly as written.
        for (const QString &key : keysOf(control))
            QVERIFY2(tip.contains(key), qPrintable(name + "'s tip does not name " + key));
        if (ofTheMainWindow && qobject_cast<const QPushButton *>(control))
            QVERIFY2(tip.contains(QStringLiteral("dosya")),
                     qPrintable(name + "'s tip does not say what it does to the files"));
    }
}

QTEST_MAIN(TestMainWindowLayout)
#include "tst_main_window_layout.moc"
