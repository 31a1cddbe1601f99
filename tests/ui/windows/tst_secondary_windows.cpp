/*
 * Checks the program's secondary windows: their frames and icons, where each control sits and
 * whether its caption fits, how their close buttons hide them, the values list and the ValuesRows
 * store it can show, the notice window, the user guide text and window, flat coloured button
 * faces, and the address window's background. Most data-driven tests name a window by its object
 * name, and makeWindow builds a fresh instance for each row, so no test sees state left by
 * another. The helpers then find controls by name (control), read their captions (captionOf),
 * measure where a label's text lands (textArea) and count pixels of one colour in a grabbed image
 * (pixelsOf). initTestCase runs first and maps the design fonts to one installed family, which
 * every size and overlap measurement below depends on.
 */
#include "tests/support/button_faces.h"
#include "ui/look/line_list_box.h"
#include "ui/look/picture_store.h"
#include "ui/windows/author_address_window.h"
#include "ui/windows/different_axis_window.h"
#include "ui/windows/user_guide_text.h"
#include "ui/windows/user_guide_window.h"
#include "ui/windows/values_rows.h"
#include "ui/windows/values_window.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <memory>

using namespace tarlen;

namespace {

// Builds a new top-level window from its object name and hands ownership to the caller; any other
// name gives nullptr, so every data row must use one of these four names.
std::unique_ptr<QWidget> makeWindow(const QString &name)
{
    if (name == u"Form5")
        return std::make_unique<ValuesWindow>();
    if (name == u"Form2")
        return std::make_unique<DifferentAxisWindow>();
    if (name == u"Form4")
        return std::make_unique<UserGuideWindow>();
    if (name == u"AddressForm")
        return std::make_unique<AuthorAddressWindow>();
    return nullptr;
}

// findChild searches at any depth, so a control nested inside a container is found too;
// controlLayout separately checks that the window is its direct parent. Returns nullptr when no
// child has the name.
QWidget *control(QWidget *window, const QString &name)
{
    return window->findChild<QWidget *>(name);
}

// A label or any kind of button gives its text; any other widget gives an empty string, so only
// rows with a caption check this.
QString captionOf(QWidget *widget)
{
    if (auto *label = qobject_cast<QLabel *>(widget))
        return label->text();
    if (auto *button = qobject_cast<QAbstractButton *>(widget))
        return button->text();
    return {};
}

// Where a label's caption is drawn, in its window's coordinates.
QRect textArea(QLabel *label)
{
    // The metrics of the label's own font, since the design font substitutions change what any
    // text measures.
    const QFontMetrics metrics = label->fontMetrics();
    const QRect room = label->contentsRect();
    // A wrapped label's text may use the whole contents width and as many lines as heightForWidth
    // reports; an unwrapped one takes exactly its text's advance and one line's height.
    const QSize size = label->wordWrap()
                           ? QSize(room.width(), label->heightForWidth(label->width()))
                           : QSize(metrics.horizontalAdvance(label->text()), metrics.height());
    // The label's top-left in the window plus its contents offset gives window coordinates, so
    // areas of different labels can be compared with each other. For a label at (16, 24) with no
    // margins the area starts at (16, 24).
    return QRect(label->geometry().topLeft() + room.topLeft(), size);
}

// Pixels of exactly this colour inside rect of the image.
int pixelsOf(const QImage &image, const QRect &rect, const QColor &color)
{
    // rect.bottom() and rect.right() are inclusive, so the loops cover every pixel of the rect.
    // QColor::rgb() reports alpha as opaque, so only the red, green and blue values are compared.
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (image.pixelColor(x, y).rgb() == color.rgb())
                ++count;
    return count;
}

// The same line text for every entry of the colour test, so the lines differ only in the colour
// they are drawn in.
const QString kBlocks = QStringLiteral("\u2588\u2588\u2588\u2588\u2588\u2588");

} // namespace

// Each test builds its own windows, so a test can run alone or in any order after initTestCase.
class TestSecondaryWindows : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void windowFrame_data();
    void windowFrame();
    void controlLayout_data();
    void controlLayout();
    void captionFits_data();
    void captionFits();
    void closeButtonHides_data();
    void closeButtonHides();

    void valuesListKeepsOrderAndSelectsLast();
    void valuesListColourAppliesToEveryLine();
    void lineColor_data();
    void lineColor();
    void valuesWindowShowsWithoutActivating();
    void valuesRowsShowAsTheirTexts_data();
    void valuesRowsShowAsTheirTexts();
    void valuesRowsKeepEachTextWhole_data();
    void valuesRowsKeepEachTextWhole();

    void noticeTexts();
    void noticeHiddenButtonIsOutOfReach();

    void guideTextLines();
    void guideTextMentions_data();
    void guideTextMentions();
    void guideTextScrollsToItsLastLine();
    void guideTextCannotBeEditedButSelected();
    void colouredButtonFacesAreFlat_data();
    void colouredButtonFacesAreFlat();
    void guideReopensAsItWasLeft_data();
    void guideReopensAsItWasLeft();

    void addressBackground();
};

