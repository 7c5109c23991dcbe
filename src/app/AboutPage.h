#pragma once
// The about page: the program's name, version and credits, the two links and the help file.
#include <QObject>
#include <QSet>
#include <QString>

#include "platform/Services.h"

class QLabel;
class QTabWidget;
class QWidget;

namespace zelvor::app {

// The window's controls the about page fills and answers: the pages' tabs, the about page
// itself and its labels.
struct AboutControls {
    QTabWidget* PageControl1;
    QWidget* TabSheet3;
    QLabel* Label4;   // the program's name
    QLabel* Label5;   // "Автор программы:"
    QLabel* Label6;   // the author
    QLabel* Label7;   // the version
    QLabel* Label8;   // "Сайт программы:"
    QLabel* Label9;   // the contacts
    QLabel* Label10;  // the credits
    QLabel* Label14;  // the smileys' source, a link
    QLabel* Label16;  // the site, a link
};

class AboutPage final : public QObject {
    Q_OBJECT
public:
    // `programDir` ends with "/" and holds "Help.chm".
    AboutPage(QWidget* window, const AboutControls& controls, const platform::Services& services,
              const QString& programDir);

    // The window's caption now; the page's texts, in the order the start-up sets them, and the
    // sizes of every page's labels as each page is first shown.
    void ApplyTexts();
    void OpenSite();
    void OpenSmileySource();
    // "Help.chm", or the same pages in the browser where the desktop has no viewer for it.
    void OpenHelp();

private:
    void ShowingPage();
    void SetAboutTexts();

    QWidget* window_;
    AboutControls ui_;
    platform::Services services_;
    QString programDir_;
    bool textsWanted_ = false;
    QSet<QWidget*> laidOut_;
};

}  // namespace zelvor::app
