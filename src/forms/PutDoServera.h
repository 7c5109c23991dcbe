#pragma once
// The server-paths editor: the categories with their web addresses in an editable grid, from
// which a category is renamed, re-addressed, deleted or added, and the default list restored.
// Every change goes straight to the list file and, except adding, to the main window at once.
#include <memory>

#include <QWidget>

#include "forms/CategoryHost.h"
#include "ui/FixedWindow.h"

namespace Ui {
class TForm_PutDoServera;
}

namespace zelvor::core {
class FileWriter;
}  // namespace zelvor::core

namespace zelvor::platform {
class MessagePresenter;
class ModalRunner;
class ProgramEnvironment;
}  // namespace zelvor::platform

// What the server-paths editor asks of the desktop; each outlives the window.
struct TForm_PutDoServeraServices {
    zelvor::platform::MessagePresenter& messages;       // messages and questions
    zelvor::core::FileWriter& files;                    // the list file's write
    zelvor::platform::ModalRunner& modal;               // the add dialog
    zelvor::platform::ProgramEnvironment& environment;  // the site of the default list
};

class TForm_PutDoServera : public QWidget {
    Q_OBJECT
public:
    TForm_PutDoServera(zelvor::forms::CategoryHost& host,
                       const TForm_PutDoServeraServices& services, QWidget* parent = nullptr);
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
    const TForm_PutDoServeraServices services_;
    zelvor::ui::DragByBody* drag_;
    int selectedRow_ = -1;
    bool activated_ = false;
};
