#include "ui/handlers/off_event_loop.h"

#include <QCursor>
#include <QGuiApplication>
#include <QTimer>

namespace tarlen {

BusyWindow::BusyWindow()
{
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
}

BusyWindow::~BusyWindow()
{
    QGuiApplication::restoreOverrideCursor();
}

void runInSteps(const std::function<bool()> &step)
{
    if (step())
        return;
    bool finished = false;
    {
        BusyWindow busy;
        QEventLoop loop;
        QTimer next;
        next.setInterval(0);
        QObject::connect(&next, &QTimer::timeout, &loop, [&] {
            finished = step();
            if (finished)
                loop.quit();
        });
        next.start();
        loop.exec();
    }
    // The loop ended early only because the program is leaving: the rest is done at once.
    while (!finished)
        finished = step();
}

} // namespace tarlen
