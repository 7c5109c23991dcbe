#pragma once
// Search across categories: Ctrl+F opens the field "SearchEdit" over the status bar; as one
// types, the box shows, in the usual grid, the smileys of every category whose file name,
// category name or words (the folder's keywords file) hold the text. Enter copies the first
// match, Esc (wherever the focus is) brings back the chosen category as it was. What it looks
// through is the search index, listed away from the window.
#include <QObject>
#include <QString>

#include "SmileSource.h"

class QLabel;
class QLineEdit;
class QShortcut;
class QStatusBar;
class QTabWidget;
class QWidget;

namespace zelvor::platform {
class MessagePresenter;
}  // namespace zelvor::platform

namespace zelvor::app {

class CodeCopier;
class SearchIndex;
class SmilePanel;

// Where the search shows: its field and confirmation line go on `page` (of `pages`), over
// `status`; its keys work anywhere in `window`.
struct SearchPlace {
    QTabWidget* pages;
    QWidget* page;
    QStatusBar* status;
    QWidget* window;
};

class SmileSearch : public QObject {
    Q_OBJECT
public:
    // `index` outlives the search.
    SmileSearch(SmilePanel& panel, CodeCopier& codes, SearchIndex& index, const SearchPlace& place,
                platform::MessagePresenter& messages);

    // Whether one is typing in the field.
    bool HasFocus() const;
    // The chosen category is being shown again: the matches are left behind, and the field
    // closes unless one is typing in it.
    void Leave();

signals:
    // The chosen category is to be shown again, as it was.
    void chosenCategoryWanted();

private:
    void MakeField();
    void Open();
    void TextChanged(const QString& text);
    void CopyFirstMatch();
    void Close();

    SmilePanel& panel_;
    CodeCopier& codes_;
    SearchIndex& index_;
    QTabWidget* pages_;
    QWidget* page_;
    QStatusBar* status_;
    platform::MessagePresenter& messages_;
    // Made when the search is first opened.
    QLineEdit* SearchEdit = nullptr;
    QShortcut* SearchEscape = nullptr;
    QLabel* SearchStatus = nullptr;
    bool showingMatches_ = false;
};

}  // namespace zelvor::app
