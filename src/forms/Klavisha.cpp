/*
 * Lets the user switch a keyboard shortcut on or off and record its combination, and passes
 * accepted changes on through the changed signal. Settings come in through ShowSettings, which
 * fills the controls without emitting that signal. The handlers go the other way: they read the
 * controls back through Current, store the result in shown_ and emit it. A recorded combination is
 * first cut to one and tested; if it fails, the field returns to the keys in shown_. ShowSettings
 * should therefore run before the user edits, so that shown_ holds the kept keys.
 */
#include "forms/Klavisha.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

namespace core = zelvor::core;

QKeySequence zelvor::forms::ShortcutKeys(const core::ShortcutSettings& settings) {
    return QKeySequence::fromString(QString::fromStdString(settings.keys),
                                    QKeySequence::PortableText);
}

namespace {

// The first combination of what the edit recorded: the shortcut is one combination.
QKeySequence FirstCombination(const QKeySequence& keys) {
    // The test for empty comes first because keys[0] needs at least one combination. "Ctrl+K,
    // Ctrl+B" gives "Ctrl+K".
    return keys.isEmpty() ? QKeySequence() : QKeySequence(keys[0]);
}

// A key alone would be taken from every program whenever it is typed: the combination needs
// Ctrl, Alt or the Windows key, unless the key is one that nothing types (F1..F35, Pause).
bool FitForEverywhere(const QKeySequence& keys) {
    // The sequence must not be empty; Klavisha_editFinished returns early on an empty one.
    const QKeyCombination combination = keys[0];
    const int key = combination.key();
    // Modifier keys are ruled out before the modifier test below, since a press of Ctrl alone can
    // carry the Ctrl modifier and would otherwise pass.
    if (key == Qt::Key_unknown || (key >= Qt::Key_Shift && key <= Qt::Key_Alt) ||
        key == Qt::Key_Meta || key == Qt::Key_AltGr) {
        return false;
    }
    // Shift is left out on purpose: Shift+A still types a letter and is refused, while Shift+F5
    // passes by its key below.
    if (combination.keyboardModifiers() &
        (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        return true;
    }
    return (key >= Qt::Key_F1 && key <= Qt::Key_F35) || key == Qt::Key_Pause;
}

}  // namespace

TForm_Klavisha::TForm_Klavisha(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("TForm_Klavisha"));
    setWindowTitle(QStringLiteral("Сочетание клавиш"));
    // Closing destroys the window, so it must live on the heap and a plain pointer to it dangles
    // afterwards.
    setAttribute(Qt::WA_DeleteOnClose);

    Klavisha_vkl =
        new QCheckBox(QStringLiteral("Открывать панель смайликов сочетанием клавиш"), this);
    Klavisha_vkl->setObjectName(QStringLiteral("Klavisha_vkl"));
    Label_Sochetanie = new QLabel(QStringLiteral("Сочетание клавиш:"), this);
    Label_Sochetanie->setObjectName(QStringLiteral("Label_Sochetanie"));
    Klavisha_edit = new QKeySequenceEdit(this);
    Klavisha_edit->setObjectName(QStringLiteral("Klavisha_edit"));
    Label_Sochetanie->setBuddy(Klavisha_edit);
    Button_Umol4anie = new QPushButton(QStringLiteral("По умолчанию"), this);
    Button_Umol4anie->setObjectName(QStringLiteral("Button_Umol4anie"));
    Klavisha_sostoyanie = new QLabel(this);
    Klavisha_sostoyanie->setObjectName(QStringLiteral("Klavisha_sostoyanie"));
    Klavisha_sostoyanie->setWordWrap(true);
    Klavisha_sostoyanie->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Klavisha_sostoyanie->setMinimumWidth(360);
    Button_Zakrit = new QPushButton(QStringLiteral("Закрыть"), this);
    Button_Zakrit->setObjectName(QStringLiteral("Button_Zakrit"));

    auto* layout = new QGridLayout(this);
    layout->addWidget(Klavisha_vkl, 0, 0, 1, 3);
    layout->addWidget(Label_Sochetanie, 1, 0);
    layout->addWidget(Klavisha_edit, 1, 1);
    layout->addWidget(Button_Umol4anie, 1, 2);
    layout->addWidget(Klavisha_sostoyanie, 2, 0, 1, 3);
    layout->addWidget(Button_Zakrit, 3, 2);
    layout->setColumnStretch(1, 1);

