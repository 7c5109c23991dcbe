#include "AboutPage.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QTabWidget>

#include "core/SiteAddress.h"
#include "core/Version.h"
#include "platform/DesktopOpener.h"
#include "platform/Environment.h"
#include "platform/Messages.h"
#include "widgets/Accessibility.h"

namespace zelvor::app {
namespace {

// The date is that of the version's release.
const QString kVersionText =
    QStringLiteral("Версия: %1 (12.04.08)").arg(QString::fromLatin1(core::kProgramVersion));
const QString kAuthor = QStringLiteral("команда Zelvor");
const QString kContacts = QStringLiteral("Контакты: zelvor@example.org");
const QString kSiteCaption = QStringLiteral("Сайт программы:");

// The site the smileys come from, shown and opened by the page.
QString SmileySourceAddress(const QString& site) {
    return QString::fromStdString(core::SmileySourceAddress(site.toStdString()));
}

}  // namespace

AboutPage::AboutPage(QWidget* window, const AboutControls& controls,
                     platform::MessagePresenter& messages, platform::DesktopOpener& opener,
                     platform::ProgramEnvironment& environment, const QString& programDir)
    : QObject(window),
      window_(window),
      ui_(controls),
      messages_(messages),
      opener_(opener),
      environment_(environment),
      programDir_(programDir) {
    setObjectName(QStringLiteral("AboutPage"));
    widgets::MarkAsLink(ui_.Label16);
    widgets::MarkAsLink(ui_.Label14);
    // A page's labels take their texts and sizes when it is first shown: laying out text in
    // fonts the first frame does not show (the about page's large and bold ones) is work the
    // start-up has no use for.
    connect(ui_.PageControl1, &QTabWidget::currentChanged, this, [this] { ShowingPage(); });
}

void AboutPage::ApplyTexts() {
    window_->setWindowTitle(QStringLiteral("Zelvor"));
    // A press on a label stays with it rather than dragging the window.
    for (QLabel* label : window_->findChildren<QLabel*>()) {
        label->setAttribute(Qt::WA_NoMousePropagation);
    }
    textsWanted_ = true;
    ShowingPage();
}

void AboutPage::ShowingPage() {
    if (!textsWanted_) return;
    QWidget* page = ui_.PageControl1->currentWidget();
    if (!page || laidOut_.contains(page)) return;
    laidOut_.insert(page);
    if (page == ui_.TabSheet3) SetAboutTexts();
    // Labels take the size of their text.
    for (QLabel* label : page->findChildren<QLabel*>()) label->adjustSize();
}

void AboutPage::SetAboutTexts() {
    const QString site = environment_.siteBase();
    ui_.Label9->setText(kContacts);
    ui_.Label4->setText(QStringLiteral("Zelvor"));
    ui_.Label7->setText(kVersionText);
    ui_.Label8->setText(kSiteCaption);
    ui_.Label16->setText(site);
    ui_.Label5->setText(QStringLiteral("Автор программы:"));
    ui_.Label6->setText(kAuthor);
    // The smileys are the project's own drawings, published on the program's site.
    ui_.Label14->setText(SmileySourceAddress(site));
    ui_.Label10->setText(QStringLiteral("Помощь в создании программы оказывали: ") +
                         QStringLiteral("пользователи и тестировщики"));
}

void AboutPage::OpenSite() { platform::OpenAddress(opener_, messages_, environment_.siteBase()); }

void AboutPage::OpenSmileySource() {
    platform::OpenAddress(opener_, messages_, SmileySourceAddress(environment_.siteBase()));
}

void AboutPage::OpenHelp() {
    const QString path = QDir::toNativeSeparators(programDir_ + QStringLiteral("Help.chm"));
    if (!QFileInfo(path).isFile()) {
        platform::ShowError(messages_, window_,
                            QStringLiteral("Файл помощи \"%1\" не найден.").arg(path));
        return;
    }
    // Where the desktop has no viewer for the help file, the same pages open in the browser.
    const QString pages = programDir_ + QStringLiteral("help/index.html");
    if (!opener_.hasChmViewer() && QFileInfo(pages).isFile()) {
        platform::OpenLocalFile(opener_, messages_, QDir::toNativeSeparators(pages));
        return;
    }
    platform::OpenLocalFile(opener_, messages_, path);
}

}  // namespace zelvor::app
