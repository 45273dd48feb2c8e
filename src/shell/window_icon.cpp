/*
 * Draws the window icon with QPainter at five square sizes and collects the pixmaps into one
 * QIcon, from which the desktop picks the size it needs.
 */
#include "shell/window_icon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace vantor::shell {

namespace {

QPixmap drawIcon(int side) {
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = side;
    // A dark dial with a green scale from 4 to 20 and a needle near full scale.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x20, 0x28, 0x30));
    // The corner radius is 18% of the side, which is 5.76 pixels at side 32.
    p.drawRoundedRect(QRectF(0, 0, s, s), s * 0.18, s * 0.18);
    QPen arc(QColor(0x00, 0xff, 0x00), s * 0.09, Qt::SolidLine, Qt::FlatCap);
    p.setPen(arc);
    const QRectF dial(s * 0.15, s * 0.2, s * 0.7, s * 0.7);
    // Qt measures angles in sixteenths of a degree: the arc starts at 200° and sweeps 220°
    // clockwise, ending at -20°.
    p.drawArc(dial, 200 * 16, -220 * 16);
    p.setPen(QPen(QColor(0xff, 0x80, 0x80), s * 0.07, Qt::SolidLine, Qt::RoundCap));
    const QPointF centre = dial.center();
    // The needle runs from the dial's centre up and to the right; at side 32 the offset is (8.32,
    // -5.12).
    p.drawLine(centre, centre + QPointF(s * 0.26, -s * 0.16));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(centre, s * 0.06, s * 0.06);
    return pixmap;
}

}  // namespace

QIcon windowIcon() {
    QIcon icon;
    for (int side : {16, 32, 48, 64, 128}) icon.addPixmap(drawIcon(side));
    return icon;
}

}  // namespace vantor::shell
