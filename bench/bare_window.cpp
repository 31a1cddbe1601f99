// A Qt window that does nothing with the pointer, covering the screen like the main window: what
// any Qt program costs the X server and itself when the pointer sweeps over it. The real-X move
// measurement runs it beside the program. Built with BARE_WINDOW_TEXT, it shows one line of
// text as well: what any window with words pays at its first paint (the font database and one
// font), the start-up measurement's second reference.
#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare window"));
#ifdef BARE_WINDOW_TEXT
    auto *text = new QLabel(QStringLiteral("Grafik Sayısallaştırıcı"), &window);
    text->move(20, 20);
#endif
    if (const QScreen *screen = window.screen())
        window.setGeometry(screen->availableGeometry());
    window.showMaximized();
    return app.exec();
}
