#include "widgets/SmileyMimeData.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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

QMimeData* MakeSmileyDragData(const QString& gifPath, const QString& code, const QString& address,
                              bool asFile) {
    if (asFile) return MakeSmileyMimeData(gifPath, QString());
    auto* data = new QMimeData;
    if (!code.isEmpty()) data->setText(code);
    // The address comes from the category list, which anyone may have edited: only a web
    // address goes into the markup, written as a well-formed URL and escaped for HTML.
    const QUrl url(address);
    if (url.isValid() &&
        (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) &&
        !url.host().isEmpty()) {
        const QString name = QFileInfo(gifPath).completeBaseName();
        data->setHtml(
            QStringLiteral("<img src=\"%1\" alt=\"%2\">")
                .arg(QString::fromLatin1(url.toEncoded()).toHtmlEscaped(), name.toHtmlEscaped()));
    }
    return data;
}

}  // namespace zelvor::widgets
