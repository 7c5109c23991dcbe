#pragma once
// What a smiley offers when it is copied as a picture or dragged out: the GIF itself, the
// file as a file, and (for a drag) its code as text, so that each receiver takes what it
// understands — a text field the code, a chat program the picture, a file manager the file.
#include <QString>

class QMimeData;

namespace zelvor::widgets {

// `gifPath` is the picture's full path; `code` may be empty (no text offered). The caller
// owns the result. Throws core::Error("Cannot open file "<path>". <reason>") when the picture
// cannot be read.
QMimeData* MakeSmileyMimeData(const QString& gifPath, const QString& code);

}  // namespace zelvor::widgets
