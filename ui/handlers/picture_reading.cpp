#include "ui/handlers/picture_reading.h"

#include "ui/handlers/main_window.h"
#include "ui/windows/loading_window.h"

#include <QEvent>
#include <QWidget>
#include <utility>

namespace tarlen {

namespace {

// The loading window comes after this long; shorter readings show the busy pointer only.
constexpr int kLoadingWindowAfterMs = 333;

} // namespace

PictureReader::PictureReader(QWidget *window) : QObject(window), run_(this)
{
    later_.setSingleShot(true);
    later_.setInterval(kLoadingWindowAfterMs);
    connect(&later_, &QTimer::timeout, this, &PictureReader::showLoadingWindow);
    window->installEventFilter(this);
}

PictureReader::~PictureReader()
{
    // Decoding a picture cannot always stop at once: the window does not wait for it.
    run_.abandon();
    delete loading_.data();
}

bool PictureReader::eventFilter(QObject *watched, QEvent *event)
{
    // The main window closes only as the program ends: no picture read now is to be shown.
    if (watched == parent() && event->type() == QEvent::Close)
        dropAll();
    return false;
}

void PictureReader::dropAll()
{
    run_.abandon();
    later_.stop();
    closeLoadingWindow();
    busy_.reset();
    current_.reset();
    waiting_.clear();
}

void PictureReader::closeLoadingWindow()
{
    // Deleted later: "Durdur" ends the reading from within the window's own signal.
    if (loading_) {
        loading_->disconnect(this);
        loading_->hide();
        loading_->deleteLater();
    }
    loading_ = nullptr;
}

void PictureReader::read(QWidget *parent, const QString &shownName, Read read, Done done)
{
    waiting_.push_back(Request{parent, shownName, std::move(read), std::move(done)});
    if (!current_)
        startNext();
}

void PictureReader::startNext()
{
    current_ = std::move(waiting_.front());
    waiting_.pop_front();
    busy_.emplace(Qt::WaitCursor);
    later_.start();
    run_.start([read = current_->read](const WorkHooks &,
                                       const std::atomic_bool &stop) { return read(stop); },
               [this](const GraphPicture &picture) { ended(picture); });
}

void PictureReader::showLoadingWindow()
{
    loading_ = new LoadingWindow(current_->shownName, current_->parent.data());
    loading_->setWindowModality(Qt::ApplicationModal);
    connect(loading_.data(), &LoadingWindow::stopRequested, this, [this] {
        run_.abandon();
        ended({GraphPictureStatus::Stopped, {}});
    });
    busy_->allow(loading_.data());
    loading_->show();
}

void PictureReader::ended(const GraphPicture &picture)
{
    later_.stop();
    closeLoadingWindow();
    busy_.reset();
    const Done done = std::move(current_->done);
    current_.reset();
    // `done` may ask for another reading, which then starts at once.
    done(picture);
    if (!current_ && !waiting_.empty())
        startNext();
}

PictureReader &pictureReader(MainWindow &mainWindow)
{
    QWidget &window = mainWindow.widget();
    if (auto *reader = window.findChild<PictureReader *>(QString(), Qt::FindDirectChildrenOnly))
        return *reader;
    return *new PictureReader(&window);
}

} // namespace tarlen
