#pragma once
// The about page: the program's name, version and credits, the two links and the help file.
#include <QObject>
#include <QSet>
#include <QString>

class QWidget;

namespace Ui {
class TForm1;
}

namespace zelvor::platform {
class DesktopOpener;
class MessagePresenter;
class ProgramEnvironment;
}  // namespace zelvor::platform

namespace zelvor::app {

class AboutPage final : public QObject {
    Q_OBJECT
public:
    // `programDir` ends with "/" and holds "Help.chm"; the services outlive this.
    AboutPage(QWidget* window, Ui::TForm1& ui, platform::MessagePresenter& messages,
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
    Ui::TForm1& ui_;
    platform::MessagePresenter& messages_;
    platform::DesktopOpener& opener_;
    platform::ProgramEnvironment& environment_;
    QString programDir_;
    bool textsWanted_ = false;
    QSet<QWidget*> laidOut_;
};

}  // namespace zelvor::app
