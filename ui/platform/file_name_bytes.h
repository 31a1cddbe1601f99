#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace tarlen {

// A file name is a run of bytes; Qt reads it as UTF-8 and turns the bytes that are no UTF-8
// (a Latin-5 name from an old disk) into replacement characters, after which the file cannot be
// opened again. These keep every byte: one that is no part of a UTF-8 character is carried in
// the QString as the lone surrogate U+DC00 + byte, and given back as that byte.
QString pathFromBytes(QByteArrayView bytes);
QByteArray pathBytes(const QString &path);

// The path made absolute against the working folder, as QFileInfo::absoluteFilePath does, but
// with every byte kept: Qt passes a relative name through UTF-8 and loses the bytes that are no
// UTF-8, and reads the working folder's name the same way.
QString absolutePathOf(const QString &path);

// The path as the user is shown it: the bytes that are no UTF-8 as \xHH, never replaced.
QString shownPath(const QString &path);

// Text that holds a file name's bytes (a points file's name, a reason naming it) as shown.
QString shownText(const std::string &bytes);

} // namespace tarlen
