/*
 * Checks that `ReadoutBox`, which wraps an existing `QLineEdit` and sets its text through
 * `show()`, leaves the box looking and behaving like a plain line edit holding the same text.
 * `dress` gives a box and a plain twin identical settings. Texts are pushed through the readout,
 * sometimes with a grab between them to force a paint, and the grabbed pixels are compared with
 * the twin's. A shown window with the keyboard in another box counts paints and expects one paint
 * for each settled text. A last test types into the box and calls `show()` while the box has the
 * focus.
 */
#include "tests/support/frame_watch.h"
#include "ui/look/readout_box.h"
#include "ui/main/main_window_layout.h"

#include <QApplication>
#include <QLineEdit>
#include <QPaintEvent>
#include <QTest>

using namespace tarlen;

namespace {

// Both boxes alike but for how their texts are set: font, colours, background, size, alignment.
void dress(QLineEdit &box, Qt::Alignment align, bool enabled)
{
    // The font, alignment, window background, enabled state and a 73 by 19 geometry are all set,
    // so any pixel difference can come only from how the text was set.
    box.setFont(standardControlFont());
    box.setAlignment(align | Qt::AlignVCenter);
    box.setBackgroundRole(QPalette::Window);
    box.setAutoFillBackground(true);
    box.setEnabled(enabled);
    box.setGeometry(0, 0, 73, 19);
}

QImage pixelsOf(QWidget &widget)
{
    // `grab()` renders the widget even when it is not shown, and converting to RGB32 puts both
    // grabs in the same format for comparison.
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

class TestReadoutBox : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void looksAsAPlainBox_data();
    void looksAsAPlainBox();
    void repaintsForEveryNewText_data();
    void repaintsForEveryNewText();
    void isEditedAsAPlainBox();
};

void TestReadoutBox::initTestCase()
{
    // This runs once before any test slot, so every box resolves its font through the same
    // substitutions.
    installFontSubstitutions();
}

void TestReadoutBox::looksAsAPlainBox_data()
{
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<bool>("paintedBetween");
    QTest::addColumn<Qt::Alignment>("align");
    QTest::addColumn<bool>("enabled");

    // The readouts include a single space and a null `QString`. Each text gets a row on its own
    // and a row where it follows `4005`, which has already been painted.
    const QStringList readouts = {u"15,0"_qs,    u"0,2"_qs, u"-1,234E+05"_qs,
                                  u"24,0000"_qs, u" "_qs,   QString()};
    for (const QString &text : readouts) {
        QTest::addRow("\"%s\" right", qPrintable(text))
            << QStringList{text} << false << Qt::Alignment(Qt::AlignRight) << true;
        QTest::addRow("\"%s\" after a painted one", qPrintable(text))
            << QStringList{u"4005"_qs, text} << true << Qt::Alignment(Qt::AlignRight) << true;
    }
    // Many moves within one frame: the last text shows.
    QTest::newRow("moves within a frame") << QStringList{u"1"_qs, u"22"_qs, u"333"_qs, u"15,5"_qs}
                                          << false << Qt::Alignment(Qt::AlignRight) << true;
    QTest::newRow("wider than the box") << QStringList{u"-1,2345678901234E+300"_qs} << false
                                        << Qt::Alignment(Qt::AlignRight) << true;
    QTest::newRow("left") << QStringList{u"0,5"_qs} << false << Qt::Alignment(Qt::AlignLeft)
                          << true;
    QTest::newRow("disabled") << QStringList{u"15,0"_qs} << false << Qt::Alignment(Qt::AlignRight)
                              << false;
    QTest::newRow("a file name") << QStringList{u"eğri_1.txt"_qs} << false
                                 << Qt::Alignment(Qt::AlignRight) << true;
}

void TestReadoutBox::looksAsAPlainBox()
{
    QFETCH(QStringList, shown);
    QFETCH(bool, paintedBetween);
    QFETCH(Qt::Alignment, align);
    QFETCH(bool, enabled);

    // The box starts out holding a single space, before the readout wraps it.
    QLineEdit box(u" "_qs);
    dress(box, align, enabled);
    ReadoutBox readout(box);
    for (const QString &text : shown) {
        readout.show(text);
        // What the box holds is exact at once, before any paint.
        QCOMPARE(box.text(), text);
        // Grabbing renders the box, so the next text replaces one already painted rather than one
        // still pending.
        if (paintedBetween)
            (void)pixelsOf(box);
    }

    QLineEdit plain(u" "_qs);
    dress(plain, align, enabled);
    // The plain twin gets only the last text, which is what the readout's box must end up showing.
    plain.setText(shown.back());
    QCOMPARE(pixelsOf(box), pixelsOf(plain));
}

void TestReadoutBox::repaintsForEveryNewText_data()
{
    // When false, the final text goes through `setText` on the box while the readout's earlier
    // text may still be waiting to be painted.
    QTest::addColumn<bool>("byReadout");
    QTest::newRow("shown as a readout") << true;
    // A press writes the values into the boxes directly.
    QTest::newRow("set directly while a readout waits") << false;
}

// A window holding the box, the keyboard in another box, as while the pointer moves over the
// canvas.
struct BoxWindow {
    // Members initialise in declaration order, so `box` exists before `readout` binds to it. The
    // window owns both line edits and deletes them.
    QWidget window;
    QLineEdit *box = new QLineEdit(u" "_qs, &window);
    QLineEdit *elsewhere = new QLineEdit(&window);
    ReadoutBox readout{*box};

