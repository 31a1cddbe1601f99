/*
 * Holds the Turkish user guide as a constant table of UTF-16 views, one entry per displayed line,
 * and joins them on request into the single string that the guide window puts in its read-only
 * text box. The entries give the numbered steps for assigning the four axis points and clicking a
 * line's points, then sections on automatic extraction, zooming, arrow keys, skewed axes, the work
 * file, keys and copying values. Empty entries stand for the blank lines that part those sections.
 * Nothing is cached: every call to userGuideText builds a fresh string from the table.
 */
#include "ui/windows/user_guide_text.h"

#include <QStringList>
#include <QStringView>

namespace tarlen {

namespace {

// The guide, line by line.
constexpr QStringView kGuideLines[] = {
    u"İşlem Sırası:",
    u"",
    u"1. x ekseninin başlangıç değerini x0 kutusuna yazın.",
    u"2. y ekseninin başlangıç değerini y0 kutusuna yazın.",
    u"3. x ekseninin bitiş değerini x1 kutusuna yazın.",
    u"4. y ekseninin bitiş değerini y1 kutusuna yazın.",
    u"5. Grafikte x ekseninin başlangıç noktasını (x0) tıklayın ve \"xO Ata\" "
    "düğmesine basın.",
    u"6. Grafikte y ekseninin başlangıç noktasını (y0) tıklayın ve \"y0 Ata\" "
    "düğmesine basın.",
    u"7. x ekseninin bitiş noktasını (x1) tıklayın ve \"x1 Ata\" düğmesine "
    "basın.",
    u"8. y ekseninin bitiş noktasını (y1) tıklayın ve \"y1 Ata\" düğmesine "
    "basın.",
    u"9. \"İlk / Başka Çizgi\" düğmesine basın.",
    u"10. Bir çizginin ya da veri grubunun noktalarını sırayla tıklayın.",
    u"11. Her yeni çizgiden önce \"İlk / Başka Çizgi\" düğmesine yeniden basın.",
    u"12. İşiniz bitince \"ÇIKIŞ\" düğmesiyle programdan çıkın.",
    u"",
    u"Böylece her çizgi ya da veri grubu için ayrı bir dosya oluşur. Dosyanın "
    "adı, grafik dosyasının adının sonuna \"_1.txt\", \"_2.txt\" gibi ekler "
    "getirilerek verilir. O anki dosyanın adı pencerenin üst kısmında "
    "görünür.",
    u"",
    u"\"İlk / Başka Çizgi\" düğmesine basmadan önceki adımların sırası önemli "
    "değildir.",
    u"",
    u"Notlar:",
    u"- \"Farklı Eksen\" düğmesi, aynı çizgide çalışırken başka bir eksene "
    "(örneğin sağdaki ikinci y eksenine) geçmeyi sağlar: düğmeye basın, yeni "
    "eksenin başlangıç ve bitiş değerlerini atayın ve noktaları tıklamayı "
    "sürdürün. Değiştirmediğiniz değerler aynen kalır.",
    u"- Logaritmik bir eksen için \"x Logaritmik\" ya da \"y Logaritmik\" "
    "kutusunu işaretleyin.",
    u"- Başlangıç ve bitiş noktaları eksenlerin herhangi bir yerinden "
    "alınabilir; yeter ki kutuya yazılan değer tıklanan noktaya ait olsun.",
    u"- Ata düğmelerine basınca görünen sayılar, tıklanan noktanın grafik "
    "üzerindeki konumudur (twip cinsinden).",
    u"- Simgenin şekli, rengi, boyutu ve çizgi kalınlığı, işaretçi türü ve sayı "
    "biçimi sayısallaştırma sırasında da değiştirilebilir.",
    u"- \"Kaydet\" düğmesiyle kaydedilen sayı biçimi, programın bir sonraki "
    "açılışında yeniden kullanılır.",
    u"- \"Windows Büyüteci\" düğmesi ana pencerenin yanında Tarlen'in kendi "
    "\"Büyüteç\" penceresini açar. Bu pencere grafik üzerinde fare "
    "işaretçisini izler; büyütme oranı fare tekerleğiyle 2 ile 8 kat arasında "
    "değiştirilir ve pencere kapatma kutusuyla kapatılır.",
    u"- Grafikte çok sayıda simge birikip görüntüyü karıştırırsa \"Simgeleri "
    "Temizle\" düğmesiyle silinebilir; dosyalar bundan etkilenmez.",
    u"- \"Son Noktayı Sil\" düğmesi son değeri yalnızca o anki dosyadan siler; "
    "Değerler penceresindeki satır yerinde kalır.",
    u"- Eksenleri yatay ve dikey durmayan, eğik taranmış grafikler için "
    "\"Eğik eksenler\" kutusunu işaretleyin (aşağıda \"Eğik eksenler ve "
    "ölçek\" bölümüne bakın).",
    u"",
    u"Otomatik Çıkarım:",
    u"- \"Otomatik Çıkar\" düğmesi (Alt+O) \"Otomatik Çıkarım\" penceresini "
    "açar. Bu pencere açıkken grafiğe tıklamak nokta kaydetmez, bulunacak "
    "şeyi seçer. \"Eğri\" seçiliyse tıklanan eğri iki yöne izlenir ve "
    "üzerine her N pikselde ya da her x adımında bir nokta konur. "
    "\"Simgeler\" (Alt+S) seçiliyse tıklanan simgeyle aynı renk, şekil ve "
    "boyuttaki bütün simgeler bulunur.",
    u"- Bulunan noktalar macenta renkte gösterilir ve sayılır. \"Ekle\" (Enter) "
    "onları o anki çizgiye, tek tek tıklanmış gibi ekler; \"Geri Al\" (Alt+I) son "
    "eklenen grubu bütünüyle geri alır; \"Vazgeç\" (Esc) pencereyi kapatır. "
    "Eklemeden önce eksenleri atayıp \"İlk / Başka Çizgi\" düğmesine basmış "
    "olmalısınız.",
    u"",
    u"- \"Eksenleri Tanı\" düğmesi (Alt+T) eksenleri ve üzerlerindeki "
    "sayıları resimden okuyarak eksen atamalarını kendisi yapar; sonucu "
    "kutulardaki değerlerden denetleyin.",
    u"",
    u"- PDF dosyaları da resimler gibi açılır; birden çok sayfası olan bir "
    "dosyada hangi sayfanın açılacağı sorulur.",
    u"",
    u"Yakınlaştırma ve kaydırma:",
    u"- Ctrl tuşu basılıyken fare tekerleği, işaretçinin bulunduğu yeri "
    "yakınlaştırır ya da uzaklaştırır. Ctrl++ yakınlaştırır, Ctrl+- "
    "uzaklaştırır, Ctrl+0 %100'e döner, Ctrl+9 (Sığdır) grafiğin tamamını "
    "pencereye sığdırır. O anki oran grafiğin üstünde "
    "\"Yakınlaştırma: %400\" gibi yazar. Yakınlaştırma değerleri değiştirmez, "
    "yalnızca daha ince tıklamanızı sağlar.",
    u"- Ekrana sığmayan bir resim kaydırma çubuklarıyla ya da fare tekerleğiyle "
    "kaydırılır: tekerlek yukarı ve aşağı, Shift ile tekerlek sağa ve sola.",
    u"",
    u"Ok tuşları ve Boşluk:",
    u"- Grafik klavye odağındayken ok tuşları fare işaretçisini bir ekran pikseli "
    "(Shift ile on piksel) kaydırır; Boşluk tuşu işaretçinin bulunduğu yere "
    "tıklar. Böylece bir noktaya tam olarak varabilirsiniz.",
    u"",
    u"Eğik eksenler ve ölçek:",
    u"- Taranırken eğri durmuş bir grafikte, ilk çizgiye başlamadan önce \"Eğik "
    "eksenler\" kutusunu (Alt+E) işaretleyin. Bu durumda x0 ve x1 noktalarını "
    "x ekseninin, y0 ve y1 noktalarını y ekseninin üzerinden tıklayın: her "
    "eksen kendi iki noktasından geçen çizgi olarak alınır. Kutu işaretli "
    "değilken x yalnızca yatay, y yalnızca düşey konumdan okunur.",
    u"- \"Ölçeği göster\" kutusu (Alt+L) atanan eksenlere göre yuvarlak "
    "değerlerde ince turuncu çizgiler çizer. Bu çizgiler grafiğin kendi "
    "çizgilerinin üzerine oturmuyorsa bir değer yanlış yazılmış ya da bir "
    "nokta yanlış tıklanmıştır. Çizgiler yalnızca ekranda görünür, dosyalara "
    "yazılmaz.",
    u"",
    u"Çalışma dosyası:",
    u"- Tarlen, dosyadan açılan bir resim için ilk atamadan başlayarak çalışma "
    "klasörüne resmin adıyla bir çalışma dosyası yazar (grafik.png için "
    "grafik.tarlen): eksen atamaları, yazılan değerler, kutular, çizgiler ve "
    "noktalar. Program kapansa da iş kaybolmaz.",
    u"- Aynı resmi yeniden açtığınızda \"Bu grafik için önceki çalışma bulundu "
    "(... çizgi, ... nokta). Kaldığınız yerden devam edilsin mi?\" diye "
    "sorulur. \"Evet\" işi kaldığı yerden sürdürür; \"Hayır\" yeniden "
    "başlar ve eski dosyayı grafik.tarlen.1 adıyla saklar.",
    u"",
    u"Tuşlar:",
    u"- Ana penceredeki her denetimin ipucu, fare üzerinde durunca, tuşunu ve "
    "dosyalara ne yaptığını söyler. Ana pencerenin Alt tuşları (Alt+G, Alt+B, "
    "Alt+N...) yanındaki pencerelerde de aynı işi yapar.",
    u"- Yardımcı pencereler Esc ile kapanır; Enter penceredeki varsayılan "
    "düğmeye basar (\"Otomatik Çıkarım\" penceresinde \"Ekle\", \"Dosya "
    "Seçimi\" penceresinde \"Tamam\").",
    u"",
    u"Değerleri tabloya kopyalama:",
    u"- \"Değerler\" penceresinde satırları seçip Ctrl+C tuşlarına basın (ya "
    "da sağ tıklayıp \"Kopyala\" komutunu seçin). Her satır x değeri, sekme ve y "
    "değeri olarak kopyalanır; bir hesap tablosuna yapıştırınca iki sütuna "
    "yerleşir. Ctrl+A (\"Tümünü Seç\") bütün satırları seçer.",
};

} // namespace

// The table keeps only views of string literals with static storage, so the characters are copied
// once per call, into the string returned. An entry written as several adjacent literals, such as
// step 5, is already a single literal, because the u prefix on its first piece makes the whole
// joined literal UTF-16. Each table entry is therefore exactly one line of the guide, however many
// source lines it spans, and moving a piece into its own entry would break that line in two.
QString userGuideText()
{
    // QStringList holds owning QStrings, so each view is copied here; the lines keep the order of
    // the table.
    QStringList lines;
    for (const QStringView line : kGuideLines)
        lines.append(line.toString());
    // Lines are parted by carriage return and line feed, with none after the last entry. The
    // entries "A", "" and "B" give "A\r\n\r\nB": the empty entry becomes the blank line between
    // them, and the text ends right after "B".
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace tarlen
