#pragma once
// The global shortcut's own settings window: whether the combination opens the smiley popup,
// which combination, and what the desktop said about it. It only shows and asks; whoever
// opens it registers the combination and keeps it.
#include <QKeySequence>
#include <QWidget>

#include "core/ShortcutSettings.h"

class QCheckBox;
class QKeySequenceEdit;
class QLabel;
class QPushButton;

namespace zelvor::forms {
// The combination the settings keep, read as the toolkit reads key names ("Ctrl+Alt+Z").
QKeySequence ShortcutKeys(const core::ShortcutSettings& settings);
}  // namespace zelvor::forms

class TForm_Klavisha : public QWidget {
    Q_OBJECT
public:
    explicit TForm_Klavisha(QWidget* parent = nullptr);

    // The settings as they are kept; `changed` is not emitted for them.
    void ShowSettings(const zelvor::core::ShortcutSettings& settings);
    // What the desktop made of them, in a sentence or two.
    void ShowStatus(const QString& text, bool problem);

    // Handlers.
    void Klavisha_vklClick();
    // A combination that lacks Ctrl, Alt and the Windows key (a function key excepted) is
    // refused here and said so; the kept one comes back.
    void Klavisha_editFinished();
    void Button_Umol4anieClick();

signals:
    // The user changed the settings: they are to take effect and be kept at once.
    void changed(const zelvor::core::ShortcutSettings& settings);

private:
    zelvor::core::ShortcutSettings Current() const;
    void EnableEdit();

    QCheckBox* Klavisha_vkl;
    QLabel* Label_Sochetanie;
    QKeySequenceEdit* Klavisha_edit;
    QPushButton* Button_Umol4anie;
    QLabel* Klavisha_sostoyanie;
    QPushButton* Button_Zakrit;
    // What the window shows as kept: a combination refused here goes back to it.
    zelvor::core::ShortcutSettings shown_;
};