    // Returns false if the window is not exposed, or if the focus does not reach `elsewhere`
    // within `qWaitFor`'s default timeout.
    bool shown()
    {
        window.resize(120, 40);
        dress(*box, Qt::AlignRight, true);
        elsewhere->setGeometry(0, 20, 73, 19);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            return false;
        elsewhere->setFocus();
        return QTest::qWaitFor([this] { return elsewhere->hasFocus(); });
    }
};

void TestReadoutBox::repaintsForEveryNewText()
{
    QFETCH(bool, byReadout);

    BoxWindow shown;
    QVERIFY(shown.shown());
    testing::PaintCount count(*shown.box);

    shown.readout.show(u"15,0"_qs);
    QTRY_COMPARE(count.paints, 1);
    // Two texts set back to back, without waiting, must produce just one more paint, which shows
    // the last of them.
    shown.readout.show(u"24,0"_qs);
    if (byReadout)
        shown.readout.show(u"0,2"_qs);
    else
        shown.box->setText(u"0,2"_qs);
    QTRY_COMPARE(count.paints, 2);
    // Painting the text asks for no paint after it.
    QTest::qWait(50);
    QCOMPARE(count.paints, 2);

    QLineEdit plain(u"0,2"_qs);
    dress(plain, Qt::AlignRight, true);
    // After the paints settle, the box must show `0,2` exactly as a plain box does.
    QCOMPARE(pixelsOf(*shown.box), pixelsOf(plain));
}

void TestReadoutBox::isEditedAsAPlainBox()
{
    BoxWindow shown;
    QVERIFY(shown.shown());
    QLineEdit *box = shown.box;

    shown.readout.show(u"15,0"_qs);
    box->setFocus();
    // `End` puts the cursor after `15,0`, so the typed `5` is appended.
    QTest::keyClick(box, Qt::Key_End);
    QTest::keyClicks(box, u"5"_qs);
    QCOMPARE(box->text(), u"15,05"_qs);
    // What the user types into shows as typed.
    QCOMPARE(box->displayText(), u"15,05"_qs);

    // With the keyboard in the box a new readout is laid out at once.
    shown.readout.show(u"7"_qs);
    QCOMPARE(box->displayText(), u"7"_qs);
}

QTEST_MAIN(TestReadoutBox)
#include "tst_readout_box.moc"
