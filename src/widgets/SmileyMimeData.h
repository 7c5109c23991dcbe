#pragma once
// What a smiley offers when it is copied as a picture or dragged out: the picture itself as
// its own type (image/gif for a GIF, so the animation is kept) and the file as a file for the
// picture, the code and the hosted picture (HTML, for editors and chat programs that drop the
// animation of pasted picture data) for a text, so that each receiver takes what it understands.
#include <QString>

class QMimeData;

namespace zelvor::widgets {

// `picturePath` is the picture's full path; `code` may be empty (no text offered); the HTML
// picture of `hostedAddress` is offered only for a web address (http or https). The caller owns the
// result. Throws core::Error("Cannot open file "<path>". <reason>") when the picture cannot be
// read.
QMimeData* MakeSmileyMimeData(const QString& picturePath, const QString& code,
                              const QString& hostedAddress = QString());

// What a smiley dragged out offers. A plain drag is for text: the code as text and, for
// editors that take formatted text, the hosted picture (an <img> of `address`, offered only
// for a web address, http or https); no file, so that a browser puts the code into its text
// box instead of opening the picture. With `asFile` (Ctrl held) it is the picture itself, as
// "Копировать картинку" copies it, for file managers and chat programs. The caller owns the
// result; it throws as MakeSmileyMimeData does.
QMimeData* MakeSmileyDragData(const QString& gifPath, const QString& code, const QString& address,
                              bool asFile);

}  // namespace zelvor::widgets
