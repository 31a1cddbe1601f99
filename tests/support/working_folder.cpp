/*
 * Makes a temporary folder the process's working folder and keeps its link-resolved path.
 */
#include "tests/support/working_folder.h"

#include <QDir>
#include <QFileInfo>

namespace tarlen::testing {

WorkingFolder::WorkingFolder()
{
    if (!dir_.isValid())
        return;
    path_ = QFileInfo(dir_.path()).canonicalFilePath();
    // Ready only when the path resolved and setting the current folder succeeded.
    ready_ = !path_.isEmpty() && QDir::setCurrent(path_);
}

QString WorkingFolder::file(const QString &name) const
{
    return path_ + QLatin1Char('/') + name;
}

} // namespace tarlen::testing
