#pragma once

#include <QString>
#include <QTemporaryDir>

namespace tarlen::testing {

// A fresh temporary folder made the working folder, so that what a test writes by plain name
// lands there; removed with the object.
class WorkingFolder {
public:
    WorkingFolder();

    // Whether the folder was made and is the working folder.
    bool isReady() const { return ready_; }
    // Its path with links resolved, as the program sees the working folder.
    const QString &path() const { return path_; }
    // The path of a name in it.
    QString file(const QString &name) const;

private:
    QTemporaryDir dir_;
    QString path_;
    bool ready_ = false;
};

} // namespace tarlen::testing
