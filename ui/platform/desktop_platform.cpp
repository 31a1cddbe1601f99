#include "ui/platform/platform.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QGuiApplication>
#include <QLocale>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>

namespace tarlen {

bool Platform::runDialog(QDialog &dialog)
{
    return dialog.exec() == QDialog::Accepted;
}

namespace {

// A run of this many characters without a blank gets a chance to break after it.
constexpr int kLongestUnbrokenRun = 40;

// The text with a zero-width space after every long run without a blank (a long file name, a
// path), where a line may break: the box wraps it within the screen instead of growing past it.
QString breakableText(const QString &text)
{
    QString breakable;
    breakable.reserve(text.size() + text.size() / kLongestUnbrokenRun);
    int run = 0;
    for (const QChar c : text) {
        if (c.isSpace()) {
            run = 0;
        } else if (run >= kLongestUnbrokenRun && !c.isLowSurrogate() && !c.isMark()) {
            breakable += QChar(0x200B);
            run = 0;
        }
        breakable += c;
        ++run;
    }
    return breakable;
}

} // namespace

void DesktopPlatform::showMessage(QWidget *parent, const QString &title, const QString &text,
                                  MessageIcon icon)
{
    QMessageBox::Icon boxIcon = QMessageBox::Warning;
    switch (icon) {
    case MessageIcon::Exclamation:
        boxIcon = QMessageBox::Warning;
        break;
    case MessageIcon::Information:
        boxIcon = QMessageBox::Information;
        break;
    case MessageIcon::Critical:
        boxIcon = QMessageBox::Critical;
        break;
    }
    QMessageBox box(boxIcon, title, breakableText(text), QMessageBox::Ok, parent);
    // A file name is shown as it is, never read as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

bool DesktopPlatform::askYesNo(QWidget *parent, const QString &title, const QString &text)
{
    QMessageBox box(QMessageBox::Question, title, breakableText(text), QMessageBox::NoButton,
                    parent);
    box.setTextFormat(Qt::PlainText);
    QPushButton *yes = box.addButton(QStringLiteral("Evet"), QMessageBox::YesRole);
    QPushButton *no = box.addButton(QStringLiteral("Hayır"), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

QSize DesktopPlatform::screenSize() const
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize();
}

QString DesktopPlatform::homeFolder() const
{
    return QDir::homePath();
}

char DesktopPlatform::decimalSeparator() const
{
    // Every pointer move asks for it. The system locale is read from the environment when the
    // program starts and stays for the whole run, so the locale is asked once.
    if (!decimalSeparator_)
        decimalSeparator_ = QLocale().decimalPoint() == QStringLiteral(",") ? ',' : '.';
    return *decimalSeparator_;
}

bool DesktopPlatform::startProgram(const QString &path, StartWindowState state)
{
    // A detached process is neither waited for nor held; the state hint has no portable
    // counterpart outside Windows, where the paths asked for do not exist anyway.
    switch (state) {
    case StartWindowState::MinimizedNoFocus:
    case StartWindowState::NormalFocus:
        break;
    }
    return QProcess::startDetached(path, {});
}

void DesktopPlatform::endProgram()
{
    QApplication::exit(0);
}

} // namespace tarlen
