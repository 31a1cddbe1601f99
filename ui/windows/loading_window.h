#pragma once

#include <QDialog>

namespace tarlen {

// Shown while a picture or a page of a PDF is read off the event loop and takes longer than a
// moment: a moving bar and "Durdur", which ends the reading.
class LoadingWindow : public QDialog {
    Q_OBJECT

public:
    explicit LoadingWindow(const QString &fileName, QWidget *parent = nullptr);

signals:
    void stopRequested();

protected:
    void reject() override; // Esc and the frame's close box stop as "Durdur" does
};

} // namespace tarlen