// Runs once before any test, so the fonts behind every size hint and text width below are the same
// in each run.
void TestSecondaryWindows::initTestCase()
{
    // The design fonts are seldom installed; the program maps them the same way.
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
}

void TestSecondaryWindows::windowFrame_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QSize>("client");
    QTest::addColumn<QPoint>("place"); // (-1, -1): left to the desktop

    // The row's name is the window's object name, which is passed on as the window column as well.
    const auto row = [](const char *window, const QString &caption, QSize client, QPoint place) {
        QTest::addRow("%s", window) << QString::fromLatin1(window) << caption << client << place;
    };
    // These are widget sizes, without the window frame; only two windows are checked at a fixed
    // position, the other two are left to the desktop.
    row("Form5", QStringLiteral("Değerler"), QSize(210, 169), QPoint(741, 232));
    row("Form2", QStringLiteral("Farklı Eksen Tanımla"), QSize(418, 193), QPoint(-1, -1));
    row("Form4", QStringLiteral("Tarlen Kullanma Kılavuzu"), QSize(969, 591), QPoint(-1, -1));
    row("AddressForm", QStringLiteral("Yazarın Adresleri"), QSize(636, 282), QPoint(162, 79));
}

void TestSecondaryWindows::windowFrame()
{
    QFETCH(QString, window);
    QFETCH(QString, caption);
    QFETCH(QSize, client);
    QFETCH(QPoint, place);

    // Made but never shown: size, title and position are checked as the constructor set them.
    const auto shownWindow = makeWindow(window);
    QCOMPARE(shownWindow->objectName(), window);
    QVERIFY(shownWindow->isWindow());
    // A null parent makes the window independent of the main window on the desktop.
    QCOMPARE(shownWindow->parentWidget(), nullptr);
    QCOMPARE(shownWindow->windowTitle(), caption);
    QCOMPARE(shownWindow->size(), client);
    if (place != QPoint(-1, -1))
        QCOMPARE(shownWindow->geometry().topLeft(), place);
    // Both images are converted to one format before comparing, so only the pixel values count and
    // not how each image happens to be stored.
    QCOMPARE(
        shownWindow->windowIcon().pixmap(16, 16).toImage().convertToFormat(QImage::Format_RGB32),
        drawWindowIcon().convertToFormat(QImage::Format_RGB32));
}

void TestSecondaryWindows::controlLayout_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QRect>("geometry");  // pixels in the client area
    QTest::addColumn<QString>("caption"); // null: the control has none

    // The default {} is a null QString, which controlLayout reads as a control with no caption to
    // check; an empty but non-null caption would still be compared.
    const auto row = [](const char *window, const char *name, QRect geometry,
                        const QString &caption = {}) {
        QTest::addRow("%s/%s", window, name)
            << QString::fromLatin1(window) << QString::fromLatin1(name) << geometry << caption;
    };
    row("Form5", "Label3", QRect(16, 24, 33, 17), QStringLiteral("Nokta"));
    row("Form5", "Label1", QRect(56, 24, 57, 17), QStringLiteral("x değeri:"));
    row("Form5", "Label2", QRect(112, 24, 49, 17), QStringLiteral("y değeri:"));
    row("Form5", "List1", QRect(16, 40, 177, 108));

    row("Form2", "Label1", QRect(32, 24, 353, 57));
    row("Form2", "Label2", QRect(32, 96, 361, 25));
    row("Form2", "Command2", QRect(168, 144, 97, 33), QStringLiteral("Geri dön"));

    row("Form4", "Command1", QRect(72, 528, 193, 33), QStringLiteral("Bu &Pencereyi Kapat"));
    row("Form4", "Text5", QRect(16, 64, 313, 417));
    row("Form4", "Label2", QRect(24, 496, 401, 17),
        QStringLiteral("Öneri ve eleştirilerinizi programın yazarına iletirseniz seviniriz."));
    // The guide picture with its 2-pixel sunken border, or the empty box of the same size.
    row("Form4", "Picture1", QRect(344, 16, 639, 537));
    // The 19 spaces between the two phrases are part of the caption; captionFits expects this
    // label to take two lines.
    row("Form4", "Label1", QRect(16, 16, 265, 41),
        QStringLiteral("Kullanma Kılavuzu ve") + QString(19, u' ') +
            QStringLiteral("yazılımın bazı özellikleri:"));

    // Picture boxes and images take their pictures' sizes.
    row("AddressForm", "Picture1", QRect(320, 17, 286, 203));
    row("AddressForm", "Command1", QRect(112, 216, 153, 49), QStringLiteral("Bu &Pencereyi Kapat"));
    row("AddressForm", "Image5", QRect(64, 8, 243, 202));
    row("AddressForm", "Image3", QRect(28, 48, 32, 32));
    row("AddressForm", "Image1", QRect(29, 115, 32, 32));
    row("AddressForm", "Image2", QRect(29, 160, 32, 32));
}

