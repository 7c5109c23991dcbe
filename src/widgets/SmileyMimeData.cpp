#include "widgets/SmileyMimeData.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QMimeData>
#include <QUrl>

#include "core/Error.h"

namespace zelvor::widgets {

namespace {

// The picture's own type, told by its content as the cells tell it.
QString PictureType(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const QByteArray format = QImageReader::imageFormat(&buffer);
    return format.isEmpty() ? QString() : QStringLiteral("image/") + QString::fromLatin1(format);
}

// The hosted picture as HTML, or nothing. The address comes from the category list, which
// anyone may have edited: only a web address goes into the markup, written as a well-formed URL
// and escaped for HTML.
void SetHostedPicture(QMimeData& data, const QString& picturePath, const QString& address) {
    const QUrl url(address);
    if (!url.isValid() ||
        (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")) ||
        url.host().isEmpty()) {
        return;
    }
    const QString name = QFileInfo(picturePath).completeBaseName();
    data.setHtml(
        QStringLiteral("<img src=\"%1\" alt=\"%2\">")
            .arg(QString::fromLatin1(url.toEncoded()).toHtmlEscaped(), name.toHtmlEscaped()));
}

}  // namespace

QMimeData* MakeSmileyMimeData(const QString& picturePath, const QString& code,
                              const QString& hostedAddress) {
    QFile file(picturePath);
    if (!file.open(QIODevice::ReadOnly)) {
        throw core::Error(QStringLiteral("Cannot open file \"%1\". %2")
                              .arg(QDir::toNativeSeparators(picturePath), file.errorString())
                              .toStdString());
    }
    const QByteArray bytes = file.readAll();
    auto* data = new QMimeData;
    // The animated picture as it is, for programs that take GIF (or PNG, WebP...) data.
    const QString type = PictureType(bytes);
    if (!type.isEmpty()) data->setData(type, bytes);
    // Its first frame as an image, for programs that take only still pictures.
    const QImage still = QImage::fromData(bytes);
    if (!still.isNull()) data->setImageData(still);
    // The file itself, for file managers and chat programs that send files.
    const QUrl url = QUrl::fromLocalFile(picturePath);
    data->setUrls({url});
    data->setData(QStringLiteral("x-special/gnome-copied-files"),
                  QByteArrayLiteral("copy\n") + url.toEncoded());
    // The hosted picture, which a web editor or a chat program shows animated.
    SetHostedPicture(*data, picturePath, hostedAddress);
    if (!code.isEmpty()) data->setText(code);
    return data;
}

QMimeData* MakeSmileyDragData(const QString& gifPath, const QString& code, const QString& address,
                              bool asFile) {
    if (asFile) return MakeSmileyMimeData(gifPath, QString());
    auto* data = new QMimeData;
    if (!code.isEmpty()) data->setText(code);
    SetHostedPicture(*data, gifPath, address);
    return data;
}

}  // namespace zelvor::widgets
