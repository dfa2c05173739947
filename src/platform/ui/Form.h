// The base of the library's windows: a QDialog with the window events of a window
// description (creation, show, close, key press with key preview), centring on the
// screen, and modal showing through the modal helper. Create windows with
// ui::createForm<T>(...), which runs FormCreate once the whole object is built, as a
// window's creation handler runs after its description is loaded.
#pragma once

#include "ui/Keys.h"

#include <QDialog>
#include <memory>
#include <utility>

namespace ui {

enum class CloseAction { caNone, caHide, caFree, caMinimize };

class Form : public QDialog {
    Q_OBJECT
public:
    explicit Form(QWidget* parent = nullptr);
    ~Form() override;

    // Runs the creation handler once (createForm calls it; a first show does otherwise).
    void runCreate();

    int ShowModal();   // modal loop; QDialog::Rejected is the cancel result
    void Show();
    bool Close() { return close(); }

    // The active control: the window's focused control.
    QWidget* ActiveControl() const { return focusWidget(); }

    bool KeyPreview() const { return m_keyPreview != nullptr; }
    void setKeyPreview(bool on);

    // Client size, fixed when the border is not resizable.
    void setClientSize(int width, int height, bool resizable);
    void setCentred(bool centred) { m_centred = centred; }

protected:
    // Handlers of the window description. Descendants that override them call the base
    // handler first. FormCreate exceptions reach the creator; the others are routed.
    virtual void FormCreate(QObject* Sender);
    virtual void FormShow(QObject* Sender);
    virtual void FormClose(QObject* Sender, CloseAction& Action);
    virtual void FormKeyPress(QObject* Sender, QChar& Key);

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::unique_ptr<ui::KeyPreview> m_keyPreview;
    bool m_created = false;
    bool m_centred = true;
    bool m_placed = false;
};

// Builds a window and runs its creation handler; frees it if the handler throws.
template <typename T, typename... Args>
T* createForm(Args&&... args) {
    auto form = std::make_unique<T>(std::forward<Args>(args)...);
    form->runCreate();
    return form.release();
}

} // namespace ui