void TestSecondaryWindows::controlLayout()
{
    QFETCH(QString, window);
    QFETCH(QString, control);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);

    const auto shownWindow = makeWindow(window);
    // Qualified with :: because the local QString named control hides the helper function.
    QWidget *widget = ::control(shownWindow.get(), control);
    QVERIFY(widget);
    // A direct parent check: a control moved into a container would keep its name but change its
    // coordinate system, and then the geometry below would mean something else.
    QCOMPARE(widget->parentWidget(), shownWindow.get());
    QCOMPARE(widget->geometry(), geometry);
    if (!caption.isNull())
        QCOMPARE(captionOf(widget), caption);
}

void TestSecondaryWindows::captionFits_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    // Buttons ignore the lines column; it is read only once the control turns out to be a label.
    QTest::addColumn<int>("lines"); // for labels

    const auto row = [](const char *window, const char *name, int lines) {
        QTest::addRow("%s/%s", window, name)
            << QString::fromLatin1(window) << QString::fromLatin1(name) << lines;
    };
    row("Form5", "Label3", 1);
    row("Form5", "Label1", 1);
    row("Form5", "Label2", 1);
    row("Form2", "Label1", 2);
    row("Form2", "Label2", 1);
    row("Form2", "Command2", 1);
    row("Form4", "Command1", 1);
    row("Form4", "Label2", 1);
    row("Form4", "Label1", 2);
    row("AddressForm", "Command1", 1);
}

void TestSecondaryWindows::captionFits()
{
    QFETCH(QString, window);
    QFETCH(QString, control);
    QFETCH(int, lines);

    const auto shownWindow = makeWindow(window);
    QWidget *widget = ::control(shownWindow.get(), control);
    QVERIFY(widget);
    // For a button the caption fits when its size hint, which includes the text and the button's
    // margins, stays within the button in both directions.
    if (auto *button = qobject_cast<QPushButton *>(widget)) {
        QVERIFY2(button->sizeHint().width() <= button->width(), "caption wider than button");
        QVERIFY2(button->sizeHint().height() <= button->height(), "caption taller than button");
        return;
    }
    auto *label = qobject_cast<QLabel *>(widget);
    QVERIFY(label);
    const QRect room = label->contentsRect();
    const QRect text = textArea(label);
    QVERIFY2(text.width() <= room.width(), "caption cut");
    QVERIFY2(text.height() <= room.height(), "caption cut at the bottom");
    // The text's height divided by the line spacing, rounded, gives its number of lines; a height
    // of 32 with a spacing of 16 gives 2.
    QCOMPARE(qRound(double(text.height()) / label->fontMetrics().lineSpacing()), lines);

    // The text itself must not run under another control or another caption of the window.
    for (QWidget *other : shownWindow->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (other == label || other->isHidden())
            continue;
        auto *otherLabel = qobject_cast<QLabel *>(other);
        // A label with text takes only the area of its text, so two labels may overlap as boxes as
        // long as their captions do not; any other control takes its whole geometry.
        const QRect taken =
            otherLabel && !otherLabel->text().isEmpty() ? textArea(otherLabel) : other->geometry();
        QVERIFY2(!text.intersects(taken), qPrintable(other->objectName()));
    }
}

void TestSecondaryWindows::closeButtonHides_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("useAccessKey");
    // True for the windows that declare the mainWindowRequested() signal; the guide window does
    // not declare it.
    QTest::addColumn<bool>("asksForMainWindow");

    QTest::newRow("Form2/Command2 click") << "Form2"
                                          << "Command2" << false << true;
    QTest::newRow("Form4/Command1 click") << "Form4"
                                          << "Command1" << false << false;
    QTest::newRow("Form4/Command1 access key") << "Form4"
                                               << "Command1" << true << false;
    QTest::newRow("AddressForm/Command1 click") << "AddressForm"
                                                << "Command1" << false << true;
    QTest::newRow("AddressForm/Command1 access key") << "AddressForm"
                                                     << "Command1" << true << true;
}

