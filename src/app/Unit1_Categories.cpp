// "Настроить" on the settings page opens the category editor; the editor and the add dialog
// reach this window's list and its restart flag through a narrow interface.
#include <utility>

#include "Unit1.h"
#include "forms/CategoryHost.h"
#include "forms/PutDoServera.h"
#include "platform/Clipboard.h"
#include "platform/ColorDialog.h"
#include "platform/DesktopOpener.h"
#include "platform/HttpDownload.h"
#include "platform/Messages.h"
#include "platform/ModalWindow.h"
#include "platform/Services.h"

namespace platform = zelvor::platform;

namespace {

// The services the rest of this window uses, for the category windows it opens.
platform::Services WindowServices() {
    const platform::Services system = platform::SystemServices();
    return {platform::CurrentMessagePresenter(),
            platform::CurrentClipboardAccess(),
            platform::CurrentDesktopOpener(),
            platform::CurrentHttpClient(),
            platform::CurrentColorDialogAnswerer(),
            platform::CurrentModalRunner(),
            system.files,
            system.clock};
}

}  // namespace

class TForm1CategoryHost final : public zelvor::forms::CategoryHost {
public:
    explicit TForm1CategoryHost(TForm1& form) : form_(form) {}

    QString ProgramDir() const override { return form_.programDir_; }
    const std::vector<std::string>& CategoryLines() const override { return form_.categoryLines_; }
    void SetCategoryLines(std::vector<std::string> lines) override {
        form_.categoryLines_ = std::move(lines);
    }
    void LoadCategories() override { form_.LoadCategories(); }
    bool CategoryAdded() const override { return form_.categoryAdded_; }
    void SetCategoryAdded(bool added) override { form_.categoryAdded_ = added; }

private:
    TForm1& form_;
};

void TForm1::Button_PutDoServeraClick() {
    if (categoryAdded_) {
        platform::ShowError(this, QStringLiteral("Вы не перезапустили программу после того как "
                                                 "добавили новую категорию.\rРекомендуется "
                                                 "сделать это сейчас."));
        return;
    }
    if (!categoryHost_) categoryHost_ = std::make_shared<TForm1CategoryHost>(*this);
    // A new editor each time, as a fresh window; the one before it has been closed by now and
    // goes, so that opening the editor again and again holds one window, not one per opening.
    delete categoryEditor_;
    auto* editor = new TForm_PutDoServera(*categoryHost_, WindowServices(), this);
    categoryEditor_ = editor;
    platform::RunModal(editor);
}
