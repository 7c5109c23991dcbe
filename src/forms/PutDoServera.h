#pragma once
// The server-paths editor: the categories with their web addresses in an editable grid, from
// which a category is renamed, re-addressed, deleted or added, and the default list restored.
// Every change goes straight to the list file and, except adding, to the main window at once.
#include <memory>

#include <QWidget>

#include "forms/CategoryHost.h"
#include "platform/FixedWindow.h"
#include "platform/Services.h"

namespace Ui {
class TForm_PutDoServera;
}

class TForm_PutDoServera : public QWidget {
    Q_OBJECT
public:
    // Messages, questions, the add dialog and the list file's write go through `services`,
    // which outlive the window.
    TForm_PutDoServera(zelvor::forms::CategoryHost& host,
                       const zelvor::platform::Services& services, QWidget* parent = nullptr);
    ~TForm_PutDoServera() override;

    // The selected category line (a row of the grid below its header), or -1 for none.
    int SelectedRow() const { return selectedRow_; }

    // Event handlers and operations.
    void FormActivate();
    void FillGrid();
    // A cell of grid row `row` (0 is the first row below the header) was selected.
    void SGSelectCell(int row);
    void Button_DeleteClick();
    void Button_SohranitClick();
    void Button_Umol4anieClick();
    void Button_DobavitClick();
    void FormMouseDown();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString ListFile() const;

    std::unique_ptr<Ui::TForm_PutDoServera> ui;
    zelvor::forms::CategoryHost& host_;
    const zelvor::platform::Services services_;
    zelvor::platform::DragByBody* drag_;
    int selectedRow_ = -1;
    bool activated_ = false;
};