void TestSecondaryWindows::closeButtonHides()
{
    QFETCH(QString, window);
    QFETCH(QString, button);
    QFETCH(bool, useAccessKey);
    QFETCH(bool, asksForMainWindow);

    const auto shownWindow = makeWindow(window);
    // The window is held as a plain QWidget, so the signal is looked up by its signature and spied
    // on through the SIGNAL macro instead of a member pointer.
    const bool hasSignal = shownWindow->metaObject()->indexOfSignal("mainWindowRequested()") >= 0;
    QCOMPARE(hasSignal, asksForMainWindow);
    std::unique_ptr<QSignalSpy> spy;
    if (hasSignal)
        spy = std::make_unique<QSignalSpy>(shownWindow.get(), SIGNAL(mainWindowRequested()));

    shownWindow->show();
    shownWindow->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(shownWindow.get()));
    auto *pushButton = qobject_cast<QPushButton *>(control(shownWindow.get(), button));
    QVERIFY(pushButton);
    if (useAccessKey) {
        // The key after the & in the caption, with its modifier: "Bu &Pencereyi Kapat" gives Alt+P
        // on most desktops.
        const QKeySequence access = QKeySequence::mnemonic(pushButton->text());
        QVERIFY(!access.isEmpty());
        // Sent to the window and not to the button, so the shortcut has to be found through the
        // window's own key handling.
        QTest::keyClick(shownWindow.get(), access[0].key(), access[0].keyboardModifiers());
    } else
        QTest::mouseClick(pushButton, Qt::LeftButton);

    QTRY_VERIFY(!shownWindow->isVisible()); // an access key clicks the button after a short flash
    if (spy)
        QCOMPARE(spy->count(), 1);
}

void TestSecondaryWindows::valuesListKeepsOrderAndSelectsLast()
{
    ValuesWindow shownWindow;
    QAbstractItemView *list = shownWindow.list();
    const QAbstractItemModel *lines = list->model();
    QCOMPARE(lines->rowCount(), 0);
    shownWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&shownWindow));

    // More lines than the list shows, in an order that sorting would change.
    QStringList entries;
    // Rows counting down from 20, such as "20   60,5   80,25", so any sorting of the list would
    // change their order.
    for (int i = 20; i >= 1; --i)
        entries << QStringLiteral("%1   %2,5   %3,25").arg(i).arg(i * 3).arg(100 - i);
    for (const QString &entry : entries) {
        shownWindow.appendEntry(entry);
        // After each append the current row is the newest, whatever has been added before.
        QCOMPARE(list->currentIndex().row(), lines->rowCount() - 1);
    }
    // The list's entries must still be there after the drawing surface is cleared, as the checks
    // below show.
    shownWindow.clearDrawingSurface();

    QStringList shown;
    for (int i = 0; i < lines->rowCount(); ++i)
        shown << lines->index(i, 0).data().toString();
    QCOMPARE(shown, entries);
    const QModelIndexList selected = list->selectionModel()->selectedIndexes();
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected.first(), lines->index(lines->rowCount() - 1, 0));
    // The last line is scrolled into view and the first one out of it, so the list follows each
    // new entry.
    QVERIFY(list->viewport()->rect().contains(list->visualRect(lines->index(19, 0))));
    QVERIFY(!list->viewport()->rect().intersects(list->visualRect(lines->index(0, 0))));
}

void TestSecondaryWindows::valuesListColourAppliesToEveryLine()
{
    ValuesWindow shownWindow;
    QAbstractItemView *list = shownWindow.list();
    shownWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&shownWindow));

    // Clears the current row and the selection, lets the list lay out, grabs its viewport, and
    // gives for each line whether any pixel in that line's rect has exactly the given colour.
    const auto lineColours = [&](const QColor &colour) {
        // The current and the selected line are drawn over a highlight; take both away.
        list->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::Clear);
        QCoreApplication::processEvents(); // lets the list lay out lines just added
        const QImage image = list->viewport()->grab().toImage();
        QList<bool> coloured;
        const QAbstractItemModel *lines = list->model();
        for (int i = 0; i < lines->rowCount(); ++i)
            coloured << (pixelsOf(image, list->visualRect(lines->index(i, 0)), colour) > 0);
        return coloured;
    };
    const QColor teal = *ValuesWindow::lineColor(3);
    const QColor maroon = *ValuesWindow::lineColor(4);

    shownWindow.appendEntry(kBlocks);
    shownWindow.appendEntry(kBlocks);
    // Before any colour is set, no line is drawn in teal.
    QCOMPARE(lineColours(teal), QList<bool>({false, false}));

    shownWindow.setListTextColor(teal);
    shownWindow.appendEntry(kBlocks);
    // The colour applies to the two lines added before it was set as well as to the one added
    // after.
    QCOMPARE(lineColours(teal), QList<bool>({true, true, true}));

    shownWindow.setListTextColor(maroon);
    QCOMPARE(lineColours(maroon), QList<bool>({true, true, true}));
    // Changing the colour again recolours every line, and no teal pixel is left anywhere.
    QCOMPARE(lineColours(teal), QList<bool>({false, false, false}));
}

