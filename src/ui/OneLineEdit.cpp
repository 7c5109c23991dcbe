#include "ui/OneLineEdit.h"

#include <algorithm>

#include <QLineEdit>
#include <QToolTip>
#include <QValidator>

namespace zelvor::ui {
namespace {

qsizetype FirstLineBreak(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('\r') || text[i] == QLatin1Char('\n')) return i;
    }
    return -1;
}

// Sees the whole text after every change, with the cursor just after what was inserted.
class OneLineValidator : public QValidator {
public:
    OneLineValidator(QObject* parent, qsizetype maxLength)
        : QValidator(parent), maxLength_(maxLength) {}

    State validate(QString& input, int& pos) const override {
        const qsizetype first = FirstLineBreak(input);
        if (first < 0) return Fits(input);
        // The inserted text ends at the cursor: what of it follows its first line break goes,
        // and the text that stood after the cursor stays.
        const qsizetype end = std::max<qsizetype>(pos, first);
        input.remove(first, end - first);
        pos = static_cast<int>(first);
        // Text set as a whole (no cursor inside it) is cut at its first line break.
        const qsizetype more = FirstLineBreak(input);
        if (more >= 0) input.truncate(more);
        pos = std::min(pos, static_cast<int>(input.size()));
        return Fits(input);
    }

private:
    State Fits(const QString& input) const {
        return maxLength_ >= 0 && input.size() > maxLength_ ? Invalid : Acceptable;
    }

    qsizetype maxLength_;  // -1: no limit of its own
};

}  // namespace

void KeepToOneLine(QLineEdit* edit) { edit->setValidator(new OneLineValidator(edit, -1)); }

void KeepToOneLine(QLineEdit* edit, int maxLength, const QString& tooLongHint) {
    edit->setValidator(new OneLineValidator(edit, maxLength));
    QObject::connect(edit, &QLineEdit::inputRejected, edit, [edit, tooLongHint] {
        QToolTip::showText(edit->mapToGlobal(QPoint(0, edit->height())), tooLongHint, edit);
    });
}

}  // namespace zelvor::ui
