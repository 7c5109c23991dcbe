#include "widgets/SmileyMimeData.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QUrl>

#include "core/Error.h"

namespace zelvor::widgets {

QMimeData* MakeSmileyMimeData(const QString& gifPath, const QString& code) {
    QFile file(gifPath);
    if (!file.open(QIODevice::ReadOnly)) {
        throw core::Error(QStringLiteral("Cannot open file \"%1\". %2")
                              .arg(QDir::toNativeSeparators(gifPath), file.errorString())
                              .toStdString());
    }
    const QByteArray bytes = file.readAll();
    auto* data = new QMimeData;
    // The animated picture as it is, for programs that take GIF data.
    data->setData(QStringLiteral("image/gif"), bytes);
    // Its first frame as an image, for programs that take only still pictures.
    const QImage still = QImage::fromData(bytes, "GIF");
    if (!still.isNull()) data->setImageData(still);
    // The file itself, for file managers and chat programs that send files.
    const QUrl url = QUrl::fromLocalFile(gifPath);
    data->setUrls({url});
    data->setData(QStringLiteral("x-special/gnome-copied-files"),
                  QByteArrayLiteral("copy\n") + url.toEncoded());
    if (!code.isEmpty()) data->setText(code);
    return data;
}

}  // namespace zelvor::widgets
