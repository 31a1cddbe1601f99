#include "ui/main/program_start.h"

#include "ui/handlers/graph_opening.h"
#include "ui/main/digitizer_window.h"

#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>

namespace tarlen {

void startAndShowMainWindow(DigitizerWindow &mainWindow)
{
    mainWindow.startUp();
    // Cover the screen also where no window manager carries out the maximized state.
    if (const QScreen *screen = mainWindow.screen())
        mainWindow.setGeometry(screen->availableGeometry());
    mainWindow.showMaximized();
}

namespace {
// Waits for the window's first paint, then opens the picture once that paint has ended; a
// window the platform never paints gets the picture after a while anyway.
class OpenOncePainted : public QObject {
public:
    OpenOncePainted(DigitizerWindow &mainWindow, const QString &picture,
                    const GraphOpening &opening)
        : QObject(&mainWindow), mainWindow_(mainWindow), picture_(picture), opening_(opening)
    {
        mainWindow.installEventFilter(this);
        QTimer::singleShot(kLatestMs, this, &OpenOncePainted::open);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &mainWindow_ && event->type() == QEvent::Paint)
            QTimer::singleShot(0, this, &OpenOncePainted::open);
        return QObject::eventFilter(watched, event);
    }

private:
    static constexpr int kLatestMs = 1000;

    void open()
    {
        if (opened_)
            return;
        opened_ = true;
        mainWindow_.removeEventFilter(this);
        openGraphPicture(mainWindow_, picture_, opening_);
        deleteLater();
    }

    DigitizerWindow &mainWindow_;
    QString picture_;
    GraphOpening opening_;
    bool opened_ = false;
};
} // namespace

void openOnceShown(DigitizerWindow &mainWindow, const QString &picture, const GraphOpening &opening)
{
    new OpenOncePainted(mainWindow, picture, opening);
}

} // namespace tarlen
