// The close's write under faults, with the program's own durable writer: the settings file is
// the old one or the new one, whole; no temporary file is left; a failure is reported once,
// with its reason, and the program ends all the same. Folders outside "im" are refused.
#include <sys/stat.h>

#include <cerrno>
#include <system_error>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSlider>

#include "ScratchMount.h"
#include "UiTestSupport.h"
#include "platform/DurableFile.h"
#include "platform/Paths.h"

using namespace zelvor::testing;
namespace core = zelvor::core;
namespace platform = zelvor::platform;
using platform::MessageKind;

namespace {

// The two differ only in the values the tests set before closing: Maska goes from "old *" to "new
// *" and prozra4 from 200 to 120. The comparisons are byte for byte, so the section line, the key
// order and the CRLF ends count too.
const QByteArray kOld = "[Nastroyki]\r\nMaska=old *\r\nprozra4=200\r\n";
const QByteArray kNew = "[Nastroyki]\r\nMaska=new *\r\nprozra4=120\r\n";

// `field` is the folder field of the only category. This writes the list alone; a test that
// expects the window to open has to make the folder itself.
void OneCategory(ProgramFolder& folder, const std::string& field = "first") {
    folder.writeCategories({ProgramFolder::CategoryLine("Первая", field, "http://127.0.0.1/x/")});
}

// Hidden and System make the list include dot files and dangling links, so a temporary file can't
// escape the check by its name or kind.
QStringList NamesIn(const QString& folder) {
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden, QDir::Name);
}

QString Reason(std::errc code) {
    return QString::fromLocal8Bit(std::make_error_code(code).message());
}

// Fills the disk the folder is on, so that the next write finds no room.
void FillDisk(const QString& folder) {
    // No separator is added, so `folder` has to end with one for the filler to land inside it.
    QFile filler(folder + QStringLiteral("filler"));
    QVERIFY(filler.open(QIODevice::WriteOnly));
    const QByteArray block(4096, 'f');
    // QFile buffers, so a write can succeed on a full disk; the flush after each block is what
    // meets the lack of room and ends the loop.
    while (filler.write(block) == block.size() && filler.flush()) {
    }
}

}  // namespace

class DurableFilesTest : public QObject {
    Q_OBJECT
private slots:
    void init() { FailOnUnexpectedWarnings(); }

