// The data that ships beside the executable: every default category has a
// folder of animated smileys that Qt's own GIF reader (the one the panel
// uses) can play, with names fit for web addresses; and the program icon
// exists in every size the window, the tray and Windows ask for.

#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QRegularExpression>
#include <QStringList>
#include <QtTest>

namespace {

const QString kRoot = QStringLiteral(ZELVOR_SHIPPED_ROOT);

// The folders of the default category list, in its order.
const QStringList kDefaultFolders = {"osnova",  "jarkaya_diskusiya", "deystviya", "udivlenie",
                                     "ocenka",  "pechal_ustalost",   "prazdniki", "radost_ulibki",
                                     "sport",   "yatakoy",           "devushki",  "zlost",
                                     "tabli4ki"};

constexpr int kCell = 51;  // a panel cell is 51 x 51

QString imDir(const QString& folder) { return kRoot + "/data/im/" + folder; }

QStringList gifsIn(const QString& folder) {
    return QDir(imDir(folder)).entryList({"*.gif"}, QDir::Files, QDir::Name);
}

}  // namespace

class TestShippedSmileys : public QObject {
    Q_OBJECT

private slots:
    void categoryFolder_data() {
        QTest::addColumn<QString>("folder");
        for (const QString& f : kDefaultFolders) QTest::newRow(qPrintable(f)) << f;
    }

    void categoryFolder() {
        QFETCH(QString, folder);
        QVERIFY2(QDir(imDir(folder)).exists(), qPrintable("no folder " + imDir(folder)));
        const QStringList gifs = gifsIn(folder);
        QVERIFY2(
            gifs.size() >= 12,
            qPrintable(QString("%1 holds %2 GIFs, fewer than 12").arg(folder).arg(gifs.size())));
        // Only smileys and the words the search finds them by live there: anything else
        // would never show in the panel.
        QStringList all =
            QDir(imDir(folder)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
        QVERIFY2(all.removeAll(QStringLiteral("keywords.txt")) == 1,
                 qPrintable(folder + " has no keywords.txt"));
        QCOMPARE(all, gifs);

        // Every smiley has Russian words, and every line names a smiley that is there.
        QFile keywords(imDir(folder) + "/keywords.txt");
        QVERIFY(keywords.open(QIODevice::ReadOnly));
        QStringList named;
        static const QRegularExpression kLine("^([a-z0-9_-]+\\.gif) = .*[а-яё]{2}");
        for (const QString& line : QString::fromUtf8(keywords.readAll()).split('\n')) {
            if (line.isEmpty() || line.startsWith('#')) continue;
            const QRegularExpressionMatch match = kLine.match(line);
            QVERIFY2(match.hasMatch(), qPrintable(folder + ": " + line));
            QVERIFY2(gifs.contains(match.captured(1)), qPrintable(folder + ": " + line));
            named << match.captured(1);
        }
        named.sort();
        QCOMPARE(named, gifs);
    }

    void smiley_data() {
        QTest::addColumn<QString>("path");
        for (const QString& folder : kDefaultFolders)
            for (const QString& name : gifsIn(folder))
                QTest::newRow(qPrintable(folder + "/" + name)) << imDir(folder) + "/" + name;
    }

    // Each file plays in Qt's GIF reader: several frames of one size, looping
    // forever, on a transparent background, with a name usable in an address.
    void smiley() {
        QFETCH(QString, path);
        static const QRegularExpression kName("^[a-z0-9_-]+\\.gif$");
        const QString name = QFileInfo(path).fileName();
        QVERIFY2(kName.match(name).hasMatch(), qPrintable("bad file name " + name));

        QImageReader reader(path, "gif");
        QVERIFY2(reader.canRead(), qPrintable(reader.errorString()));
        QVERIFY(reader.supportsAnimation());
        QCOMPARE(reader.loopCount(), -1);
        const QSize size = reader.size();
        QVERIFY2(size.width() >= 16 && size.height() >= 16 && size.width() <= 128 &&
                     size.height() <= 128,
                 qPrintable(QString("size %1 x %2").arg(size.width()).arg(size.height())));

        int frames = 0;
        QImage first;
        QImage frame;
        while (reader.read(&frame)) {
            QVERIFY2(!frame.isNull(), qPrintable(reader.errorString()));
            QCOMPARE(frame.size(), size);
            QVERIFY2(reader.nextImageDelay() >= 20 || !reader.canRead(),
                     qPrintable(
                         QString("frame %1 lasts %2 ms").arg(frames).arg(reader.nextImageDelay())));
            if (frames == 0) first = frame;
            ++frames;
        }
        QVERIFY2(frames > 1, qPrintable(QString("%1 frame(s)").arg(frames)));
        QCOMPARE(reader.imageCount(), frames);
        QVERIFY(first.hasAlphaChannel());
        QCOMPARE(qAlpha(first.pixel(0, 0)), 0);
    }

    // The signs are the pictures the Alt preview is for: each is larger than a cell.
    void signsAreLargerThanACell() {
        for (const QString& name : gifsIn("tabli4ki")) {
            const QSize size = QImageReader(imDir("tabli4ki") + "/" + name, "gif").size();
            QVERIFY2(size.width() > kCell,
                     qPrintable(QString("%1 is %2 px wide").arg(name).arg(size.width())));
        }
    }

    void iconPng_data() {
        QTest::addColumn<int>("edge");
        for (int n : {16, 22, 24, 32, 48, 64, 128, 256})
            QTest::newRow(qPrintable(QString("zelvor_%1.png").arg(n))) << n;
    }

    void iconPng() {
        QFETCH(int, edge);
        const QString path = kRoot + QString("/resources/icons/zelvor_%1.png").arg(edge);
        QImage img(path);
        QVERIFY2(!img.isNull(), qPrintable("cannot load " + path));
        QCOMPARE(img.size(), QSize(edge, edge));
        QVERIFY(img.hasAlphaChannel());
        QCOMPARE(qAlpha(img.pixel(0, 0)), 0);                  // round, on clear ground
        QCOMPARE(qAlpha(img.pixel(edge / 2, edge / 2)), 255);  // solid face
    }

    void iconIco() {
        QImageReader reader(kRoot + "/resources/icons/zelvor.ico", "ico");
        QVERIFY2(reader.canRead(), qPrintable(reader.errorString()));
        QList<int> edges;
        for (int i = 0; i < reader.imageCount(); ++i) {
            QVERIFY(reader.jumpToImage(i));
            const QImage img = reader.read();
            QVERIFY2(!img.isNull(), qPrintable(reader.errorString()));
            QCOMPARE(img.width(), img.height());
            QCOMPARE(qAlpha(img.pixel(img.width() / 2, img.height() / 2)), 255);
            edges << img.width();
        }
        std::sort(edges.begin(), edges.end());
        QCOMPARE(edges, (QList<int>{16, 24, 32, 48, 64, 128, 256}));
    }
};

QTEST_GUILESS_MAIN(TestShippedSmileys)
#include "tst_shipped_smileys.moc"
