#pragma once

#include "ui/graphfile/graph_picture.h"
#include "ui/session/background_run.h"
#include "ui/session/off_event_loop.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <atomic>
#include <deque>
#include <functional>
#include <optional>

class QWidget;

namespace tarlen {

class LoadingWindow;
class MainWindow;

// Reads pictures and draws pages on a thread of its own, one at a time, while the event loop
// goes on, so the windows keep painting: the pointer shows the program busy, the user's presses
// and keys wait, and after a third of a second a window "Yükleniyor" offers "Durdur", which
// gives Stopped at once (the reading is told to stop and its result is dropped). A reading asked
// for while another runs follows it. Gone, or its window closed (the program ends), with a
// reading in progress, the reader leaves it behind, told to stop, and gives no result to anyone.
class PictureReader : public QObject {
    Q_OBJECT

public:
    using Read = std::function<GraphPicture(const std::atomic_bool &stop)>;
    using Done = std::function<void(const GraphPicture &picture)>;

    explicit PictureReader(QWidget *window);
    ~PictureReader() override;

    // Runs `read` off the event loop, then gives its picture to `done` on the event loop; the
    // loading window, when it comes, stands over `parent` and names `shownName`.
    void read(QWidget *parent, const QString &shownName, Read read, Done done);
    // A reading runs or waits for its turn.
    bool busy() const { return current_.has_value(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Request {
        QPointer<QWidget> parent;
        QString shownName;
        Read read;
        Done done;
    };
    void startNext();
    void showLoadingWindow();
    void ended(const GraphPicture &picture);
    // The reading in progress and the waiting ones are dropped; the window takes input again.
    void dropAll();
    void closeLoadingWindow();

    BackgroundRun run_;
    QTimer later_; // brings the loading window
    std::optional<Request> current_;
    std::deque<Request> waiting_;
    std::optional<BusyWindow> busy_;
    QPointer<LoadingWindow> loading_; // a child of the parent, which may go first
};

// The main window's reader, made with its first reading.
PictureReader &pictureReader(MainWindow &mainWindow);

} // namespace tarlen
