/*
 * Converts between a file name's raw bytes and a QString that keeps every byte. pathFromBytes
 * splits the bytes into runs of whole UTF-8 characters, which are decoded as usual, and single
 * stray bytes, each stored as the lone surrogate U+DC00 plus the byte; pathBytes reverses this.
 * absolutePathOf reads the working folder through the same conversion, and shownPath turns a path
 * back into bytes before handing it to shownName.
 */
#include "ui/platform/file_name_bytes.h"

#include "core/files/shown_name.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace tarlen {

namespace {

// Base of the surrogates that carry stray bytes: byte 0xE9 becomes U+DCE9.
constexpr char16_t kEscapeBase = 0xDC00;

} // namespace

QString pathFromBytes(QByteArrayView bytes)
{
    QString path;
    std::string_view rest(bytes.data(), static_cast<std::size_t>(bytes.size()));
    while (!rest.empty()) {
        std::size_t valid = 0;
        // Whole characters are taken while utf8CharacterLength finds one; a length of 0 marks the
        // first byte that starts none.
        while (valid < rest.size()) {
            const std::size_t length = utf8CharacterLength(rest.substr(valid));
            if (length == 0)
                break;
            valid += length;
        }
        path += QString::fromUtf8(rest.data(), static_cast<qsizetype>(valid));
        rest.remove_prefix(valid);
        if (!rest.empty()) {
            // Only that one byte is escaped and decoding resumes at the next, so a bad byte does
            // not swallow the text after it: 'a', 0xFE, 'b' gives "a", U+DCFE, "b".
            path += QChar(char16_t(kEscapeBase + static_cast<unsigned char>(rest.front())));
            rest.remove_prefix(1);
        }
    }
    return path;
}

QByteArray pathBytes(const QString &path)
{
    QByteArray bytes;
    bytes.reserve(path.size());
    qsizetype start = 0;
    for (qsizetype i = 0; i < path.size(); ++i) {
        const char16_t unit = path.at(i).unicode();
        // A lone low surrogate carrying a byte; a high surrogate before it would make a pair.
        const bool escaped = unit >= kEscapeBase + 0x80 && unit <= kEscapeBase + 0xFF &&
                             (i == 0 || !path.at(i - 1).isHighSurrogate());
        // Only U+DC80 to U+DCFF turn back into the bytes 0x80 to 0xFF; any other unit stays in the
        // run that is encoded as UTF-8.
        if (!escaped)
            continue;
        // The run since the last escape is encoded before the byte is appended, so the bytes come
        // out in their order.
        bytes += QStringView(path).mid(start, i - start).toUtf8();
        bytes += char(unit - kEscapeBase);
        start = i + 1;
    }
    bytes += QStringView(path).mid(start).toUtf8();
    return bytes;
}

QString absolutePathOf(const QString &path)
{
    if (!QDir::isRelativePath(path))
        return QFileInfo(path).absoluteFilePath();
    // getcwd fails with ERANGE when the buffer is too small, so the buffer doubles from 4096 until
    // the name fits.
    std::vector<char> folder(4096);
    while (::getcwd(folder.data(), folder.size()) == nullptr) {
        if (errno != ERANGE)
            return QFileInfo(path).absoluteFilePath(); // no working folder to name
        folder.resize(folder.size() * 2);
    }
    // cleanPath removes the "." and ".." parts left by the joining.
    return QDir::cleanPath(pathFromBytes(folder.data()) + u'/' + path);
}

QString shownPath(const QString &path)
{
    // Goes back to the raw bytes first, so shownName sees the stray bytes themselves and not their
    // surrogates.
    return QString::fromStdString(shownName(pathBytes(path).toStdString()));
}

QString shownText(const std::string &bytes)
{
    return QString::fromStdString(shownName(bytes));
}

} // namespace tarlen
