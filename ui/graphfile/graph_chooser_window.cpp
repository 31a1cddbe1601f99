/*
 * Lets the user walk drives and folders to a picture file: a drive combo, a tree of the folders
 * from the drive root down with the current folder's subfolders beneath, a list of matching files,
 * and two buttons. setFolderPath is the one place folder_ changes; it checks that the folder can
 * be read, refills both lists and records the folder for its drive in driveFolders_, from which
 * changeDrive returns there later. Lists are refilled with their signals blocked, so refilling
 * does not call back into changeDrive or the file handler, which emits fileClicked with the joined
 * path.
 */
#include "ui/graphfile/graph_chooser_window.h"

#include "ui/look/flat_button_face.h"
#include "ui/look/scroll_bar_face.h"
#include "ui/look/secondary_window_layout.h"
#include "ui/look/system_colours.h"
#include "ui/look/window_keys.h"
#include "ui/platform/platform.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QStorageInfo>
#include <QStyle>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <algorithm>
#include <utility>

namespace tarlen {

namespace {

// The desktop colour of the classic desktop scheme that the other system colours follow.
constexpr QRgb kSystemDesktop = 0xFF3A6EA5;

constexpr WindowSpec kWindow{u"Form3", u"Dosya Seçimi",     QSize(4020, 6345), QPoint(3555, 1800),
                             false,    kDefaultControlFont, kSystemDesktop};

constexpr FontSpec kButtonFont{u"MS Sans Serif", 9.75, true};

// Left, top, width and height in twips inside the client area.
constexpr QRect kDrive1(480, 360, 3015, 315);
constexpr QRect kDir1(480, 840, 3015, 1665);
constexpr QRect kFile1(480, 2670, 3015, 2820);
constexpr QRect kCommand1(600, 5760, 1335, 375);
constexpr QRect kCommand2(2040, 5760, 1335, 375);

// Pixels each level of the folder tree is shifted to the right, the only sign of nesting since
// branches are not drawn.
constexpr int kFolderIndent = 10;
// Each folder item carries its full native path under this role, which openFolderItem reads back.
constexpr int kPathRole = Qt::UserRole;

QFont fontOf(const FontSpec &wanted)
{
    QFont font(wanted.family.toString());
    font.setPointSizeF(wanted.pointSize);
    font.setBold(wanted.bold);
    return font;
}

QString nativePath(const QString &path)
{
    // A relative path is taken from the working folder; cleanPath drops "." and ".." parts and
    // doubled separators before the separators are made native again.
    return QDir::toNativeSeparators(
        QDir::cleanPath(QDir(QDir::fromNativeSeparators(path)).absolutePath()));
}

// On Windows paths compare without case, so C:\Data and c:\data match in isInside, driveHolding
// and fillFolderList.
Qt::CaseSensitivity pathCase()
{
#ifdef Q_OS_WIN
    return Qt::CaseInsensitive;
#else
    return Qt::CaseSensitive;
#endif
}

// Whether path lies in the folder root or is root itself; both in native notation.
bool isInside(const QString &path, const QString &root)
{
    const QString p = QDir::fromNativeSeparators(path);
    QString r = QDir::fromNativeSeparators(root);
    // Equal paths count as inside, so a drive root holds itself.
    if (p.compare(r, pathCase()) == 0)
        return true;
    // The separator is added so that /mnt/data2 does not count as inside /mnt/data; a root such as
    // C:/ already ends in one.
    if (!r.endsWith(QLatin1Char('/')))
        r += QLatin1Char('/');
    return p.startsWith(r, pathCase());
}

// The drive that holds path: the listed root that is the longest leading part of it.
QString driveHolding(const QList<DriveEntry> &drives, const QString &path)
{
    // Example: with roots / and /home listed, /home/x/y gives /home, the longer match; when no
    // root holds the path the result is empty.
    QString best;
    for (const DriveEntry &drive : drives)
        if (isInside(path, drive.root) && drive.root.size() > best.size())
            best = drive.root;
    return best;
}

bool isReadableFolder(const QString &path)
{
    const QFileInfo info(QDir::fromNativeSeparators(path));
    return info.isDir() && info.isReadable();
}

// A folder list shows its folders opened one inside the other, without branch marks.
class FolderTree : public QTreeWidget {
public:
    using QTreeWidget::QTreeWidget;

protected:
    void drawBranches(QPainter *, const QRect &, const QModelIndex &) const override {}
    // Enter opens the current folder and goes no further: it does not also confirm the picture.
    void keyPressEvent(QKeyEvent *event) override
    {
        QTreeWidget::keyPressEvent(event);
        // The tree's own handling runs first; accepting the event afterwards keeps it from passing
        // on to the window's keys.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            event->accept();
    }
};

#ifndef Q_OS_WIN
// File systems in memory or in a read-only image: not drives a graph is kept on.
bool isMemoryOrImageFileSystem(const QByteArray &type)
{
    return type == "tmpfs" || type == "ramfs" || type == "devtmpfs" || type == "squashfs";
}
#endif

} // namespace

QList<DriveEntry> mountedDrives()
{
    QList<DriveEntry> drives;
#ifdef Q_OS_WIN
    // Only the letters: asking a removable drive without a medium for its label would stall.
    for (const QFileInfo &drive : QDir::drives()) {
        const QString root = QDir::toNativeSeparators(drive.absolutePath());
        drives.append({root, root.left(2).toLower()});
    }
#else
    // The file system of the working folder is kept even when it is in memory or an image, so the
    // starting folder can find its drive.
    const QString workingRoot = QStorageInfo(QDir::currentPath()).rootPath();
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        const QString root = volume.rootPath();
        if (!volume.isValid() || !volume.isReady() || !QFileInfo(root).isDir())
            continue;
        if (isMemoryOrImageFileSystem(volume.fileSystemType()) && root != workingRoot)
            continue;
        const QString name = volume.name();
        // A named volume shows its root with the name in brackets, such as /mnt/usb [BACKUP]; an
        // unnamed one only its root.
        drives.append({root, name.isEmpty() ? root : QStringLiteral("%1 [%2]").arg(root, name)});
    }
    // Sorted by root so the order does not follow mount order; on Windows the order of
    // QDir::drives is kept.
    std::sort(drives.begin(), drives.end(),
              [](const DriveEntry &a, const DriveEntry &b) { return a.root < b.root; });
#endif
    return drives;
}

