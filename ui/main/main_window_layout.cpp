/*
 * Builds every control of the main window from one static table, with one row per control giving
 * its member slot, kind, parent, place in twips, colours, font, tab stop, starting state, picture,
 * border and tool tip. buildMainWindowControls walks the rows in table order. For each row it
 * makes the widget with createControl, places and styles it, stores it in its member of
 * MainWindowControls through a variant of member pointers, and records it by name so that later
 * rows can use it as their parent. The controls that take focus are then chained into one tab
 * order. Two file-scope family names are shared state: installFontSubstitutions() resolves them
 * once, and it must run before standardControlFont() or the table is used, or the controls keep
 * naming families that may not be installed.
 */
#include "ui/main/main_window_layout.h"

#include "ui/canvas/graph_canvas.h"
#include "ui/canvas/picture_box.h"
#include "ui/look/caption_frame.h"
#include "ui/look/flat_button_face.h"
#include "ui/look/picture_buttons.h"
#include "ui/look/picture_store.h"
#include "ui/look/readout_label.h"
#include "ui/look/system_colours.h"
#include "ui/look/twips.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <algorithm>
#include <map>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

namespace tarlen {

namespace {

using C = MainWindowControls;

// The families the controls name, resolved to installed ones by installFontSubstitutions().
QString controlFamily = QStringLiteral("MS Sans Serif");
// The family for FontKind::Arial rows; it stays at this name until installFontSubstitutions()
// replaces it with an installed one.
QString arialFamily = QStringLiteral("Arial");

// The installed family a font named `family` would be drawn in: itself when installed, else
// its first installed substitute. Naming an installed family keeps Qt from asking fontconfig
// for the fallbacks of one that is not there (a few million instructions a family at start).
QString installedFamily(const QString &family)
{
    // The candidates are tried in order: the family itself, then its substitutes in the order
    // QFont keeps them, so those registered before installFontSubstitutions() come ahead of
    // Liberation Sans and DejaVu Sans.
    const QStringList installed = QFontDatabase::families();
    // With only DejaVu Sans installed, "Arial" tries "Arial", then "Liberation Sans", then "DejaVu
    // Sans", and returns the third.
    for (const QString &candidate : QStringList{family} + QFont::substitutes(family)) {
        const auto found =
            std::find_if(installed.begin(), installed.end(), [&](const QString &name) {
                // Matching ignores case, but the installed spelling is what gets returned, so the
                // font names a family exactly as the database lists it.
                return name.compare(candidate, Qt::CaseInsensitive) == 0;
            });
        if (found != installed.end())
            return *found;
    }
    // When no candidate is installed, the name comes back unchanged and Qt's own fallback decides
    // the face.
    return family;
}

// The kind decides which widget createControl makes and whether takesFocus gives it a tab stop.
enum class Kind {
    Button,
    PictureCaptionButton,
    Label,
    // A label whose text changes at every pointer move.
    ReadoutLabel,
    TextBox,
    CheckBox,
    Option,
    PictureOption,
    Frame,
    ScrollBar,
    List,
    PictureBox,
    Canvas,
    LineShape,
};

// Every kind starts from standardControlFont(); see fontFor for what each one changes.
enum class FontKind { Standard, Bold, Arial, ValueBox };

// Applied after the colours: Hidden hides the widget, Checked ticks it if it is a button, and
// Shown leaves it as made.
enum class Start { Shown, Hidden, Checked };

// The picture a row shows, drawn at build time by pictureFor; None gives a null image.
enum class Picture {
    None,
    SymbolStrip,
    ThinThickness,
    ArrowPointer,
    SmallCrossPointer,
    FullCrosshairPointer,
    Magnifier,
};

// A rectangle in twips, turned into pixels one field at a time by pixelsOf.
struct Twips {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

using Slot = std::variant<QPushButton * C::*, QLabel * C::*, QLineEdit * C::*, QCheckBox * C::*,
                          QRadioButton * C::*, QGroupBox * C::*, QScrollBar * C::*,
                          PictureBox * C::*, GraphCanvas * C::*, QFrame * C::*, QListWidget * C::*>;

// One control as stored. Positions are relative to the parent (a frame, or the window).
// For a check box, AlignRight puts the box right of its caption.
struct ControlRow {
    // The member of MainWindowControls that receives the widget; the alternative held fixes the
    // type that the widget is cast to.
    Slot slot;
    // The Qt object name, and the key by which later rows name this one as their parent; a second
    // row with the same name does not replace the first in that lookup.
    const char *name;
    Kind kind;
    // Null means the window itself; otherwise it must be the name of an earlier row, or building
    // stops with std::out_of_range.
    const char *parent = nullptr;
    const char *caption = "";
    Twips at;
    // Applied to both WindowText and Text, so it colours labels and frame captions as well as the
    // text of line edits.
    std::optional<QRgb> text = {};
    // Only a line shape is filled with it, and only a button is given it as a flat face; on any
    // other widget it has no effect.
    std::optional<QRgb> face = {};
    FontKind font = FontKind::Standard;
    // The key of the tab order, for focus-taking kinds only; rows with equal keys keep their table
    // order.
    int tab = -1;
    // Combined with a vertical alignment for labels and text boxes; on a check box AlignRight puts
    // the box to the right of its caption.
    Qt::Alignment align = Qt::AlignLeft;
    Start start = Start::Shown;
    // Used only by picture boxes, picture options and the picture caption button.
    Picture picture = Picture::None;
    // Read only for Kind::PictureBox rows.
    PictureBox::Border border = PictureBox::Border::None;
    // A one-line hint: what the control is, the key it answers to, and for a command what it
    // does to the files. Every control the user can see carries one.
    const char *tip = nullptr;
};

// Opaque colours written as 0xAARRGGBB.
constexpr QRgb kGreen = 0xFF008000;
constexpr QRgb kTeal = 0xFF008080;
constexpr QRgb kRed = 0xFFFF0000;

// Sizes in twips, shared so that the commands, the value boxes and the assign buttons line up and
// match one another.
constexpr int kCommandWidth = 1830;
constexpr int kCommandHeight = 375;
constexpr int kValueBoxWidth = 735;
constexpr int kValueBoxHeight = 360;
constexpr int kAssignWidth = 735;
constexpr int kAssignHeight = 375;
// The height of the single-line labels on the status line.
constexpr int kStatusHeight = 255;

// Parents come before their children.
const std::vector<ControlRow> &layoutTable()
{
    // One row per control, kept as a table.
    // clang-format off
    static const std::vector<ControlRow> rows = {
        // Command column.
        {.slot = &C::changeGraphButton, .name = "Command3", .kind = Kind::Button, .caption = "&Grafik Değiştir", .at = {240, 240, kCommandWidth, kCommandHeight}, .face = 0xFF80FF80, .font = FontKind::Bold, .tab = 2, .tip = "Grafik Değiştir (Alt+G): başka bir grafik resmi seçtirir; yazılmış nokta dosyalarına dokunmaz"},
        {.slot = &C::nextLineButton, .name = "Command8", .kind = Kind::Button, .caption = "İlk / &Başka Çizgi", .at = {240, 600, kCommandWidth, kCommandHeight}, .font = FontKind::Bold, .tab = 17, .tip = "İlk / Başka Çizgi (Alt+B): eksenleri kilitleyip yeni bir çizgi başlatır; noktaları kendi dosyasına (resim adı_N.txt) yazılır"},
        {.slot = &C::deleteLastPointButton, .name = "Command1", .kind = Kind::Button, .caption = "Son &Noktayı Sil", .at = {240, 960, kCommandWidth, kCommandHeight}, .font = FontKind::Bold, .tab = 28, .tip = "Son Noktayı Sil (Alt+N): o anki çizginin dosyasından son kaydı siler; Değerler'deki satırı üstü çizili kalır"},
        {.slot = &C::clearMarkersButton, .name = "Command15", .kind = Kind::Button, .caption = "Simgeleri Temizle", .at = {240, 1320, kCommandWidth, kCommandHeight}, .font = FontKind::Bold, .tab = 57, .tip = "Simgeleri Temizle: grafikteki simgeleri siler; dosyalardaki kayıtlara dokunmaz"},
        {.slot = &C::differentAxisButton, .name = "Command11", .kind = Kind::Button, .caption = "&Farklı Eksen", .at = {240, 1680, kCommandWidth, kCommandHeight}, .font = FontKind::Bold, .tab = 31, .tip = "Farklı Eksen (Alt+F): başka bir eksene göre ölçeklemek için eksen kutularını açar; çizgi ve dosyası aynı kalır"},
        {.slot = &C::userGuideButton, .name = "Command9", .kind = Kind::Button, .caption = "K&ullanma Kılavuzu", .at = {240, 2040, kCommandWidth, kCommandHeight}, .font = FontKind::Bold, .tab = 20, .tip = "Kullanma Kılavuzu (Alt+U): çalışma adımlarını anlatan kılavuzu açar; dosyalara dokunmaz"},
        {.slot = &C::addressButton, .name = "Command10", .kind = Kind::Button, .caption = "&Adres", .at = {240, 2400, kCommandWidth, kCommandHeight}, .font = FontKind::Bold, .tab = 29, .tip = "Adres (Alt+A): yazarın adreslerini gösterir; dosyalara dokunmaz"},
        {.slot = &C::exitButton, .name = "Command2", .kind = Kind::Button, .caption = "ÇI&KIŞ", .at = {240, 2760, kCommandWidth, kCommandHeight}, .face = 0xFFFF8080, .font = FontKind::Bold, .tab = 1, .tip = "ÇIKIŞ (Alt+K): programı kapatır; her nokta alındığı anda dosyasına yazıldığından kaydedilecek bir şey kalmaz"},

        // Marker style.
        {.slot = &C::markerFrame, .name = "Frame2", .kind = Kind::Frame, .caption = "Simge", .at = {240, 3360, 1830, 3345}, .text = kSystemHighlight, .tab = 36, .tip = "Simge: yeni noktaların simgesi, boyutu, çizgi kalınlığı ve rengi"},
        {.slot = &C::symbolStrip, .name = "Picture2", .kind = Kind::PictureBox, .parent = "Frame2", .at = {240, 240, 390, 2265}, .tab = 37, .picture = Picture::SymbolStrip, .border = PictureBox::Border::Flat, .tip = "Simge şekli: tıklanan şekil yeni noktaların simgesi olur"},
        {.slot = &C::currentSymbolBox, .name = "Picture5", .kind = Kind::PictureBox, .parent = "Frame2", .at = {960, 360, 315, 315}, .tab = 43, .border = PictureBox::Border::Sunken, .tip = "Seçili simge"},
        {.slot = &C::markerSizeCaption, .name = "Label21", .kind = Kind::Label, .parent = "Frame2", .caption = "Boyut:", .at = {945, 960, 495, 255}, .text = kGreen, .tab = 39, .tip = "Simge boyutu: yandaki kaydırma çubuğuyla 1 ile 10 arasında değişir"},
        {.slot = &C::markerSizeLabel, .name = "Label20", .kind = Kind::Label, .parent = "Frame2", .caption = "1", .at = {840, 1320, 255, 255}, .text = kGreen, .font = FontKind::Arial, .tab = 38, .align = Qt::AlignRight, .tip = "Seçili simge boyutu"},
        {.slot = &C::markerSizeScrollBar, .name = "VScroll1", .kind = Kind::ScrollBar, .parent = "Frame2", .at = {1200, 1200, 255, 375}, .tab = 40, .tip = "Simge boyutu: 1 ile 10 arasında (oklarla ya da çubuğa tıklayarak)"},
        {.slot = &C::lineThicknessBox, .name = "Picture3", .kind = Kind::PictureBox, .at = {1080, 5160, 750, 705}, .tab = 41, .picture = Picture::ThinThickness, .tip = "Çizgi kalınlığı: tıklanan kalınlık yeni simgelerin kalemi olur"},
        {.slot = &C::colourPalette, .name = "Picture4", .kind = Kind::PictureBox, .at = {390, 6000, 1485, 525}, .tab = 42, .tip = "Renk: tıklanan renk yeni simgelerin rengi olur"},

        // Pointer style.
        {.slot = &C::pointerFrame, .name = "Frame1", .kind = Kind::Frame, .caption = "İşaretçi ", .at = {240, 6720, 1830, 810}, .text = kSystemHighlight, .tab = 32, .tip = "İşaretçi: grafiğin üzerindeki imlecin biçimi"},
        {.slot = &C::arrowPointerOption, .name = "Option3", .kind = Kind::PictureOption, .parent = "Frame1", .at = {120, 240, 495, 495}, .tab = 35, .picture = Picture::ArrowPointer, .tip = "İşaretçi: standart ok"},
        {.slot = &C::smallCrossPointerOption, .name = "Option2", .kind = Kind::PictureOption, .parent = "Frame1", .at = {660, 240, 495, 495}, .tab = 34, .start = Start::Checked, .picture = Picture::SmallCrossPointer, .tip = "İşaretçi: küçük artı"},
        {.slot = &C::fullCrosshairPointerOption, .name = "Option1", .kind = Kind::PictureOption, .parent = "Frame1", .at = {1200, 240, 495, 495}, .tab = 33, .picture = Picture::FullCrosshairPointer, .tip = "İşaretçi: boydan boya artı, konumu eksenlerle karşılaştırmayı kolaylaştırır"},

        // Number formats.
        {.slot = &C::xFormatFrame, .name = "Frame3", .kind = Kind::Frame, .caption = "x ekseni", .at = {240, 7680, 1815, 1335}, .text = kSystemHighlight, .tab = 47, .tip = "x ekseni: x değerlerinin dosyalara yazılma biçimi, sonraki noktalardan başlayarak"},
        {.slot = &C::xOneDecimalOption, .name = "Option4", .kind = Kind::Option, .parent = "Frame3", .caption = "0.0", .at = {240, 240, 1335, 195}, .text = kSystemDarkShadow, .tab = 48, .tip = "x değerleri bir ondalıkla yazılır"},
        {.slot = &C::xFourDecimalsOption, .name = "Option5", .kind = Kind::Option, .parent = "Frame3", .caption = "0.0000", .at = {240, 480, 1335, 195}, .text = kSystemDarkShadow, .tab = 49, .start = Start::Checked, .tip = "x değerleri dört ondalıkla yazılır"},
        {.slot = &C::xScientificOption, .name = "Option6", .kind = Kind::Option, .parent = "Frame3", .caption = "0.000E+00", .at = {240, 720, 1335, 195}, .text = kSystemDarkShadow, .tab = 50, .tip = "x değerleri bilimsel gösterimle (0.000E+00) yazılır"},
        {.slot = &C::xFormatSaveButton, .name = "Command13", .kind = Kind::Button, .parent = "Frame3", .caption = "Kaydet", .at = {360, 960, 1095, 315}, .face = kSystemInactiveCaptionText, .tab = 55, .tip = "Kaydet: seçili x biçimini xformats.txt dosyasına yazar; sonraki açılışta o biçimle başlanır"},
        {.slot = &C::yFormatFrame, .name = "Frame4", .kind = Kind::Frame, .caption = "y ekseni", .at = {240, 9120, 1815, 1335}, .text = kSystemHighlight, .tab = 51, .tip = "y ekseni: y değerlerinin dosyalara yazılma biçimi, sonraki noktalardan başlayarak"},
        {.slot = &C::yOneDecimalOption, .name = "Option7", .kind = Kind::Option, .parent = "Frame4", .caption = "0.0", .at = {240, 240, 1335, 195}, .text = kSystemDarkShadow, .tab = 52, .tip = "y değerleri bir ondalıkla yazılır"},
        {.slot = &C::yFourDecimalsOption, .name = "Option8", .kind = Kind::Option, .parent = "Frame4", .caption = "0.0000", .at = {240, 480, 1335, 195}, .text = kSystemDarkShadow, .tab = 53, .start = Start::Checked, .tip = "y değerleri dört ondalıkla yazılır"},
        {.slot = &C::yScientificOption, .name = "Option9", .kind = Kind::Option, .parent = "Frame4", .caption = "0.000E+00", .at = {240, 720, 1335, 195}, .text = kSystemDarkShadow, .tab = 54, .tip = "y değerleri bilimsel gösterimle (0.000E+00) yazılır"},
        {.slot = &C::yFormatSaveButton, .name = "Command14", .kind = Kind::Button, .parent = "Frame4", .caption = "Kaydet", .at = {360, 960, 1095, 315}, .face = kSystemInactiveCaptionText, .tab = 56, .tip = "Kaydet: seçili y biçimini yformats.txt dosyasına yazar; sonraki açılışta o biçimle başlanır"},

        // Magnifier.
        {.slot = &C::magnifierButton, .name = "Command18", .kind = Kind::PictureCaptionButton, .caption = " Windows Büyüteci", .at = {2400, 9420, 855, 1035}, .face = kSystemTooltipBackground, .tab = 58, .picture = Picture::Magnifier, .tip = "Windows Büyüteci: ekran büyütecini açar, bulunamazsa programın kendi büyütecini; dosyalara dokunmaz"},

        // Status line.
        {.slot = &C::pointsFileCaption, .name = "Label3", .kind = Kind::Label, .caption = "Dosya adı :  ", .at = {2520, 120, 855, 375}, .text = kSystemHighlight, .tab = 30, .tip = "Noktaların yazıldığı dosya"},
        {.slot = &C::pointsFileLabel, .name = "Label19", .kind = Kind::Label, .at = {3420, 120, 1815, kStatusHeight}, .text = kSystemHighlight, .font = FontKind::Bold, .tab = 27, .tip = "O anki çizginin nokta dosyası, çalışma klasöründe"},
        // The zoom in force, wide enough for "Yakınlaştırma: %1600" up to the automatic finder.
        {.slot = &C::zoomLabel, .name = "LabelZoom", .kind = Kind::Label, .caption = "Yakınlaştırma: %100", .at = {9720, 120, 1785, 240}, .text = kSystemHighlight, .tip = "Yakınlaştırma (Ctrl+tekerlek, Ctrl++, Ctrl+-, Ctrl+0, Ctrl+9): grafiği büyütür, küçültür, %100'e döndürür ya da Ctrl+9 ile pencereye sığdırır"},
        // Why a number pattern was changed by the program, between the file name and the zoom.
        {.slot = &C::patternNoteLabel, .name = "LabelPatternNote", .kind = Kind::Label, .at = {5340, 120, 4320, 240}, .text = kRed, .tip = "Biçim notu: kalibrasyonun değerlerini seçili biçim dört anlamlı basamakla yazamadığında biçim 0.000E+00 yapılır ve burada yazılır"},
        {.slot = &C::canvasXCaption, .name = "Label11", .kind = Kind::Label, .caption = "x =", .at = {3480, 360, 255, kStatusHeight}, .tab = 21, .tip = "İmlecin grafik üzerindeki x konumu (twip)"},
        {.slot = &C::canvasXLabel, .name = "Label4", .kind = Kind::ReadoutLabel, .caption = "Label4", .at = {3720, 360, 615, kStatusHeight}, .text = kSystemHighlight, .tab = 3, .align = Qt::AlignHCenter, .tip = "İmlecin grafik üzerindeki x konumu (twip)"},
        {.slot = &C::canvasYCaption, .name = "Label12", .kind = Kind::Label, .caption = "y =", .at = {4680, 360, 255, kStatusHeight}, .tab = 22, .tip = "İmlecin grafik üzerindeki y konumu (twip)"},
        {.slot = &C::canvasYLabel, .name = "Label5", .kind = Kind::ReadoutLabel, .caption = "Label5", .at = {4920, 360, 615, kStatusHeight}, .text = kSystemHighlight, .tab = 4, .align = Qt::AlignHCenter, .tip = "İmlecin grafik üzerindeki y konumu (twip)"},
        {.slot = &C::realXCaption, .name = "Label13", .kind = Kind::Label, .caption = "Gerçek x =", .at = {6000, 360, 855, kStatusHeight}, .tab = 23, .tip = "İmlecin altındaki noktanın gerçek x değeri"},
        {.slot = &C::realXBox, .name = "Text6", .kind = Kind::TextBox, .caption = " ", .at = {6840, 300, 1095, 285}, .tab = 59, .align = Qt::AlignRight, .tip = "İmlecin altındaki noktanın gerçek x değeri"},
        {.slot = &C::realYCaption, .name = "Label14", .kind = Kind::Label, .caption = "Gerçek y =", .at = {8040, 360, 855, kStatusHeight}, .tab = 24, .tip = "İmlecin altındaki noktanın gerçek y değeri"},
        {.slot = &C::realYBox, .name = "Text7", .kind = Kind::TextBox, .caption = " ", .at = {8880, 300, 1095, 285}, .tab = 60, .align = Qt::AlignRight, .tip = "İmlecin altındaki noktanın gerçek y değeri"},
        {.slot = &C::lineNumberCaption, .name = "Label15", .kind = Kind::Label, .caption = "Çizgi : ", .at = {10080, 360, 615, kStatusHeight}, .text = kTeal, .font = FontKind::Bold, .tab = 25, .tip = "O anki çizginin numarası"},
        // The automatic finder, at the end of the status line: the command column is full down
        // to the bottom of the area a 1024 x 768 screen leaves.
        {.slot = &C::automaticExtractionButton, .name = "Command19", .kind = Kind::Button, .caption = "&Otomatik Çıkar", .at = {11520, 180, kCommandWidth, kCommandHeight}, .font = FontKind::Bold, .tab = 61, .tip = "Otomatik Çıkar (Alt+O): bir eğriyi ya da simge dizisini tek tıkla bulur; bulunanları Ekle o anki çizginin dosyasına yazar"},
        // The axes read from the picture, beside the finder.
        {.slot = &C::axesButton, .name = "CommandAxes", .kind = Kind::Button, .caption = "Eksenleri &Tanı", .at = {13440, 180, kCommandWidth, kCommandHeight}, .font = FontKind::Bold, .tab = 62, .tip = "Eksenleri Tanı (Alt+T): eksenleri, çentiklerini ve etiketlerini resimden okuyup atar; nokta dosyalarına dokunmaz"},
        {.slot = &C::lineNumberLabel, .name = "Label16", .kind = Kind::Label, .caption = "0", .at = {10680, 360, 615, kStatusHeight}, .text = kGreen, .font = FontKind::Bold, .tab = 26, .tip = "O anki çizginin numarası"},

        // The canvas and its calibration controls.
        {.slot = &C::canvas, .name = "Picture1", .kind = Kind::Canvas, .at = {3360, 720, 7680, 5295}, .tab = 0, .tip = "Grafik: tıklama (ya da Boşluk) eksen noktası alır, çizgi başladıktan sonra noktayı dosyasına yazar; ok tuşları imleci kaydırır"},
        {.slot = &C::y1ValueBox, .name = "Text4", .kind = Kind::TextBox, .at = {2490, 720, kValueBoxWidth, kValueBoxHeight}, .text = kRed, .font = FontKind::ValueBox, .tab = 14, .align = Qt::AlignHCenter, .tip = "y1 noktasının gerçek değeri (yüz bin için 1e5)"},
        {.slot = &C::y1Label, .name = "Label9", .kind = Kind::Label, .caption = "y1", .at = {2550, 1110, 615, 255}, .tab = 19, .align = Qt::AlignHCenter, .tip = "y1 noktasının grafik üzerindeki konumu (twip)"},
        {.slot = &C::y1AssignButton, .name = "Command7", .kind = Kind::Button, .caption = "y1 Ata", .at = {2490, 1320, kAssignWidth, kAssignHeight}, .tab = 8, .tip = "y1 Ata: son tıklanan noktayı y ekseninin ikinci noktası yapar; nokta dosyalarına dokunmaz"},
        {.slot = &C::y0ValueBox, .name = "Text2", .kind = Kind::TextBox, .at = {2520, 7320, kValueBoxWidth, kValueBoxHeight}, .text = kRed, .font = FontKind::ValueBox, .tab = 12, .align = Qt::AlignHCenter, .tip = "y0 noktasının gerçek değeri"},
        {.slot = &C::y0Label, .name = "Label7", .kind = Kind::Label, .caption = "y0", .at = {2640, 7800, 495, 255}, .tab = 18, .align = Qt::AlignHCenter, .tip = "y0 noktasının grafik üzerindeki konumu (twip)"},
        {.slot = &C::y0AssignButton, .name = "Command5", .kind = Kind::Button, .caption = "y0 Ata", .at = {2520, 8040, kAssignWidth, kAssignHeight}, .tab = 6, .tip = "y0 Ata: son tıklanan noktayı y ekseninin ilk noktası yapar; nokta dosyalarına dokunmaz"},
        {.slot = &C::x0ValueBox, .name = "Text1", .kind = Kind::TextBox, .at = {4200, 9240, kValueBoxWidth, kValueBoxHeight}, .text = kSystemActiveTitleBar, .font = FontKind::ValueBox, .tab = 11, .align = Qt::AlignHCenter, .tip = "x0 noktasının gerçek değeri"},
        {.slot = &C::x0Label, .name = "Label6", .kind = Kind::Label, .caption = "x0", .at = {4320, 9600, 495, 255}, .tab = 9, .align = Qt::AlignHCenter, .tip = "x0 noktasının grafik üzerindeki konumu (twip)"},
        {.slot = &C::x0AssignButton, .name = "Command4", .kind = Kind::Button, .caption = "xO Ata", .at = {4200, 9840, kAssignWidth, kAssignHeight}, .tab = 5, .tip = "xO Ata: son tıklanan noktayı x ekseninin ilk noktası yapar; nokta dosyalarına dokunmaz"},
        {.slot = &C::x1ValueBox, .name = "Text3", .kind = Kind::TextBox, .at = {12360, 9240, kValueBoxWidth, kValueBoxHeight}, .text = kSystemActiveTitleBar, .font = FontKind::ValueBox, .tab = 13, .align = Qt::AlignHCenter, .tip = "x1 noktasının gerçek değeri"},
        {.slot = &C::x1Label, .name = "Label8", .kind = Kind::Label, .caption = "x1", .at = {11040, 9330, 615, 255}, .tab = 10, .tip = "x1 noktasının grafik üzerindeki konumu (twip)"},
        {.slot = &C::x1AssignButton, .name = "Command6", .kind = Kind::Button, .caption = "x1 Ata", .at = {10200, 9240, kAssignWidth, kAssignHeight}, .tab = 7, .tip = "x1 Ata: son tıklanan noktayı x ekseninin ikinci noktası yapar; nokta dosyalarına dokunmaz"},
        {.slot = &C::xLogarithmicBox, .name = "Check1", .kind = Kind::CheckBox, .caption = "x Logaritmik", .at = {6360, 9360, 1215, 255}, .tab = 15, .align = Qt::AlignRight, .tip = "x Logaritmik: x ekseni logaritmik ölçekli"},
        {.slot = &C::yLogarithmicBox, .name = "Check2", .kind = Kind::CheckBox, .caption = "y Logaritmik", .at = {7800, 9360, 1215, 255}, .tab = 16, .start = Start::Checked, .tip = "y Logaritmik: y ekseni logaritmik ölçekli"},
        // A row under the two log boxes and within their span: the tilted axes starting where
        // x Logaritmik starts, the calibrated grid ending where y Logaritmik ends. Both follow
        // the log boxes in the tab order.
        {.slot = &C::tiltedAxesBox, .name = "CheckTiltedAxes", .kind = Kind::CheckBox, .caption = "&Eğik eksenler", .at = {6360, 9735, 1455, 255}, .tab = 16, .tip = "Eğik eksenler (Alt+E): eğik taranmış grafikte her ekseni kendi iki noktasından geçen çizgi olarak okur"},
        // In the lower row under the canvas, or right of the canvas when that row has no room
        // (placed with the panel).
        {.slot = &C::perspectiveBox, .name = "CheckPerspective", .kind = Kind::CheckBox, .caption = "Perspektif düzle&mi", .at = {9195, 9735, 1950, 255}, .tab = 16, .tip = "Perspektif düzlemi (Alt+M): açıyla çekilmiş grafik fotoğrafında en az dört noktayla düzlemi eşler"},
        // The plane points, a small tool window of their own (made so when the handlers are
        // connected), shown while "Perspektif düzlemi" is ticked: a press, its two values,
        // "Nokta Ekle".
        {.slot = &C::planePointsFrame, .name = "FramePlanePoints", .kind = Kind::Frame, .caption = "Perspektif noktaları", .at = {11190, 1050, 2700, 3900}, .text = kSystemHighlight, .tab = 16, .start = Start::Hidden, .tip = "Perspektif noktaları: grafikte bir yere tıklayın, x ve y değerini yazın, Nokta Ekle'ye basın; dört nokta yeter"},
        {.slot = &C::planeXCaption, .name = "LabelPlaneX", .kind = Kind::Label, .parent = "FramePlanePoints", .caption = "x:", .at = {120, 330, 240, 255}, .tip = "Noktanın gerçek x değeri"},
        {.slot = &C::planeXBox, .name = "TextPlaneX", .kind = Kind::TextBox, .parent = "FramePlanePoints", .at = {360, 270, 900, 330}, .tab = 16, .tip = "Son tıklanan noktanın gerçek x değeri"},
        {.slot = &C::planeYCaption, .name = "LabelPlaneY", .kind = Kind::Label, .parent = "FramePlanePoints", .caption = "y:", .at = {1380, 330, 240, 255}, .tip = "Noktanın gerçek y değeri"},
        {.slot = &C::planeYBox, .name = "TextPlaneY", .kind = Kind::TextBox, .parent = "FramePlanePoints", .at = {1620, 270, 960, 330}, .tab = 16, .tip = "Son tıklanan noktanın gerçek y değeri"},
        {.slot = &C::addPlanePointButton, .name = "CommandAddPlanePoint", .kind = Kind::Button, .parent = "FramePlanePoints", .caption = "Nokta Ekle", .at = {120, 690, 1200, 375}, .tab = 16, .tip = "Nokta Ekle (Enter): son tıklanan yeri yazılan x ve y değerleriyle perspektif noktası yapar; nokta dosyalarına dokunmaz, perspektif noktaları çalışma dosyasında saklanır"},
        {.slot = &C::removePlanePointButton, .name = "CommandRemovePlanePoint", .kind = Kind::Button, .parent = "FramePlanePoints", .caption = "Noktayı Çıkar", .at = {1380, 690, 1200, 375}, .tab = 16, .tip = "Seçili (ya da son) perspektif noktasını çıkarır; nokta dosyalarına dokunmaz"},
        {.slot = &C::planePointsList, .name = "ListPlanePoints", .kind = Kind::List, .parent = "FramePlanePoints", .at = {120, 1140, 2460, 1950}, .tab = 16, .tip = "Her noktanın değerlerinin eşlemeyle düştüğü yerin tıklanan yerden uzaklığı (piksel)"},
        {.slot = &C::planeFitLabel, .name = "LabelPlaneFit", .kind = Kind::Label, .parent = "FramePlanePoints", .caption = "En az dört nokta gerekli", .at = {120, 3150, 2460, 690}, .tip = "Eşlemenin durumu ya da neden kurulamadığı"},
        {.slot = &C::showScaleBox, .name = "CheckShowScale", .kind = Kind::CheckBox, .caption = "Ö&lçeği göster", .at = {7740, 9735, 1275, 255}, .tab = 16, .tip = "Ölçeği göster (Alt+L): atanan eksenlerin ızgarasını resmin üzerine turuncu çizer"},
        {.slot = &C::y2ValueBox, .name = "Text5", .kind = Kind::TextBox, .caption = "1", .at = {13440, 720, kValueBoxWidth, kValueBoxHeight}, .font = FontKind::ValueBox, .tab = 44, .align = Qt::AlignHCenter, .start = Start::Hidden},
        {.slot = &C::y2Label, .name = "Label10", .kind = Kind::Label, .caption = "y2", .at = {13560, 1200, 615, 255}, .tab = 45, .start = Start::Hidden},
        {.slot = &C::y2AssignButton, .name = "Command12", .kind = Kind::Button, .caption = "y2 Ata", .at = {13440, 1560, kAssignWidth, kAssignHeight}, .tab = 46, .start = Start::Hidden},

        // The separator of the command column, one pixel wide.
        {.slot = &C::separatorLine, .name = "Line1", .kind = Kind::LineShape, .at = {2280, 0, kTwipsPerPixel, 11040 + kTwipsPerPixel}, .face = kSystemApplicationWorkspace},
    };
    // clang-format on
    return rows;
}

// Each kind starts from the standard control font, so anything it does not set keeps the resolved
// family and the 11-pixel size.
QFont fontFor(FontKind kind)
{
    QFont font = standardControlFont();
    switch (kind) {
    case FontKind::Standard:
        break;
    case FontKind::Bold:
        font.setBold(true);
        break;
    case FontKind::Arial:
        // Only the family changes here: an Arial row keeps the 11-pixel size and the sans-serif
        // hint.
        font.setFamily(arialFamily);
        break;
    case FontKind::ValueBox:
        // 9.75 pt at 96 dpi.
        font.setPixelSize(13);
        font.setBold(true);
        break;
    }
    return font;
}

// Each picture is drawn fresh for the row that asks for it; nothing is cached between rows.
QImage pictureFor(Picture picture)
{
    switch (picture) {
    case Picture::None:
        return {};
    case Picture::SymbolStrip:
        return drawSymbolStrip();
    case Picture::ThinThickness:
        return drawStorePicture(StorePicture::ThinThickness);
    case Picture::ArrowPointer:
        return drawPointerStylePicture(PointerStyle::StandardArrow);
    case Picture::SmallCrossPointer:
        return drawPointerStylePicture(PointerStyle::SmallCross);
    case Picture::FullCrosshairPointer:
        return drawPointerStylePicture(PointerStyle::FullCrosshair);
    case Picture::Magnifier:
        return drawMagnifierPicture();
    }
    // Reached only with a value outside the enumeration, and then it gives a null image just as
    // None does.
    return {};
}

// Labels, frames and the line shape get no focus and no tab stop, so the tab numbers in their rows
// are never used.
bool takesFocus(Kind kind)
{
    switch (kind) {
    case Kind::Button:
    case Kind::PictureCaptionButton:
    case Kind::TextBox:
    case Kind::CheckBox:
    case Kind::Option:
    case Kind::PictureOption:
    case Kind::ScrollBar:
    case Kind::List:
    case Kind::PictureBox:
    case Kind::Canvas:
        return true;
    case Kind::Label:
    case Kind::ReadoutLabel:
    case Kind::Frame:
    case Kind::LineShape:
        return false;
    }
    return false;
}

// Each field is converted on its own by storedPixels, so width and height are derived from the
// twips values rather than from the converted edges.
QRect pixelsOf(const Twips &at)
{
    return {storedPixels(at.left), storedPixels(at.top), storedPixels(at.width),
            storedPixels(at.height)};
}

// Only the kind decides the widget type. For every row the caption is decoded from UTF-8, since
// the table holds Turkish letters, and a pixmap is made, which is null when the row has no
// picture.
QWidget *createControl(const ControlRow &row, QWidget *parent)
{
    const QString caption = QString::fromUtf8(row.caption);
    const QPixmap picture = QPixmap::fromImage(pictureFor(row.picture));
    switch (row.kind) {
    case Kind::Button:
        // A plain button takes its caption, and the & in it marks the Alt key it answers to; any
        // picture in its row is not used.
        return new QPushButton(caption, parent);
    case Kind::PictureCaptionButton: {
        auto *button = new PictureCaptionButton(parent);
        button->setText(caption);
        button->setPicture(picture);
        return button;
    }
    case Kind::Label: {
        auto *label = new QLabel(caption, parent);
        // Plain text, so a caption is never read as rich text.
        label->setTextFormat(Qt::PlainText);
        // A label's text sits at the top of its rectangle, aligned horizontally as its row says.
        label->setAlignment(row.align | Qt::AlignTop);
        return label;
    }
    case Kind::ReadoutLabel: {
        auto *label = new ReadoutLabel(caption, parent);
        label->setAlignment(row.align | Qt::AlignTop);
        // A readout keeps its size whatever it shows: a new number at every pointer move then
        // asks the window for no new layout.
        label->setFixedSize(pixelsOf(row.at).size());
        return label;
    }
    case Kind::TextBox: {
        auto *box = new QLineEdit(caption, parent);
        // Single-line boxes centre their text vertically, aligned horizontally as their row says.
        box->setAlignment(row.align | Qt::AlignVCenter);
        return box;
    }
    case Kind::CheckBox: {
        auto *box = new QCheckBox(caption, parent);
        // Right-to-left layout puts the box to the right of its caption, as the x Logaritmik row
        // asks.
        if (row.align & Qt::AlignRight)
            box->setLayoutDirection(Qt::RightToLeft);
        return box;
    }
    case Kind::Option:
        return new QRadioButton(caption, parent);
    case Kind::PictureOption: {
        auto *option = new PictureOptionButton(parent);
        option->setPicture(picture);
        return option;
    }
    case Kind::Frame:
        return new CaptionFrame(caption, parent);
    case Kind::ScrollBar: {
        auto *bar = new QScrollBar(Qt::Vertical, parent);
        // The range 1 to 10 is the marker size the tool tip gives; a page step of 1 makes a click
        // on the bar move one size, the same as an arrow.
        bar->setRange(1, 10);
        bar->setSingleStep(1);
        bar->setPageStep(1);
        bar->setValue(2);
        return bar;
    }
    case Kind::List:
        return new QListWidget(parent);
    case Kind::PictureBox: {
        auto *box = new PictureBox(parent);
        box->setBorder(row.border);
        box->setPicture(picture);
        return box;
    }
    case Kind::Canvas:
        return new GraphCanvas(parent);
    case Kind::LineShape: {
        auto *line = new QFrame(parent);
        // The line has no frame of its own: it is drawn only by filling its background with the
        // Window colour that applyColours sets from the row's face.
        line->setFrameStyle(QFrame::NoFrame);
        line->setAutoFillBackground(true);
        return line;
    }
    }
    // Reached only with a kind outside the enumeration; the null result then reaches the caller.
    return nullptr;
}

void applyColours(const ControlRow &row, QWidget &widget)
{
    // The palette is written back only when the row names a colour, so every other widget keeps
    // the one it inherits from its parent.
    QPalette palette = widget.palette();
    if (row.text) {
        palette.setColor(QPalette::WindowText, QColor(*row.text));
        palette.setColor(QPalette::Text, QColor(*row.text));
    }
    // Only the line shape is filled: for a button the face goes to giveFlatFace instead of the
    // Window role.
    if (row.face && row.kind == Kind::LineShape)
        palette.setColor(QPalette::Window, QColor(*row.face));
    if (row.text || row.face)
        widget.setPalette(palette);
    // The cast fails for anything that is not a QAbstractButton, so a face on such a row does
    // nothing here.
    if (auto *button = qobject_cast<QAbstractButton *>(&widget); button && row.face)
        giveFlatFace(*button, QColor(*row.face));
}

// Runs after the colours are applied.
void applyStart(Start start, QWidget &widget)
{
    switch (start) {
    case Start::Shown:
        break;
    case Start::Hidden:
        widget.hide();
        break;
    case Start::Checked:
        // Checking happens after the widget has its parent, so auto-exclusive radio buttons clear
        // only their siblings in the same frame: Option5 in Frame3 and Option8 in Frame4 both stay
        // checked.
        if (auto *button = qobject_cast<QAbstractButton *>(&widget))
            button->setChecked(true);
        break;
    }
}

// Lends the application the controls' font while they are made: a line edit lays out its text
// in the application's font before it gets its own, which would load a font nothing shows.
// Lent through QGuiApplication, so the fonts the desktop gives single widget classes (tool tips,
// menus) stay as they are.
class LentApplicationFont {
public:
    // Keeps the application font as it is now, so it can be given back once the controls are made.
    explicit LentApplicationFont(const QFont &font) : kept_(QGuiApplication::font())
    {
        QGuiApplication::setFont(font);
    }
    // Gives the font back when the scope ends, also when building leaves early through an
    // exception.
    ~LentApplicationFont() { QGuiApplication::setFont(kept_); }
    // Not copyable, so the kept font is restored once only.
    LentApplicationFont(const LentApplicationFont &) = delete;
    LentApplicationFont &operator=(const LentApplicationFont &) = delete;

private:
    QFont kept_;
};

} // namespace

// Maps both MS Sans Serif and Arial to Liberation Sans, then DejaVu Sans, and resolves each to an
// installed family. It must run before standardControlFont() or buildMainWindowControls() is
// called, since both read the resolved names.
void installFontSubstitutions()
{
    // The order sets the preference: Liberation Sans is tried before DejaVu Sans.
    const QStringList sans = {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")};
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), sans);
    QFont::insertSubstitutions(QStringLiteral("Arial"), sans);
    // Calling this again inserts the same substitutes again, and it resolves the names afresh.
    controlFamily = installedFamily(QStringLiteral("MS Sans Serif"));
    arialFamily = installedFamily(QStringLiteral("Arial"));
}

QFont standardControlFont()
{
    // Names the resolved family; the sans-serif hint guides Qt's choice when that family is not
    // installed after all.
    QFont font(controlFamily);
    font.setStyleHint(QFont::SansSerif);
    // 11 pixels whatever the screen's resolution, so the controls keep the size their twips layout
    // was made for.
    font.setPixelSize(11);
    return font;
}

// Makes the widgets in table order and returns the filled MainWindowControls; every widget is a
// child of the window or of a frame inside it.
MainWindowControls buildMainWindowControls(QWidget &window)
{
    MainWindowControls controls;
    // Holds the widgets made so far, so a row can find its parent; this is why parents must come
    // before their children.
    std::map<std::string_view, QWidget *> byName;
    // Pairs of tab key and widget, in table order, for the focus-taking kinds only.
    std::vector<std::pair<int, QWidget *>> tabOrder;
    // Held until the function returns, so every widget is constructed under the control font.
    const LentApplicationFont lent(standardControlFont());

    for (const ControlRow &row : layoutTable()) {
        // at() throws std::out_of_range when the parent has not been made yet.
        QWidget *parent = row.parent ? byName.at(row.parent) : &window;
        QWidget *widget = createControl(row, parent);
        // The names are plain ASCII, so Latin-1 decoding is enough.
        widget->setObjectName(QString::fromLatin1(row.name));
        // Positions are relative to the parent, so a child's twips are measured from its frame's
        // corner.
        widget->setGeometry(pixelsOf(row.at));
        // The row's own font replaces the lent application font that the widget was constructed
        // under.
        widget->setFont(fontFor(row.font));
        applyColours(row, *widget);
        applyStart(row.start, *widget);
        if (row.tip)
            widget->setToolTip(QString::fromUtf8(row.tip));
        // Only focus-taking kinds get StrongFocus and enter the tab chain; the tab number of a
        // label or frame is ignored.
        if (takesFocus(row.kind)) {
            widget->setFocusPolicy(Qt::StrongFocus);
            tabOrder.emplace_back(row.tab, widget);
        }
        // The type of the member is read off the member pointer, and the widget is cast to it. A
        // row whose kind makes another type trips the assertion, or leaves that member null where
        // assertions are off.
        std::visit(
            [&](auto member) {
                using Widget =
                    std::remove_pointer_t<std::remove_reference_t<decltype(controls.*member)>>;
                controls.*member = qobject_cast<Widget *>(widget);
                Q_ASSERT(controls.*member);
            },
            row.slot);
        // emplace keeps the first widget made under a name, so a later row with the same name
        // cannot take over as parent.
        byName.emplace(row.name, widget);
    }

    // Controls that share a tab stop follow one another in the table's order.
    std::stable_sort(tabOrder.begin(), tabOrder.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    // Each widget is chained to the one before it in sorted order. The canvas (0) comes first and
    // ÇIKIŞ (1) second. At stop 16 the chain runs through y Logaritmik, Eğik eksenler, Perspektif
    // düzlemi, the plane point boxes, buttons and list, and then Ölçeği göster, in the order of
    // the table.
    for (std::size_t i = 1; i < tabOrder.size(); ++i)
        QWidget::setTabOrder(tabOrder[i - 1].second, tabOrder[i].second);

    return controls;
}

} // namespace tarlen
