#include "app/app_icon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace velmora {

namespace {

const QColor RimDark(0x17, 0x2a, 0x55);
const QColor RimBlue(0x2f, 0x6f, 0xd6);
const QColor RimBlueLight(0x6c, 0xa6, 0xf5);
const QColor FaceLight(0xff, 0xff, 0xff);
const QColor FaceShade(0xdd, 0xe6, 0xf2);
const QColor Ink(0x1b, 0x22, 0x30);
const QColor MinorTick(0x6b, 0x77, 0x8c);
const QColor SecondHand(0xd9, 0x30, 0x25);

int AtLeast(int minimum, double value) {
    return std::max(minimum, static_cast<int>(std::lround(value)));
}

// Rounds to an even number of pixels, so that a bar centred on the face's centre (which lies on a
// pixel boundary for even sizes) covers whole pixels.
int Even(int minimum, double value) {
    int v = static_cast<int>(std::lround(value / 2.0)) * 2;
    return std::max(minimum, v);
}

// Pixel measures of one size. The face's centre is the middle of the image.
struct IconMetrics {
    double Centre;
    int Radius;     // outer edge of the rim
    int Outline;    // dark outer ring
    int Bezel;      // blue band inside the outline
    int FaceRadius; // white face inside the bezel
    int TickGap;    // from the face's edge to the ticks
    int TickLength; // the four hour ticks at 12, 3, 6 and 9
    int TickWidth;
    bool MinorTicks; // the other eight hour ticks
    bool ThreeTick;  // the tick at 3, left out where the hour hand would run into it
    int MinuteLength;
    int HourLength;
    int HandWidth;
    int HourWidth;
    bool Details; // shading, second hand, centre cap

    explicit IconMetrics(int size) {
        const double s = size;
        Centre = s / 2.0;
        const int margin = size <= 16 ? 0 : AtLeast(1, s / 32.0);
        Radius = size / 2 - margin;
        Outline = AtLeast(1, s / 32.0);
        Bezel = AtLeast(1, s * 0.085);
        FaceRadius = Radius - Outline - Bezel;
        Details = size >= 48;
        MinorTicks = size >= 32;
        TickGap = size <= 24 ? 1 : AtLeast(1, s / 32.0);
        TickLength = AtLeast(2, FaceRadius * 0.22);
        TickWidth = Even(2, s / 16.0 * (size >= 48 ? 0.9 : 1.0));
        MinuteLength = FaceRadius - TickGap - (size <= 24 ? 1 : AtLeast(1, FaceRadius * 0.1));
        HourLength = AtLeast(2, FaceRadius * 0.55);
        // Small faces keep a free pixel between the hour hand and the tick at 3, or drop the tick.
        const int beforeTick = FaceRadius - TickGap - TickLength - 1;
        ThreeTick = size >= 32 || beforeTick >= 3;
        if (size < 32 && ThreeTick) {
            HourLength = std::min(HourLength, beforeTick);
        }
        HandWidth = Even(2, s / 16.0 * (size >= 48 ? 0.8 : 1.0));
        HourWidth = size >= 48 ? Even(2, HandWidth * 1.4) : HandWidth;
    }
};

void DrawDisc(QPainter& p, QPointF centre, double radius, const QBrush& brush) {
    p.setPen(Qt::NoPen);
    p.setBrush(brush);
    p.drawEllipse(centre, radius, radius);
}

// A bar from the centre towards the top, turned by angle degrees clockwise.
void DrawHand(QPainter& p, const IconMetrics& m, double angle, int length, int width, int tail, const QColor& color,
              bool rounded) {
    p.save();
    p.translate(m.Centre, m.Centre);
    p.rotate(angle);
    const QRectF bar(-width / 2.0, -length, width, length + tail);
    if (rounded) {
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawRoundedRect(bar, width / 2.0, width / 2.0);
    } else {
        p.fillRect(bar, color);
    }
    p.restore();
}

} // namespace

