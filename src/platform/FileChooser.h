#pragma once
// The desktop's file dialog: which files (or which folder) the user picks. Tests hand in a
// chooser of their own that answers in advance, so that no test waits on a modal dialog.
#include <QString>
#include <QStringList>

class QWidget;

namespace zelvor::platform {

struct FileChoice {
    QString caption;
    // The dialog's name filters, as QFileDialog takes them ("Картинки (*.gif *.png)").
    QStringList filters;
    bool many = false;    // several files may be picked
    bool folder = false;  // a folder is picked instead of files
};

class FileChooser {
public:
    virtual ~FileChooser() = default;
    // The paths picked, or none when the user cancelled.
    virtual QStringList choose(QWidget* parent, const FileChoice& choice) = 0;
};

// The user, in the desktop's own file dialog.
FileChooser& SystemFileChooser();

}  // namespace zelvor::platform
