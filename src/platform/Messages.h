#pragma once
// The program's message kinds and the standard error box. Every dialog goes through the
// presenter its caller was handed, so tests can answer questions in advance and read back what
// was shown.
// Main thread only: work on another thread hands its outcome back, and the main thread shows it.
#include <QString>

class QWidget;

namespace zelvor::platform {

enum class MessageKind {
    Error,          // caption "Error", error icon, "OK"
    Information,    // caption "Information", information icon, "OK"
    Confirmation,   // caption "Confirm", question icon, "OK" only
    Plain,          // the application title, no icon, "OK"
    StandardError,  // the application title, error icon, "OK": an unexpected error
    SystemBox,      // caption and icon given by the caller, "OK" or Yes/No
};

enum class MessageIcon { None, Error, Information, Question, Warning };

// The answers a box offers.
enum class MessageButtons { Ok, YesNo };

struct MessageRequest {
    MessageKind kind = MessageKind::Plain;
    QString caption;
    QString text;
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
};

class MessagePresenter {
public:
    virtual ~MessagePresenter() = default;
    // Shows the message; returns true when the user answered Yes (or OK).
    virtual bool present(QWidget* parent, const MessageRequest& request) = 0;
};

// Each kind through the given presenter.
void ShowError(MessagePresenter& messages, QWidget* parent, const QString& text);
void ShowInformation(MessagePresenter& messages, QWidget* parent, const QString& text);
void ShowConfirmation(MessagePresenter& messages, QWidget* parent, const QString& text);
void ShowPlain(MessagePresenter& messages, QWidget* parent, const QString& text);
// The text of an unexpected error, with a "." added when it does not end with one.
void ShowStandardError(MessagePresenter& messages, const QString& text);
// A system message box; with Yes/No it returns whether Yes was chosen.
bool ShowSystemBox(MessagePresenter& messages, QWidget* parent, const QString& caption,
                   const QString& text, MessageIcon icon, MessageButtons buttons);

// The application title used as a caption.
QString ApplicationTitle();

}  // namespace zelvor::platform
