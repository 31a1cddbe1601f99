// Two more ways to open a graph on the main window: dropping a picture file on it, and Ctrl+V
// with a picture on the clipboard, saved first as a PNG in the working folder.
#include "core/files/system_error_text.h"
#include "ui/handlers/graph_opening.h"
#include "ui/handlers/handlers.h"
#include "ui/handlers/main_window.h"
#include "ui/platform/file_name_bytes.h"
#include "ui/platform/platform.h"

#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QMimeData>
#include <QShortcut>
#include <QUrl>
#include <cerrno>
#include <optional>

namespace tarlen {

namespace {

// The first local file among the dragged addresses.
std::optional<QString> droppedFile(const QMimeData *data)
{
    if (!data || !data->hasUrls())
        return std::nullopt;
    for (const QUrl &url : data->urls())
        // Decoded to its bytes, so that a name that is no UTF-8 keeps them.
        if (url.isLocalFile())
            return pathFromBytes(
                QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
    return std::nullopt;
}

} // namespace

// Opens a picture file dropped on the main window.
class DropOnMainWindow : public QObject {
    Q_OBJECT

public:
    explicit DropOnMainWindow(MainWindow &mainWindow)
        : QObject(&mainWindow.widget()), mainWindow_(mainWindow),
          workingFolder_(QDir::currentPath())
    {
    }

    // The working folder as it was when the window was made: the program never changes it,
    // and once it is removed the system no longer gives its name.
    const QString &workingFolder() const { return workingFolder_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != &mainWindow_.widget())
            return false;
        const QEvent::Type type = event->type();
        if (type == QEvent::DragEnter || type == QEvent::DragMove) {
            auto *drag = static_cast<QDropEvent *>(event);
            if (droppedFile(drag->mimeData()))
                drag->acceptProposedAction();
            return true;
        }
        if (type == QEvent::Drop) {
            auto *drop = static_cast<QDropEvent *>(event);
            if (const std::optional<QString> file = droppedFile(drop->mimeData())) {
                drop->acceptProposedAction();
                openGraphPicture(mainWindow_, *file);
            }
            return true;
        }
        return false;
    }

private:
    MainWindow &mainWindow_;
    QString workingFolder_;
};

namespace {

// The folder a pasted picture is saved in, named as the user knows it.
QString meantWorkingFolder(MainWindow &mainWindow)
{
    const QString current = QDir::currentPath();
    if (!current.isEmpty())
        return current;
    const auto *drop = mainWindow.widget().findChild<const DropOnMainWindow *>(
        QString(), Qt::FindDirectChildrenOnly);
    return drop ? drop->workingFolder() : current;
}

// A name in the working folder that says what the file is and when it came, never one taken.
QString freePastedName(const QDateTime &now)
{
    const QString stem = now.toString(QStringLiteral("'pano-'yyyy-MM-dd-HHmmss"));
    QString name = stem + QStringLiteral(".png");
    for (int n = 2; QFile::exists(name); ++n)
        name = QStringLiteral("%1-%2.png").arg(stem).arg(n);
    return name;
}

} // namespace

SavedPicture savePastedPicture(const QImage &picture, const QDateTime &now)
{
    const QString name = freePastedName(now);
    QFile file(name);
    errno = 0;
    // NewOnly: a file made meanwhile under the name is never overwritten.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        const int error = errno;
        return {std::nullopt,
                error != 0 ? QString::fromStdString(systemErrorText(error)) : file.errorString()};
    }
    QImageWriter writer(&file, "png");
    errno = 0;
    bool written = writer.write(picture) && file.flush();
    int error = errno;
    QString failure = writer.errorString();
    if (written) {
        file.close();
        written = file.error() == QFileDevice::NoError;
        error = errno;
        failure = file.errorString();
    }
    if (!written) {
        // Closed first and removed by name: QFile::remove() keeps a file whose last write
        // failed. Only the file made here is removed.
        file.close();
        QFile::remove(name);
        return {std::nullopt,
                error != 0 ? QString::fromStdString(systemErrorText(error)) : failure};
    }
    return {name, {}};
}

void pasteGraphPicture(MainWindow &mainWindow)
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    // Text on the clipboard is for the text boxes; without a picture there is nothing to do.
    if (!data || data->hasText() || !data->hasImage())
        return;
    const QImage picture = qvariant_cast<QImage>(data->imageData());
    if (picture.isNull())
        return;
    const SavedPicture saved = savePastedPicture(picture, QDateTime::currentDateTime());
    if (!saved.name) {
        mainWindow.platform().showMessage(
            &mainWindow.widget(), QStringLiteral("Dikkat!"),
            QStringLiteral("Panodaki resim \"%1\" klasörüne kaydedilemedi: %2")
                .arg(QDir::toNativeSeparators(meantWorkingFolder(mainWindow)), saved.failure),
            MessageIcon::Exclamation);
        return;
    }
    openGraphPicture(mainWindow, *saved.name);
}

void connectGraphDropAndPaste(MainWindow &mainWindow)
{
    mainWindow.widget().setAcceptDrops(true);
    auto *drop = new DropOnMainWindow(mainWindow);
    mainWindow.widget().installEventFilter(drop);
    auto *paste = new QShortcut(QKeySequence::Paste, &mainWindow.widget());
    paste->setObjectName(QStringLiteral("pasteGraphShortcut"));
    QObject::connect(paste, &QShortcut::activated, &mainWindow.widget(),
                     [&mainWindow] { pasteGraphPicture(mainWindow); });
}

} // namespace tarlen

#include "graph_drop_paste.moc"