    void closeUnderWriteFaults_data() {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("failure");  // the errc the write fails with, 0 when it succeeds
        // The same code serves twice: it is injected where no mount is possible, and it gives the
        // reason expected in the message.
        QTest::newRow("read-only folder") << "read-only" << int(std::errc::read_only_file_system);
        QTest::newRow("full disk") << "full" << int(std::errc::no_space_on_device);
        QTest::newRow("symbolic link") << "link" << 0;
        QTest::newRow("permissions 0640") << "permissions" << 0;
    }
    void closeUnderWriteFaults() {
        QFETCH(QString, fault);
        QFETCH(int, failure);
        TestEnvironment env;
        ProgramFolder folder;
        // A tmpfs of its own where the test may mount one; else the fault is injected as the
        // writer's failure.
        ScratchMount disk(QDir(folder.path()).absolutePath().toStdString(), 64 * 1024);
        // Files are made only after the mount, because mounting over the folder would hide
        // whatever was already in it.
        OneCategory(folder);
        folder.makeFolder("first");
        QString settings = folder.file(QStringLiteral("Zelvor.ini"));
        // The link's target is relative, so it resolves from the link's own folder. From here
        // `settings` names the real file, and the link dangles until that file is written below.
        if (fault == QLatin1String("link")) {
            QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("real")));
            QVERIFY(QFile::link(QStringLiteral("real/Zelvor.ini"), settings));
            settings = folder.file(QStringLiteral("real/Zelvor.ini"));
        }
        {
            // The inner block closes the file, so its bytes are on disk before the program reads
            // them.
            QFile file(settings);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(kOld);
        }
        if (fault == QLatin1String("permissions"))
            QVERIFY(::chmod(qPrintable(settings), 0640) == 0);
        // What an earlier write cut short left behind goes at the start.
        QFile(settings + QStringLiteral(".tmp-0123abcd")).open(QIODevice::WriteOnly);

        // In the link row the leftover lies in "real", beside the link's target, so the cleanup
        // has to look there and not only in the folder it is given.
        platform::PrepareFileWrites(platform::ToFsPath(folder.path()));
        QVERIFY(!QFile::exists(settings + QStringLiteral(".tmp-0123abcd")));
        auto window = OpenMainWindow(folder);
        QVERIFY(window);
        Child<QLineEdit>(window.get(), "EditMaska")->setText(QStringLiteral("new *"));
        Child<QSlider>(window.get(), "TB")->setValue(120);

        // The fault comes only after the start and the edits, so the close is the first write to
        // meet it.
        if (failure != 0) {
            if (!disk.ok()) {
                env.services.files.failure = std::make_error_code(std::errc(failure));
            } else if (fault == QLatin1String("read-only")) {
                QVERIFY(disk.makeReadOnly());
            } else {
                FillDisk(folder.path());
            }
        }
        // A failed write must not keep the window open, so this holds for the failing rows as
        // well.
        QVERIFY2(AsksToEnd(window.get(), [&] { window->close(); }), "the close did not end");

        QFile file(settings);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray now = file.readAll();
        // Only in the link row are these two different folders; elsewhere each name comes twice,
        // hence the removal of duplicates. The filler is the test's own file.
        QStringList left = NamesIn(folder.path()) + NamesIn(QFileInfo(settings).absolutePath());
        left.removeDuplicates();
        left.removeAll(QStringLiteral("filler"));
        if (failure != 0) {
            QCOMPARE(now, kOld);
            // Exactly one message: a failure reported for each key, or again on a retry, would
            // break this.
            QCOMPARE(env.messages.shown.size(), size_t(1));
            QCOMPARE(env.messages.shown[0].kind, MessageKind::StandardError);
            QCOMPARE(env.messages.shown[0].text, QStringLiteral("Unable to write to ") +
                                                     folder.file(QStringLiteral("Zelvor.ini")) +
                                                     QStringLiteral(".\n") +
                                                     Reason(std::errc(failure)) + QLatin1Char('.'));
        } else {
            QCOMPARE(now, kNew);
            QVERIFY(env.messages.shown.empty());
        }
        for (const QString& name : left)
            QVERIFY2(!name.contains(QStringLiteral(".tmp-")), qPrintable(name));
        if (fault == QLatin1String("link")) {
            // Renaming a new file onto the link's own name would leave a plain file here and the
            // old settings in "real".
            QVERIFY(QFileInfo(folder.file(QStringLiteral("Zelvor.ini"))).isSymLink());
        }
        if (fault == QLatin1String("permissions")) {
            struct stat info {};
            QVERIFY(::stat(qPrintable(settings), &info) == 0);
            // The mask drops the file type bits: a regular file's 0100640 becomes 0640. A
            // replacement created with default permissions would commonly end up as 0644.
            QCOMPARE(info.st_mode & 07777, mode_t(0640));
        }
    }

    // Saving key by key could end with the same bytes, yet a crash between the two writes would
    // leave the new Maska beside the old 200. The list of writes, not the final file, shows the
    // difference.
    void closeWritesBothKeysInOneReplacement() {
        TestEnvironment env;
        ProgramFolder folder;
        OneCategory(folder);
        folder.makeFolder("first");
        folder.writeSettings(kOld);
        auto window = OpenMainWindow(folder);
        Child<QLineEdit>(window.get(), "EditMaska")->setText(QStringLiteral("new *"));
        Child<QSlider>(window.get(), "TB")->setValue(120);
        env.services.files.forgetWritten();  // only what the close writes
        QVERIFY(AsksToEnd(window.get(), [&] { window->close(); }));
        QCOMPARE(env.services.files.written(), QList<QByteArray>{kNew});
        QCOMPARE(folder.settingsBytes(), kNew);
    }

    void folderFieldsThatLeaveImCountAsMissing_data() {
        QTest::addColumn<QString>("field");
        QTest::newRow("up and out") << "../outside";
        // A placeholder, since the program folder's path is known only when the test runs; the
        // test body swaps in the real path.
        QTest::newRow("absolute") << "<absolute>";
        QTest::newRow("a sub-folder") << "inside/inner";
        // On POSIX a backslash and a colon are ordinary characters in a name, so these last two
        // rows name plain folders inside "im" and are refused all the same.
        QTest::newRow("backslash") << "..\\outside";
        QTest::newRow("drive letter") << "C:outside";
    }
    void folderFieldsThatLeaveImCountAsMissing() {
        QFETCH(QString, field);
        TestEnvironment env;
        ProgramFolder folder;
        if (field == QLatin1String("<absolute>")) {
            field = QDir(folder.path() + QStringLiteral("outside")).absolutePath();
        }
        // The folder exists where "im/" + the field leads, and holds a picture.
        folder.addGif(field.toStdString(), QStringLiteral("a.gif"));
        // The folder was made first, so the refusal can only come from the form of the field, not
        // from a folder that isn't there.
        OneCategory(folder, field.toStdString());
        TForm1::StartResult started = TForm1::StartResult::Running;
        auto window = OpenMainWindow(folder, &started);
        QCOMPARE(started, TForm1::StartResult::MustEnd);
        // The message quotes the field as the category line gives it, not a resolved path.
        QCOMPARE(env.messages.texts(),
                 QStringList{QStringLiteral("Папка \"%1\" не найдена!\rНеобходимо создать её и "
                                            "запустить программу снова.")
                                 .arg(field)});
    }
};

QTEST_MAIN(DurableFilesTest)
#include "tst_durable_files.moc"