    // The clicked signal answers the user and not setChecked, so filling the box from ShowSettings
    // does not come back as a change.
    connect(Klavisha_vkl, &QCheckBox::clicked, this, &TForm_Klavisha::Klavisha_vklClick);
    connect(Klavisha_edit, &QKeySequenceEdit::editingFinished, this,
            &TForm_Klavisha::Klavisha_editFinished);
    connect(Button_Umol4anie, &QPushButton::clicked, this, &TForm_Klavisha::Button_Umol4anieClick);
    connect(Button_Zakrit, &QPushButton::clicked, this, &QWidget::close);
}

void TForm_Klavisha::ShowSettings(const core::ShortcutSettings& settings) {
    shown_ = settings;
    const QSignalBlocker quietBox(Klavisha_vkl);
    const QSignalBlocker quietEdit(Klavisha_edit);
    Klavisha_vkl->setChecked(settings.on);
    Klavisha_edit->setKeySequence(zelvor::forms::ShortcutKeys(settings));
    EnableEdit();
}

void TForm_Klavisha::ShowStatus(const QString& text, bool problem) {
    Klavisha_sostoyanie->setText(text);
    // An empty style sheet takes away the red left by an earlier problem.
    Klavisha_sostoyanie->setStyleSheet(problem ? QStringLiteral("color: #b00000;") : QString());
}

core::ShortcutSettings TForm_Klavisha::Current() const {
    // The same portable format that ShortcutKeys parses, so the text survives the round trip. The
    // keys are read even while the field is disabled: switching the shortcut off keeps its
    // combination.
    return {Klavisha_vkl->isChecked(), FirstCombination(Klavisha_edit->keySequence())
                                           .toString(QKeySequence::PortableText)
                                           .toStdString()};
}

void TForm_Klavisha::EnableEdit() {
    Klavisha_edit->setEnabled(Klavisha_vkl->isChecked());
    Button_Umol4anie->setEnabled(Klavisha_vkl->isChecked());
}

void TForm_Klavisha::Klavisha_vklClick() {
    EnableEdit();
    // Stored before the signal goes out, so a receiver that answers with ShowSettings has the last
    // word on shown_.
    shown_ = Current();
    emit changed(shown_);
}

void TForm_Klavisha::Klavisha_editFinished() {
    const QKeySequence first = FirstCombination(Klavisha_edit->keySequence());
    // Nothing recorded: the field lost the focus with only modifiers pressed (the global
    // shortcut itself, pressed here, never reaches the field). The switch turns it off.
    if (first.isEmpty()) {
        const QSignalBlocker quiet(Klavisha_edit);
        Klavisha_edit->setKeySequence(zelvor::forms::ShortcutKeys(shown_));
        return;
    }
    // A refusal emits nothing, so whoever listens goes on with the earlier combination.
    if (!FitForEverywhere(first)) {
        {
            const QSignalBlocker quiet(Klavisha_edit);
            Klavisha_edit->setKeySequence(zelvor::forms::ShortcutKeys(shown_));
        }
        ShowStatus(QStringLiteral("Сочетание %1 не подходит: в нём нужна клавиша Ctrl, Alt или "
                                  "Win (без них — только F1–F24 или Pause). Осталось прежнее.")
                       .arg(first.toString(QKeySequence::NativeText)),
                   true);
        return;
    }
    // Current cuts to the first combination by itself; this makes the field show what is really
    // kept.
    if (first != Klavisha_edit->keySequence()) {
        const QSignalBlocker quiet(Klavisha_edit);
        Klavisha_edit->setKeySequence(first);
    }
    shown_ = Current();
    emit changed(shown_);
}

void TForm_Klavisha::Button_Umol4anieClick() {
    {
        const QSignalBlocker quiet(Klavisha_edit);
        // The switch is left as it is; the result then goes out like a recorded combination, even
        // when the default was already set.
        Klavisha_edit->setKeySequence(QKeySequence::fromString(
            QString::fromLatin1(core::kDefaultShortcutKeys), QKeySequence::PortableText));
    }
    shown_ = Current();
    emit changed(shown_);
}
