#pragma once

#include "ui/graphfile/graph_picture.h"

#include <atomic>
#include <functional>

class QWidget;

namespace tarlen {

// Reads a picture or draws a page on a thread of its own while the event loop goes on, so the
// windows keep painting: the pointer shows the program busy, the user's presses and keys wait,
// and after a third of a second a window "Yükleniyor" offers "Durdur", which gives Stopped at
// once (the reading is told to stop and its result is dropped).
GraphPicture readOffEventLoop(QWidget *parent, const QString &shownName,
                              std::function<GraphPicture(const std::atomic_bool &stop)> read);

} // namespace tarlen
