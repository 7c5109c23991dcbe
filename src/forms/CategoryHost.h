#pragma once
// What the category windows need from the main window, and nothing more.
#include <string>
#include <vector>

#include <QString>

namespace zelvor::forms {

class CategoryHost {
public:
    virtual ~CategoryHost() = default;

    // The folder of the program's files, ending with "/".
    virtual QString ProgramDir() const = 0;
    // The raw category lines the main window holds.
    virtual const std::vector<std::string>& CategoryLines() const = 0;
    // Replaces them with lines read again from the file, without refilling the selector.
    virtual void SetCategoryLines(std::vector<std::string> lines) = 0;
    // Reads the list again and refills the selector and the panel; may end the program.
    virtual void LoadCategories() = 0;
    // A category was added in this run; the program must be restarted to show it.
    virtual bool CategoryAdded() const = 0;
    virtual void SetCategoryAdded(bool added) = 0;
};

}  // namespace zelvor::forms

namespace zelvor::forms {

// The list reader stops at a NUL byte, so a list file holding one is not edited line by line:
// everything after the NUL would be lost.
inline QString NulInListMessage() {
    return QStringLiteral(
        "Файл \"spisok.txt\" содержит недопустимый нулевой символ и не может быть изменён.");
}

}  // namespace zelvor::forms
