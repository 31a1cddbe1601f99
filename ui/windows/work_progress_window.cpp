/*
 * Builds a tool window that shows what is being done, a bar from 0 to 100 and a stop button.
 * Clicking the button only emits stopRequested, so the owner must stop the work itself.
 * showProgress moves the bar.
 */
#include "ui/windows/work_progress_window.h"

#include "ui/look/window_keys.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarlen {

WorkProgressWindow::WorkProgressWindow(const QString &title, const QString &doing, QWidget *parent)
    : QWidget(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("workProgressWindow"));
    setWindowTitle(title);
    auto *what = new QLabel(doing, this);
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("workProgress"));
    progress_->setRange(0, 100);
    auto *stop = new QPushButton(QStringLiteral("Durdur"), this);
    stop->setObjectName(QStringLiteral("stopWork"));
    // Keeps the button from becoming the default one that Enter presses.
    stop->setAutoDefault(false);
    stop->setToolTip(QStringLiteral("Durdur: süren işi keser, hiçbir şey değiştirilmez"));
    connect(stop, &QPushButton::clicked, this, &WorkProgressWindow::stopRequested);
    // Esc stops, as "Durdur" does; nothing is there for Enter to confirm.
    giveWindowKeys(*this, nullptr, stop);
    auto *row = new QHBoxLayout;
    // Stretch 1 gives the bar all spare width, so the button keeps its size.
    row->addWidget(progress_, 1);
    row->addWidget(stop);
    auto *column = new QVBoxLayout(this);
    column->addWidget(what);
    column->addLayout(row);
    setMinimumWidth(280);
}

void WorkProgressWindow::showProgress(int percent)
{
    // QProgressBar ignores a value outside 0 to 100, so the bar keeps its last value.
    progress_->setValue(percent);
}

} // namespace tarlen
