#include "forms/PutDoServera.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include "core/CategoryList.h"
#include "forms/dabavl_kategorii.h"
#include "platform/Environment.h"
#include "platform/HandlerGuard.h"
#include "platform/Messages.h"
#include "platform/ModalWindow.h"
#include "platform/Paths.h"
#include "platform/ProgramFolder.h"
#include "ui/GuardedConnect.h"
#include "ui/OneLineEdit.h"
#include "ui_PutDoServera.h"

namespace core = zelvor::core;
namespace platform = zelvor::platform;

namespace {

QString Text(const std::string& field) { return QString::fromStdString(field); }

// Cells are edited in one-line edit boxes.
class OneLineCells : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* edit = qobject_cast<QLineEdit*>(editor)) zelvor::ui::KeepToOneLine(edit);
        return editor;
    }
};

QString CellText(const QTableWidget* grid, int row, int column) {
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}

}  // namespace

TForm_PutDoServera::TForm_PutDoServera(zelvor::forms::CategoryHost& host,
                                       const TForm_PutDoServeraServices& services, QWidget* parent)
    : QWidget(parent),
      ui(std::make_unique<Ui::TForm_PutDoServera>()),
      host_(host),
      services_(services),
      drag_(new zelvor::ui::DragByBody(this, services_.messages,
                                       [this](QWidget*) { FormMouseDown(); })) {
    ui->setupUi(this);
    zelvor::ui::MakeFixedWindow(this, QSize(535, 240));
    zelvor::ui::CentreOnScreen(this);

    QTableWidget* grid = ui->SG;
    grid->setColumnWidth(0, 172);
    grid->setColumnWidth(1, 207);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grid->horizontalHeader()->setStretchLastSection(false);
    grid->verticalHeader()->setDefaultSectionSize(24);
    grid->setItemDelegate(new OneLineCells(grid));
    // Presses on the group box stay with it rather than dragging the window.
    ui->GroupBox1->setAttribute(Qt::WA_NoMousePropagation);
    ui->Button_Sohranit->setFocus();

    // A press selects the row even when its cell is already the current one; moving with the
    // keyboard selects too. The current cell the grid takes on when it first gets the focus is
    // no choice of the user's.
    platform::MessagePresenter& messages = services_.messages;
    zelvor::ui::ConnectGuarded(messages, grid, &QTableWidget::cellPressed, this,
                               [this](int row, int) { SGSelectCell(row); });
    zelvor::ui::ConnectGuarded(messages, grid, &QTableWidget::currentCellChanged, this,
                               [this](int row, int, int previousRow, int) {
                                   if (row >= 0 && previousRow >= 0) SGSelectCell(row);
                               });
    zelvor::ui::ConnectGuarded(messages, ui->Button_Delete, &QPushButton::clicked, this,
                               &TForm_PutDoServera::Button_DeleteClick);
    zelvor::ui::ConnectGuarded(messages, ui->Button_Sohranit, &QPushButton::clicked, this,
                               &TForm_PutDoServera::Button_SohranitClick);
    zelvor::ui::ConnectGuarded(messages, ui->Button_Umol4anie, &QPushButton::clicked, this,
                               &TForm_PutDoServera::Button_Umol4anieClick);
    zelvor::ui::ConnectGuarded(messages, ui->Button_Dobavit, &QPushButton::clicked, this,
                               &TForm_PutDoServera::Button_DobavitClick);
}

TForm_PutDoServera::~TForm_PutDoServera() = default;

QString TForm_PutDoServera::ListFile() const {
    return platform::CategoryListPath(host_.ProgramDir());
}

void TForm_PutDoServera::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Once, when the window first shows; message boxes and the add dialog closing do not count.
    if (!activated_) {
        activated_ = true;
        platform::RunGuarded(services_.messages, [this] { FormActivate(); });
    }
}

void TForm_PutDoServera::FormActivate() {
    selectedRow_ = -1;
    FillGrid();
}

