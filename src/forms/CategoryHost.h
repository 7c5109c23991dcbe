#pragma once
// What the category windows need from the main window, and nothing more.
#include <vector>

#include <QString>

#include "core/CategoryList.h"

namespace zelvor::forms {

class CategoryHost {
public:
    virtual ~CategoryHost() = default;

    // The folder of the program's files, ending with "/".
    virtual QString ProgramDir() const = 0;
    // The categories the main window holds, one per line of the list.
    virtual const std::vector<core::CategoryRecord>& Categories() const = 0;
    // Reads them again from the file as it is, every line without a check, without refilling
    // the selector; a file that cannot be opened leaves none.
    virtual void ReadCategoriesAgain() = 0;
    // Reads the list again and refills the selector and the panel. False when the program
    // must end (its message has been shown): the caller does nothing more.
    virtual bool LoadCategories() = 0;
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
