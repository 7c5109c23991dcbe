#include "platform/ColorDialog.h"

#include <QColorDialog>

namespace zelvor::platform {
namespace {

ColorDialogAnswerer* g_answerer = nullptr;

}  // namespace

ColorDialogAnswerer* SetColorDialogAnswerer(ColorDialogAnswerer* answerer) {
    ColorDialogAnswerer* previous = g_answerer;
    g_answerer = answerer;
    return previous;
}

ColorDialog::ColorDialog(QWidget* owner) : owner_(owner) {}

QColorDialog* ColorDialog::dialog() {
    if (!dialog_) {
        dialog_ = new QColorDialog(owner_);
        dialog_->setObjectName(QStringLiteral("ColorDialog"));
        // A desktop's own picker may forget its colour between openings; Qt's own keeps it.
        dialog_->setOption(QColorDialog::DontUseNativeDialog);
    }
    return dialog_;
}

QColor ColorDialog::openingColor() { return dialog()->currentColor(); }

std::optional<QColor> ColorDialog::Execute() {
    QColorDialog* shown = dialog();
    if (g_answerer) {
        const ColorDialogAnswer answer = g_answerer->answer(shown->currentColor());
        if (answer.shown.isValid()) shown->setCurrentColor(answer.shown);
        if (!answer.accepted) return std::nullopt;
        return shown->currentColor();
    }
    // Cancel leaves the current colour as the user last saw it, so the next opening shows it.
    if (shown->exec() != QDialog::Accepted) return std::nullopt;
    return shown->selectedColor();
}

}  // namespace zelvor::platform
