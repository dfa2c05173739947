// The message-box service: every message box of the library goes through messageBox().
// Titles and button captions follow the shared language dispatcher. Tests install a
// MessageResponder that records what would be shown and answers it; nothing appears then.
#pragma once

#include <QString>
#include <functional>

namespace ui {

enum class MessageIcon { Warning, Error, Information, Confirmation };
enum class MessageButtons { Ok, YesNo };
enum class MessageResult { Ok, Yes, No, Cancel };

// The standard texts of message boxes, translated by the language dispatcher.
enum class MessageText {
    Warning, Error, Information, Confirm, Yes, No, Ok, Cancel, Abort, Retry, Ignore, All,
    NoToAll, YesToAll, Help
};
QString messageText(MessageText which);   // in the shared dispatcher's language
QString messageText(MessageText which, int language);

struct MessageRequest {
    QString text;
    QString title;          // as shown: the given title, or the icon's standard title
    MessageIcon icon;
    MessageButtons buttons;
};

// Shows a modal message box and returns the button pressed (closing the box without a
// button gives Cancel with Yes/No, Ok with OK). An empty title gives the icon's
// translated standard title ("Warning", "Error", "Information", "Confirm").
MessageResult messageBox(const QString& text, const QString& title = QString(),
                         MessageIcon icon = MessageIcon::Warning,
                         MessageButtons buttons = MessageButtons::Ok);

using MessageResponder = std::function<MessageResult(const MessageRequest&)>;

// While alive, messageBox() calls the responder instead of showing a box.
class MessageResponderScope {
public:
    explicit MessageResponderScope(MessageResponder responder);
    ~MessageResponderScope();
    MessageResponderScope(const MessageResponderScope&) = delete;
    MessageResponderScope& operator=(const MessageResponderScope&) = delete;

private:
    MessageResponder m_previous;
};

} // namespace ui
