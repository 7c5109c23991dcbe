#include "AboutPage.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>

#include "core/SiteAddress.h"
#include "core/Version.h"
#include "platform/DesktopOpener.h"
#include "platform/Environment.h"
#include "platform/Messages.h"
#include "ui_Unit1.h"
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
QString SmileySourceAddress() {
    return QString::fromStdString(core::SmileySourceAddress(platform::SiteBase().toStdString()));
}

}  // namespace

AboutPage::AboutPage(QWidget* window, Ui::TForm1& ui, const platform::Services& services,
                     const QString& programDir)
    : QObject(window), window_(window), ui_(ui), services_(services), programDir_(programDir) {
    setObjectName(QStringLiteral("AboutPage"));
    widgets::MarkAsLink(ui_.Label16);
    widgets::MarkAsLink(ui_.Label14);
}

void AboutPage::ApplyTexts() {
    const QString site = platform::SiteBase();
    window_->setWindowTitle(QStringLiteral("Zelvor"));
    ui_.Label9->setText(kContacts);
    ui_.Label4->setText(QStringLiteral("Zelvor"));
    ui_.Label7->setText(kVersionText);
    ui_.Label8->setText(kSiteCaption);
    ui_.Label16->setText(site);
    ui_.Label5->setText(QStringLiteral("Автор программы:"));
    ui_.Label6->setText(kAuthor);
    // The smileys are the project's own drawings, published on the program's site.
    ui_.Label14->setText(SmileySourceAddress());
    ui_.Label10->setText(QStringLiteral("Помощь в создании программы оказывали: ") +
                         QStringLiteral("пользователи и тестировщики"));
    // Labels take the size of their text, and a press on one stays with it rather than
    // dragging the window.
    for (QLabel* label : window_->findChildren<QLabel*>()) {
        label->adjustSize();
        label->setAttribute(Qt::WA_NoMousePropagation);
    }
}

void AboutPage::OpenSite() {
    platform::OpenAddress(services_.opener, services_.messages, platform::SiteBase());
}

void AboutPage::OpenSmileySource() {
    platform::OpenAddress(services_.opener, services_.messages, SmileySourceAddress());
}

void AboutPage::OpenHelp() {
    const QString path = QDir::toNativeSeparators(programDir_ + QStringLiteral("Help.chm"));
    if (!QFileInfo(path).isFile()) {
        platform::ShowError(services_.messages, window_,
                            QStringLiteral("Файл помощи \"%1\" не найден.").arg(path));
        return;
    }
    // Where the desktop has no viewer for the help file, the same pages open in the browser.
    const QString pages = programDir_ + QStringLiteral("help/index.html");
    if (!services_.opener.hasChmViewer() && QFileInfo(pages).isFile()) {
        platform::OpenLocalFile(services_.opener, services_.messages,
                                QDir::toNativeSeparators(pages));
        return;
    }
    platform::OpenLocalFile(services_.opener, services_.messages, path);
}

}  // namespace zelvor::app
