// The error window: its controls, the exception handler Translate with the database's
// message translation and the accounting path, and the copy of the technical information.
#include "forms/U_Erro.h"

#include "db/Query.h"
#include "ui/Application.h"
#include "ui/ErrorRouting.h"
#include "ui/Fonts.h"
#include "ui/LanguageDispatcher.h"
#include "ui/MessageBoxes.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QRegularExpression>

QPointer<TF_Erro> F_Erro;

namespace {

const QString kDataBase = QStringLiteral("Data_Base");
const QString kMarcaContabil = QStringLiteral("CTB_ONLINE");

// The database routines the handler calls, each by a statement of its own.
const QString kSqlMensagem = QStringLiteral("select velso.pkg_erro.mensagem_erro(:1) mensagem from dual");
const QString kSqlGravaInconsistencia = QStringLiteral("BEGIN")
    + QStringLiteral("  VELSO_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;") + QStringLiteral("END;");
const QString kSqlZeraInconsistencia = QStringLiteral("BEGIN")
    + QStringLiteral("  VELSO_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;")
    + QStringLiteral("  DELETE VELSO_FIS.INCONSISTENCIA_CONTABILIZACAO;") + QStringLiteral("END;");

void executar(const QString& statement) {
    db::Query query(kDataBase);
    query.sql().add(statement);
    query.execSQL();
}

// Line breaks of any kind as the memo keeps them (one "\n" each).
QString linhasDoMemo(const QString& text) {
    static const QRegularExpression quebra(QStringLiteral("\r\n|\r|\n"));
    return QString(text).replace(quebra, QStringLiteral("\n"));
}

QLabel* imagem(QWidget* parent, const QString& name, const QRect& place, const QPixmap& picture) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setGeometry(place);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->setPixmap(picture);
    return label;
}

} // namespace

TF_Erro::TF_Erro(QWidget* parent) : ui::Form(parent) {
    setObjectName(QStringLiteral("F_Erro"));
    setWindowTitle(QStringLiteral("Mensagem"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setClientSize(479, 208, false);
    setFont(ui::msSansSerif());
    QPalette branco = palette();
    branco.setColor(QPalette::Window, Qt::white);
    setPalette(branco);
    setAutoFillBackground(true);

    Image1 = imagem(this, QStringLiteral("Image1"), QRect(0, 0, 479, 208), erro_arte::Fundo());
    Image2 = imagem(this, QStringLiteral("Image2"), QRect(164, 14, 53, 57), erro_arte::Icone());

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(159, 71, 305, 90);
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QPalette memo = Memo1->palette();
    memo.setColor(QPalette::Text, ui::navy());
    memo.setColor(QPalette::Base, Qt::white);
    Memo1->setPalette(memo);
    Memo1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Memo1, &QWidget::customContextMenuRequested, this, &TF_Erro::MostrarMemo1Menu);

    SpeedButton1 = new ui::SpeedButton(this, QStringLiteral("SpeedButton1"), 100, 25);
    SpeedButton1->move(270, 169);
    SpeedButton1->setCaption(QStringLiteral("&OK"));
    SpeedButton1->setToolbarLook();
    SpeedButton1->setCursor(Qt::PointingHandCursor);
    SpeedButton1->OnClick = [this](QObject* sender) { SpeedButton1Click(sender); };

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Copiarinformaestcnicas1 = PopupMenu1->addAction(QStringLiteral("Copiar informações técnicas"));
    Copiarinformaestcnicas1->setObjectName(QStringLiteral("Copiarinformaestcnicas1"));
    ui::connect(Copiarinformaestcnicas1, &QAction::triggered, this,
                [this] { Copiarinformaestcnicas1Click(Copiarinformaestcnicas1); });
    Fechar1 = PopupMenu1->addAction(QStringLiteral("Fechar"));
    Fechar1->setObjectName(QStringLiteral("Fechar1"));
    // Both Enter keys: the main one and the keypad's.
    Fechar1->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    Fechar1->setShortcutContext(Qt::WindowShortcut);
    addAction(Fechar1);   // the shortcut works while the window is active, menu closed
    ui::connect(Fechar1, &QAction::triggered, this, [this] { SpeedButton1Click(Fechar1); });

    Memo1->setFocus();
}

void TF_Erro::MostrarMemo1Menu(const QPoint& pos) { PopupMenu1->popup(Memo1->viewport()->mapToGlobal(pos)); }

void TF_Erro::SpeedButton1Click(QObject*) { done(QDialog::Accepted); }

QString TF_Erro::TextoMemo() const { return Memo1->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")); }

void TF_Erro::Copiarinformaestcnicas1Click(QObject*) {
    const QString crlf = QStringLiteral("\r\n");
    const QStringList linhas = {QStringLiteral("****** Mensagem Exibida ******"), TextoMemo(), QString(),
                                QStringLiteral("****** Mensagem Técnica ******"), sMensagemTecnica};
    QGuiApplication::clipboard()->setText(linhas.join(crlf) + crlf);
}

void TF_Erro::TraduzirMensagem(const QString& mensagem) {
    db::Query query(kDataBase);   // freed also when the statement fails
    query.sql().add(kSqlMensagem);
    query.paramByName(QStringLiteral("1")).setAsString(mensagem);
    query.open();
    Memo1->setPlainText(linhasDoMemo(query.fieldByName(QStringLiteral("mensagem")).asString()));
}

// Records the inconsistencies, lists them when there are any, and clears them again; the
// clearing runs also when the listing fails, whose error then passes on.
void TF_Erro::ProcessarContabilizacao() {
    executar(kSqlGravaInconsistencia);
    std::exception_ptr falha;
    try {
        std::unique_ptr<ListagemInconsistencias> listagem = CriarListagem ? CriarListagem() : nullptr;
        if (!listagem) throw std::runtime_error("TF_Erro: no accounting inconsistencies window installed");
        listagem->ReabrirListagem();
        if (!listagem->ListagemVazia()) listagem->Janela().ShowModal();
    } catch (...) {
        falha = std::current_exception();
    }
    executar(kSqlZeraInconsistencia);
    if (falha) std::rethrow_exception(falha);
}

void TF_Erro::Translate(QObject*, const std::exception& E) {
    const QString mensagem = ui::errorText(E);
    const auto* falha = dynamic_cast<const core::LocalFailure*>(&E);
    try {
        if (!falha && mensagem.contains(kMarcaContabil)) {
            ProcessarContabilizacao();
            return;
        }
        sMensagemTecnica = mensagem;
        if (falha)
            Memo1->setPlainText(MensagemFalhaLocal(*falha, ui::LanguageDispatcher::shared().activeLanguage()));
        else TraduzirMensagem(mensagem);
    } catch (...) {
        // A statement of the handler itself failed: the user still learns the first error, as it is.
        ui::messageBox(mensagem, QString(), ui::MessageIcon::Error, ui::MessageButtons::Ok);
        return;
    }
    Memo1->setFocus();
    ShowModal();
}

void InstalarTratamentoErros() {
    ui::Application::instance().setOnException([](QObject* sender, const std::exception& error) {
        if (F_Erro) F_Erro->Translate(sender, error);
        else ui::Application::showException(sender, error);
    });
}
