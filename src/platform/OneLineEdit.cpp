#include "platform/OneLineEdit.h"

#include <QLineEdit>
#include <QObject>
#include <memory>

namespace zelvor::platform {
namespace {

bool IsLineBreak(QChar c) { return c == QLatin1Char('\n') || c == QLatin1Char('\r'); }

}  // namespace

void KeepToOneLine(QLineEdit* edit) {
    // The text before each change, to tell what a change inserted.
    auto before = std::make_shared<QString>(edit->text());
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit, before](const QString& text) {
        const qsizetype breakAt =
            std::find_if(text.begin(), text.end(), IsLineBreak) - text.begin();
        if (breakAt == text.size()) {
            *before = text;
            return;
        }
        // Whatever was there before is kept on both sides of the inserted part.
        qsizetype prefix = 0;
        while (prefix < before->size() && prefix < text.size() &&
               (*before)[prefix] == text[prefix]) {
            ++prefix;
        }
        qsizetype suffix = 0;
        while (suffix < before->size() - prefix && suffix < text.size() - prefix &&
               (*before)[before->size() - 1 - suffix] == text[text.size() - 1 - suffix]) {
            ++suffix;
        }
        QString inserted = text.mid(prefix, text.size() - prefix - suffix);
        inserted.truncate(std::find_if(inserted.begin(), inserted.end(), IsLineBreak) -
                          inserted.begin());
        QString kept = text.left(prefix) + inserted + text.right(suffix);
        // Line breaks that were already there (set from code) go as well.
        kept.removeIf(IsLineBreak);
        *before = kept;
        edit->setText(kept);
        edit->setCursorPosition(static_cast<int>(prefix + inserted.size()));
    });
}

}  // namespace zelvor::platform