QList<int> VelmoraIconSizes() {
    return {16, 22, 24, 32, 48, 64, 128, 256};
}

QImage RenderVelmoraIcon(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const IconMetrics m(size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(m.Centre, m.Centre);

    // Rim: dark outline, blue bezel lit from the top left.
    DrawDisc(p, centre, m.Radius, RimDark);
    if (m.Details) {
        QRadialGradient bezel(centre - QPointF(m.Radius * 0.35, m.Radius * 0.45), m.Radius * 1.3);
        bezel.setColorAt(0.0, RimBlueLight);
        bezel.setColorAt(0.6, RimBlue);
        bezel.setColorAt(1.0, RimBlue.darker(125));
        DrawDisc(p, centre, m.Radius - m.Outline, bezel);
    } else {
        DrawDisc(p, centre, m.Radius - m.Outline, RimBlue);
    }

    // Face, with a faint shade towards its edge on large sizes.
    if (m.Details) {
        DrawDisc(p, centre, m.FaceRadius + m.Outline, RimDark); // inner edge of the bezel
        QRadialGradient face(centre - QPointF(0, m.FaceRadius * 0.25), m.FaceRadius * 1.1);
        face.setColorAt(0.0, FaceLight);
        face.setColorAt(0.7, FaceLight);
        face.setColorAt(1.0, FaceShade);
        DrawDisc(p, centre, m.FaceRadius, face);
    } else {
        DrawDisc(p, centre, m.FaceRadius, FaceLight);
    }

    // Hour ticks: the four quarters always, on whole pixels; the others from 32 pixels up.
    const int tickOuter = m.FaceRadius - m.TickGap;
    for (int hour = 0; hour < 12; ++hour) {
        const bool quarter = hour % 3 == 0;
        if ((!quarter && !m.MinorTicks) || (hour == 3 && !m.ThreeTick)) {
            continue;
        }
        p.save();
        p.translate(m.Centre, m.Centre);
        p.rotate(hour * 30.0);
        if (quarter) {
            p.fillRect(QRectF(-m.TickWidth / 2.0, -tickOuter, m.TickWidth, m.TickLength), Ink);
        } else {
            const double width = std::max(1.0, m.TickWidth / 2.0);
            const double length = std::max(1.0, std::round(m.TickLength * 0.6));
            p.fillRect(QRectF(-width / 2.0, -tickOuter, width, length), MinorTick);
        }
        p.restore();
    }

    // Hands at three o'clock: the minute hand up, the hour hand to the right, both on whole pixels.
    const int tail = m.Details ? m.HandWidth : m.HandWidth / 2;
    DrawHand(p, m, 90.0, m.HourLength, m.HourWidth, m.HourWidth / 2, Ink, m.Details);
    DrawHand(p, m, 0.0, m.MinuteLength, m.HandWidth, tail, Ink, m.Details);
    if (m.Details) {
        const double secondWidth = std::max(1.0, m.HandWidth / 2.5);
        p.save();
        p.translate(m.Centre, m.Centre);
        p.rotate(220.0);
        p.setPen(Qt::NoPen);
        p.setBrush(SecondHand);
        p.drawRoundedRect(
            QRectF(-secondWidth / 2.0, -m.MinuteLength * 0.95, secondWidth, m.MinuteLength * 0.95 + m.FaceRadius * 0.2),
            secondWidth / 2.0, secondWidth / 2.0);
        p.restore();
        DrawDisc(p, centre, m.HourWidth * 0.9, Ink);
        DrawDisc(p, centre, m.HourWidth * 0.4, SecondHand);
    }
    p.end();
    return image;
}

QIcon VelmoraIcon() {
    QIcon icon;
    for (int size : VelmoraIconSizes()) {
        icon.addPixmap(QPixmap::fromImage(RenderVelmoraIcon(size)));
    }
    return icon;
}

} // namespace velmora
