#pragma once
// One-line edit boxes hold no line break: text pasted into one keeps only what comes before its
// first line break, as the system's own one-line edit boxes do. A line break in a field would
// otherwise split a line of the files the program writes.
class QLineEdit;

namespace zelvor::platform {

void KeepToOneLine(QLineEdit* edit);

}  // namespace zelvor::platform
