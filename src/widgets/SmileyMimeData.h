#pragma once
// What a smiley offers when it is copied as a picture or dragged out: the picture itself as
// its own type (image/gif for a GIF, so the animation is kept), the file as a file, for a copy
// an HTML picture of its hosted address (for editors and chat programs that drop the animation
// of pasted picture data), and for a drag its code as text, so that each receiver takes what it
// understands — a text field the code, a chat program the picture, a file manager the file.
#include <QString>

class QMimeData;

namespace zelvor::widgets {

// `picturePath` is the picture's full path; `code` may be empty (no text offered), and so may
// `hostedAddress` (no HTML offered). The caller owns the result. Throws
// core::Error("Cannot open file "<path>". <reason>") when the picture cannot be read.
QMimeData* MakeSmileyMimeData(const QString& picturePath, const QString& code,
                              const QString& hostedAddress = QString());

}  // namespace zelvor::widgets
