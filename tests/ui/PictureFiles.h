#pragma once
// Picture files in the formats besides GIF that a category folder may hold, made in the test
// from Qt's own writers: PNG, JPEG, a still WebP and an animated
// WebP (Qt writes one frame; the frames are put in WebP's animation container by hand).
#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QPair>
#include <QString>
#include <QtEndian>

namespace zelvor::testing {

inline QImage TestImage(int width, int height, const QColor& colour) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    for (int i = 0; i < std::min(width, height); ++i) image.setPixelColor(i, i, Qt::black);
    return image;
}

// `format` is Qt's name: "png", "jpeg", "webp".
inline QByteArray EncodedPicture(const char* format, int width, int height,
                                 const QColor& colour = QColor(200, 120, 40)) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Lossless WebP and the best JPEG; PNG at its usual compression.
    TestImage(width, height, colour).save(&buffer, format, qstrcmp(format, "png") == 0 ? -1 : 100);
    return bytes;
}

namespace detail {
inline void Put24(QByteArray& out, quint32 value) {
    out.append(char(value & 0xFF)).append(char((value >> 8) & 0xFF)).append(char(value >> 16));
}
inline void Put32(QByteArray& out, quint32 value) {
    Put24(out, value & 0xFFFFFF);
    out.append(char(value >> 24));
}
inline void Put16(QByteArray& out, quint16 value) {
    out.append(char(value & 0xFF)).append(char(value >> 8));
}
inline QByteArray Chunk(const char* tag, const QByteArray& data) {
    QByteArray out(tag, 4);
    Put32(out, static_cast<quint32>(data.size()));
    out += data;
    if (data.size() % 2) out.append('\0');
    return out;
}
}  // namespace detail

// An animated WebP of `frames` frames of width × height, each 100 ms, looping.
inline QByteArray AnimatedWebp(int width, int height, int frames) {
    using namespace detail;
    QByteArray vp8x;
    vp8x.append(char(0x10 | 0x02)).append(3, '\0');  // alpha, animation
    Put24(vp8x, static_cast<quint32>(width - 1));
    Put24(vp8x, static_cast<quint32>(height - 1));
    QByteArray anim;
    Put32(anim, 0);  // background
    Put16(anim, 0);  // loop for ever
    QByteArray body = QByteArray("WEBP") + Chunk("VP8X", vp8x) + Chunk("ANIM", anim);
    for (int f = 0; f < frames; ++f) {
        const QByteArray still =
            EncodedPicture("webp", width, height, QColor::fromHsv(f * 90 % 360, 200, 220));
        // The still file's chunks after "RIFF<size>WEBP" (a VP8X of its own is left out).
        QByteArray frameData;
        for (qsizetype at = 12; at + 8 <= still.size();) {
            const QByteArray tag = still.mid(at, 4);
            const auto size = qFromLittleEndian<quint32>(still.constData() + at + 4);
            const qsizetype whole = 8 + size + (size % 2);
            if (tag != "VP8X") frameData += still.mid(at, whole);
            at += whole;
        }
        QByteArray anmf;
        Put24(anmf, 0);
        Put24(anmf, 0);
        Put24(anmf, static_cast<quint32>(width - 1));
        Put24(anmf, static_cast<quint32>(height - 1));
        Put24(anmf, 100);
        anmf.append(char(0x02));  // no blending
        body += Chunk("ANMF", anmf + frameData);
    }
    QByteArray file("RIFF");
    Put32(file, static_cast<quint32>(body.size()));
    return file + body;
}

}  // namespace zelvor::testing
