// The smiley page: the category list in the selector, and the handlers of the box and its
// cells, each handed to the feature that does the work (SmilePanel, CodeCopier, PanelInput,
// SmileTip, SmileSearch).
#include <QMouseEvent>
#include <QSignalBlocker>

#include "CategorySource.h"
#include "CodeCopier.h"
#include "PanelInput.h"
#include "SmileSearch.h"
#include "SmileTip.h"
#include "Unit1.h"
#include "core/CategoryList.h"
#include "core/SmileGrid.h"
#include "core/SplitDelimited.h"
#include "platform/EndProgram.h"
#include "platform/GuardedConnect.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "ui_Unit1.h"
#include "widgets/GifAnimator.h"
#include "widgets/ScrollBox.h"

namespace app = zelvor::app;
namespace core = zelvor::core;
namespace platform = zelvor::platform;
using zelvor::widgets::GifAnimator;

namespace {

// The window's category lines as records, read at each question.
class CategoryLinesSource final : public app::CategorySource {
public:
    explicit CategoryLinesSource(const std::vector<std::string>& lines) : lines_(lines) {}
    int CategoryCount() const override { return static_cast<int>(lines_.size()); }
    core::CategoryRecord Category(int index) const override {
        const std::string& line = lines_[static_cast<std::size_t>(index)];
        return {core::GetCategoryField(line, 1), core::GetCategoryField(line, 2),
                core::GetCategoryField(line, 3)};
    }

private:
    const std::vector<std::string>& lines_;
};

}  // namespace

void TForm1::SetUpPanel() {
    categorySource_ = std::make_unique<CategoryLinesSource>(categoryLines_);
    panel_ = new app::SmilePanel(
        ui->TabSheet1, services_.messages, *categorySource_, programDir_,
        [this] {
            return app::PanelLook{backColorHex_, animateSmiles_};
        },
        this);
    platform::MessagePresenter& messages = services_.messages;
    platform::ConnectGuarded(messages, panel_, &app::SmilePanel::boxEntered, this,
                             &TForm1::JvScrollBox1MouseEnter);
    platform::ConnectGuarded(messages, panel_, &app::SmilePanel::boxLeft, this,
                             &TForm1::JvScrollBox1MouseLeave);
    platform::ConnectGuarded(messages, panel_, &app::SmilePanel::boxWheel, this,
                             &TForm1::SmileBoxMouseWheel);
    platform::ConnectGuarded(messages, panel_, &app::SmilePanel::cellClicked, this,
                             &TForm1::JvGIFAnimator1Click);
    platform::ConnectGuarded(messages, panel_, &app::SmilePanel::cellPressed, this,
                             &TForm1::JvGIFAnimator1MouseDown);
    platform::ConnectGuarded(messages, panel_, &app::SmilePanel::cellReleased, this,
                             &TForm1::JvGIFAnimator1MouseUp);
    copier_ = new app::CodeCopier(*panel_, *ui->EditMaska, *ui->StatusBar, services_.clipboard,
                                  messages, this);
    connect(copier_, &app::CodeCopier::codeToRemember, this, &TForm1::RememberCopiedCode);
    tip_ = new app::SmileTip(*panel_, *copier_, this);
    input_ = new app::PanelInput(*panel_, *copier_, *tip_, messages, services_.opener,
                                 services_.clock, this);
}

void TForm1::SetUpSearch() {
    search_ =
        new app::SmileSearch(*panel_, *copier_, *categorySource_, programDir_, ui->PageControl1,
                             ui->TabSheet1, ui->StatusBar, this, services_.messages);
    connect(search_, &app::SmileSearch::chosenCategoryWanted, this, &TForm1::ShowChosenCategory);
}

void TForm1::LoadCategories() {
    panel_->Forget();
    categoryLines_.clear();

    const QString file = programDir_ + QString::fromLatin1(core::kCategoryFileName);
    const auto lines = core::ReadCategoryLines(platform::ToFsPath(file));
    if (!lines) {
        platform::ShowError(services_.messages, this,
                            QStringLiteral("Ошибка! Отсутствует файл \"spisok.txt\" "
                                           "содержащий категории смайлов."));
        platform::EndProgramNow();
    }
    if (const auto bad = core::FindMalformedLine(*lines)) {
        platform::ShowError(services_.messages, this,
                            QStringLiteral("Не правильная структура файла \"spisok.txt\"\r"
                                           "Проверьте %1 строку.")
                                .arg(*bad));
        platform::EndProgramNow();
    }
    categoryLines_ = *lines;
    if (categoryLines_.empty()) {
        // The selector and the panel keep what they showed; the lists behind them are empty.
        platform::ShowError(services_.messages, this,
                            QStringLiteral("Ошибка! Список смайлов пуст."));
        return;
    }
    {
        const QSignalBlocker quiet(ui->CB);
        ui->CB->clear();
        for (const std::string& line : categoryLines_) {
            ui->CB->addItem(QString::fromStdString(core::GetCategoryField(line, 1)));
        }
        ui->CB->setCurrentIndex(0);
    }
    ShowChosenCategory();
}

app::PanelResult TForm1::BuildSmilePanel() {
    // A search shows its own matches; the chosen category ends it.
    search_->Leave();
    return panel_->ShowCategory(ui->CB->currentIndex());
}

void TForm1::ShowChosenCategory() {
    if (BuildSmilePanel() == app::PanelResult::MustEnd) platform::EndProgramNow();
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

void TForm1::SmileBoxMouseWheel(int wheelDelta, bool& handled) {
    panel_->Wheel(wheelDelta, handled);
}

void TForm1::JvGIFAnimator1Click(GifAnimator* cell) {
    if (const auto k = core::CellIndexFromName(cell->objectName().toStdString())) CopySmileCode(*k);
}

void TForm1::JvGIFAnimator1MouseDown(GifAnimator* cell, QMouseEvent* event) {
    panel_->PreviewPress(cell, event, ui->animaciya->isChecked());
}

void TForm1::JvGIFAnimator1MouseUp(GifAnimator* cell, QMouseEvent*) {
    panel_->PreviewRelease(cell, ui->animaciya->isChecked());
}

void TForm1::CopySmileCode(int k) { copier_->CopySmileCode(k); }

void TForm1::PutCodeOnClipboard(const QString& code, bool remember) {
    copier_->PutCode(code, remember);
}

void TForm1::TimerTimer() { copier_->TimerTimer(); }
