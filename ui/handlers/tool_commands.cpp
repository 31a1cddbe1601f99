#include "ui/canvas/graph_canvas.h"
#include "ui/handlers/handlers.h"
#include "ui/handlers/main_window.h"
#include "ui/platform/platform.h"
#include "ui/windows/author_address_window.h"
#include "ui/windows/magnifier_window.h"
#include "ui/windows/user_guide_window.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <memory>

namespace tarlen {

namespace {

const QString kSystemMagnifier = QStringLiteral("C:\\windows\\system32\\magnify.exe");
const QString kOlderSystemMagnifier = QStringLiteral("C:\\winnt\\system32\\magnify.exe");

// The buttons that open the aids beside the digitizing work: the guide, the address window
// and a magnifier.
class ToolCommands : public QObject {
public:
    explicit ToolCommands(MainWindow &mainWindow)
        : QObject(&mainWindow.widget()), mainWindow_(mainWindow)
    {
        // The magnifier goes out of sight together with the main window, as at the exit, and
        // with Esc there: it never takes the keyboard itself.
        mainWindow.widget().installEventFilter(this);
    }

    void openGuide()
    {
        if (auto *guide =
                mainWindow_.windows().window<UserGuideWindow>(SecondaryWindow::UserGuideWindow)) {
            mainWindow_.windows().placeBeforeFirstShow(SecondaryWindow::UserGuideWindow);
            guide->showGuide();
        }
    }

    void openAddress() { mainWindow_.windows().show(SecondaryWindow::AuthorAddressWindow); }

    // The system's magnifier from its two fixed paths; where neither starts, the program's own.
    void startMagnifier()
    {
        Platform &platform = mainWindow_.platform();
        if (platform.startProgram(kSystemMagnifier, StartWindowState::MinimizedNoFocus))
            return;
        if (platform.startProgram(kOlderSystemMagnifier, StartWindowState::NormalFocus))
            return;
        showOwnMagnifier();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &mainWindow_.widget() && event->type() == QEvent::Hide &&
            !event->spontaneous() && magnifier_)
            magnifier_->hide();
        // An Esc that no control of the main window took for itself.
        if (watched == &mainWindow_.widget() && event->type() == QEvent::KeyPress && magnifier_ &&
            magnifier_->isVisible()) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
                magnifier_->hide();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void showOwnMagnifier()
    {
        GraphCanvas *canvas = mainWindow_.controls().canvas;
        if (!magnifier_) {
            // A tool window of the main window: it stays above it and goes with it.
            magnifier_ = new MagnifierWindow(*canvas, &mainWindow_.widget());
            magnifier_->placeBeside(QRect(canvas->mapToGlobal(QPoint(0, 0)), canvas->size()),
                                    mainWindow_.platform().screenSize());
        }
        magnifier_->show();
        magnifier_->raise();
    }

    MainWindow &mainWindow_;
    QPointer<MagnifierWindow> magnifier_;
};

} // namespace

void connectToolCommands(MainWindow &mainWindow)
{
    mainWindow.windows().registerFactory(SecondaryWindow::UserGuideWindow,
                                         [] { return std::make_unique<UserGuideWindow>(); });
    mainWindow.windows().registerFactory(SecondaryWindow::AuthorAddressWindow, [&mainWindow] {
        auto address = std::make_unique<AuthorAddressWindow>();
        QObject::connect(address.get(), &AuthorAddressWindow::mainWindowRequested,
                         &mainWindow.widget(), [&mainWindow] { mainWindow.bringToFront(); });
        return std::unique_ptr<QWidget>(std::move(address));
    });

    auto *tools = new ToolCommands(mainWindow);
    const MainWindowControls &c = mainWindow.controls();
    QObject::connect(c.userGuideButton, &QPushButton::clicked, tools, &ToolCommands::openGuide);
    QObject::connect(c.addressButton, &QPushButton::clicked, tools, &ToolCommands::openAddress);
    QObject::connect(c.magnifierButton, &QPushButton::clicked, tools,
                     &ToolCommands::startMagnifier);
}

} // namespace tarlen