QString joinGraphPath(const QString &folder, QChar separator, const QString &fileName)
{
    return folder + separator + fileName;
}

bool matchesFilePattern(const QString &fileName, QStringView pattern)
{
    // The pattern may hold several filters, which nameFiltersFromString splits at spaces or
    // semicolons; a name passes when it matches any, without regard to case.
    return QDir::match(QDir::nameFiltersFromString(pattern.toString()), fileName);
}

GraphChooserWindow::GraphChooserWindow(Platform &platform, DriveLister drives, QWidget *parent)
    : QWidget(parent), platform_(platform), listDrives_(std::move(drives))
{
    applyWindowSpec(this, kWindow);

    drive1_ = new QComboBox(this);
    drive1_->setObjectName(QStringLiteral("Drive1"));
    drive1_->setGeometry(twipsToPixels(kDrive1));

    dir1_ = new FolderTree(this);
    dir1_->setObjectName(QStringLiteral("Dir1"));
    dir1_->setGeometry(twipsToPixels(kDir1));
    // Header, decoration and expansion are turned off: fillFolderList lays the tree out whole and
    // expands it itself, and a folder is opened by activation only.
    dir1_->setHeaderHidden(true);
    dir1_->setRootIsDecorated(false);
    dir1_->setItemsExpandable(false);
    dir1_->setExpandsOnDoubleClick(false);
    dir1_->setIndentation(kFolderIndent);
    dir1_->setSelectionMode(QAbstractItemView::SingleSelection);

    file1_ = new QListWidget(this);
    file1_->setObjectName(QStringLiteral("File1"));
    file1_->setGeometry(twipsToPixels(kFile1));
    file1_->setSelectionMode(QAbstractItemView::SingleSelection);
    for (QAbstractScrollArea *list :
         {static_cast<QAbstractScrollArea *>(dir1_), static_cast<QAbstractScrollArea *>(file1_)}) {
        giveClearThumb(*list->verticalScrollBar());
        giveClearThumb(*list->horizontalScrollBar());
    }

    command1_ = new QPushButton(QStringLiteral("Tamam"), this);
    command1_->setObjectName(QStringLiteral("Command1"));
    command1_->setGeometry(twipsToPixels(kCommand1));
    command1_->setFont(fontOf(kButtonFont));
    giveFlatFace(*command1_, QColor(kSystemTooltipBackground));

    command2_ = new QPushButton(QStringLiteral("Vazgeç"), this);
    command2_->setObjectName(QStringLiteral("Command2"));
    command2_->setGeometry(twipsToPixels(kCommand2));
    command2_->setFont(fontOf(kButtonFont));

    // Enter confirms the picture shown, Esc gives up as "Vazgeç".
    giveWindowKeys(*this, command1_, command2_);

    setTabOrder(drive1_, dir1_);
    setTabOrder(dir1_, file1_);
    setTabOrder(file1_, command1_);
    setTabOrder(command1_, command2_);

    // The lists start where the process stands: its drive and its working folder.
    const QList<DriveEntry> entries = listDrives_();
    const QString working = nativePath(QDir::currentPath());
    drive_ = driveHolding(entries, working);
    // The working folder is recorded for its drive before anything is filled, so coming back to
    // this drive later reopens it.
    driveFolders_.insert(drive_, working);
    // fillDrives selects the entry for drive_, which must therefore be set first.
    fillDrives(entries);
    setFolderPath(working);

    connect(drive1_, &QComboBox::currentIndexChanged, this, &GraphChooserWindow::changeDrive);
    connect(dir1_, &QTreeWidget::itemActivated, this, &GraphChooserWindow::openFolderItem);
    // Selections the code makes are blocked in fillFileList and highlightFile, so this runs on the
    // user's picks; a selection emptied leaves nothing to emit.
    connect(file1_, &QListWidget::itemSelectionChanged, this, [this] {
        const QString name = selectedFileName();
        if (!name.isEmpty())
            emit fileClicked(joinGraphPath(fileFolder_, QDir::separator(), name));
    });
    connect(command1_, &QPushButton::clicked, this, &GraphChooserWindow::confirmRequested);
    // Cancelling also hides the window and asks for the main window; closing it by its frame emits
    // only cancelled.
    connect(command2_, &QPushButton::clicked, this, [this] {
        emit cancelled();
        hide();
        emit mainWindowRequested();
    });
}

