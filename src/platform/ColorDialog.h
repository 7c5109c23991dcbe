#pragma once
// The modal colour picker. One dialog serves the whole run: it opens with the colour it showed
// when it was last closed (after OK or Cancel), the first time with its default colour; it is
// never preset by its caller.
#include <optional>

#include <QColor>
#include <QPointer>

class QColorDialog;
class QWidget;

namespace zelvor::platform {

// How the dialog was closed: whether the user confirmed, and the colour it showed then.
struct ColorDialogAnswer {
    bool accepted = false;
    QColor shown;
};

// Answers the dialog in the user's place, so that tests need no modal loop.
class ColorDialogAnswerer {
public:
    virtual ~ColorDialogAnswerer() = default;
    // `opensWith` is the colour the dialog would open with.
    virtual ColorDialogAnswer answer(const QColor& opensWith) = 0;
};

// Replaces the user (nullptr puts the real dialog back); returns the previous answerer.
ColorDialogAnswerer* SetColorDialogAnswerer(ColorDialogAnswerer* answerer);

class ColorDialog {
public:
    // The dialog window belongs to `owner` and is made when it is first needed; its object
    // name is "ColorDialog".
    explicit ColorDialog(QWidget* owner);

    // Runs the dialog modally: the chosen colour, or nothing when the user cancelled.
    std::optional<QColor> Execute();

    // The colour the dialog opens with next.
    QColor openingColor();

private:
    QColorDialog* dialog();

    QWidget* owner_;
    QPointer<QColorDialog> dialog_;
};

}  // namespace zelvor::platform
