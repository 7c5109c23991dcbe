// Picture loading as the smiley panel does it, on the offscreen platform: any file either
// loads as a picture with a size, whose frame can be shown, greyed and played, or is
// refused with a reason; never a crash, a hang or unbounded memory.
#include <QApplication>
#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "FuzzSupport.h"
#include "core/Error.h"
#include "widgets/GifAnimator.h"

using zelvor::widgets::GifAnimator;

namespace {

// A 1x1 picture, loaded once at start so that Qt's one-time set-up (the image format plugin,
// caches) is not taken for a leak of the first input that reaches it.
constexpr unsigned char kTinyGif[] = {'G',  'I',  'F',  '8',  '9',  'a',  0x01, 0x00, 0x01,
                                      0x00, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF,
                                      0xFF, 0x2C, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01,
                                      0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B};

QString PicturePath() {
    static const QString path =
        QString::fromStdString((zelvor::fuzz::Scratch() / "smiley.gif").string());
    return path;
}

// Loads the bytes into a fresh cell and uses it as the panel does.
void ShowPicture(std::string_view bytes) {
    zelvor::fuzz::PutBytes(PicturePath().toStdString(), bytes);
    GifAnimator cell;
    try {
        cell.loadFile(PicturePath());
    } catch (const zelvor::core::Error& error) {
        FUZZ_CHECK(!cell.isLoaded());
        FUZZ_CHECK(error.what()[0] != '\0');
        return;
    }
    FUZZ_CHECK(cell.isLoaded());
    FUZZ_CHECK(cell.pictureWidth() > 0 && cell.pictureHeight() > 0);
    // The panel's cell is at most a few hundred pixels; paint into one that size.
    cell.resize(std::min(cell.pictureWidth(), 256), std::min(cell.pictureHeight(), 256));
    QImage canvas(cell.size(), QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    cell.setOnScreen(true);
    cell.setAnimate(true);
    cell.render(&canvas);
    cell.turnToGreys();
    cell.render(&canvas);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int qtArgc = 1;
    static char* qtArgv[] = {(*argv)[0], nullptr};
    (void)argc;
    static QApplication app(qtArgc, qtArgv);
    ShowPicture(std::string_view(reinterpret_cast<const char*>(kTinyGif), sizeof kTinyGif));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ShowPicture(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
