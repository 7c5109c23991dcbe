// The smiley page: its features made and wired to each other (SmilePanel, CodeCopier,
// PanelInput, SmileTip, SmileSearch), and the window's handlers of the box.
#include <QCheckBox>

#include "AddressCheck.h"
#include "CategoryCatalog.h"
#include "CellName.h"
#include "CodeCopier.h"
#include "PanelInput.h"
#include "PictureAdder.h"
#include "SearchIndex.h"
#include "SettingsPage.h"
#include "SettingsStore.h"
#include "SmileFavourites.h"
#include "SmilePanel.h"
#include "SmilePopup.h"
#include "SmileSearch.h"
#include "SmileTip.h"
#include "TrayMenu.h"
#include "Unit1.h"
#include "platform/FirstFrame.h"
#include "platform/Messages.h"
#include "ui/GuardedConnect.h"
#include "ui_Unit1.h"
#include "widgets/GifAnimator.h"
#include "widgets/ScrollBox.h"

namespace app = zelvor::app;
namespace platform = zelvor::platform;
using zelvor::widgets::GifAnimator;

void TForm1::SetUpPanel() {
    panel_ = new app::SmilePanel(
        ui->TabSheet1, services_.messages, catalog_->Categories(), programDir_,
        [this] {
            return app::PanelLook{settings_->BackColorHex(), settings_->AnimateSmiles()};
        },
        this);
    platform::MessagePresenter& messages = services_.messages;
    zelvor::ui::ConnectGuarded(messages, panel_, &app::SmilePanel::boxEntered, this,
                               &TForm1::JvScrollBox1MouseEnter);
    zelvor::ui::ConnectGuarded(messages, panel_, &app::SmilePanel::boxLeft, this,
                               &TForm1::JvScrollBox1MouseLeave);
    // The preview plays as the animation box reads at the moment of the press.
    panel_->HandleWheelAndPreview([animation = ui->animaciya] { return animation->isChecked(); });
    copier_ = new app::CodeCopier(*panel_, *ui->EditMaska, *ui->StatusBar, services_.clipboard,
                                  messages, this);
    // A click on a smiley copies its code.
    zelvor::ui::ConnectGuarded(messages, panel_, &app::SmilePanel::cellClicked, copier_,
                               [copier = copier_](GifAnimator* cell) {
                                   if (const auto k = app::CellIndexOf(*cell)) {
                                       copier->CopySmileCode(*k);
                                   }
                               });
    favourites_ = new app::SmileFavourites(*store_, catalog_->Categories(), programDir_, this);
    connect(copier_, &app::CodeCopier::smileUsed, favourites_, &app::SmileFavourites::Used);
    // The tooltip and the keyboard and menu answer the panel on their own; the window keeps
    // them as its children.
    auto* tip = new app::SmileTip(*panel_, *copier_, this);
    auto* input = new app::PanelInput({.panel = *panel_,
                                       .codes = *copier_,
                                       .tip = *tip,
                                       .messages = messages,
                                       .opener = services_.opener,
                                       .clock = services_.clock},
                                      this);
    // Made when first chosen: most runs never ask a server about their pictures.
    zelvor::ui::ConnectGuarded(messages, input, &app::PanelInput::addressCheckChosen, this, [this] {
        auto* check = findChild<app::AddressCheck*>(QStringLiteral("AddressCheck"),
                                                    Qt::FindDirectChildrenOnly);
        if (!check) {
            check = new app::AddressCheck(*panel_, *ui->StatusBar, services_.messages,
                                          services_.addresses, this);
        }
        check->Start();
    });
    zelvor::ui::ConnectGuarded(messages, input, &app::PanelInput::shortcutSettingsChosen, this,
                               &TForm1::ShortcutSettingsClick);
    input->SetFavourites(favourites_);
    // The user's own pictures: dropped onto the box, or through the smiley's menu.
    adder_ = new app::PictureAdder(
        *panel_, catalog_->Categories(), programDir_, messages, services_.chooser, services_.files,
        [this] { ShowChosenCategory(); }, this);
    zelvor::ui::ConnectGuarded(messages, input, &app::PanelInput::addPicturesChosen, adder_,
                               &app::PictureAdder::ChooseAndAdd);
    zelvor::ui::ConnectGuarded(messages, input, &app::PanelInput::removeChosen, adder_,
                               &app::PictureAdder::Remove);
    connect(input, &app::PanelInput::importChosen, this, [this] { ImportPackClick(); });
}

void TForm1::SetUpSearch() {
    searchIndex_ = new app::SearchIndex(*panel_, catalog_->Categories(), programDir_, this);
    // Listed once the window stands, so that the first frame does not wait for it.
    platform::AfterFirstFrame(this, [this] { searchIndex_->Start(); });
    search_ = new app::SmileSearch(
        *panel_, *copier_, *searchIndex_,
        {.pages = ui->PageControl1, .page = ui->TabSheet1, .status = ui->StatusBar, .window = this},
        services_.messages);
    connect(search_, &app::SmileSearch::chosenCategoryWanted, this, &TForm1::ShowChosenCategory);
}

TForm1::StartResult TForm1::BuildSmilePanel() {
    // A search shows its own matches; the chosen category ends it.
    search_->Leave();
    return panel_->ShowCategory(ui->CB->currentIndex());
}

void TForm1::ShowChosenCategory() {
    // A category whose folder has gone ends the program after its message.
    if (BuildSmilePanel() == StartResult::MustEnd) emit programEndRequested();
}

void TForm1::CBChange() { ShowChosenCategory(); }

void TForm1::CBMouseEnter() { ui->CB->setFocus(); }

void TForm1::JvScrollBox1MouseEnter() {
    // While one types a search, the typing stays in its field.
    if (search_->HasFocus()) return;
    panel_->Box()->setFocus();
}

void TForm1::JvScrollBox1MouseLeave() {
    if (search_->HasFocus()) return;
    setFocus();
}

void TForm1::OpenSmilePopup() {
    platform::RunGuarded(services_.messages, [this] {
        if (!popup_) {
            popup_ = new app::SmilePopup(
                app::SmilePopupServices{services_.messages, services_.clipboard, services_.opener,
                                        services_.clock, services_.paste},
                *store_, *favourites_, *searchIndex_, *ui->EditMaska,
                [this] {
                    return app::PanelLook{settings_->BackColorHex(), settings_->AnimateSmiles()};
                },
                this);
            connect(popup_, &app::SmilePopup::codeToRemember, tray_, &app::TrayMenu::Remember);
        }
        popup_->OpenAtPointer();
    });
}

void TForm1::CopySmileCode(int k) { copier_->CopySmileCode(k); }
