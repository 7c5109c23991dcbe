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
    // `dialog` opens with the colour it shows now; the system's answerer runs it modally.
    virtual ColorDialogAnswer answer(QColorDialog& dialog) = 0;
};

// The user, in the real dialog.
ColorDialogAnswerer& SystemColorDialogAnswerer();

class ColorDialog {
public:
    // The dialog window belongs to `owner` and is made when it is first needed; its object
    // name is "ColorDialog". It is answered by `answerer`, which outlives the dialog.
    ColorDialog(QWidget* owner, ColorDialogAnswerer& answerer);

    // Runs the dialog modally: the chosen colour, or nothing when the user cancelled.
    std::optional<QColor> Execute();

    // The colour the dialog opens with next.
    QColor openingColor();

private:
    QColorDialog* dialog();

    QWidget* owner_;
    ColorDialogAnswerer& answerer_;
    QPointer<QColorDialog> dialog_;
};

}  // namespace zelvor::platform
