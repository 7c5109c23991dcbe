// Search across categories: Ctrl+F opens a field over the status bar; as one types, the box
// shows, in the usual grid, the smileys of every category whose file name, category name or
// words (the folder's keywords file) hold the text. Enter copies the first match, Esc (wherever
// the focus is) brings back the chosen category as it was.
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QStatusBar>
#include <QTabWidget>

#include "CategoryCatalog.h"
#include "SettingsPage.h"
#include "Unit1.h"
#include "core/CategoryList.h"
#include "core/SmileGrid.h"
#include "core/SmileKeywords.h"
#include "core/SplitDelimited.h"
#include "core/TextFile.h"
#include "platform/DirectoryScan.h"
#include "platform/HandlerGuard.h"
#include "platform/Paths.h"
#include "ui_Unit1.h"
#include "widgets/ScrollBox.h"
#include "widgets/SmileCells.h"

namespace core = zelvor::core;
namespace platform = zelvor::platform;

namespace {

// Lets Esc close the field (a line edit would otherwise pass it on unused).
class EscapeFilter : public QObject {
public:
    EscapeFilter(QObject* parent, std::function<void()> onEscape)
        : QObject(parent), onEscape_(std::move(onEscape)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            onEscape_();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> onEscape_;
};

// The words of a folder's smileys by file name (any letter case); none without a keywords file.
QHash<QString, QString> ReadKeywords(const QString& folder) {
    QHash<QString, QString> words;
    const auto bytes = core::ReadFileBytes(
        platform::ToFsPath(folder + QString::fromLatin1(core::kKeywordsFileName)));
    if (!bytes) return words;
    for (const core::SmileKeywords& entry : core::ParseSmileKeywords(*bytes)) {
        QString& shown = words[QString::fromStdString(entry.file).toCaseFolded()];
        if (!shown.isEmpty()) shown += QLatin1Char(' ');
        shown += QString::fromStdString(entry.words);
    }
    return words;
}

}  // namespace

void TForm1::SetUpSearch() {
    // It lies over the status bar and is hidden until asked for.
    SearchEdit = new QLineEdit(ui->TabSheet1);
    SearchEdit->setObjectName(QStringLiteral("SearchEdit"));
    SearchEdit->setGeometry(ui->StatusBar->geometry());
    SearchEdit->setPlaceholderText(
        QStringLiteral("Поиск смайла: имя файла, категория или слово (Esc — выход)"));
    SearchEdit->setAccessibleName(QStringLiteral("Поиск смайла"));
    SearchEdit->setClearButtonEnabled(true);
    SearchEdit->hide();
    connect(SearchEdit, &QLineEdit::textEdited, this, [this](const QString& text) {
        platform::RunGuarded([&] { SearchTextChanged(text); });
    });
    connect(SearchEdit, &QLineEdit::returnPressed, this,
            [this] { platform::RunGuarded([this] { CopyFirstMatch(); }); });
    SearchEdit->installEventFilter(
        new EscapeFilter(SearchEdit, [this] { platform::RunGuarded([this] { CloseSearch(); }); }));

    // Esc leaves the search wherever the focus is, on a result clicked as much as in the field.
    SearchEscape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    SearchEscape->setObjectName(QStringLiteral("SearchEscape"));
    SearchEscape->setEnabled(false);
    connect(SearchEscape, &QShortcut::activated, this,
            [this] { platform::RunGuarded([this] { CloseSearch(); }); });

    // The field covers the status bar: while it shows, what was copied shows just above it.
    SearchStatus = new QLabel(ui->TabSheet1);
    SearchStatus->setObjectName(QStringLiteral("SearchStatus"));
    SearchStatus->setAutoFillBackground(true);
    SearchStatus->setTextFormat(Qt::PlainText);
    SearchStatus->setIndent(4);
    SearchStatus->hide();
    connect(ui->StatusBar, &QStatusBar::messageChanged, this, [this](const QString& message) {
        if (message.isEmpty() || !SearchEdit->isVisible()) {
            SearchStatus->hide();
            return;
        }
        const QRect bar = ui->StatusBar->geometry();
        SearchStatus->setGeometry(bar.translated(0, -bar.height()));
        SearchStatus->setText(message);
        SearchStatus->show();
        SearchStatus->raise();
    });

    auto* find = new QShortcut(QKeySequence::Find, this);
    find->setObjectName(QStringLiteral("SearchShortcut"));
    connect(find, &QShortcut::activated, this,
            [this] { platform::RunGuarded([this] { OpenSearch(); }); });
}

void TForm1::OpenSearch() {
    ui->PageControl1->setCurrentWidget(ui->TabSheet1);
    // Every smiley of every category, as their folders hold them now. A folder that is missing
    // or would lead out of "im" is passed over: a search reports nothing about it.
    searchIndex_.clear();
    const auto& records = catalog_->Categories();
    for (size_t category = 0; category < records.size(); ++category) {
        const std::string& field = records[category].Folder;
        if (!core::FolderFieldStaysInside(field)) continue;
        const QString folder =
            programDir_ + QStringLiteral("im/") + QString::fromStdString(field) + QLatin1Char('/');
        if (!platform::FolderExists(folder)) continue;
        const QString name = QString::fromStdString(records[category].Name);
        const QHash<QString, QString> keywords = ReadKeywords(folder);
        for (const QString& file : platform::ListGifFiles(folder)) {
            searchIndex_.push_back({static_cast<int>(category), folder, file,
                                    name + QLatin1Char(' ') + keywords.value(file.toCaseFolded())});
        }
    }
    SearchEscape->setEnabled(true);
    SearchEdit->setGeometry(ui->StatusBar->geometry());
    SearchEdit->show();
    SearchEdit->raise();
    SearchEdit->setFocus(Qt::ShortcutFocusReason);
    SearchEdit->selectAll();
    if (!SearchEdit->text().isEmpty()) SearchTextChanged(SearchEdit->text());
}

void TForm1::SearchTextChanged(const QString& text) {
    if (text.isEmpty()) {
        // Nothing typed: the chosen category, as it was.
        if (searchActive_) FillChosenCategory();
        return;
    }
    std::vector<SmileSource> matches;
    for (const SmileSource& source : searchIndex_) {
        if (source.file.contains(text, Qt::CaseInsensitive) ||
            source.words.contains(text, Qt::CaseInsensitive)) {
            matches.push_back(source);
        }
    }

    const ShowWhenDone shown = ResetSmileBox();
    searchActive_ = true;
    smileFiles_.clear();
    smileFiles_.reserve(static_cast<qsizetype>(matches.size()));
    smileCells_->reserve(static_cast<int>(matches.size()));
    // The names are matched in memory; a match's picture is read only when its cell comes
    // near sight, so a keystroke costs the few in sight whatever the number of matches. One
    // that cannot be shown stays an empty cell.
    for (const SmileSource& match : matches) {
        smileFiles_.append(match.file);
        smileCells_->appendUnread(match.folder + match.file, settings_->AnimateSmiles());
    }
    searchMatches_ = std::move(matches);
    if (searchMatches_.empty()) {
        // Said in the box itself, where the smileys would be.
        auto* none = new QLabel(QStringLiteral("Ничего не найдено"), JvScrollBox1_->viewport());
        none->setObjectName(QStringLiteral("NothingFound"));
        none->move(core::kFirstCellLeft, core::kFirstCellTop);
        none->adjustSize();
        none->show();
    }
}

void TForm1::CopyFirstMatch() {
    if (searchActive_ && !smileFiles_.isEmpty()) CopySmileCode(0);
}

void TForm1::CloseSearch() {
    SearchEscape->setEnabled(false);
    SearchStatus->hide();
    SearchEdit->hide();
    if (searchActive_) FillChosenCategory();
    JvScrollBox1_->setFocus();
}

void TForm1::FillChosenCategory() {
    // The category chosen in the selector, unchanged by the search.
    BuildSmilePanel();
}

void TForm1::EndSearch() {
    searchActive_ = false;
    searchMatches_.clear();
    if (SearchEdit && SearchEdit->isVisible() && !SearchEdit->hasFocus()) {
        SearchEdit->hide();
        SearchEscape->setEnabled(false);
        SearchStatus->hide();
    }
}

bool TForm1::SearchHasFocus() const {
    return SearchEdit && SearchEdit->isVisible() && SearchEdit->hasFocus();
}
