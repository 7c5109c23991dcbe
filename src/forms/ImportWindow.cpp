/*
 * Shows a smiley pack, lets the user choose a category and an address, and imports it on a worker
 * thread. The constructor reads the pack through ShowPack; if that fails, the window stays without
 * a pack and keeps the error text. Button_ImportClick and ImportWithoutAsking each build a choice,
 * check its address where a new category is made, and pass it to Start. Start posts the job and
 * polls it with a timer, which calls Done back on the window's thread. The job reads source_ and
 * pack_, so they must not change while importing_ is set; stop_ is the shared flag that asks it to
 * end.
 */
#include "forms/ImportWindow.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "core/ImportPlan.h"
#include "core/PackReading.h"
#include "forms/CategoryHost.h"
#include "platform/HandlerGuard.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/SerialWorker.h"
#include "platform/XmlTree.h"
#include "ui/GuardedConnect.h"
#include "ui/OneLineEdit.h"

namespace zelvor::forms {

namespace {

QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }

// The box names this many refused or missing files; the rest are counted.
constexpr std::size_t kListed = 20;

// Keeps a message short however many files are concerned: of 23 names the first 20 are written out
// and the rest become "…и ещё 3".
QString Listed(const std::vector<QString>& names) {
    QStringList shown;
    for (std::size_t i = 0; i < names.size() && i < kListed; ++i) shown << names[i];
    if (names.size() > kListed) shown << QStringLiteral("…и ещё %1").arg(names.size() - kListed);
    return shown.join(QStringLiteral(", "));
}

}  // namespace

// Counts the pictures really stored, not those planned. The plan's hidden count may include
// refused pictures, so it is capped by the stored count: 5 hidden in the plan with 3 stored is
// reported as 3.
QString ImportReport(const platform::ImportOutcome& outcome) {
    const core::ImportPlan& plan = outcome.plan;
    QString report = QStringLiteral(
                         "Категория \"%1\" (папка \"im/%2/\", адрес %3): картинок %4, "
                         "из них скрытых %5; отсутствует файлов: %6.")
                         .arg(Text(plan.category.Name), Text(plan.category.Folder),
                              Text(plan.category.ServerUrl))
                         .arg(outcome.stored.size())
                         .arg(std::min(plan.hidden, outcome.stored.size()))
                         .arg(plan.missing.size());
    std::vector<QString> missing;
    for (const std::string& file : plan.missing) missing.push_back(Text(file));
    if (!missing.empty()) report += QStringLiteral("\rОтсутствуют: ") + Listed(missing);
    std::vector<QString> refused;
    for (const platform::RefusedPicture& picture : outcome.refused) {
        refused.push_back(Text(picture.file) + QStringLiteral(" (") + Text(picture.reason) +
                          QLatin1Char(')'));
    }
    if (!refused.empty()) report += QStringLiteral("\rНе добавлены: ") + Listed(refused);
    return report;
}