void TestSecondaryWindows::lineColor_data()
{
    QTest::addColumn<int>("lineNumber");
    QTest::addColumn<QColor>("expected"); // invalid: no colour, the list keeps its own

    // An invalid QColor marks a line number that has no colour of its own.
    const auto row = [](int line, QColor colour) {
        QTest::addRow("line %d", line) << line << colour;
    };
    row(1, QColor(0, 0, 128));
    row(2, QColor(0, 128, 0));
    row(3, QColor(0, 128, 128));
    row(4, QColor(128, 0, 0));
    row(5, QColor(128, 0, 128));
    row(6, QColor(128, 128, 0));
    row(7, QColor(192, 192, 192));
    row(8, QColor(128, 128, 128));
    // Only line numbers 1 to 8 have colours; 9 and above, 0 and negative numbers give none.
    row(9, QColor());
    row(10, QColor());
    row(32767, QColor());
    row(0, QColor());
    row(-1, QColor());
}

void TestSecondaryWindows::lineColor()
{
    QFETCH(int, lineNumber);
    QFETCH(QColor, expected);

    const std::optional<QColor> colour =
        ValuesWindow::lineColor(static_cast<std::int16_t>(lineNumber));
    QCOMPARE(colour.has_value(), expected.isValid());
    if (colour)
        QCOMPARE(colour->rgb(), expected.rgb());
}

void TestSecondaryWindows::valuesRowsKeepEachTextWhole_data()
{
    QTest::addColumn<QByteArray>("xText");
    QTest::addColumn<QByteArray>("yText");

    QTest::newRow("short") << QByteArray("15,0000") << QByteArray("-0,1846");
    QTest::newRow("empty y") << QByteArray("7") << QByteArray();
    QTest::newRow("empty x") << QByteArray() << QByteArray("1e-300");
    // Lengths of 127 and 128 bytes, one of 20000 and text of multibyte UTF-8 letters, so each text
    // must come back byte for byte whatever its length.
    QTest::newRow("x of 127 bytes, its length one byte") << QByteArray(127, '9') << QByteArray("2");
    QTest::newRow("x of 128 bytes, its length two bytes")
        << QByteArray(128, '9') << QByteArray("3");
    QTest::newRow("x of 20000 bytes, its length three bytes")
        << QByteArray(20000, '8') << QByteArray(300, '4');
    QTest::newRow("letters of two and four bytes")
        << QStringLiteral("ğüş,5").toUtf8() << QStringLiteral("😀,25").toUtf8();
}

// A line's texts come back as they were added, between neighbours of other lengths, with its
// number, its digitized line and whether its record is in the file.
void TestSecondaryWindows::valuesRowsKeepEachTextWhole()
{
    QFETCH(QByteArray, xText);
    QFETCH(QByteArray, yText);

    // One expected row: its texts, its line number and whether its record is still live.
    struct Line {
        std::string x;
        std::string y;
        std::int16_t line;
        bool live;
    };
    // The fetched texts sit between rows of other lengths: a short row before, an empty row with
    // line -3 after, and a last row that reuses the fetched x text.
    const std::vector<Line> lines = {{"1,5", "2,25", 1, true},
                                     {xText.toStdString(), yText.toStdString(), 7, false},
                                     {"", "", -3, true},
                                     {xText.toStdString(), "0", 2, true}};
    ValuesRows rows;
    for (const Line &line : lines)
        rows.add(line.x, line.y, line.line, line.live);
    // Only the last row is turned off, so row 3 reads not live while the others keep the value
    // they were added with.
    rows.setLive(3, false);
    QCOMPARE(rows.size(), lines.size());
    for (std::size_t row = 0; row < lines.size(); ++row) {
        // Numbers come from the row index alone and start at 1: row 0 is number 1.
        QCOMPARE(ValuesRows::number(row), static_cast<long long>(row) + 1);
        QCOMPARE(std::string(rows.xText(row)), lines[row].x);
        QCOMPARE(std::string(rows.yText(row)), lines[row].y);
        QCOMPARE(rows.line(row), lines[row].line);
        QCOMPARE(rows.live(row), row != 3 && lines[row].live);
    }
    rows.clear();
    QVERIFY(rows.empty());
}

