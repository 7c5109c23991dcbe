#pragma once
// The add-category dialog: checks the name, the folder and the server address, creates the
// folder under "im", appends the category's line to the list file and asks for a restart.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QWidget>

#include "forms/CategoryHost.h"
#include "ui/FixedWindow.h"

namespace Ui {
class TForm_AddCategorySmiles;
}

namespace zelvor::core {
class FileWriter;
}  // namespace zelvor::core

namespace zelvor::platform {
class MessagePresenter;
class ProgramEnvironment;
}  // namespace zelvor::platform

class TForm_AddCategorySmiles : public QWidget {
    Q_OBJECT
public:
    // Messages go through `messages` and the list file's write through `files`; the address
    // field's example is on the site `environment` names. All three outlive the window.
    TForm_AddCategorySmiles(zelvor::forms::CategoryHost& host,
                            zelvor::platform::MessagePresenter& messages,
                            zelvor::core::FileWriter& files,
                            zelvor::platform::ProgramEnvironment& environment,
                            QWidget* parent = nullptr);
    ~TForm_AddCategorySmiles() override;

    void FormCreate();
    // The folder field's key filter: a character it does not take becomes the null character.
    void Edit_NameDirKeyPress(QChar& key);
    void Button_AddCategoryClick();
    void FormMouseDown();

    // Shows the error for the first forbidden character of `text` ("|" before the double quote)
    // and then sets `failed`; never clears it.
    void CheckForbiddenChars(const QString& text, bool& failed);
    static bool IsValidServerPath(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The add button's steps, in their order; each that fails has shown its message.
    void TrimFields();
    bool FieldsFilledIn(const QString& name, const QString& folder, const QString& serverPath);
    bool FieldsAllowed(const QString& name, const QString& folder, const QString& serverPath);
    static QString WithClosingSlash(QString serverPath);
    std::optional<std::vector<std::string>> ListWithLine(const std::filesystem::path& file,
                                                         const std::string& line);
    bool MakeCategoryFolder(const QString& folder);
    // Tells of the new category, asks for a restart and closes.
    void Added(const QString& name, const QString& folder);

    std::unique_ptr<Ui::TForm_AddCategorySmiles> ui;
    zelvor::forms::CategoryHost& host_;
    zelvor::platform::MessagePresenter& messages_;
    zelvor::core::FileWriter& files_;
    zelvor::platform::ProgramEnvironment& environment_;
    zelvor::ui::DragByBody* drag_;
};
