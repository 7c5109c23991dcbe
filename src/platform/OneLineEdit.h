#pragma once
// One-line edit boxes keep one line: text that arrives with line breaks (a paste, a drop)
// keeps its first line only, as a one-line edit control of the system does.
class QLineEdit;

namespace zelvor::platform {

void KeepToOneLine(QLineEdit* edit);

}  // namespace zelvor::platform
