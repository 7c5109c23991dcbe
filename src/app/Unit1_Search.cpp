// Search across categories: Ctrl+F opens a field over the status bar; as one types, the box
// shows the smileys of every category whose file names hold the text, in the usual grid.
// Enter copies the first match, Esc brings back the chosen category as it was.
#include <QKeyEvent>
#include <QLineEdit>
#include <QShortcut>
#include <QStatusBar>
#include <QTabWidget>

#include "Unit1.h"
#include "core/CategoryList.h"
#include "core/SplitDelimited.h"
#include "platform/DirectoryScan.h"
#include "platform/HandlerGuard.h"
#include "platform/ScrollBox.h"
#include "platform/SmileCells.h"
#include "ui_Unit1.h"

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

}  // namespace

void TForm1::SetUpSearch() {
    // It lies over the status bar and is hidden until asked for.
    SearchEdit = new QLineEdit(ui->TabSheet1);
    SearchEdit->setObjectName(QStringLiteral("SearchEdit"));
    SearchEdit->setGeometry(ui->StatusBar->geometry());
    SearchEdit->setPlaceholderText(QStringLiteral("Поиск смайла по имени файла (Esc — выход)"));
    SearchEdit->setClearButtonEnabled(true);
    SearchEdit->hide();
    connect(SearchEdit, &QLineEdit::textEdited, this, [this](const QString& text) {
        platform::RunGuarded([&] { SearchTextChanged(text); });
    });
    connect(SearchEdit, &QLineEdit::returnPressed, this,
            [this] { platform::RunGuarded([this] { CopyFirstMatch(); }); });
    SearchEdit->installEventFilter(
        new EscapeFilter(SearchEdit, [this] { platform::RunGuarded([this] { CloseSearch(); }); }));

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
    for (size_t category = 0; category < categoryLines_.size(); ++category) {
        const std::string field = core::GetCategoryField(categoryLines_[category], 2);
        if (!core::FolderFieldStaysInside(field)) continue;
        const QString folder =
            programDir_ + QStringLiteral("im/") + QString::fromStdString(field) + QLatin1Char('/');
        if (!platform::FolderExists(folder)) continue;
        for (const QString& file : platform::ListGifFiles(folder)) {
            searchIndex_.push_back({static_cast<int>(category), folder, file});
        }
    }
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
        if (source.file.contains(text, Qt::CaseInsensitive)) matches.push_back(source);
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
        smileCells_->appendUnread(match.folder + match.file, animateSmiles_);
    }
    searchMatches_ = std::move(matches);
}

void TForm1::CopyFirstMatch() {
    if (searchActive_ && !smileFiles_.isEmpty()) CopySmileCode(0);
}

void TForm1::CloseSearch() {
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
    if (SearchEdit && SearchEdit->isVisible() && !SearchEdit->hasFocus()) SearchEdit->hide();
}

bool TForm1::SearchHasFocus() const {
    return SearchEdit && SearchEdit->isVisible() && SearchEdit->hasFocus();
}
