#include "ProgramIcon.h"

#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <array>
#include <map>

namespace zelvor::app {
namespace {

constexpr std::array kSizes{16, 22, 24, 32, 48, 64, 128, 256};

// Qt's own engine for files reads every file when it is added; this one reads a size's file
// when it is first drawn and keeps it. (Only the normal look is asked of the program's icon.)
class ResourceSizesEngine final : public QIconEngine {
public:
    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override {
        const int side = Nearest(size);
        auto found = read_.find(side);
        if (found == read_.end()) found = read_.emplace(side, Read(side)).first;
        const QPixmap& picture = found->second;
        if (picture.size() == size || picture.isNull()) return picture;
        return picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        const int side = std::min({Nearest(size), size.width(), size.height()});
        return {side, side};
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        for (const int side : kSizes) sizes.append(QSize(side, side));
        return sizes;
    }
    QString key() const override { return QStringLiteral("ResourceSizesEngine"); }
    QIconEngine* clone() const override { return new ResourceSizesEngine(*this); }

private:
    // The format is known: Qt's own PNG reader takes it at once, instead of every image
    // plugin being asked in turn whether it reads PNG (which loads each of them).
    static QPixmap Read(int side) {
        QImageReader reader(QStringLiteral(":/icons/zelvor_%1.png").arg(side), "png");
        reader.setAutoDetectImageFormat(false);
        return QPixmap::fromImage(reader.read());
    }

    // The smallest size that covers `size`, else the largest.
    static int Nearest(const QSize& size) {
        const int wanted = std::max(size.width(), size.height());
        for (const int side : kSizes) {
            if (side >= wanted) return side;
        }
        return kSizes.back();
    }

    std::map<int, QPixmap> read_;
};

}  // namespace

QIcon ProgramIcon() { return QIcon(new ResourceSizesEngine); }

}  // namespace zelvor::app
