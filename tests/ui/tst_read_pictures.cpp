// Reading a folder's pictures on several threads: every picture before the first one that
// cannot be shown, in order, and that one's message, however the threads meet them.
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <QtTest>

#include "GifEncoder.h"
#include "GifWriter.h"
#include "core/Error.h"
#include "widgets/ReadPictures.h"

using zelvor::widgets::GifAnimator;
using zelvor::widgets::PictureBatch;
using zelvor::widgets::ReadPictures;

// Each case writes its files into a temporary folder of its own and reads them back, so no case
// sees another's pictures. The expected values are written out, worked out from a picture's index,
// or taken from Qt's own GIF reader.
class ReadPicturesTest : public QObject {
    Q_OBJECT
private slots:
    // The broken column lists indices: the first entry's file is just eight bytes long and fails
    // as corrupt, the second's has no GIF header and fails as an unknown version. {30, 150} and
    // {150, 30} thus both stop at 30 but with different messages, which shows whose failure is
    // reported.
    void stopsAtTheFirstPictureThatCannotBeShown_data() {
        QTest::addColumn<int>("threads");
        QTest::addColumn<QList<int>>("broken");  // first a corrupt frame, then a wrong header
        QTest::addColumn<int>("read");
        QTest::addColumn<QString>("message");  // %1: the folder, as the system writes it
        const QString corrupt =
            QStringLiteral("Cannot show picture \"%1p030.gif\". GIF encoded data is corrupt");
        const QString unknown =
            QStringLiteral("Cannot show picture \"%1p030.gif\". Unknown GIF version");
        const QString corruptLast =
            QStringLiteral("Cannot show picture \"%1p199.gif\". GIF encoded data is corrupt");
        const QString corruptFirst =
            QStringLiteral("Cannot show picture \"%1p000.gif\". GIF encoded data is corrupt");
        for (const int threads : {1, 2, 4}) {
            const QByteArray name = QByteArray::number(threads) + " thread(s)";
            QTest::newRow(name + ", all good") << threads << QList<int>{} << 200 << QString();
            QTest::newRow(name + ", broken 30 and 150")
                << threads << QList<int>{30, 150} << 30 << corrupt;
            QTest::newRow(name + ", broken 150 and 30")
                << threads << QList<int>{150, 30} << 30 << unknown;
            QTest::newRow(name + ", broken last")
                << threads << QList<int>{199} << 199 << corruptLast;
            QTest::newRow(name + ", broken first") << threads << QList<int>{0} << 0 << corruptFirst;
        }
    }
    // The 200 sizes are all different, 1 to 50 wide and 1 to 4 high: index 30 gives 31 x 1, 150
    // gives 1 x 4 and 199 gives 50 x 4.
    void stopsAtTheFirstPictureThatCannotBeShown() {
        QFETCH(int, threads);
        QFETCH(QList<int>, broken);
        QFETCH(int, read);
        QFETCH(QString, message);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QStringList names;
        for (int i = 0; i < 200; ++i) {
            // Each picture is as wide as its index says, so that the order can be checked.
            QByteArray bytes =
                QByteArray::fromStdString(zelvor::testing::MakeTestGif(1 + i % 50, 1 + i / 50));
            // The length is given because the bytes hold a zero: without it the array would end
            // before that zero, at seven bytes.
            if (!broken.isEmpty() && i == broken.value(0)) bytes = QByteArray("GIF89a\x08\x00", 8);
            if (broken.size() > 1 && i == broken.value(1)) bytes = QByteArray("not a picture");
            names << QStringLiteral("p%1.gif").arg(i, 3, 10, QLatin1Char('0'));
            QFile file(folder.filePath(names.last()));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }

        // The threads may take turns differently in each round, over the same files; the outcome
        // may not change.
        for (int round = 0; round < 5; ++round) {
            const PictureBatch batch =
                ReadPictures(folder.path() + QLatin1Char('/'), names, threads);
            QCOMPARE(static_cast<int>(batch.pictures.size()), read);
            for (int i = 0; i < read; ++i) {
                QCOMPARE(batch.pictures[static_cast<std::size_t>(i)].size,
                         QSize(1 + i % 50, 1 + i / 50));
            }
            // No error and an empty message compare equal here, which is what the all-good rows
            // expect.
            QCOMPARE(QString::fromStdString(batch.error.value_or(std::string())),
                     QString(message).replace(
                         QStringLiteral("%1"),
                         QDir::toNativeSeparators(folder.path() + QLatin1Char('/'))));
        }
    }

