#pragma once
// The about page: the program's name, version and credits, the two links and the help file.
#include <QObject>
#include <QSet>
#include <QString>

class QLabel;
class QTabWidget;
class QWidget;

namespace zelvor::platform {
class DesktopOpener;
class MessagePresenter;
class ProgramEnvironment;
}  // namespace zelvor::platform

namespace zelvor::app {

// The window's controls the about page fills and answers: the pages' tabs, the about page
// itself and its labels.
struct AboutControls {
    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet3 = nullptr;
    QLabel* Label4 = nullptr;   // the program's name
    QLabel* Label5 = nullptr;   // "Автор программы:"
    QLabel* Label6 = nullptr;   // the author
    QLabel* Label7 = nullptr;   // the version
    QLabel* Label8 = nullptr;   // "Сайт программы:"
    QLabel* Label9 = nullptr;   // the contacts
    QLabel* Label10 = nullptr;  // the credits
    QLabel* Label14 = nullptr;  // the smileys' source, a link
    QLabel* Label16 = nullptr;  // the site, a link
};

class AboutPage final : public QObject {
    Q_OBJECT
public:
    // `programDir` ends with "/" and holds "Help.chm"; the services outlive this.
    AboutPage(QWidget* window, const AboutControls& controls, platform::MessagePresenter& messages,
              platform::DesktopOpener& opener, platform::ProgramEnvironment& environment,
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
    platform::MessagePresenter& messages_;
    platform::DesktopOpener& opener_;
    platform::ProgramEnvironment& environment_;
    QString programDir_;
    bool textsWanted_ = false;
    QSet<QWidget*> laidOut_;
};

}  // namespace zelvor::app
