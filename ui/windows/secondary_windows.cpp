/*
 * Keeps one slot for each SecondaryWindow, holding its registered factory, a guarded pointer to
 * the live window, a load number and whether the window has been placed. window() builds a window
 * lazily through the factory and makes it an ownerless top-level window that deletes itself on
 * close. show() then places it once through the placer and raises it. The QPointer turns null when
 * Qt deletes a closed window, so the next window() builds a fresh one.
 */
#include "ui/windows/secondary_windows.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace tarlen {

namespace {
// Each enumerator maps to its own slot index, 0 to 5 in kAll's order. A value outside the
// enumerators falls back to slot 0.
constexpr std::size_t indexOf(SecondaryWindow id)
{
    switch (id) {
    case SecondaryWindow::DifferentAxisWindow:
        return 0;
    case SecondaryWindow::GraphChooserWindow:
        return 1;
    case SecondaryWindow::UserGuideWindow:
        return 2;
    case SecondaryWindow::ValuesWindow:
        return 3;
    case SecondaryWindow::PointerSelectionWindow:
        return 4;
    case SecondaryWindow::AuthorAddressWindow:
        return 5;
    }
    return 0;
}
} // namespace

SecondaryWindows::~SecondaryWindows()
{
    // Deleting a null pointer does nothing, so slots whose window is already gone are passed over.
    for (Slot &s : slots_)
        delete s.window.data();
}

SecondaryWindows::Slot &SecondaryWindows::slot(SecondaryWindow id)
{
    return slots_[indexOf(id)];
}

const SecondaryWindows::Slot &SecondaryWindows::slot(SecondaryWindow id) const
{
    return slots_[indexOf(id)];
}

void SecondaryWindows::registerFactory(SecondaryWindow id, Factory factory)
{
    slot(id).factory = std::move(factory);
}

bool SecondaryWindows::hasFactory(SecondaryWindow id) const
{
    return static_cast<bool>(slot(id).factory);
}

void SecondaryWindows::setPlacer(Placer placer)
{
    placer_ = std::move(placer);
}

void SecondaryWindows::placeBeforeFirstShow(SecondaryWindow id)
{
    Slot &s = slot(id);
    if (!s.window || s.placed)
        return;
    // The flag is set even without a placer, so a placer set later is not applied to this window.
    s.placed = true;
    if (placer_)
        placer_(id, *s.window);
}

QWidget *SecondaryWindows::window(SecondaryWindow id)
{
    Slot &s = slot(id);
    // An existing window is returned as it is; without a factory the result is null.
    if (s.window || !s.factory)
        return s.window;
    std::unique_ptr<QWidget> created = s.factory();
    // A factory that returns null leaves the slot empty and the counter unchanged, so the next
    // call tries again.
    if (!created)
        return nullptr;
    // No owner: the main window stays usable beside it, and it shows in the taskbar.
    created->setParent(nullptr, created->windowFlags() | Qt::Window);
    created->setAttribute(Qt::WA_DeleteOnClose);
    s.window = created.release();
    // The counter grows with every creation, so a window re-created after closing sorts after
    // those loaded before it.
    s.loadedAt = ++loads_;
    // A re-created window is placed again on its next show.
    s.placed = false;
    return s.window;
}

QWidget *SecondaryWindows::loaded(SecondaryWindow id) const
{
    return slot(id).window;
}

QWidget *SecondaryWindows::show(SecondaryWindow id)
{
    QWidget *w = window(id);
    if (!w)
        return nullptr;
    placeBeforeFirstShow(id);
    w->show();
    w->raise();
    w->activateWindow();
    return w;
}

QList<QWidget *> SecondaryWindows::loadedWindows() const
{
    std::vector<const Slot *> loadedSlots;
    for (const Slot &s : slots_)
        if (s.window)
            loadedSlots.push_back(&s);
    // Sorted by load number, so the oldest loaded window comes first.
    std::sort(loadedSlots.begin(), loadedSlots.end(),
              [](const Slot *a, const Slot *b) { return a->loadedAt < b->loadedAt; });
    QList<QWidget *> windows;
    for (const Slot *s : loadedSlots)
        windows.append(s->window);
    return windows;
}

void SecondaryWindows::unloadAll()
{
    for (QWidget *w : loadedWindows()) {
        // A closed window is deleted by the event loop; from now on it counts as unloaded.
        if (!w->close())
            continue;
        // Cleared at once instead of waiting for the deferred delete, so loaded() and window()
        // stop returning the closing window.
        for (Slot &s : slots_)
            if (s.window == w)
                s.window = nullptr;
    }
}

} // namespace tarlen
