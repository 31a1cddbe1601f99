/*
 * Builds the author-address window from two spec tables and fills its picture controls with
 * images. The photo and the contact sheet come from compiled-in resources when those load, and
 * otherwise from the painters further down. The three icons and the close button's house are
 * always painted here. The close button hides the window and then asks for the main window. The
 * painters share two helpers: pixel-sized Arial fonts, so text keeps its size inside fixed-size
 * images, and transparent canvases for icons.
 */
#include "ui/windows/author_address_window.h"

#include "ui/look/secondary_window_layout.h"
#include "ui/look/window_keys.h"

#include <QFont>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <cstddef>
#include <iterator>

namespace tarlen {

namespace {

// Its colour is the same as the fill of drawAddressContact's image, so the drawn contact sheet
// blends into the window around it.
constexpr WindowSpec kWindow{
    u"AddressForm", u"Yazarın Adresleri", QSize(9540, 4230),     QPoint(2430, 1185),
    true,           kDefaultControlFont,  qRgb(0xC0, 0xFF, 0xFF)};

// Used only by the close button's row.
constexpr FontSpec kBold975{u"MS Sans Serif", 9.75, true};

// The rows of kControls, in their order.
enum ControlRow : std::size_t { kPhotoRow, kCloseRow, kContactRow, kPostalRow, kMailRow, kWebRow };

// Each row's position must match ControlRow, because the constructor picks widgets out of
// createControls' result by those indices. Moving a row without changing the enum would hand the
// constructor a different control than it expects.
constexpr ControlSpec kControls[] = {
    {u"Picture1", ControlKind::FlatPictureBox, QRect(4800, 260, 4290, 3045), u"", {}, {}, {}, 0},
    {u"Command1",
     ControlKind::Button,
     QRect(1680, 3240, 2295, 735),
     u"Bu &Pencereyi Kapat",
     kBold975,
     {},
     qRgb(0x00, 0xC0, 0xC0),
     1},
    {u"Image5", ControlKind::Image, QRect(960, 120, 3645, 3030), u"", {}, {}, {}, 2},
    {u"Image3", ControlKind::Image, QRect(420, 720, 480, 480), u"", {}, {}, {}, 3},
    {u"Image1", ControlKind::Image, QRect(435, 1720, 480, 480), u"", {}, {}, {}, 4},
    {u"Image2", ControlKind::Image, QRect(435, 2400, 480, 480), u"", {}, {}, {}, 5},
};

// A deployer's file wins; without one the stand-in is drawn.
QPixmap deployedOrDrawn(const QString &resource, QImage (*draw)())
{
    // A QPixmap built from a resource path is null when that resource is missing or cannot be
    // read. Only in that case is the painter called.
    const QPixmap deployed(resource);
    return deployed.isNull() ? QPixmap::fromImage(draw()) : deployed;
}

// Pixel size rather than point size, so text drawn into these fixed-size images takes the same
// pixels on every screen.
QFont pictureFont(int pixelSize, bool bold, bool italic = false)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

// Premultiplied ARGB cleared to transparent, so an icon shows its control's background around its
// shapes.
QImage transparentImage(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// The half-pixel inset puts the 1-pixel antialiased outline on pixel centres inside the frame. The
// inner rectangle is split in halves: the heading goes in the top half and the placeholder in the
// bottom. For the first block (top 30, height 56), inside starts at 33 with height 50 and half is
// 25, so the heading takes y 33 to 57 and the placeholder y 58 to 82.
void drawContactBlock(QPainter &painter, const QRect &frame, const QString &heading,
                      const QString &placeholder)
{
    painter.setPen(QPen(QColor(0, 96, 128), 1));
    painter.setBrush(QColor(240, 252, 255));
    painter.drawRoundedRect(QRectF(frame).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    const QRect inside = frame.adjusted(6, 3, -6, -3);
    const int half = inside.height() / 2;
    painter.setPen(QColor(0, 64, 96));
    painter.setFont(pictureFont(12, true));
    painter.drawText(QRect(inside.left(), inside.top(), inside.width(), half),
                     Qt::AlignLeft | Qt::AlignVCenter, heading);
    painter.setPen(QColor(96, 96, 96));
    painter.setFont(pictureFont(11, false, true));
    painter.drawText(
        QRect(inside.left(), inside.top() + half, inside.width(), inside.height() - half),
        Qt::AlignLeft | Qt::AlignVCenter, placeholder);
}

} // namespace

AuthorAddressWindow::AuthorAddressWindow(QWidget *parent) : QWidget(parent)
{
    applyWindowSpec(this, kWindow);
    const MadeControls made = createControls(this, kControls);
    photo_ = made.at<QLabel>(kPhotoRow);
    contact_ = made.at<QLabel>(kContactRow);
    postalIcon_ = made.at<QLabel>(kPostalRow);
    mailIcon_ = made.at<QLabel>(kMailRow);
    webIcon_ = made.at<QLabel>(kWebRow);
    closeButton_ = made.at<QPushButton>(kCloseRow);

    // Only these two pictures can be replaced by deployed files. The icons below are always drawn.
    setControlPicture(
        photo_, deployedOrDrawn(QStringLiteral(":/address/address_photo.jpg"), &drawAddressPhoto));
    setControlPicture(contact_, deployedOrDrawn(QStringLiteral(":/address/address_contact.png"),
                                                &drawAddressContact));
    setControlPicture(postalIcon_, QPixmap::fromImage(drawAddressIcon(AddressIcon::Envelope)));
    setControlPicture(mailIcon_, QPixmap::fromImage(drawAddressIcon(AddressIcon::NetworkFolder)));
    setControlPicture(webIcon_, QPixmap::fromImage(drawAddressIcon(AddressIcon::NetworkTree)));

    // 16 by 16, the size drawHouseIcon paints, so the icon is not scaled.
    closeButton_->setIcon(QIcon(QPixmap::fromImage(drawHouseIcon())));
    closeButton_->setIconSize(QSize(16, 16));
    // Hidden before the signal, so whoever receives mainWindowRequested already finds this window
    // out of sight.
    connect(closeButton_, &QPushButton::clicked, this, [this] {
        hide();
        emit mainWindowRequested();
    });
    // The close button takes both window keys, as the back button does in DifferentAxisWindow.
    giveWindowKeys(*this, closeButton_, closeButton_);
}

QImage drawAddressPhoto()
{
    QImage image(284, 201, QImage::Format_RGB32);
    image.fill(QColor(244, 248, 255));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    // A small plotted graph with digitized points, the program's own subject.
    const QRect plot(16, 16, 124, 104);
    painter.fillRect(plot, Qt::white);
    painter.setPen(QColor(220, 224, 232));
    // Grid lines every 20 pixels, stopping short of the axes. With left 16 and right 139, the
    // verticals fall at x 36, 56, 76, 96, 116 and 136. With bottom 119, the horizontals fall at y
    // 99, 79, 59, 39 and 19.
    for (int x = plot.left() + 20; x < plot.right(); x += 20)
        painter.drawLine(x, plot.top(), x, plot.bottom());
    for (int y = plot.bottom() - 20; y > plot.top(); y -= 20)
        painter.drawLine(plot.left(), y, plot.right(), y);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    painter.drawLine(plot.bottomLeft(), plot.topLeft());
    // Every point lies inside the plot. The polyline is drawn first and the rings over it with no
    // brush, so the line shows through each ring.
    const QPointF points[] = {{24, 108}, {44, 90}, {64, 78}, {84, 58}, {104, 46}, {124, 28}};
    painter.setPen(QPen(QColor(0, 0, 192), 1.5));
    painter.drawPolyline(points, static_cast<int>(std::size(points)));
    painter.setPen(QPen(QColor(192, 0, 0), 1.5));
    painter.setBrush(Qt::NoBrush);
    for (const QPointF &point : points)
        painter.drawEllipse(point, 3.5, 3.5);

    // The title starts at x 146, clear of the plot, whose right edge is 139.
    painter.setPen(QColor(0, 48, 128));
    painter.setFont(pictureFont(34, true));
    painter.drawText(QRect(146, 24, 130, 48), Qt::AlignCenter, QStringLiteral("Tarlen"));
    painter.setPen(QColor(64, 64, 64));
    painter.setFont(pictureFont(12, false));
    painter.drawText(QRect(146, 72, 130, 36), Qt::AlignCenter | Qt::TextWordWrap,
                     QStringLiteral("grafik sayısallaştırıcı"));

    // Word-wrapped across 260 of the image's 284 pixels, below the plot, which ends at y 119.
    painter.setPen(QColor(128, 0, 0));
    painter.setFont(pictureFont(13, true));
    painter.drawText(QRect(12, 132, 260, 56), Qt::AlignCenter | Qt::TextWordWrap,
                     QStringLiteral("Bu resimleri programı dağıtan kişi kendi bilgileriyle "
                                    "değiştirir."));
    return image;
}

QImage drawAddressContact()
{
    QImage image(243, 202, QImage::Format_RGB32);
    // Same colour as the window's background in kWindow.
    image.fill(QColor(0xC0, 0xFF, 0xFF));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    painter.setPen(QColor(0, 48, 128));
    painter.setFont(pictureFont(16, true));
    painter.drawText(QRect(0, 2, 243, 24), Qt::AlignCenter, QStringLiteral("Tarlen"));

    // Each block stands level with its icon to the left of the picture.
    drawContactBlock(painter, QRect(2, 30, 239, 56), QStringLiteral("Posta adresi"),
                     QStringLiteral("(dağıtan kişinin posta adresi)"));
    // The blocks end at y 85, 145 and 197, leaving gaps between them and keeping all three inside
    // the 202-pixel height.
    drawContactBlock(painter, QRect(2, 96, 239, 50), QStringLiteral("E-posta adresleri"),
                     QStringLiteral("(dağıtan kişinin e-posta adresleri)"));
    drawContactBlock(painter, QRect(2, 152, 239, 46), QStringLiteral("Web adresi"),
                     QStringLiteral("(dağıtan kişinin web adresi)"));
    return image;
}

QImage drawAddressIcon(AddressIcon icon)
{
    QImage image = transparentImage(32, 32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPen outline(QColor(40, 40, 40), 1);
    switch (icon) {
    case AddressIcon::Envelope: {
        // Half-pixel coordinates keep the 1-pixel outlines crisp under antialiasing.
        const QRectF body(3.5, 8.5, 25, 16);
        painter.setPen(outline);
        painter.setBrush(QColor(255, 250, 220));
        painter.drawRect(body);
        // Both flap lines meet at x 16, the middle of the 32-pixel image.
        painter.drawLine(body.topLeft(), QPointF(16, 18));
        painter.drawLine(body.topRight(), QPointF(16, 18));
        painter.setPen(QPen(QColor(160, 150, 120), 1));
        painter.drawLine(body.bottomLeft(), QPointF(13, 16));
        painter.drawLine(body.bottomRight(), QPointF(19, 16));
        // fillRect ignores the pen, so the stamp has no outline.
        painter.fillRect(QRectF(22, 10, 5, 5), QColor(200, 0, 0));
        break;
    }
    case AddressIcon::NetworkFolder: {
        QPainterPath folder;
        // The outline rises to a tab between x 2.5 and 11.5, then steps down to the folder's full
        // width at y 12.5.
        folder.moveTo(2.5, 9.5);
        folder.lineTo(11.5, 9.5);
        folder.lineTo(13.5, 12.5);
        folder.lineTo(29.5, 12.5);
        folder.lineTo(29.5, 28.5);
        folder.lineTo(2.5, 28.5);
        folder.closeSubpath();
        painter.setPen(outline);
        painter.setBrush(QColor(250, 210, 80));
        painter.drawPath(folder);
        // Two computers on the folder, joined by a cable.
        painter.setPen(QPen(QColor(0, 96, 0), 1.5));
        painter.drawLine(QPointF(10, 22), QPointF(22, 22));
        // For each computer: a case, a screen inset 1.5 pixels into it, and a drop line from the
        // case's centre to the cable at y 22. The drops land at x 9 and 23, beyond the cable's
        // ends at 10 and 22.
        for (const qreal left : {4.5, 18.5}) {
            painter.setPen(outline);
            painter.setBrush(QColor(220, 220, 220));
            painter.drawRect(QRectF(left, 2.5, 9, 7));
            painter.fillRect(QRectF(left + 1.5, 4, 6, 4), QColor(0, 96, 192));
            painter.drawLine(QPointF(left + 4.5, 9.5), QPointF(left + 4.5, 22));
        }
        break;
    }
    case AddressIcon::NetworkTree: {
        painter.setPen(QPen(QColor(0, 64, 128), 1.5));
        // The top box (11.5 to 20.5) is centred on x 16, the trunk. The three bottom boxes (7 wide
        // from 2.5, 12.5 and 22.5) are centred on the drops at x 6, 16 and 26.
        painter.drawLine(QPointF(16, 9), QPointF(16, 16));
        painter.drawLine(QPointF(6, 16), QPointF(26, 16));
        for (const qreal x : {6.0, 16.0, 26.0})
            painter.drawLine(QPointF(x, 16), QPointF(x, 22));
        painter.setPen(outline);
        painter.setBrush(QColor(0, 160, 224));
        painter.drawRect(QRectF(11.5, 2.5, 9, 7));
        painter.setBrush(QColor(120, 200, 120));
        for (const qreal left : {2.5, 12.5, 22.5})
            painter.drawRect(QRectF(left, 22.5, 7, 6));
        break;
    }
    }
    return image;
}

QImage drawHouseIcon()
{
    QImage image = transparentImage(16, 16);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(40, 40, 40), 1));
    painter.setBrush(QColor(255, 248, 220));
    painter.drawRect(QRectF(3.5, 7.5, 9, 7));
    // The roof is drawn after the body. Its base at y 8.5 overlaps the body's top edge at 7.5, so
    // the roof covers that edge.
    const QPointF roof[] = {{1.5, 8.5}, {8, 1.5}, {14.5, 8.5}};
    painter.setBrush(QColor(200, 40, 30));
    painter.drawPolygon(roof, 3);
    painter.fillRect(QRectF(7, 10, 3, 5), QColor(120, 70, 20));
    return image;
}

} // namespace tarlen
