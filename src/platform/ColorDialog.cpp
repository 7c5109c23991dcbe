#include "platform/ColorDialog.h"

#include <QColorDialog>

namespace zelvor::platform {
class UserAnswers final : public ColorDialogAnswerer {
public:
    ColorDialogAnswer answer(QColorDialog& dialog) override {
        // Cancel leaves the current colour as the user last saw it, so the next opening shows it.
        const bool accepted = dialog.exec() == QDialog::Accepted;
        return {accepted, accepted ? dialog.selectedColor() : dialog.currentColor()};
    }
};

ColorDialogAnswerer& SystemColorDialogAnswerer() {
    static UserAnswers user;
    return user;
}

ColorDialog::ColorDialog(QWidget* owner, ColorDialogAnswerer& answerer)
    : owner_(owner), answerer_(answerer) {}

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
    const ColorDialogAnswer answer = answerer_.answer(*shown);
    if (answer.shown.isValid()) shown->setCurrentColor(answer.shown);
    if (!answer.accepted) return std::nullopt;
    return answer.shown.isValid() ? answer.shown : shown->currentColor();
}

}  // namespace zelvor::platform
