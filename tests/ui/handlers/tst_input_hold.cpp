// While the program is busy with the graph (a picture read, a work file brought back), the
// user's presses, keys and the shortcuts they make are refused everywhere but in the window that
// may stop the work; once it is done they act again.
#include "ui/session/input_hold.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

using namespace tarlen;

class TestInputHold : public QObject {
    Q_OBJECT

private slots:
    void refusedWhileHeldAndTakenAfter_data();
    void refusedWhileHeldAndTakenAfter();
};

void TestInputHold::refusedWhileHeldAndTakenAfter_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("allowedWindow"); // the input goes to the window the hold allows
    QTest::newRow("a click on a button") << "click" << false;
    QTest::newRow("a button's access key") << "access key" << false;
    QTest::newRow("an action's shortcut") << "shortcut" << false;
    QTest::newRow("a key typed into a box") << "typed" << false;
    QTest::newRow("a click in the allowed window") << "click" << true;
}

void TestInputHold::refusedWhileHeldAndTakenAfter()
{
    QFETCH(QString, input);
    QFETCH(bool, allowedWindow);
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *button = new QPushButton(QStringLiteral("&Sil"), &window);
    auto *box = new QLineEdit(&window);
    layout->addWidget(button);
    layout->addWidget(box);
    auto *action = new QAction(&window);
    action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    window.addAction(action);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    box->setFocus();

    QSignalSpy clicked(button, &QPushButton::clicked);
    QSignalSpy triggered(action, &QAction::triggered);
    const auto give = [&] {
        if (input == "click")
            QTest::mouseClick(button, Qt::LeftButton);
        else if (input == "access key")
            QTest::keyClick(&window, Qt::Key_S, Qt::AltModifier);
        else if (input == "shortcut")
            QTest::keyClick(box, Qt::Key_K, Qt::ControlModifier);
        else
            QTest::keyClick(box, Qt::Key_A);
        // An access key clicks its button after a short flash.
        QTest::qWait(input == "access key" ? 300 : 0);
    };
    const auto acted = [&] { return clicked.size() + triggered.size() + int(box->text().size()); };

    {
        InputHold hold;
        if (allowedWindow)
            hold.allow(&window);
        give();
        QCOMPARE(acted() > 0, allowedWindow);
    }
    clicked.clear();
    triggered.clear();
    box->clear();
    give();
    QCOMPARE(acted(), 1);
}

QTEST_MAIN(TestInputHold)
#include "tst_input_hold.moc"
