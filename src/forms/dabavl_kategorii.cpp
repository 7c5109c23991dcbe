#include "forms/dabavl_kategorii.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include "core/CategoryInput.h"
#include "core/CategoryList.h"
#include "forms/RestartNeeded.h"
#include "platform/DirectoryScan.h"
#include "platform/Environment.h"
#include "platform/HandlerGuard.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/ProgramFolder.h"
#include "ui/GuardedConnect.h"
#include "ui/OneLineEdit.h"
#include "ui_dabavl_kategorii.h"

namespace core = zelvor::core;
namespace platform = zelvor::platform;

namespace {

// The example in the address field's hint points at the program's own site.
QString ExampleAddress(const QString& site) {
    const QString scheme = QStringLiteral("http://");
    QString host = site;
    if (host.startsWith(scheme, Qt::CaseInsensitive)) host.remove(0, scheme.size());
    return scheme + host + QStringLiteral("/new_category/");
}

}  // namespace

TForm_AddCategorySmiles::TForm_AddCategorySmiles(zelvor::forms::CategoryHost& host,
                                                 zelvor::platform::MessagePresenter& messages,
                                                 zelvor::core::FileWriter& files,
                                                 zelvor::platform::ProgramEnvironment& environment,
                                                 QWidget* parent)
    : QWidget(parent),
      ui(std::make_unique<Ui::TForm_AddCategorySmiles>()),
      host_(host),
      messages_(messages),
      files_(files),
      environment_(environment),
      drag_(new zelvor::ui::DragByBody(this, messages_, [this](QWidget*) { FormMouseDown(); })) {
    ui->setupUi(this);
    zelvor::ui::MakeFixedWindow(this, QSize(273, 123));
    zelvor::ui::CentreOnScreen(this);
    for (QLabel* label : {ui->Label1, ui->Label2}) label->adjustSize();
    // Presses on the panel and its labels stay there rather than dragging the window.
    ui->Panel->setAttribute(Qt::WA_NoMousePropagation);

    // The folder field takes typed characters through its key filter only: no input method
    // and no dropped text either.
    ui->Edit_NameDir->installEventFilter(this);
    ui->Edit_NameDir->setAttribute(Qt::WA_InputMethodEnabled, false);
    ui->Edit_NameDir->setAcceptDrops(false);
    ui->Button_AddCategory->setFocus();
    for (QLineEdit* edit : findChildren<QLineEdit*>()) zelvor::ui::KeepToOneLine(edit);

    zelvor::ui::ConnectGuarded(messages_, ui->Button_AddCategory, &QPushButton::clicked, this,
                               &TForm_AddCategorySmiles::Button_AddCategoryClick);
    platform::RunGuarded(messages_, [this] { FormCreate(); });
}

TForm_AddCategorySmiles::~TForm_AddCategorySmiles() = default;

void TForm_AddCategorySmiles::FormCreate() {
    setWindowTitle(QStringLiteral("Добавление категории смайлов"));
    ui->Edit_NameDir->setToolTip(QStringLiteral("Только латинские буквы, либо цифры"));
    ui->Edit_PathToServer->setToolTip(QStringLiteral("Например: ") +
                                      ExampleAddress(environment_.siteBase()));
}

void TForm_AddCategorySmiles::Edit_NameDirKeyPress(QChar& key) {
    const char16_t c = key.unicode();
    const bool taken = c == 8 || (c < 128 && core::IsFolderNameChar(static_cast<char>(c)));
    if (!taken) key = QChar();
}

bool TForm_AddCategorySmiles::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui->Edit_NameDir && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Focus keys and Delete are no characters; everything that arrives as characters,
        // the clipboard shortcuts among them, passes the filter.
        const int code = key->key();
        if (code == Qt::Key_Tab || code == Qt::Key_Backtab || code == Qt::Key_Delete ||
            key->text().isEmpty()) {
            return QWidget::eventFilter(watched, event);
        }
        // Ctrl with a letter is the control character of that letter, whatever text the
        // platform gave the event.
        QString text = key->text();
        const Qt::KeyboardModifiers modifiers = key->modifiers();
        if ((modifiers & Qt::ControlModifier) && !(modifiers & Qt::AltModifier) &&
            code >= Qt::Key_A && code <= Qt::Key_Z) {
            text = QString(QChar(static_cast<char16_t>(code - Qt::Key_A + 1)));
        }
        bool discarded = false;
        for (QChar c : text) {
            platform::RunGuarded(messages_, [&] { Edit_NameDirKeyPress(c); });
            if (c.isNull()) discarded = true;
        }
        if (discarded) return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TForm_AddCategorySmiles::CheckForbiddenChars(const QString& text, bool& failed) {
    switch (core::ForbiddenCategoryChar(text.toStdString())) {
        case '|':
            platform::ShowError(messages_, this, QStringLiteral("Символ | запрещён!"));
            failed = true;
            break;
        case '"':
            platform::ShowError(messages_, this, QStringLiteral("Символ \" запрещён!"));
            failed = true;
            break;
        default:
            break;
    }
}

