#pragma once
// What a smiley offers when it is copied as a picture or dragged out: the GIF itself and the
// file as a file for the picture, the code and the hosted picture for a text, so that each
// receiver takes what it understands.
#include <QString>

class QMimeData;

namespace zelvor::widgets {

// `gifPath` is the picture's full path; `code` may be empty (no text offered). The caller
// owns the result. Throws core::Error("Cannot open file "<path>". <reason>") when the picture
// cannot be read.
QMimeData* MakeSmileyMimeData(const QString& gifPath, const QString& code);

// What a smiley dragged out offers. A plain drag is for text: the code as text and, for
// editors that take formatted text, the hosted picture (an <img> of `address`, offered only
// for a web address, http or https); no file, so that a browser puts the code into its text
// box instead of opening the picture. With `asFile` (Ctrl held) it is the picture itself, as
// "Копировать картинку" copies it, for file managers and chat programs. The caller owns the
// result; it throws as MakeSmileyMimeData does.
QMimeData* MakeSmileyDragData(const QString& gifPath, const QString& code, const QString& address,
                              bool asFile);

}  // namespace zelvor::widgets
