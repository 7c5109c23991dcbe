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
#include "platform/FixedWindow.h"
#include "platform/Services.h"

namespace Ui {
class TForm_AddCategorySmiles;
}

class TForm_AddCategorySmiles : public QWidget {
    Q_OBJECT
public:
    // Messages and the list file's write go through `services`, which outlive the window.
    TForm_AddCategorySmiles(zelvor::forms::CategoryHost& host,
                            const zelvor::platform::Services& services, QWidget* parent = nullptr);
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
    const zelvor::platform::Services services_;
    zelvor::platform::DragByBody* drag_;
};
