/*
 * Checks systemErrorText row by row. Common errno values map to Turkish texts, and some pairs
 * share one text (EACCES and EPERM, EMFILE and ENFILE). Any other number, including EXDEV, zero
 * and a negative one, falls back to "sistem hatası" followed by that number.
 */
#include "core/files/system_error_text.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <string>

namespace tarlen {
namespace {

TEST(SystemErrorTextTest, CommonErrorsInTurkishOthersByNumber)
{
    struct Row {
        int error;
        std::string text;
    };
    const Row rows[] = {
        {ENOENT, "böyle bir dosya ya da klasör yok"},
        {EACCES, "erişim izni yok"},
        {EPERM, "erişim izni yok"},
        {EISDIR, "bu bir klasör, dosya değil"},
        {ENOSPC, "diskte yer kalmadı"},
        {EROFS, "dosya sistemi salt okunur"},
        {EFBIG, "dosya çok büyük (dosya boyutu sınırı aşıldı)"},
        {EMFILE, "çok fazla açık dosya var"},
        {ENFILE, "çok fazla açık dosya var"},
        {EWOULDBLOCK, "dosya başka bir Tarlen penceresinde ya da programda kilitli"},
        {ENAMETOOLONG, "dosya adı çok uzun"},
        {ELOOP, "bağlantılar birbirini gösteriyor ya da iç içe çok fazla"},
        {EIO, "giriş/çıkış hatası (disk ya da bağlantı arızası)"},
        {ESTALE, "ağ dosyası artık geçerli değil; klasörü yeniden açınız"},
        {EXDEV, "sistem hatası " + std::to_string(EXDEV)},
        {0, "sistem hatası 0"},
        {-7, "sistem hatası -7"},
    };
    for (const Row &row : rows) {
        // The errno is added to the failure message so that a mismatch names its row.
        EXPECT_EQ(systemErrorText(row.error), row.text) << "errno " << row.error;
    }
}

} // namespace
} // namespace tarlen