    // A large picture is checked and its corner kept without decoding its whole first frame:
    // the outcome must be the whole decoding's, cut to the corner.
    void largePictureCheckedAsAWholeDecodingWould_data() {
        QTest::addColumn<QByteArray>("bytes");
        zelvor::testing::GifPicture picture;
        picture.width = 600;
        picture.height = 400;
        picture.palette = {{0, 0, 0}, {200, 30, 30}, {30, 200, 30}, {30, 30, 200}};
        zelvor::testing::GifFrame frame;
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                // Blocks of 7 x 5 pixels step through the four colours: (0, 0) has 0, (7, 0) has 1
                // and (10, 12) has (1 + 2) % 4 = 3. A row or column out of place therefore shows
                // in the corner.
                frame.indices.push_back(static_cast<std::uint8_t>((x / 7 + y / 5) % 4));
            }
        }
        picture.frames = {frame};
        const QByteArray opaque = QByteArray::fromStdString(zelvor::testing::EncodeGif(picture));
        // Set after the opaque bytes are made, so that the two files differ in colour 0 alone
        // being transparent.
        picture.transparentIndex = 0;
        const QByteArray clear = QByteArray::fromStdString(zelvor::testing::EncodeGif(picture));
        // Bytes 6 to 9 of a GIF hold its width and height, low byte first: 700 is written as BC 02
        // and 450 as C2 01. The frame keeps its own 600 x 400.
        const auto withHeaderSize = [](QByteArray bytes, int width, int height) {
            bytes[6] = static_cast<char>(width & 0xFF);
            bytes[7] = static_cast<char>(width >> 8);
            bytes[8] = static_cast<char>(height & 0xFF);
            bytes[9] = static_cast<char>(height >> 8);
            return bytes;
        };
        QTest::newRow("opaque") << opaque;
        QTest::newRow("transparent colour") << clear;
        QTest::newRow("frame smaller than the picture") << withHeaderSize(clear, 700, 450);
        QTest::newRow("no size in the header") << withHeaderSize(opaque, 0, 0);
        QTest::newRow("cut off in its data") << clear.left(clear.size() / 2);
        QByteArray garbled = clear;
        for (qsizetype i = garbled.size() / 3; i < garbled.size() / 3 + 64; ++i)
            garbled[i] = '\xFF';
        QTest::newRow("garbled codes") << garbled;
    }
    // No row says whether its bytes can be shown. Qt's reader decides that on the same bytes:
    // where it gives no image readPicture must throw, and otherwise size and corner must agree.
    void largePictureCheckedAsAWholeDecodingWould() {
        QFETCH(QByteArray, bytes);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("big.gif"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        QBuffer buffer(&bytes);
        QImageReader reader(&buffer, "gif");
        const QImage whole = reader.read();
        if (whole.isNull()) {
            QVERIFY_THROWS_EXCEPTION(zelvor::core::Error, GifAnimator::readPicture(path));
            return;
        }
        const GifAnimator::Picture read = GifAnimator::readPicture(path);
        QCOMPARE(read.size, whole.size());
        // Both sides go to one pixel format, so that a difference in storage alone does not fail
        // the comparison.
        const QImage corner = whole.copy(0, 0, 128, 128).convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(read.corner.convertToFormat(QImage::Format_ARGB32), corner);
    }

    void whatReportsNoSizeIsReadUpToTheCapOnly() {
        // A name that has come to lead to an endless device after the folder was listed.
        if (!QFile::exists(QStringLiteral("/dev/zero"))) QSKIP("no /dev/zero here");
        QTemporaryDir folder;
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), folder.filePath(QStringLiteral("z.gif"))));
        const PictureBatch batch =
            ReadPictures(folder.path() + QLatin1Char('/'), {QStringLiteral("z.gif")});
        QVERIFY(batch.pictures.empty());
        // 4194305 is 4 * 1024 * 1024 + 1: one byte past the cap is enough to refuse the file,
        // however much more the device would give.
        QCOMPARE(QString::fromStdString(batch.error.value_or(std::string())),
                 QStringLiteral("File \"%1/z.gif\" is too large for a smiley: 4194305 bytes, at "
                                "most 4 MB are read")
                     .arg(folder.path()));
    }
};

QTEST_MAIN(ReadPicturesTest)
#include "tst_read_pictures.moc"
