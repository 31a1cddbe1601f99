/*
 * Gives the Turkish text for an errno value by searching a fixed table in order, and falls back to
 * a numbered text for a number the table lacks.
 */
#include "core/system_error_text.h"

#include <cerrno>
#include <string_view>

namespace tarlen {

namespace {

// Each text is a view of a literal, so the table is constant and needs no storage built at run
// time.
struct ErrorText {
    int error;
    std::string_view text;
};

// One row per error number; several numbers may share a text.
constexpr ErrorText kErrorTexts[] = {
    {ENOENT, "böyle bir dosya ya da klasör yok"},
    {EACCES, "erişim izni yok"},
    {EPERM, "erişim izni yok"},
    {EISDIR, "bu bir klasör, dosya değil"},
    {ENOTDIR, "yoldaki bir ad klasör değil"},
    {ENOSPC, "diskte yer kalmadı"},
    {EDQUOT, "disk kotası doldu"},
    {EROFS, "dosya sistemi salt okunur"},
    {EFBIG, "dosya çok büyük (dosya boyutu sınırı aşıldı)"},
    {EMFILE, "çok fazla açık dosya var"},
    {ENFILE, "çok fazla açık dosya var"},
    {EWOULDBLOCK, "dosya başka bir Tarlen penceresinde ya da programda kilitli"},
};

} // namespace

std::string systemErrorText(int error)
{
    for (const ErrorText &row : kErrorTexts) {
        if (row.error == error) {
            return std::string(row.text);
        }
    }
    // For example, an error number of 5 that no row lists gives "sistem hatası 5".
    return "sistem hatası " + std::to_string(error);
}

} // namespace tarlen