bool TForm_AddCategorySmiles::IsValidServerPath(const QString& text) {
    return core::IsValidServerPath(text.toStdString());
}

void TForm_AddCategorySmiles::Button_AddCategoryClick() {
    TrimFields();
    const QString name = ui->Edit_NameCategory->text();
    const QString folder = ui->Edit_NameDir->text();
    const QString serverPath = ui->Edit_PathToServer->text();
    if (!FieldsFilledIn(name, folder, serverPath) || !FieldsAllowed(name, folder, serverPath)) {
        return;
    }
    const std::string line = core::FormatCategoryLine(
        {name.toStdString(), folder.toStdString(), WithClosingSlash(serverPath).toStdString()});
    const auto file = platform::ToFsPath(platform::CategoryListPath(host_.ProgramDir()));
    std::optional<std::vector<std::string>> lines = ListWithLine(file, line);
    if (!lines || !MakeCategoryFolder(folder)) return;
    // When the list cannot be written the folder stays, and the dialog too.
    core::WriteCategoryList(files_, file, *lines);
    Added(name, folder);
}

void TForm_AddCategorySmiles::TrimFields() {
    // Every field loses its leading and trailing blanks, in the box as well.
    for (QLineEdit* edit : findChildren<QLineEdit*>()) {
        edit->setText(QString::fromStdString(core::TrimBlanks(edit->text().toStdString())));
    }
}

bool TForm_AddCategorySmiles::FieldsFilledIn(const QString& name, const QString& folder,
                                             const QString& serverPath) {
    // Asked for in this order, one message at a time.
    if (name.isEmpty()) {
        platform::ShowError(messages_, this, QStringLiteral("Вы не указали название категории!"));
        return false;
    }
    if (folder.isEmpty()) {
        platform::ShowError(messages_, this, QStringLiteral("Вы не указали имя папки!"));
        return false;
    }
    if (serverPath.isEmpty()) {
        platform::ShowError(messages_, this, QStringLiteral("Вы не указали путь до сервера!"));
        return false;
    }
    return true;
}

bool TForm_AddCategorySmiles::FieldsAllowed(const QString& name, const QString& folder,
                                            const QString& serverPath) {
    // Characters the list file cannot hold; every field is checked.
    bool failed = false;
    CheckForbiddenChars(name, failed);
    CheckForbiddenChars(folder, failed);
    CheckForbiddenChars(serverPath, failed);
    if (failed) return false;
    // Text pasted into the folder field did not pass its key filter: the whole name must keep
    // to the same characters, so it names one folder right below "im".
    if (!core::IsValidFolderName(folder.toStdString())) {
        platform::ShowError(messages_, this,
                            QStringLiteral("Имя папки может содержать только латинские "
                                           "буквы, цифры, символы \"-\" и \"_\"!"));
        return false;
    }
    if (!IsValidServerPath(serverPath)) {
        platform::ShowError(messages_, this, QStringLiteral("Ошибка в поле \"Путь до смайлов\""));
        return false;
    }
    return true;
}

QString TForm_AddCategorySmiles::WithClosingSlash(QString serverPath) {
    // The smileys' addresses are the folder's address and the file's name.
    if (!serverPath.endsWith(QLatin1Char('/'))) serverPath += QLatin1Char('/');
    return serverPath;
}

std::optional<std::vector<std::string>> TForm_AddCategorySmiles::ListWithLine(
    const std::filesystem::path& file, const std::string& line) {
    // The list as it is on disk, with the new line at its end.
    if (core::CategoryFileHasNul(file)) {
        platform::ShowError(messages_, this, zelvor::forms::NulInListMessage());
        return std::nullopt;
    }
    std::vector<std::string> lines = core::ReadCategoryList(file);
    lines.push_back(line);
    return lines;
}

bool TForm_AddCategorySmiles::MakeCategoryFolder(const QString& folder) {
    // One level: "im" must exist, and an existing folder is not taken over.
    if (!platform::CreateFolder(platform::CategoryFolderPath(host_.ProgramDir(), folder))) {
        platform::ShowError(messages_, this,
                            QStringLiteral("Папка \"%1\" уже существует. ").arg(folder));
        return false;
    }
    return true;
}

void TForm_AddCategorySmiles::Added(const QString& name, const QString& folder) {
    platform::ShowInformation(messages_, this,
                              QStringLiteral("Новая категория \"%1\" успешно добавлена.\r"
                                             "Теперь сюда: \"im\\%2\\\" необходимо "
                                             "добавить смайлов.")
                                  .arg(name, folder));
    zelvor::forms::ShowRestartNeeded(messages_, this);
    host_.SetCategoryAdded(true);
    close();
}

void TForm_AddCategorySmiles::FormMouseDown() { drag_->startMove(this); }
