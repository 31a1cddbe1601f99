/*
 * Builds a hidden window whose labels hold the store pictures, beside a demonstration of three
 * pointer styles: two sunken boxes with lines forming a full-length and a small cross, an arrow
 * picture, three radio buttons and a back button. Every position comes from constant tables in
 * twips and is converted with storedPixels; the store labels take their size from their pictures.
 * picture() finds a name in the store table and returns the pixmap of the label built at the same
 * index, so the table and m_storeBoxes must keep the same order.
 */
#include "ui/windows/pointer_selection_window.h"

#include "ui/look/twips.h"
#include "ui/look/window_keys.h"

#include <QFont>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

namespace tarlen {

namespace {

// Layout values are kept in twips, as the window was laid out.
QRect pixelRect(int left, int top, int width, int height)
{
    return QRect(storedPixels(left), storedPixels(top), storedPixels(width), storedPixels(height));
}

// One store entry: which picture is drawn, the label's object name and its top-left corner in
// twips; its size comes from the drawn picture.
struct StoreBox {
    StorePicture picture;
    const char *name;
    int left; // twips
    int top;  // twips
};

// The store: each box takes the size of its picture.
constexpr std::array<StoreBox, 17> storeBoxes{{
    {StorePicture::ThinThickness, "Picture4", 480, 2160},
    {StorePicture::MiddleThickness, "Picture5", 2040, 2160},
    {StorePicture::ThickThickness, "Picture6", 3840, 2160},
    {StorePicture::BlackPalette, "Picture7", 240, 3240},
    {StorePicture::WhitePalette, "Picture8", 1920, 3240},
    {StorePicture::BluePalette, "Picture9", 1920, 3960},
    {StorePicture::RedPalette, "Picture10", 240, 3960},
    {StorePicture::GreenPalette, "Picture11", 240, 4680},
    {StorePicture::YellowPalette, "Picture12", 1920, 4680},
    {StorePicture::PinkPalette, "Picture13", 240, 5400},
    {StorePicture::BrownPalette, "Picture14", 1920, 5400},
    {StorePicture::DotSymbol, "Picture15", 3960, 3240},
    {StorePicture::PlusSymbol, "Picture16", 3960, 3600},
    {StorePicture::CrossSymbol, "Picture17", 3960, 3960},
    {StorePicture::CircleSymbol, "Picture18", 3960, 4320},
    {StorePicture::SquareSymbol, "Picture19", 3960, 4680},
    {StorePicture::DiamondSymbol, "Picture20", 3960, 5040},
}};

// A control at a fixed place: its object name and its rectangle, all four numbers in twips.
struct Control {
    const char *name;
    int left; // twips
    int top;
    int width;
    int height;
};

// The two line boxes; demoLines refers to them through these object names.
constexpr Control fullCrossBox{"Picture1", 480, 480, 1215, 735};
constexpr Control smallCrossBox{"Picture2", 2280, 360, 1095, 735};
constexpr Control arrowBox{"Picture3", 4200, 360, 975, 855};
constexpr Control backButton{"Command1", 2280, 7800, 1695, 495};

// One demonstration line: the object name of its box, its own object name and its two ends
// relative to the inside of that box.
struct DemoLine {
    const char *box;
    const char *name;
    int x1; // twips, inside the box
    int y1;
    int x2;
    int y2;
};

// Both crosses meet at (480, 360) twips inside their boxes. Line1 and Line2 run past Picture1's
// 1215 × 735 and are clipped by its inside. Line3 and Line4 have arms of 120 twips each way.
constexpr std::array<DemoLine, 4> demoLines{{
    {"Picture1", "Line1", 0, 360, 2160, 360},
    {"Picture1", "Line2", 480, 0, 480, 1080},
    {"Picture2", "Line3", 360, 360, 600, 360},
    {"Picture2", "Line4", 480, 240, 480, 480},
}};

// A radio button: its place, its caption and whether it starts checked.
struct Option {
    Control place;
    const char *caption;
    bool selected;
};

// Only the first starts checked. All three share the window as parent, so QRadioButton's default
// auto-exclusivity keeps at most one checked.
constexpr std::array<Option, 3> options{{
    {{"Option1", 480, 1560, 1335, 195}, "Boydan boya", true},
    {{"Option2", 2520, 1560, 1215, 195}, "Küçük artı", false},
    {{"Option3", 4440, 1560, 1215, 195}, "Standart ok", false},
}};

// A line control: one pixel in the window-text colour, from one point of its parent to another.
class LineShape : public QWidget {
public:
    // QRect(from, to) includes both ends, so a horizontal line gets a widget one pixel tall.
    // normalized() handles ends given right to left or bottom to top.
    LineShape(QWidget *parent, QPoint from, QPoint to) : QWidget(parent), m_from(from), m_to(to)
    {
        setGeometry(QRect(from, to).normalized());
        // Clicks pass through to the box below.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        // The ends are in parent coordinates, so pos() is subtracted to draw in the widget's own.
        painter.drawLine(m_from - pos(), m_to - pos());
    }

private:
    QPoint m_from;
    QPoint m_to;
};

// The demonstration boxes are painted in the title-bar text colour, white in the classic scheme.
void paintDemoBackground(QWidget *box)
{
    QPalette palette = box->palette();
    // The HighlightedText colour is copied into the Window role, which autoFillBackground then
    // paints behind the widget.
    palette.setColor(QPalette::Window, palette.color(QPalette::HighlightedText));
    box->setPalette(palette);
    box->setAutoFillBackground(true);
}

// A sunken picture box; lines go into its inside so that the border clips them.
QWidget *createLineBox(QWidget *parent, const Control &place)
{
    auto *box = new QFrame(parent);
    box->setObjectName(QString::fromUtf8(place.name));
    box->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    // The frame's geometry must be set before contentsRect is read below.
    box->setGeometry(pixelRect(place.left, place.top, place.width, place.height));
    paintDemoBackground(box);
    auto *inside = new QWidget(box);
    // contentsRect is the area inside the frame, so lines placed in this child cannot paint over
    // the border. It is set once and does not follow later resizes of the box.
    inside->setGeometry(box->contentsRect());
    return inside;
}

} // namespace

// Qt::Window makes it a top-level window even when a parent is given.
PointerSelectionWindow::PointerSelectionWindow(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Form6"));
    setWindowTitle(QStringLiteral("İmleç seçimi"));
    setWindowIcon(QIcon(QPixmap::fromImage(drawWindowIcon())));
    // 6360 × 8715 twips, converted the same way as every control.
    resize(storedPixels(6360), storedPixels(8715));
    // The controls' usual font; the desktop substitutes its nearest match where it is missing.
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(8.25);
    setFont(font);

    // The demonstration is built first and the store labels after it, so where widgets overlap the
    // store labels are drawn above.
    createDemonstration();
    createStoreBoxes();
}

void PointerSelectionWindow::createDemonstration()
{
    QWidget *fullCrossInside = createLineBox(this, fullCrossBox);
    QWidget *smallCrossInside = createLineBox(this, smallCrossBox);
    for (const DemoLine &line : demoLines) {
        // Only an exact match with Picture1 selects the full cross box; any other box name puts
        // the line in the small cross box.
        QWidget *inside =
            qstrcmp(line.box, fullCrossBox.name) == 0 ? fullCrossInside : smallCrossInside;
        // Both ends are converted from twips, relative to the box's inside.
        auto *shape = new LineShape(inside, QPoint(storedPixels(line.x1), storedPixels(line.y1)),
                                    QPoint(storedPixels(line.x2), storedPixels(line.y2)));
        shape->setObjectName(QString::fromUtf8(line.name));
    }

    // The arrow picture is larger than its box and shows from its top-left corner.
    auto *arrow = new QLabel(this);
    arrow->setObjectName(QString::fromUtf8(arrowBox.name));
    arrow->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    // Top-left alignment keeps the picture's top-left part in view when it exceeds the label.
    arrow->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    arrow->setGeometry(pixelRect(arrowBox.left, arrowBox.top, arrowBox.width, arrowBox.height));
    arrow->setPixmap(QPixmap::fromImage(drawArrowPointerPicture()));
    paintDemoBackground(arrow);

    // The options only demonstrate the captions; nothing reads them.
    for (const Option &option : options) {
        auto *button = new QRadioButton(QString::fromUtf8(option.caption), this);
        button->setObjectName(QString::fromUtf8(option.place.name));
        button->setGeometry(pixelRect(option.place.left, option.place.top, option.place.width,
                                      option.place.height));
        // The initial state comes from the table.
        button->setChecked(option.selected);
    }

    auto *back = new QPushButton(QStringLiteral("Geri Dön"), this);
    back->setObjectName(QString::fromUtf8(backButton.name));
    back->setGeometry(
        pixelRect(backButton.left, backButton.top, backButton.width, backButton.height));
    // The window does not hide itself here; what follows the signal is up to its listener.
    connect(back, &QPushButton::clicked, this, &PointerSelectionWindow::mainWindowRequested);
    giveWindowKeys(*this, back, nullptr);
}

void PointerSelectionWindow::createStoreBoxes()
{
    // Compilation fails if the table and the array of labels differ in length.
    static_assert(storeBoxes.size() == std::tuple_size_v<decltype(m_storeBoxes)>);
    for (std::size_t i = 0; i < storeBoxes.size(); ++i) {
        const StoreBox &entry = storeBoxes[i];
        const QPixmap pixmap = QPixmap::fromImage(drawStorePicture(entry.picture));
        auto *box = new QLabel(this);
        box->setObjectName(QString::fromUtf8(entry.name));
        // The position comes from the table and the size from the drawn pixmap.
        box->setGeometry(
            QRect(QPoint(storedPixels(entry.left), storedPixels(entry.top)), pixmap.size()));
        box->setPixmap(pixmap);
        // The same index i is what picture() uses to find this label again.
        m_storeBoxes[i] = box;
    }
}

QPixmap PointerSelectionWindow::picture(StorePicture name) const
{
    // A linear search of the table; the first entry with the name wins.
    for (std::size_t i = 0; i < storeBoxes.size(); ++i) {
        if (storeBoxes[i].picture == name)
            return m_storeBoxes[i]->pixmap();
    }
    // A name that is not in the table gives a null pixmap.
    return {};
}

} // namespace tarlen