QString GraphChooserWindow::selectedFileName() const
{
    const QList<QListWidgetItem *> selected = file1_->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text();
}

void GraphChooserWindow::fillDrives(const QList<DriveEntry> &drives)
{
    // Blocked so clearing and refilling do not call changeDrive again.
    const QSignalBlocker blocker(drive1_);
    drive1_->clear();
    for (const DriveEntry &drive : drives)
        drive1_->addItem(drive.caption, drive.root);
    // findData gives -1 when drive_ is no longer listed, which leaves the combo with no entry
    // chosen.
    drive1_->setCurrentIndex(drive1_->findData(drive_));
}

void GraphChooserWindow::selectDriveEntry(const QString &root)
{
    const QSignalBlocker blocker(drive1_);
    drive1_->setCurrentIndex(drive1_->findData(root));
}

void GraphChooserWindow::changeDrive(int index)
{
    // The root is read before refilling, as fillDrives clears the combo and the index may then
    // stand for another drive.
    const QString chosen = drive1_->itemData(index).toString();
    // The drives are read again, so one that has gone since is noticed now.
    fillDrives(listDrives_());
    const bool listed = drive1_->findData(chosen) >= 0;
    // The last folder visited on this drive, else its root; a recorded folder no longer readable
    // falls back to the root.
    QString target = driveFolders_.value(chosen, chosen);
    if (listed && !isReadableFolder(target))
        target = chosen;
    // Example: a removable drive taken out after the list was read is not listed again, so the
    // message is shown and the combo goes back to the current drive.
    if (chosen.isEmpty() || !listed || !isReadableFolder(target)) {
        reportUnreadable(QStringLiteral("\"%1\" sürücüsü okunamıyor.").arg(chosen));
        selectDriveEntry(drive_);
        return;
    }
    // drive_ changes before setFolderPath, since fillFolderList roots the tree at drive_ and the
    // folder is recorded under it; on failure the old drive is put back.
    const QString previous = std::exchange(drive_, chosen);
    if (setFolderPath(target)) {
        selectDriveEntry(drive_);
    } else {
        drive_ = previous;
        selectDriveEntry(previous);
    }
}

void GraphChooserWindow::openFolderItem(QTreeWidgetItem *item)
{
    // A null item is ignored and a folder that opens ends here; otherwise setFolderPath has
    // already reported the failure.
    if (!item || setFolderPath(item->data(0, kPathRole).toString()))
        return;
    // The folder stays where it was, and so does the highlight.
    const QSignalBlocker blocker(dir1_);
    // Finds the current folder's item again; an exact compare suffices, as both paths come from
    // nativePath.
    for (QTreeWidgetItemIterator it(dir1_); *it; ++it)
        if ((*it)->data(0, kPathRole).toString() == folder_)
            dir1_->setCurrentItem(*it);
}

