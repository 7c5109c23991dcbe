#include "SmileSearch.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QStatusBar>
#include <QTabWidget>
#include <functional>

#include "CategoryCatalog.h"
#include "CodeCopier.h"
#include "SmileIndex.h"
#include "SmilePanel.h"
#include "core/CategoryList.h"
#include "platform/GuardedConnect.h"
#include "widgets/ScrollBox.h"

namespace zelvor::app {

namespace core = zelvor::core;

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

SmileSearch::SmileSearch(SmilePanel& panel, CodeCopier& codes,
                         const std::vector<core::CategoryRecord>& categories,
                         const QString& programDir, QTabWidget* pages, QWidget* page,
                         QStatusBar* status, QWidget* window, platform::MessagePresenter& messages)
    : QObject(window),
      panel_(panel),
      codes_(codes),
      categories_(categories),
      programDir_(programDir),
      pages_(pages),
      page_(page),
      status_(status) {
    setObjectName(QStringLiteral("SmileSearch"));
    // It lies over the status bar and is hidden until asked for.
    SearchEdit = new QLineEdit(page);
    SearchEdit->setObjectName(QStringLiteral("SearchEdit"));
    SearchEdit->setGeometry(status->geometry());
    SearchEdit->setPlaceholderText(
        QStringLiteral("Поиск смайла: имя файла, категория или слово (Esc — выход)"));
    SearchEdit->setAccessibleName(QStringLiteral("Поиск смайла"));
    SearchEdit->setClearButtonEnabled(true);
    SearchEdit->hide();
    platform::ConnectGuarded(messages, SearchEdit, &QLineEdit::textEdited, this,
                             &SmileSearch::TextChanged);
    platform::ConnectGuarded(messages, SearchEdit, &QLineEdit::returnPressed, this,
                             &SmileSearch::CopyFirstMatch);
    SearchEdit->installEventFilter(
        new EscapeFilter(SearchEdit, platform::Guarded(messages, this, &SmileSearch::Close)));

    // Esc leaves the search wherever the focus is, on a result clicked as much as in the field.
    SearchEscape = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    SearchEscape->setObjectName(QStringLiteral("SearchEscape"));
    SearchEscape->setEnabled(false);
    platform::ConnectGuarded(messages, SearchEscape, &QShortcut::activated, this,
                             &SmileSearch::Close);

    // The field covers the status bar: while it shows, what was copied shows just above it.
    SearchStatus = new QLabel(page);
    SearchStatus->setObjectName(QStringLiteral("SearchStatus"));
    SearchStatus->setAutoFillBackground(true);
    SearchStatus->setTextFormat(Qt::PlainText);
    SearchStatus->setIndent(4);
    SearchStatus->hide();
    connect(status, &QStatusBar::messageChanged, this, [this](const QString& message) {
        if (message.isEmpty() || !SearchEdit->isVisible()) {
            SearchStatus->hide();
            return;
        }
        const QRect bar = status_->geometry();
        SearchStatus->setGeometry(bar.translated(0, -bar.height()));
        SearchStatus->setText(message);
        SearchStatus->show();
        SearchStatus->raise();
    });

    auto* find = new QShortcut(QKeySequence::Find, window);
    find->setObjectName(QStringLiteral("SearchShortcut"));
    platform::ConnectGuarded(messages, find, &QShortcut::activated, this, &SmileSearch::Open);
}

void SmileSearch::Open() {
    pages_->setCurrentWidget(page_);
    // Every smiley of every category, as their folders hold them now. A folder that is missing
    // or would lead out of "im" is passed over: a search reports nothing about it.
    index_ = IndexSmiles(programDir_, categories_);
    SearchEscape->setEnabled(true);
    SearchEdit->setGeometry(status_->geometry());
    SearchEdit->show();
    SearchEdit->raise();
    SearchEdit->setFocus(Qt::ShortcutFocusReason);
    SearchEdit->selectAll();
    if (!SearchEdit->text().isEmpty()) TextChanged(SearchEdit->text());
}

void SmileSearch::TextChanged(const QString& text) {
    if (text.isEmpty()) {
        // Nothing typed: the chosen category, as it was.
        if (showingMatches_) emit chosenCategoryWanted();
        return;
    }
    std::vector<SmileSource> matches = MatchSmiles(index_, text);
    // The names are matched in memory; the box reads a match's picture only when its cell
    // comes near sight, so a keystroke costs the few in sight whatever the number of matches.
    panel_.ShowSources(std::move(matches));
    showingMatches_ = true;
}

void SmileSearch::CopyFirstMatch() {
    if (showingMatches_ && !panel_.Sources().empty()) codes_.CopySmileCode(0);
}

void SmileSearch::Close() {
    SearchEscape->setEnabled(false);
    SearchStatus->hide();
    SearchEdit->hide();
    if (showingMatches_) emit chosenCategoryWanted();
    panel_.Box()->setFocus();
}

void SmileSearch::Leave() {
    showingMatches_ = false;
    if (SearchEdit->isVisible() && !SearchEdit->hasFocus()) {
        SearchEdit->hide();
        SearchEscape->setEnabled(false);
        SearchStatus->hide();
    }
}

bool SmileSearch::HasFocus() const { return SearchEdit->isVisible() && SearchEdit->hasFocus(); }

}  // namespace zelvor::app
