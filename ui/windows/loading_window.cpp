/*
 * Shows a dialog with the file name, a busy bar and a stop button. The button, Esc and the close
 * box only emit stopRequested, so the dialog never closes itself; the listener decides when
 * reading ends.
 */
#include "ui/windows/loading_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarlen {

LoadingWindow::LoadingWindow(const QString &fileName, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("loadingWindow"));
    setWindowTitle(QStringLiteral("Yükleniyor"));

    auto *text = new QLabel(QStringLiteral("\"%1\" açılıyor...").arg(fileName), this);
    // Plain text keeps quotes or markup in the file name from being read as rich text.
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    auto *bar = new QProgressBar(this);
    bar->setObjectName(QStringLiteral("loadingProgress"));
    // A range of 0 to 0 makes QProgressBar show a moving busy indicator instead of a percentage.
    bar->setRange(0, 0); // how far the decoder is, it does not tell
    auto *stop = new QPushButton(QStringLiteral("Durdur"), this);
    stop->setObjectName(QStringLiteral("stopButton"));
    connect(stop, &QPushButton::clicked, this, &LoadingWindow::stopRequested);

    auto *row = new QHBoxLayout;
    row->addWidget(bar, 1);
    row->addWidget(stop);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addLayout(row);
    setMinimumWidth(360);
}

void LoadingWindow::reject()
{
    // Unlike QDialog::reject, the dialog is neither hidden nor given a result here.
    emit stopRequested();
}

} // namespace tarlen
