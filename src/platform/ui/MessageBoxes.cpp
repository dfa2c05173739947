// Message boxes: translated standard texts, the modal box, the test responder.
#include "ui/MessageBoxes.h"

#include "ui/LanguageDispatcher.h"
#include "ui/Modal.h"
#include "ui/Translation.h"

#include <QMessageBox>
#include <QPushButton>
#include <map>

namespace ui {

namespace {

const std::map<MessageText, Texts>& standardTexts() {
    static const std::map<MessageText, Texts> table = {
        {MessageText::Warning, {"Warning", "Advertencia", "Warning"}},
        {MessageText::Error, {"Error", "Error", "Error"}},
        {MessageText::Information, {"Information", QString::fromUtf8("Información"), "Information"}},
        {MessageText::Confirm, {"Confirm", "Confirmar", "Confirm"}},
        {MessageText::Yes, {"&Yes", QString::fromUtf8("&Sí"), "&Yes"}},
        {MessageText::No, {"&No", "&No", "&No"}},
        {MessageText::Ok, {"OK", "OK", "OK"}},
        {MessageText::Cancel, {"Cancel", "Cancelar", "Cancel"}},
        {MessageText::Abort, {"&Abort", "&Abortar", "&Abort"}},
        {MessageText::Retry, {"&Retry", "&Reintente", "&Retry"}},
        {MessageText::Ignore, {"&Ignore", "&Pasar por alto", "&Ignore"}},
        {MessageText::All, {"&All", "&Todo", "&All"}},
        {MessageText::NoToAll, {"N&o to All", "N&o a todo", "N&o to All"}},
        {MessageText::YesToAll, {"Yes to &All", QString::fromUtf8("Sí &a todo"), "Yes to &All"}},
        {MessageText::Help, {"&Help", "&Ayudar", "&Help"}},
    };
    return table;
}

struct IconInfo {
    QMessageBox::Icon icon;
    MessageText title;
};

const std::map<MessageIcon, IconInfo>& icons() {
    static const std::map<MessageIcon, IconInfo> table = {
        {MessageIcon::Warning, {QMessageBox::Warning, MessageText::Warning}},
        {MessageIcon::Error, {QMessageBox::Critical, MessageText::Error}},
        {MessageIcon::Information, {QMessageBox::Information, MessageText::Information}},
        {MessageIcon::Confirmation, {QMessageBox::Question, MessageText::Confirm}},
    };
    return table;
}

MessageResponder& responder() {
    static MessageResponder current;
    return current;
}

MessageResult showBox(const MessageRequest& request) {
    QMessageBox box(icons().at(request.icon).icon, request.title, request.text);
    if (request.buttons == MessageButtons::Ok) {
        QPushButton* ok = box.addButton(messageText(MessageText::Ok), QMessageBox::AcceptRole);
        box.setDefaultButton(ok);
        box.setEscapeButton(ok);
        showModal(box);
        return MessageResult::Ok;
    }
    QPushButton* yes = box.addButton(messageText(MessageText::Yes), QMessageBox::YesRole);
    QPushButton* no = box.addButton(messageText(MessageText::No), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    showModal(box);
    if (box.clickedButton() == yes) return MessageResult::Yes;
    if (box.clickedButton() == no) return MessageResult::No;
    return MessageResult::Cancel;
}

} // namespace

QString messageText(MessageText which) {
    return messageText(which, LanguageDispatcher::shared().activeLanguage());
}

QString messageText(MessageText which, int language) {
    const Texts& texts = standardTexts().at(which);
    const QString text = textFor(texts, language);
    return text.isEmpty() ? texts[0] : text;
}

MessageResult messageBox(const QString& text, const QString& title, MessageIcon icon, MessageButtons buttons) {
    const MessageRequest request{text, title.isEmpty() ? messageText(icons().at(icon).title) : title, icon, buttons};
    if (responder()) return responder()(request);
    return showBox(request);
}

MessageResponderScope::MessageResponderScope(MessageResponder r) : m_previous(std::move(responder())) {
    responder() = std::move(r);
}

MessageResponderScope::~MessageResponderScope() { responder() = std::move(m_previous); }

} // namespace ui
