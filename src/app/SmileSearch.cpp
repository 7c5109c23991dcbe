#include "SmileSearch.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QStatusBar>
#include <QTabWidget>
#include <functional>

#include "CodeCopier.h"
#include "SearchIndex.h"
#include "SmileIndex.h"
#include "SmilePanel.h"
#include "ui/GuardedConnect.h"
#include "widgets/ScrollBox.h"

namespace zelvor::app {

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

SmileSearch::SmileSearch(SmilePanel& panel, CodeCopier& codes, SearchIndex& index,
                         const SearchPlace& place, platform::MessagePresenter& messages)
    : QObject(place.window),
      panel_(panel),
      codes_(codes),
      index_(index),
      pages_(place.pages),
      page_(place.page),
      status_(place.status),
      messages_(messages) {
    setObjectName(QStringLiteral("SmileSearch"));
    // The field and its confirmation line are made when the search is first opened: the
    // field's clear button looks its icon up in the desktop's icon theme, which the first
    // frame has no use for.

    // Esc leaves the search wherever the focus is, on a result clicked as much as in the field.
    SearchEscape = new QShortcut(QKeySequence(Qt::Key_Escape), place.window);
    SearchEscape->setObjectName(QStringLiteral("SearchEscape"));
    SearchEscape->setEnabled(false);
    ui::ConnectGuarded(messages, SearchEscape, &QShortcut::activated, this, &SmileSearch::Close);

    // A listing that comes in while matches show (a folder changed) shows them afresh.
    ui::ConnectGuarded(messages, &index_, &SearchIndex::changed, this, [this] {
        if (showingMatches_ && SearchEdit && SearchEdit->isVisible() &&
            !SearchEdit->text().isEmpty()) {
            TextChanged(SearchEdit->text());
        }
    });

    auto* find = new QShortcut(QKeySequence::Find, place.window);
    find->setObjectName(QStringLiteral("SearchShortcut"));
    ui::ConnectGuarded(messages, find, &QShortcut::activated, this, &SmileSearch::Open);
}

void SmileSearch::MakeField() {
    // It lies over the status bar and is hidden until asked for.
    SearchEdit = new QLineEdit(page_);
    SearchEdit->setObjectName(QStringLiteral("SearchEdit"));
    SearchEdit->setGeometry(status_->geometry());
    SearchEdit->setPlaceholderText(
        QStringLiteral("Поиск смайла: имя файла, категория или слово (Esc — выход)"));
    SearchEdit->setAccessibleName(QStringLiteral("Поиск смайла"));
    SearchEdit->setClearButtonEnabled(true);
    SearchEdit->hide();
    ui::ConnectGuarded(messages_, SearchEdit, &QLineEdit::textEdited, this,
                       &SmileSearch::TextChanged);
    ui::ConnectGuarded(messages_, SearchEdit, &QLineEdit::returnPressed, this,
                       &SmileSearch::CopyFirstMatch);
    SearchEdit->installEventFilter(
        new EscapeFilter(SearchEdit, ui::Guarded(messages_, this, &SmileSearch::Close)));

    // The field covers the status bar: while it shows, what was copied shows just above it.
    SearchStatus = new QLabel(page_);
    SearchStatus->setObjectName(QStringLiteral("SearchStatus"));
    SearchStatus->setAutoFillBackground(true);
    SearchStatus->setTextFormat(Qt::PlainText);
    SearchStatus->setIndent(4);
    // As every label of the window: a press on it does not drag the window.
    SearchStatus->setAttribute(Qt::WA_NoMousePropagation);
    SearchStatus->hide();
    connect(status_, &QStatusBar::messageChanged, this, [this](const QString& message) {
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
}

void SmileSearch::Open() {
    if (!SearchEdit) MakeField();
    pages_->setCurrentWidget(page_);
    // Listed away from the window long before, as a rule; a search opened before the first
    // listing came in waits for it.
    index_.WaitForFirstListing();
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
    std::vector<SmileSource> matches = MatchSmiles(index_.Sources(), text);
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
    if (SearchEdit) {
        SearchStatus->hide();
        SearchEdit->hide();
    }
    if (showingMatches_) emit chosenCategoryWanted();
    panel_.Box()->setFocus();
}

void SmileSearch::Leave() {
    showingMatches_ = false;
    if (SearchEdit && SearchEdit->isVisible() && !SearchEdit->hasFocus()) {
        SearchEdit->hide();
        SearchEscape->setEnabled(false);
        SearchStatus->hide();
    }
}

bool SmileSearch::HasFocus() const {
    return SearchEdit && SearchEdit->isVisible() && SearchEdit->hasFocus();
}

}  // namespace zelvor::app