void TestSecondaryWindows::valuesRowsShowAsTheirTexts_data()
{
    QTest::addColumn<QString>("wideX"); // the x text of one row in the middle, the widest
    QTest::newRow("digits") << QStringLiteral("123456789012345,0000");
    QTest::newRow("letters of two bytes") << QStringLiteral("ğüşİıöçĞÜŞ,0000");
    QTest::newRow("signs beyond the basic plane") << QStringLiteral("😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀,0");
}

// A window showing rows kept elsewhere looks as one listing the same lines one by one: each
// row's text, the last selected, the list as wide as its widest line (measured without making
// every text), a row whose record went struck through and left out of the copy, and the lines
// parted in the copy.
void TestSecondaryWindows::valuesRowsShowAsTheirTexts()
{
    QFETCH(QString, wideX);
    constexpr int kRows = 1000;
    ValuesRows rows;
    for (int n = 1; n <= kRows; ++n)
        rows.add(n == kRows / 2 + 1 ? wideX.toStdString() : "15,0000", "0," + std::to_string(n),
                 std::int16_t(n <= 2 ? 1 : 2), n != 2);

    ValuesWindow shown;
    // One window gets the whole store in a single call; the other below is given the same lines
    // one entry at a time.
    shown.showRows(rows);
    ValuesWindow typed;
    for (std::size_t row = 0; row < rows.size(); ++row)
        typed.appendEntry(
            ValuesWindow::pointEntry(ValuesRows::number(row), rows.xText(row), rows.yText(row)),
            rows.line(row));
    // The typed window's second entry is struck out by hand to match the store's second row, whose
    // record is not live.
    typed.strikeOutEntry(1);
    for (ValuesWindow *window : {&shown, &typed}) {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }
    QAbstractItemView *shownList = shown.list();
    QAbstractItemView *typedList = typed.list();
    QCOMPARE(shownList->model()->rowCount(), kRows);
    // The first, the struck-out, the middle wide and the last row are compared text for text.
    for (const int row : {0, 1, kRows / 2, kRows - 1})
        QCOMPARE(shownList->model()->index(row, 0).data().toString(),
                 typedList->model()->index(row, 0).data().toString());
    QCOMPARE(shownList->currentIndex().row(), kRows - 1);
    // Equal scroll ranges mean both lists measured the same widest line, and a range above zero
    // shows that the wide row is wider than the view.
    QCOMPARE(shownList->horizontalScrollBar()->maximum(),
             typedList->horizontalScrollBar()->maximum());
    QVERIFY(shownList->horizontalScrollBar()->maximum() > 0);
    QVERIFY(shown.isStruckOut(1) && !shown.isStruckOut(0));

    shownList->selectAll();
    typedList->selectAll();
    const QString copied = shown.selectedValuesText();
    // The copy starts with the first row's x and y joined by a tab; the second row's values, which
    // are not live, are absent, and an empty line comes before the third row.
    QVERIFY(copied.startsWith(QStringLiteral("15,0000\t0,1\n\n15,0000\t0,3\n")));
    QCOMPARE(copied, typed.selectedValuesText());
}

void TestSecondaryWindows::valuesWindowShowsWithoutActivating()
{
    // The offscreen platform activates every window it shows, so only the request that a real
    // desktop honours can be seen here.
    ValuesWindow shownWindow;
    // Checked before and after showing, so show() must not clear the request.
    QVERIFY(shownWindow.testAttribute(Qt::WA_ShowWithoutActivating));
    shownWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&shownWindow));
    QVERIFY(shownWindow.testAttribute(Qt::WA_ShowWithoutActivating));
}

void TestSecondaryWindows::noticeTexts()
{
    DifferentAxisWindow shownWindow;
    const QLabel *label1 = shownWindow.instructionLabel();
    const QLabel *label2 = shownWindow.unchangedNoteLabel();
    // The text holds a line break of its own and ends in a space, and both must be kept as they
    // are.
    QCOMPARE(label1->text(), QStringLiteral("Farklı bir eksen tanımlamak için \n"
                                            "başlangıç ve bitiş değerlerini atamalısınız. "));
    QVERIFY(label1->wordWrap());
    QCOMPARE(label2->text(), QStringLiteral("Değiştirilmeyen değerler aynen atanır."));
    QCOMPARE(label1->font().pointSizeF(), 12.0);
    QVERIFY(label1->font().bold());
    // Only the palette's WindowText role is checked, the colour label text is drawn in.
    QCOMPARE(label2->palette().color(QPalette::WindowText), QColor(255, 0, 0));
}

