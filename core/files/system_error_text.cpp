/*
 * Turns a system error number into a Turkish reason for the messages that name a file. The numbers
 * it knows sit in one fixed table that is searched row by row. Any other number, zero or negative
 * included, gets a generic text carrying the number, so the result is never empty.
 */
#include "core/files/system_error_text.h"

#include <cerrno>
#include <string_view>

namespace tarlen {

namespace {

// One table row: an error number and its reason. The text points into a string literal, so it
// lives as long as the program.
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
    {ENAMETOOLONG, "dosya adı çok uzun"},
    {ELOOP, "bağlantılar birbirini gösteriyor ya da iç içe çok fazla"},
    {EEXIST, "bu adda bir dosya zaten var"},
    {ENOTEMPTY, "klasör boş değil"},
    {EBUSY, "dosya ya da aygıt meşgul"},
    {ETXTBSY, "dosya çalışan bir program tarafından kullanılıyor"},
    {EIO, "giriş/çıkış hatası (disk ya da bağlantı arızası)"},
    {ENXIO, "aygıt ya da adres yok"},
    {ENODEV, "aygıt yok"},
    {ENOMEM, "bellek yetmedi"},
    {EMLINK, "dosyanın bağlantı sayısı sınırda"},
    {ENOLCK, "dosya kilitlenemedi"},
    {ESTALE, "ağ dosyası artık geçerli değil; klasörü yeniden açınız"},
    {ETIMEDOUT, "zaman aşımı (ağ ya da aygıt yanıt vermedi)"},
    {EINTR, "işlem yarıda kesildi"},
    {EINVAL, "geçersiz işlem ya da ad"},
    {EILSEQ, "ad geçerli karakterlerden oluşmuyor"},
    {EOVERFLOW, "dosya bu işlem için çok büyük"},
};

} // namespace

std::string systemErrorText(int error)
{
    // Rows are checked in table order, and the first row whose number matches gives the text.
    for (const ErrorText &row : kErrorTexts) {
        if (row.error == error) {
            return std::string(row.text);
        }
    }
    // For example, 9999 gives "sistem hatası 9999".
    return "sistem hatası " + std::to_string(error);
}

} // namespace tarlen
