#include "ui/handlers/picture_reading.h"

#include "ui/session/input_hold.h"
#include "ui/windows/loading_window.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QScopeGuard>
#include <QTimer>
#include <memory>
#include <thread>

namespace tarlen {

namespace {

// The loading window comes after this long; shorter readings show the busy pointer only.
constexpr int kLoadingWindowAfterMs = 333;
// How often the finished reading is looked for.
constexpr int kPollMs = 10;

// What the reading thread and the window share; the thread may outlive a stopped wait.
struct Reading {
    std::atomic_bool stop{false};
    std::atomic_bool done{false};
    GraphPicture result;
};

} // namespace

GraphPicture readOffEventLoop(QWidget *parent, const QString &shownName,
                              std::function<GraphPicture(const std::atomic_bool &stop)> read)
{
    auto reading = std::make_shared<Reading>();
    std::thread([reading, read = std::move(read)] {
        reading->result = read(reading->stop);
        reading->done.store(true, std::memory_order_release);
    }).detach();

    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restoreCursor = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
    InputHold hold;
    QEventLoop loop;
    bool stopped = false;
    std::unique_ptr<LoadingWindow> window;

    QTimer poll;
    poll.setInterval(kPollMs);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (reading->done.load(std::memory_order_acquire))
            loop.quit();
    });
    QTimer later;
    later.setSingleShot(true);
    QObject::connect(&later, &QTimer::timeout, &loop, [&] {
        window = std::make_unique<LoadingWindow>(shownName, parent);
        window->setWindowModality(Qt::ApplicationModal);
        QObject::connect(window.get(), &LoadingWindow::stopRequested, &loop, [&] {
            reading->stop.store(true);
            stopped = true;
            loop.quit();
        });
        hold.allow(window.get());
        window->show();
    });
    poll.start();
    later.start(kLoadingWindowAfterMs);
    if (!reading->done.load(std::memory_order_acquire))
        loop.exec();

    if (stopped)
        return {GraphPictureStatus::Stopped, {}};
    return std::move(reading->result);
}

} // namespace tarlen
