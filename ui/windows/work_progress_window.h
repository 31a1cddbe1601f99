#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;

namespace tarlen {

// A small window for work that runs off the event loop: what is being done, the bar from 0 to
// 100 and "Durdur", which asks the work to stop.
class WorkProgressWindow : public QWidget {
    Q_OBJECT

public:
    WorkProgressWindow(const QString &title, const QString &doing, QWidget *parent);

    void showProgress(int percent);

signals:
    void stopRequested();

private:
    QProgressBar *progress_ = nullptr;
};

} // namespace tarlen
