#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

namespace tarlen {

// The windows beside the main window.
enum class SecondaryWindow {
    DifferentAxisWindow,
    GraphChooserWindow,
    UserGuideWindow,
    ValuesWindow,
    PointerSelectionWindow,
    AuthorAddressWindow
};

// Holds the secondary windows: each is created on first use by the factory its subsystem
// registered, as a top-level window without owner, and is discarded when its frame closes it.
class SecondaryWindows {
public:
    using Factory = std::function<std::unique_ptr<QWidget>()>;
    // Moves a window to its place on the screen before it is first shown.
    using Placer = std::function<void(SecondaryWindow, QWidget &)>;

    static constexpr std::array<SecondaryWindow, 6> kAll = {
        SecondaryWindow::DifferentAxisWindow,    SecondaryWindow::GraphChooserWindow,
        SecondaryWindow::UserGuideWindow,        SecondaryWindow::ValuesWindow,
        SecondaryWindow::PointerSelectionWindow, SecondaryWindow::AuthorAddressWindow};

    SecondaryWindows() = default;
    SecondaryWindows(const SecondaryWindows &) = delete;
    SecondaryWindows &operator=(const SecondaryWindows &) = delete;
    // Windows still loaded go with the registry.
    ~SecondaryWindows();

    void registerFactory(SecondaryWindow id, Factory factory);
    bool hasFactory(SecondaryWindow id) const;
    void setPlacer(Placer placer);

    // The loaded window, created hidden when it is not; null when no factory is registered.
    QWidget *window(SecondaryWindow id);
    template <class Window> Window *window(SecondaryWindow id)
    {
        return qobject_cast<Window *>(window(id));
    }
    // The window if it is loaded now, without creating it.
    QWidget *loaded(SecondaryWindow id) const;

    // Creates the window if needed, places it when it was never shown, shows it modeless and
    // brings it to the front.
    QWidget *show(SecondaryWindow id);
    // Places the loaded window by the placer when it was never shown; where the user has moved
    // it since, it stays there.
    void placeBeforeFirstShow(SecondaryWindow id);

    // The loaded windows in the order they were loaded.
    QList<QWidget *> loadedWindows() const;

    // Closes every loaded window, which discards it.
    void unloadAll();

private:
    struct Slot {
        Factory factory;
        QPointer<QWidget> window;
        quint64 loadedAt = 0;
        bool placed = false;
    };

    Slot &slot(SecondaryWindow id);
    const Slot &slot(SecondaryWindow id) const;

    std::array<Slot, kAll.size()> slots_;
    Placer placer_;
    quint64 loads_ = 0;
};

} // namespace tarlen