bool GraphChooserWindow::setFolderPath(const QString &path)
{
    const QString folder = nativePath(path);
    // An unreadable folder is reported and nothing is changed, so the caller keeps its previous
    // state.
    if (!isReadableFolder(folder)) {
        reportUnreadable(QStringLiteral("\"%1\" klasörü okunamıyor.").arg(folder));
        return false;
    }
    const QDir dir(QDir::fromNativeSeparators(folder));
    // Subfolders and files are sorted by name without regard to case.
    const QStringList subfolders =
        dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    // Only regular files, or links to them: a link to a device or a FIFO under a picture's
    // name would be read without end or wait for ever.
    QStringList files;
    for (const QString &name : dir.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase))
        if (matchesFilePattern(name, kFilePattern) && QFileInfo(dir.filePath(name)).isFile())
            files.append(name);

    fillFolderList(folder, subfolders);
    folder_ = folder;
    driveFolders_.insert(drive_, folder);
    // The folder list hands its path on to the file list.
    fillFileList(folder, files);
    return true;
}

void GraphChooserWindow::fillFolderList(const QString &path, const QStringList &subfolders)
{
    // The folders from the drive's root down to this one, each opened inside the one above.
    QStringList chain;
    // The chain stops at the drive root only when the path lies on drive_; otherwise it climbs to
    // the file system's root.
    const bool onDrive = !drive_.isEmpty() && isInside(path, drive_);
    for (QString p = path;;) {
        chain.prepend(p);
        if (onDrive && p.compare(drive_, pathCase()) == 0)
            break;
        const QString parentPath = nativePath(QFileInfo(QDir::fromNativeSeparators(p)).path());
        // The parent of a root is the root itself, which ends the climb; example: /home/x on drive
        // / gives the chain /, /home, /home/x.
        if (parentPath.compare(p, pathCase()) == 0)
            break;
        p = parentPath;
    }

    const QIcon openIcon = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closedIcon = style()->standardIcon(QStyle::SP_DirClosedIcon);
    const QSignalBlocker blocker(dir1_);
    dir1_->clear();
    QTreeWidgetItem *above = nullptr;
    for (const QString &p : chain) {
        const QString name = QFileInfo(QDir::fromNativeSeparators(p)).fileName();
        auto *item = above ? new QTreeWidgetItem(above) : new QTreeWidgetItem(dir1_);
        // The top item shows its whole path, deeper ones only their name; an item whose name is
        // empty also shows its path.
        item->setText(0, above && !name.isEmpty() ? name : p);
        item->setIcon(0, openIcon);
        item->setData(0, kPathRole, p);
        item->setToolTip(0, p);
        above = item;
    }
    // Subfolders hang under the current folder with a closed icon, the folders above it with an
    // open one.
    for (const QString &name : subfolders) {
        auto *item = new QTreeWidgetItem(above);
        item->setText(0, name);
        item->setIcon(0, closedIcon);
        item->setData(0, kPathRole,
                      nativePath(QDir(QDir::fromNativeSeparators(path)).filePath(name)));
    }
    // Expanded all at once, since the tree does not expand items itself.
    dir1_->expandAll();
    dir1_->setCurrentItem(above);
    dir1_->scrollToItem(above);
}

void GraphChooserWindow::fillFileList(const QString &path, const QStringList &files)
{
    const QSignalBlocker blocker(file1_);
    file1_->clear();
    file1_->addItems(files);
    // fileFolder_ is the folder the file handler and highlightFile join names to.
    fileFolder_ = path;
}

void GraphChooserWindow::highlightFile(const QString &graphPath)
{
    // Blocked so the highlight does not emit fileClicked back; a path not in the list leaves
    // nothing selected.
    const QSignalBlocker blocker(file1_);
    file1_->clearSelection();
    file1_->setCurrentItem(nullptr);
    for (int row = 0; row < file1_->count(); ++row) {
        QListWidgetItem *item = file1_->item(row);
        // Matched as an exact string, so graphPath must be built by joinGraphPath in the same way.
        if (joinGraphPath(fileFolder_, QDir::separator(), item->text()) == graphPath) {
            file1_->setCurrentItem(item);
            file1_->scrollToItem(item);
            return;
        }
    }
}

void GraphChooserWindow::closeEvent(QCloseEvent *event)
{
    // Closing the window counts as cancelling.
    emit cancelled();
    QWidget::closeEvent(event);
}

void GraphChooserWindow::reportUnreadable(const QString &text)
{
    platform_.showMessage(this, QStringLiteral("Dikkat!"), text, MessageIcon::Exclamation);
}

} // namespace tarlen
