#pragma once
// Picture files in the formats besides GIF that a category folder may hold, and a small zip
// archive, made in the test from Qt's own writers: PNG, JPEG, a still WebP and an animated
// WebP (Qt writes one frame; the frames are put in WebP's animation container by hand).
#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QPair>
#include <QString>
#include <QtEndian>
#include <array>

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

// A zip archive of the given files, stored without compression.
inline QByteArray StoredZip(const QList<QPair<QString, QByteArray>>& files) {
    using namespace detail;
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    const auto crc32 = [](const QByteArray& data) {
        quint32 c = 0xFFFFFFFFu;
        for (const char byte : data) c = table[(c ^ quint8(byte)) & 0xFF] ^ (c >> 8);
        return c ^ 0xFFFFFFFFu;
    };
    QByteArray out;
    QByteArray directory;
    for (const auto& [name, data] : files) {
        const QByteArray utf8 = name.toUtf8();
        const quint32 crc = crc32(data);
        const auto offset = static_cast<quint32>(out.size());
        const auto header = [&](bool central) {
            QByteArray h;
            Put32(h, central ? 0x02014b50 : 0x04034b50);
            if (central) Put16(h, 20);
            Put16(h, 20);
            Put16(h, 0x0800);  // UTF-8 names
            Put16(h, 0);       // stored
            Put16(h, 0);
            Put16(h, 0x21);
            Put32(h, crc);
            Put32(h, static_cast<quint32>(data.size()));
            Put32(h, static_cast<quint32>(data.size()));
            Put16(h, static_cast<quint16>(utf8.size()));
            Put16(h, 0);
            if (central) {
                Put16(h, 0);
                Put16(h, 0);
                Put16(h, 0);
                Put32(h, 0);
                Put32(h, offset);
            }
            return h + utf8;
        };
        out += header(false) + data;
        directory += header(true);
    }
    const auto start = static_cast<quint32>(out.size());
    out += directory;
    QByteArray end;
    Put32(end, 0x06054b50);
    Put16(end, 0);
    Put16(end, 0);
    Put16(end, static_cast<quint16>(files.size()));
    Put16(end, static_cast<quint16>(files.size()));
    Put32(end, static_cast<quint32>(directory.size()));
    Put32(end, start);
    Put16(end, 0);
    return out + end;
}

}  // namespace zelvor::testing
