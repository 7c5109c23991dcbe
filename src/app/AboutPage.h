#pragma once
// The about page: the program's name, version and credits, the two links and the help file.
#include <QObject>
#include <QString>

#include "platform/Services.h"

class QWidget;

namespace Ui {
class TForm1;
}

namespace zelvor::app {

class AboutPage final : public QObject {
    Q_OBJECT
public:
    // `programDir` ends with "/" and holds "Help.chm".
    AboutPage(QWidget* window, Ui::TForm1& ui, const platform::Services& services,
              const QString& programDir);

    // The window's caption and the page's texts, in the order the start-up sets them.
    void ApplyTexts();
    void OpenSite();
    void OpenSmileySource();
    // "Help.chm", or the same pages in the browser where the desktop has no viewer for it.
    void OpenHelp();

private:
    QWidget* window_;
    Ui::TForm1& ui_;
    platform::Services services_;
    QString programDir_;
};

}  // namespace zelvor::app