void TForm_PutDoServera::FillGrid() {
    if (selectedRow_ != -1) {
        // Read again as it is on disk, with no check of its lines; a file that cannot be opened
        // leaves the list empty.
        host_.ReadCategoriesAgain();
    }
    QTableWidget* grid = ui->SG;
    const QSignalBlocker quiet(grid);
    grid->setHorizontalHeaderLabels(
        {QStringLiteral("Название категории"), QStringLiteral("Путь до сервера")});
    const std::vector<core::CategoryRecord>& lines = host_.Categories();
    grid->clearContents();
    // An empty list still shows one empty, editable row under the header.
    grid->setRowCount(lines.empty() ? 1 : static_cast<int>(lines.size()));
    for (int row = 0; row < grid->rowCount(); ++row) {
        const bool hasLine = row < static_cast<int>(lines.size());
        grid->setItem(row, 0, new QTableWidgetItem(hasLine ? Text(lines[row].Name) : QString()));
        grid->setItem(row, 1,
                      new QTableWidgetItem(hasLine ? Text(lines[row].ServerUrl) : QString()));
    }
    selectedRow_ = -1;
}

void TForm_PutDoServera::SGSelectCell(int row) { selectedRow_ = row; }

void TForm_PutDoServera::Button_DeleteClick() {
    const std::vector<core::CategoryRecord>& lines = host_.Categories();
    // The empty row of an empty list has no category behind it: it counts as no selection.
    if (selectedRow_ < 0 || selectedRow_ >= static_cast<int>(lines.size())) {
        platform::ShowError(services_.messages, this,
                            QStringLiteral("Сначала, необходимо выделить строку"));
        return;
    }
    const QString file = ListFile();
    if (core::CategoryFileHasNul(platform::ToFsPath(file))) {
        platform::ShowError(services_.messages, this, zelvor::forms::NulInListMessage());
        return;
    }
    const QString name = Text(lines[static_cast<std::size_t>(selectedRow_)].Name);
    if (!platform::ShowSystemBox(
            services_.messages, this, QStringLiteral("Удаление категории"),
            QStringLiteral("Вы действительно хотите удалить категорию \"%1\"?").arg(name),
            platform::MessageIcon::Question, platform::MessageButtons::YesNo)) {
        return;
    }
    core::DeleteCategoryLine(services_.files, platform::ToFsPath(file),
                             static_cast<std::size_t>(selectedRow_));
    // The category's folder and its pictures stay on disk.
    if (!host_.LoadCategories()) return;
    FillGrid();
}

void TForm_PutDoServera::Button_SohranitClick() {
    const QString file = ListFile();
    host_.ReadCategoriesAgain();
    const std::vector<core::CategoryRecord>& lines = host_.Categories();
    // Every row is checked before anything is written. Cells are taken as typed: blanks count
    // as text and the address gets no "/" of its own. Rows beyond the lines read are not saved.
    std::vector<core::CategoryRecord> records;
    records.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int row = static_cast<int>(i);
        const QString name = CellText(ui->SG, row, 0);
        const QString address = CellText(ui->SG, row, 1);
        if (name.isEmpty() || address.isEmpty()) {
            platform::ShowError(services_.messages, this,
                                QStringLiteral("Необходимо заполнить все поля!"));
            return;
        }
        records.push_back({name.toStdString(), lines[i].Folder, address.toStdString()});
    }
    if (!core::SaveCategories(services_.files, platform::ToFsPath(file), records)) {
        platform::ShowError(services_.messages, this,
                            QStringLiteral("Не возможно сохранить данные в файл \"spisok.txt\""));
        return;
    }
    host_.LoadCategories();
}

void TForm_PutDoServera::Button_Umol4anieClick() {
    // No question: the list the user had is replaced.
    if (!core::WriteDefaultCategories(services_.files, platform::ToFsPath(ListFile()),
                                      services_.environment.siteBase().toStdString())) {
        platform::ShowError(
            services_.messages, this,
            QStringLiteral("Не возможно восстановить данные в файл \"spisok.txt\""));
        return;
    }
    if (!host_.LoadCategories()) return;
    FillGrid();
}

void TForm_PutDoServera::Button_DobavitClick() {
    {
        TForm_AddCategorySmiles dialog(host_, services_.messages, services_.files,
                                       services_.environment, this);
        services_.modal.run(&dialog);
    }
    // A category added in this run needs a restart before the editor opens again.
    if (host_.CategoryAdded()) close();
}

void TForm_PutDoServera::FormMouseDown() { drag_->startMove(this); }