ImportWindow::ImportWindow(CategoryHost& host, platform::MessagePresenter& messages,
                           core::FileWriter& files, const QString& path, QWidget* parent)
    : QWidget(parent, Qt::Window),
      host_(host),
      messages_(messages),
      files_(files),
      // "blue/" names the folder "blue", whose name the pack may take.
      path_(QDir::cleanPath(path)) {
    setObjectName(QStringLiteral("ImportWindow"));
    setWindowTitle(QStringLiteral("Импорт набора смайлов"));
    // Closing only hides the window and does not delete it, so Done may call close() and still
    // return into a live object.
    setAttribute(Qt::WA_DeleteOnClose, false);

    auto* form = new QFormLayout;
    // Each row's caption is a control of its own name, as every control of the program is.
    const auto caption = [this](const char* name, const QString& text) {
        auto* label = new QLabel(text, this);
        label->setObjectName(QString::fromLatin1(name));
        return label;
    };
    Label_PackFormat = new QLabel(this);
    Label_PackFormat->setObjectName(QStringLiteral("Label_PackFormat"));
    // File names may hold "<" or "&"; as plain text they are shown literally and not taken for
    // markup.
    Label_PackFormat->setTextFormat(Qt::PlainText);
    form->addRow(caption("Label_Pack", QStringLiteral("Набор:")), Label_PackFormat);
    Edit_PackName = new QLineEdit(this);
    Edit_PackName->setObjectName(QStringLiteral("Edit_PackName"));
    form->addRow(caption("Label_PackName", QStringLiteral("Название категории:")), Edit_PackName);
    Label_PackCounts = new QLabel(this);
    Label_PackCounts->setObjectName(QStringLiteral("Label_PackCounts"));
    form->addRow(caption("Label_Pictures", QStringLiteral("Картинки:")), Label_PackCounts);
    Label_PackMissing = new QLabel(this);
    Label_PackMissing->setObjectName(QStringLiteral("Label_PackMissing"));
    Label_PackMissing->setTextFormat(Qt::PlainText);
    Label_PackMissing->setWordWrap(true);
    form->addRow(QString(), Label_PackMissing);
    CB_ImportInto = new QComboBox(this);
    CB_ImportInto->setObjectName(QStringLiteral("CB_ImportInto"));
    CB_ImportInto->addItem(QStringLiteral("Новая категория"));
    for (const core::CategoryRecord& record : host_.Categories()) {
        CB_ImportInto->addItem(QStringLiteral("В категорию \"%1\"").arg(Text(record.Name)));
    }
    form->addRow(caption("Label_ImportInto", QStringLiteral("Куда:")), CB_ImportInto);
    Label_PackAddress = new QLabel(QStringLiteral("Адрес картинок на сервере:"), this);
    Label_PackAddress->setObjectName(QStringLiteral("Label_PackAddress"));
    Edit_PackAddress = new QLineEdit(QStringLiteral("http://"), this);
    Edit_PackAddress->setObjectName(QStringLiteral("Edit_PackAddress"));
    form->addRow(Label_PackAddress, Edit_PackAddress);
    Label_AddressExample = new QLabel(this);
    Label_AddressExample->setObjectName(QStringLiteral("Label_AddressExample"));
    Label_AddressExample->setTextFormat(Qt::PlainText);
    Label_AddressExample->setWordWrap(true);
    form->addRow(QString(), Label_AddressExample);
    for (QLineEdit* edit : {Edit_PackName, Edit_PackAddress}) ui::KeepToOneLine(edit);

    ImportProgress = new QProgressBar(this);
    ImportProgress->setObjectName(QStringLiteral("ImportProgress"));
    ImportProgress->setValue(0);
    // Hidden until Start shows it; Done hides it again.
    ImportProgress->hide();
    Button_Import = new QPushButton(QStringLiteral("Импортировать"), this);
    Button_Import->setObjectName(QStringLiteral("Button_Import"));
    Button_Import->setDefault(true);
    Button_CancelImport = new QPushButton(QStringLiteral("Отмена"), this);
    Button_CancelImport->setObjectName(QStringLiteral("Button_CancelImport"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ImportProgress, 1);
    buttons->addStretch();
    buttons->addWidget(Button_Import);
    buttons->addWidget(Button_CancelImport);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    setMinimumWidth(460);

    ui::ConnectGuarded(messages_, Button_Import, &QPushButton::clicked, this,
                       &ImportWindow::Button_ImportClick);
    connect(Button_CancelImport, &QPushButton::clicked, this, &QWidget::close);
    connect(Edit_PackAddress, &QLineEdit::textChanged, this, &ImportWindow::ShowAddress);
    connect(CB_ImportInto, &QComboBox::currentIndexChanged, this, &ImportWindow::ShowAddress);
    // A pack that cannot be read must not stop the window from being built. Both pointers are
    // cleared because the failure may come after source_ was opened, and the text is kept for
    // ImportWithoutAsking to report.
    try {
        ShowPack(path_);
    } catch (const std::exception& error) {
        source_.reset();
        pack_.reset();
        readError_ = platform::ShownText(error);
    }
    Button_Import->setEnabled(HasPack());
}

ImportWindow::~ImportWindow() {
    // An import under way stops after the picture it is on and removes what it had made.
    stop_->store(true);
    // The worker is ended here by hand, while the members its job uses still exist; left to the
    // order of member destruction, the job could outlive the pack it reads.
    worker_.reset();
}

void ImportWindow::ShowPack(const QString& path) {
    // The source is kept after the pack has been read, since the import takes it again together
    // with the pack.
    source_ = platform::OpenPackSource(platform::ToFsPath(path));
    pack_ = core::ReadPack(*source_, platform::ParseXml);
    const core::SmileyPack& pack = *pack_;
    Label_PackFormat->setText(Text(std::string(core::PackFormatName(pack.format))) +
                              QStringLiteral(": ") + QFileInfo(path).fileName());
    // Only a suggestion: the import takes whatever the box holds when the button is pressed.
    Edit_PackName->setText(Text(pack.name));
    const auto hidden = std::count_if(pack.entries.begin(), pack.entries.end(),
                                      [](const core::PackEntry& entry) { return entry.hidden; });
    Label_PackCounts->setText(QStringLiteral("%1, из них скрытых %2; отсутствует файлов: %3")
                                  .arg(pack.entries.size())
                                  .arg(hidden)
                                  .arg(pack.missing.size()));
    std::vector<QString> missing;
    for (const std::string& file : pack.missing) missing.push_back(Text(file));
    Label_PackMissing->setText(missing.empty() ? QString()
                                               : QStringLiteral("Отсутствуют: ") + Listed(missing));
    Label_PackMissing->setVisible(!missing.empty());
    if (pack.format == core::PackFormat::PhpBB) {
        Label_PackAddress->setText(QStringLiteral("Адрес форума:"));
    }
    // Called directly, because the address box and the list signal only changes and the first
    // example needs the pack.
    ShowAddress();
}

void ImportWindow::ShowAddress() {
    // An index of -1, no line chosen, counts as a new category too.
    const bool intoNew = CB_ImportInto->currentIndex() <= 0;
    Edit_PackAddress->setEnabled(intoNew);
    // An existing category has its own address, so the box is disabled and what was typed there is
    // not checked.
    if (!pack_ || !intoNew) {
        Label_AddressExample->setText(
            intoNew ? QString() : QStringLiteral("Картинки получат адрес этой категории."));
        return;
    }
    // Where the first picture will be found, as its codes will name it.
    try {
        // ImportAddress throws on an address it refuses, and this serves as the test while the
        // user types: the hint replaces the example and no message box appears. The pack's format
        // takes part, so the same text may give different addresses.
        const std::string base =
            core::ImportAddress(pack_->format, Edit_PackAddress->text().trimmed().toStdString());
        Label_AddressExample->setText(QStringLiteral("Картинки будут по адресу: ") + Text(base));
    } catch (const std::exception&) {
        Label_AddressExample->setText(
            QStringLiteral("Укажите адрес, начиная с http:// или https://"));
    }
}

void ImportWindow::Button_ImportClick() {
    // A second import must not start over a running one, as both would share the pack and the
    // progress bar.
    if (!pack_ || importing_) return;
    core::ImportChoice choice;
    choice.name = Edit_PackName->text().trimmed().toStdString();
    const int into = CB_ImportInto->currentIndex();
    if (into > 0 && into - 1 < static_cast<int>(host_.Categories().size())) {
        choice.intoFolder = host_.Categories()[static_cast<std::size_t>(into - 1)].Folder;
    } else {
        choice.address = Edit_PackAddress->text().trimmed().toStdString();
        // A refused address is said before anything is written.
        try {
            (void)core::ImportAddress(pack_->format, choice.address);
        } catch (const std::exception& error) {
            platform::ShowError(messages_, this, platform::ShownText(error));
            Edit_PackAddress->setFocus();
            return;
        }
    }
    Start(choice);
}

// Imports with no questions and no message boxes, always into a new category under the pack's own
// name. With no pack or a refused address, finished is emitted before this returns, so the caller
// must connect to it first.
void ImportWindow::ImportWithoutAsking(const QString& address) {
    asking_ = false;
    if (!pack_) {
        emit finished(false, QString(), readError_);
        return;
    }
    core::ImportChoice choice;
    choice.name = pack_->name;
    choice.address = address.trimmed().toStdString();
    try {
        (void)core::ImportAddress(pack_->format, choice.address);
    } catch (const std::exception& error) {
        emit finished(false, QString(), platform::ShownText(error));
        return;
    }
    Start(choice);
}

// Needs a pack and no import under way; both callers see to the pack. The flag is set before the
// job is posted, so that closing the window from now on asks the job to stop.
void ImportWindow::Start(const core::ImportChoice& choice) {
    importing_ = true;
    Button_Import->setEnabled(false);
    // A first range from the pack's entries, used until the job reports a total of its own.
    ImportProgress->setRange(0, static_cast<int>(pack_->entries.size()));
    ImportProgress->setValue(0);
    ImportProgress->show();
    // Made at the first import and kept for later ones, as the button is enabled again after a
    // failure.
    if (!worker_) worker_ = std::make_unique<platform::SerialWorker>();
    // What the import's thread hands back: its progress in atomics, its outcome once
    // `finished` says so. The window looks at it rather than being posted to, so that nothing
    // else crosses between the threads.
    struct Run {
        std::atomic<std::size_t> done{0};
        std::atomic<std::size_t> total{0};
        std::atomic<bool> finished{false};
        std::optional<platform::ImportOutcome> outcome;
        QString error;
    };
    // Owned jointly by the job and the timer's handler, so it lives until the later of them lets
    // go.
    auto run = std::make_shared<Run>();
    // The choice and the program folder are copied, and the folder is asked of the host here, on
    // the window's thread. The stop flag is a shared copy; the file writer and, through this, the
    // source and the pack are used in place and must outlive the job.
    worker_->post(
        [this, run, choice, stop = stop_, programDir = host_.ProgramDir(), &writer = files_] {
            try {
                run->outcome =
                    platform::ImportPack(writer, platform::ToFsPath(programDir), *source_, *pack_,
                                         choice, [&](std::size_t done, std::size_t total) {
                                             run->total.store(total);
                                             run->done.store(done);
                                             // Returning false is how the job is told to stop; the
                                             // flag is looked at each time progress is reported.
                                             return !stop->load();
                                         });
            } catch (const std::exception& failure) {
                run->error = platform::ShownText(failure);
            }
            // Must stay the last step. The release here pairs with the acquire in the timer's
            // handler: a handler that sees true also sees the finished outcome and error, which
            // have no lock of their own.
            run->finished.store(true, std::memory_order_release);
        });
    // A child of the window, so it goes with it and cannot fire on a destroyed one.
    auto* watch = new QTimer(this);
    watch->setInterval(30);
    connect(watch, &QTimer::timeout, this, [this, run, watch] {
        if (run->finished.load(std::memory_order_acquire)) {
            // Stopped before Done is called: a message box runs an event loop of its own, in which
            // a live timer would fire again and call Done twice. It is deleted later because its
            // own signal is still being handled.
            watch->stop();
            watch->deleteLater();
            platform::RunGuarded(messages_, [&] { Done(run->outcome, run->error); });
            return;
        }
        // A total of 0 means no progress reported yet. It is passed over, since a range of 0 to 0
        // would turn the bar into Qt's busy indicator.
        if (const std::size_t total = run->total.load()) {
            ImportProgress->setRange(0, static_cast<int>(total));
            ImportProgress->setValue(static_cast<int>(run->done.load()));
        }
    });
    watch->start();
}

void ImportWindow::Done(const std::optional<platform::ImportOutcome>& outcome,
                        const QString& error) {
    // Cleared first: closeEvent refuses to close while it is set, and the close() calls below
    // would have no effect.
    importing_ = false;
    ImportProgress->hide();
    Button_Import->setEnabled(true);
    // Without an outcome the import threw, and error holds the text; a stopped one returned
    // normally but added nothing.
    if (!outcome || outcome->stopped) {
        const QString why =
            outcome ? QStringLiteral("Импорт остановлен; ничего не добавлено.") : error;
        // Someone who closed the window has asked for the stop and needs no message about it. The
        // caller of ImportWithoutAsking gets the reason through the signal alone.
        if (asking_ && !stop_->load()) platform::ShowError(messages_, this, why);
        emit finished(false, QString(), why);
        // Completes the close that closeEvent put off. Members are still used after the signal, so
        // a receiver must not delete the window directly in its slot.
        if (stop_->load()) close();
        return;
    }
    // The selector and the panel follow at once, as after the category editor.
    if (!host_.LoadCategories()) return;
    const QString report = ImportReport(*outcome);
    emit finished(true, Text(outcome->plan.category.Folder), report);
    // A window that does not ask stays as it is after success; closing it is left to whoever
    // receives finished.
    if (asking_) {
        platform::ShowInformation(messages_, this, report);
        close();
    }
}

// Closing during an import takes two passes: the first sets the flag and is ignored, the second
// comes from Done once the job has ended. The cancel button is connected to close() and goes the
// same way.
void ImportWindow::closeEvent(QCloseEvent* event) {
    if (importing_) {
        // Stopped, the import removes what it had made; the window closes once it has.
        stop_->store(true);
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

}  // namespace zelvor::forms
