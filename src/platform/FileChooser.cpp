/*
 * Turns a FileChoice into one of three modal Qt dialogs and returns the picked paths as a list.
 * The folder flag is tested first, so it wins over many, and filters are then ignored.
 */
#include "platform/FileChooser.h"

#include <QFileDialog>

namespace zelvor::platform {

FileChooser& SystemFileChooser() {
    class Dialog final : public FileChooser {
    public:
        QStringList choose(QWidget* parent, const FileChoice& choice) override {
            if (choice.folder) {
                const QString folder = QFileDialog::getExistingDirectory(parent, choice.caption);
                return folder.isEmpty() ? QStringList() : QStringList{folder};
            }
            const QString filters = choice.filters.join(QStringLiteral(";;"));
            if (choice.many)
                return QFileDialog::getOpenFileNames(parent, choice.caption, {}, filters);
            const QString file = QFileDialog::getOpenFileName(parent, choice.caption, {}, filters);
            // Cancelling gives an empty string, which must become an empty list and not a list
            // holding one empty path.
            return file.isEmpty() ? QStringList() : QStringList{file};
        }
    };
    static Dialog dialog;
    return dialog;
}

}  // namespace zelvor::platform
