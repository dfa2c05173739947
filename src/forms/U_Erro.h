// TF_Erro: the error window and the handler of every unhandled exception (Translate).
// The handler asks the database for a message written for users, shows it in a small
// borderless window and keeps the raw text for "Copiar informações técnicas"; a failure of
// the product's own (a file, a printer) is told in the session's language. An error
// whose text carries "CTB_ONLINE" records, lists and clears the accounting
// inconsistencies instead. One instance, F_Erro, lives from load to unload.
#pragma once

#include "core/LocalFailure.h"
#include "forms/ListagemInconsistencias.h"
#include "ui/Controls.h"
#include "ui/Form.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <exception>

class TF_Erro : public ui::Form {
    Q_OBJECT
public:
    explicit TF_Erro(QWidget* parent = nullptr);

    QLabel* Image1;
    QLabel* Image2;
    QPlainTextEdit* Memo1;
    ui::SpeedButton* SpeedButton1;
    QMenu* PopupMenu1;
    QAction* Copiarinformaestcnicas1;
    QAction* Fechar1;

    // The raw text of the last error shown.
    QString sMensagemTecnica;

    // Creates the accounting inconsistencies window of the accounting path.
    CriarListagemInconsistencias CriarListagem;

    // The application's exception handler. Returns when the window it opened is closed.
    // Never throws: when a statement of its own fails (connection lost, package missing),
    // the raw text of E is shown in a plain error message box instead.
    void Translate(QObject* Sender, const std::exception& E);

    void SpeedButton1Click(QObject* Sender);              // closes with the accept result
    void Copiarinformaestcnicas1Click(QObject* Sender);   // both messages to the clipboard

    // The text of Memo1 with CR LF line breaks, as it is copied.
    QString TextoMemo() const;

private:
    void TraduzirMensagem(const QString& mensagem);
    void ProcessarContabilizacao();
    void MostrarMemo1Menu(const QPoint& pos);
};

// The instance created by the load routine; null before load and after unload.
extern QPointer<TF_Erro> F_Erro;

// Makes F_Erro's Translate the application object's exception handler (the default
// handler serves while F_Erro does not exist).
void InstalarTratamentoErros();

// The message the window shows for a failure of the product's own (a file, a printer) in
// the language `idioma` (1 Portuguese, 2 Spanish, 3 English; others as Portuguese).
QString MensagemFalhaLocal(const core::LocalFailure& falha, int idioma);

// The window's artwork, drawn for this product: the background (479 x 209: blue band
// with the product name at the left, white area, thin blue frame) and the icon (48 x 49:
// a white exclamation mark on a blue disc).
namespace erro_arte {
QPixmap Fundo();
QPixmap Icone();
} // namespace erro_arte