void TestSecondaryWindows::noticeHiddenButtonIsOutOfReach()
{
    DifferentAxisWindow shownWindow;
    const QPushButton *hidden = shownWindow.unseenButton();
    QCOMPARE(hidden->text(), QStringLiteral("Command1"));
    // The button lies wholly outside the window's rect, so it cannot be seen or clicked.
    QVERIFY(!shownWindow.rect().intersects(hidden->geometry()));

    QSignalSpy spy(&shownWindow, &DifferentAxisWindow::mainWindowRequested);
    shownWindow.show();
    shownWindow.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&shownWindow));
    // The focus is checked before each of four Tab presses, so Tab never reaches the hidden
    // button, and the window neither closes nor asks for the main window.
    for (int i = 0; i < 4; ++i) {
        QVERIFY(shownWindow.focusWidget() != hidden);
        QTest::keyClick(&shownWindow, Qt::Key_Tab);
    }
    QVERIFY(shownWindow.isVisible());
    QCOMPARE(spy.count(), 0);
}

void TestSecondaryWindows::guideTextLines()
{
    const QString text = userGuideText();
    // Lines are separated by CRLF pairs, and the first line is the title of the working steps.
    QVERIFY(text.startsWith(QStringLiteral("İşlem Sırası:\r\n")));
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    // After splitting on CRLF no line may hold a lone CR or LF, which would show as a line break
    // of its own.
    for (const QString &line : lines)
        QVERIFY2(!line.contains(u'\r') && !line.contains(u'\n'), qPrintable(line));
    QVERIFY(lines.size() > 20);
    // Tilted graphs are read through "Eğik eksenler", and the magnifier is the program's own.
    QVERIFY(!text.contains(QStringLiteral("döndürülmemiş")));
    QVERIFY(!text.contains(QStringLiteral("magnify.exe")));

    UserGuideWindow shownWindow;
    QPlainTextEdit *box = shownWindow.guideText();
    // One text block per line shows the box was filled line by line, with no line broken or
    // joined.
    QCOMPARE(box->blockCount(), lines.size());
    QCOMPARE(box->document()->findBlockByNumber(0).text(), QStringLiteral("İşlem Sırası:"));
    QCOMPARE(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(box->font().pointSizeF(), 9.75);
    QCOMPARE(box->palette().color(QPalette::Text), QColor(0x00, 0x00, 0x80));
}

void TestSecondaryWindows::guideTextMentions_data()
{
    // Each phrase becomes its own row, so a failure names the phrase that is missing.
    QTest::addColumn<QString>("phrase");
    // The working steps and notes, and the features added since, with their keys.
    // clang-format off
    const char *const phrases[] = {
        "_1.txt", "_2.txt", "xO Ata", "y0 Ata", "x1 Ata", "y1 Ata", "İlk / Başka Çizgi", "ÇIKIŞ",
        "Farklı Eksen", "x Logaritmik", "Kaydet", "Windows Büyüteci", "Büyüteç",
        "fare tekerleğiyle 2 ile 8 kat", "Simgeleri Temizle", "Son Noktayı Sil",
        "Eğik eksenler", "Ölçeği göster", "Otomatik Çıkar", "Alt+O", "Ctrl++", "Ctrl+-", "Ctrl+0",
        "Boşluk", "grafik.tarlen", "Kaldığınız yerden devam edilsin mi?", "Ctrl+C", "Kopyala",
        "Alt+I", "Esc ile kapanır", "yanındaki pencerelerde de"};
    // clang-format on
    for (const char *phrase : phrases)
        QTest::addRow("%s", phrase) << QString::fromUtf8(phrase);
}

void TestSecondaryWindows::guideTextMentions()
{
    QFETCH(QString, phrase);
    UserGuideWindow shownWindow;
    QPlainTextEdit *box = shownWindow.guideText();
    QVERIFY(box->toPlainText().contains(phrase));
}

void TestSecondaryWindows::guideTextScrollsToItsLastLine()
{
    UserGuideWindow shownWindow;
    QPlainTextEdit *box = shownWindow.guideText();
    shownWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&shownWindow));

    // The text outgrows its box; scrolled to the end, the box shows its last line.
    QScrollBar *bar = box->verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    bar->setValue(bar->maximum());
    // A point 4 pixels in from the viewport's bottom-left corner falls in the lowest line shown.
    const QTextBlock lastShown =
        box->cursorForPosition(QPoint(4, box->viewport()->height() - 4)).block();
    QCOMPARE(lastShown.blockNumber(), box->blockCount() - 1);
}

