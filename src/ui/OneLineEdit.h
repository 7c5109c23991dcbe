#pragma once
// One-line edit boxes keep one line: text that arrives with line breaks (a paste, a drop)
// keeps its first line only, as a one-line edit control of the system does.
class QLineEdit;
class QString;

namespace zelvor::ui {

void KeepToOneLine(QLineEdit* edit);

// The same, and a change that would make the text longer than `maxLength` characters is
// refused whole (a paste included, rather than cut where the user cannot see it), with
// `tooLongHint` shown beside the box.
void KeepToOneLine(QLineEdit* edit, int maxLength, const QString& tooLongHint);

}  // namespace zelvor::ui