void TestSecondaryWindows::guideTextCannotBeEditedButSelected()
{
    UserGuideWindow shownWindow;
    QPlainTextEdit *box = shownWindow.guideText();
    shownWindow.show();
    shownWindow.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&shownWindow));
    box->setFocus();
    const QString before = box->toPlainText();

    // Typing, Delete and Return must all leave the text as it was.
    QTest::keyClicks(box, QStringLiteral("abc"));
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(box->toPlainText(), before);

    // Shift+End from the start of the text selects the whole first line, so the cursor starts at
    // the top and selecting still works.
    QTest::keyClick(box, Qt::Key_End, Qt::ShiftModifier);
    QCOMPARE(box->textCursor().selectedText(), QStringLiteral("İşlem Sırası:"));
}

void TestSecondaryWindows::colouredButtonFacesAreFlat_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QColor>("face");

    // The columns are added as window, face and button, the same order the rows below supply them
    // in.
    QTest::addColumn<QString>("button");

    QTest::newRow("Form4") << QStringLiteral("Form4") << QColor(0xFF, 0xE0, 0xC0)
                           << QStringLiteral("Command1");
    QTest::newRow("AddressForm") << QStringLiteral("AddressForm") << QColor(0x00, 0xC0, 0xC0)
                                 << QStringLiteral("Command1");
}

void TestSecondaryWindows::colouredButtonFacesAreFlat()
{
    QFETCH(QString, window);
    QFETCH(QColor, face);
    QFETCH(QString, button);

    const std::unique_ptr<QWidget> shownWindow = makeWindow(window);
    auto *pushButton = qobject_cast<QPushButton *>(control(shownWindow.get(), button));
    QVERIFY(pushButton);

    verifyFlatButtonFace(*pushButton, face);
}

void TestSecondaryWindows::guideReopensAsItWasLeft_data()
{
    QTest::addColumn<bool>("leftMaximized");
    QTest::newRow("left maximized") << true;
    QTest::newRow("left restored, moved and resized") << false;
}

void TestSecondaryWindows::guideReopensAsItWasLeft()
{
    QFETCH(bool, leftMaximized);
    UserGuideWindow shownWindow;
    QPlainTextEdit *box = shownWindow.guideText();
    QPushButton *close = shownWindow.closeButton();

    // showGuide() is the call used both times the guide opens here, so the second call must bring
    // back what the first session left.
    shownWindow.showGuide();
    QVERIFY(QTest::qWaitForWindowExposed(&shownWindow));
    // It opens at its own size, over no more of the screen than it needs.
    QVERIFY(!(shownWindow.windowState() & Qt::WindowMaximized));
    const QRect restored(120, 90, 700, 500);
    if (leftMaximized) {
        shownWindow.setWindowState(Qt::WindowMaximized);
        QTRY_VERIFY(shownWindow.windowState() & Qt::WindowMaximized);
    } else {
        shownWindow.setGeometry(restored);
        QTRY_COMPARE(shownWindow.geometry(), restored);
    }
    const QRect left = shownWindow.geometry();
    QScrollBar *bar = box->verticalScrollBar();
    // The text must scroll further than 3, so a value of 3 is kept as set instead of being cut
    // down to the range.
    QVERIFY(bar->maximum() > 3);
    bar->setValue(3);

    // Closing only hides the window; the same object opens again and keeps its state, scroll
    // position included.
    QTest::mouseClick(close, Qt::LeftButton);
    QVERIFY(!shownWindow.isVisible());
    shownWindow.showGuide();
    QVERIFY(QTest::qWaitForWindowExposed(&shownWindow));

    // The maximized state, the geometry and the scroll position all come back as they were left.
    QCOMPARE(bool(shownWindow.windowState() & Qt::WindowMaximized), leftMaximized);
    QCOMPARE(shownWindow.geometry(), left);
    QCOMPARE(bar->value(), 3);
}

void TestSecondaryWindows::addressBackground()
{
    AuthorAddressWindow shownWindow;
    shownWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&shownWindow));
    // A grab of the window shows the client area exactly as the window paints it.
    const QImage image = shownWindow.grab().toImage();
    // Corners of the client area that no control covers.
    for (const QPoint point : {QPoint(2, 2), QPoint(2, 279), QPoint(633, 279), QPoint(633, 2)})
        QCOMPARE(image.pixelColor(point).rgb(), QColor(0xC0, 0xFF, 0xFF).rgb());
    const QPushButton *close = shownWindow.closeButton();
    // The close button carries its face colour in its palette's Button role, and its icon is drawn
    // at 16 by 16 pixels.
    QCOMPARE(close->palette().color(QPalette::Button), QColor(0x00, 0xC0, 0xC0));
    QCOMPARE(close->iconSize(), QSize(16, 16));
    QVERIFY(!close->icon().isNull());
}

QTEST_MAIN(TestSecondaryWindows)
#include "tst_secondary_windows.moc"
