// The error window against the ERP stand-in: its look, the database's message
// translation, Enter and OK closing, the copied technical information, the accounting
// path (record, list, clear) with a stand-in listing, and a handler whose own statement
// fails.
#include "forms/U_Erro.h"
#include "QtTestEnvironment.h"

#include "core/LocalFailure.h"
#include "core/SilentAbort.h"
#include "db/Database.h"
#include "db/Error.h"
#include "db/Query.h"
#include "erp/DataWriter.h"
#include "erp/ErpDatabase.h"
#include "erp/ErpExtension.h"
#include "erp/NativeDb.h"
#include "ui/Application.h"
#include "ui/ErrorRouting.h"
#include "ui/LanguageDispatcher.h"
#include "ui/MessageBoxes.h"
#include "ui/Modal.h"

#include <QClipboard>
#include <cerrno>
#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A fresh stand-in database reached as "Data_Base", and the error window.
class ErrorWindow : public ::testing::Test {
public:
    void SetUp() override { open(QStringLiteral("db")); }

    // A new database in the folder `name` as "Data_Base", and a new window.
    void open(const QString& name) {
        m_form.reset();
        m_database.reset();
        ASSERT_TRUE(m_dir.isValid());
        m_folder = m_dir.filePath(name);
        erp::createDatabase(m_folder);
        erp::install();
        m_database = std::make_unique<db::Database>(QStringLiteral("Data_Base"), QStringLiteral("SQLITE"));
        m_database->params().setValue(QStringLiteral("SERVER NAME"), m_folder);
        m_form.reset(ui::createForm<TF_Erro>());
    }

    // Runs Translate for `raw`; `inside` runs while the window is shown and must close it.
    // Returns whether the window was shown.
    bool translate(const QString& raw, const std::function<void(TF_Erro&)>& inside) {
        return translate(db::Error(raw), inside);
    }
    bool translate(const std::exception& error, const std::function<void(TF_Erro&)>& inside) {
        bool shown = false;
        ui::ModalResponderScope modal([&](QDialog& dialog) {
            ASSERT_EQ(&dialog, m_form.get());
            shown = true;
            ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
            inside(*m_form);
        });
        m_form->Translate(nullptr, error);
        return shown;
    }

    static void pressEnter(TF_Erro& form) {
        QTest::keyClick(form.Memo1, Qt::Key_Return);
        EXPECT_FALSE(form.isVisible());
    }

    void sql(const QString& statement) {
        erp::native::Connection connection(m_folder);
        erp::native::exec(connection.handle(), statement);
    }
    // The rows the library's session has recorded (each session sees only its own).
    int inconsistencies() {
        db::Query count(QStringLiteral("Data_Base"));
        count.sql().add(QStringLiteral("SELECT COUNT(*) FROM velso_fis.INCONSISTENCIA_CONTABILIZACAO"));
        count.open();
        return int(count.valueAt(0, 0).toDouble());
    }
    void addFaultyAccountingItems() {
        erp::DataWriter writer(m_folder);
        writer.addPendingAccountingItem({1, 1, 45366, QStringLiteral("NF"), QStringLiteral("123"), {}, QStringLiteral("2.1"), 10.0});
        writer.addPendingAccountingItem({2, 1, 45366, QStringLiteral("NF"), QStringLiteral("124"), QStringLiteral("1.1"),
                                         QStringLiteral("1.1"), 5.0});
        writer.commit();
    }

    QTemporaryDir m_dir;
    QString m_folder;
    std::unique_ptr<db::Database> m_database;
    std::unique_ptr<TF_Erro> m_form;
};

// Records the message boxes shown while alive.
struct MessageLog {
    std::vector<ui::MessageRequest> shown;
    ui::MessageResponderScope scope{[this](const ui::MessageRequest& r) {
        shown.push_back(r);
        return ui::MessageResult::Ok;
    }};
};

TEST(ErrorWindowLook, ControlsPlacesAndTexts) {
    std::unique_ptr<TF_Erro> form(ui::createForm<TF_Erro>());
    EXPECT_EQ(form->windowTitle(), "Mensagem");
    EXPECT_TRUE(form->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(form->size(), QSize(479, 208));
    EXPECT_EQ(form->minimumSize(), form->maximumSize());
    EXPECT_EQ(form->palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_EQ(form->Image1->geometry(), QRect(0, 0, 479, 208));
    EXPECT_EQ(form->Image1->pixmap().size(), QSize(479, 209));
    EXPECT_EQ(form->Image2->geometry(), QRect(164, 14, 53, 57));
    EXPECT_EQ(form->Image2->pixmap().size(), QSize(48, 49));
    EXPECT_EQ(form->Memo1->geometry(), QRect(159, 71, 305, 90));
    EXPECT_TRUE(form->Memo1->isReadOnly());
    EXPECT_EQ(form->Memo1->frameShape(), QFrame::NoFrame);
    EXPECT_EQ(form->Memo1->palette().color(QPalette::Text), QColor(0, 0, 128));
    EXPECT_EQ(form->SpeedButton1->geometry(), QRect(270, 169, 100, 25));
    EXPECT_EQ(form->SpeedButton1->text(), "&OK");
    EXPECT_TRUE(form->SpeedButton1->font().bold());
    EXPECT_EQ(form->SpeedButton1->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(form->SpeedButton1->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(form->Copiarinformaestcnicas1->text(), QString::fromUtf8("Copiar informações técnicas"));
    EXPECT_EQ(form->Fechar1->text(), "Fechar");
    EXPECT_EQ(form->Fechar1->shortcut(), QKeySequence(Qt::Key_Return));
    EXPECT_EQ(form->PopupMenu1->actions(), QList<QAction*>({form->Copiarinformaestcnicas1, form->Fechar1}));

    // The background: blue band with the product name at the left, white at the right.
    const QImage fundo = form->Image1->pixmap().toImage();
    EXPECT_GT(fundo.pixelColor(20, 20).blue(), 100);
    EXPECT_LT(fundo.pixelColor(20, 20).red(), 100);
    EXPECT_EQ(fundo.pixelColor(300, 40), QColor(Qt::white));
    const QImage icone = form->Image2->pixmap().toImage();
    EXPECT_EQ(icone.pixelColor(24, 20), QColor(Qt::white));   // the exclamation mark
    EXPECT_GT(icone.pixelColor(12, 24).blue(), 100);          // the disc
}

TEST_F(ErrorWindow, ShowsTheDatabaseMessageForTheRawText) {
    sql(QString::fromUtf8("INSERT INTO velso.MENSAGEM_ERRO (FRAGMENTO, MENSAGEM) "
                          "VALUES ('ESTOQUE_BLOQUEADO', 'Estoque bloqueado.' || char(13) || char(10) || "
                          "'Procure o almoxarifado.' || char(10) || 'Ramal 20.' || char(13))"));
    const struct {
        const char* name;
        const char* raw;
        const char* shown;   // with CR LF line breaks
    } cases[] = {
        {"known_code", "ORA-00001: unique constraint (VELSO.PK_X) violated", "Registro já cadastrado."},
        {"fragment", "database is locked", "O banco de dados está ocupado por outro usuário. Tente novamente em instantes."},
        {"application_error", "ORA-20123: Saldo insuficiente.\nORA-06512: at line 1", "Saldo insuficiente."},
        {"several_lines", "ORA-20900: ESTOQUE_BLOQUEADO",
         "Estoque bloqueado.\r\nProcure o almoxarifado.\r\nRamal 20.\r\n"},
    };
    for (const auto& c : cases) {
        const QString raw = QString::fromUtf8(c.raw);
        const bool shown = translate(raw, [&](TF_Erro& form) {
            EXPECT_EQ(form.TextoMemo(), QString::fromUtf8(c.shown)) << c.name;
            EXPECT_EQ(form.focusWidget(), form.Memo1) << c.name;
            pressEnter(form);
        });
        EXPECT_TRUE(shown) << c.name;
        EXPECT_EQ(m_form->sMensagemTecnica, raw) << c.name;
        EXPECT_EQ(m_form->result(), QDialog::Accepted) << c.name;
    }
}

// A file or printer failure is told in the session's language, with where it happened;
// the system's own text stays for the technical copy. A file named like the accounting
// mark does not take the accounting path.
TEST_F(ErrorWindow, OwnFailuresAreToldInTheSessionsLanguage) {
    using core::FailureKind;
    const struct {
        const char* name;
        FailureKind kind;
        const char* where;
        int osError;
        int language;
        const char* shown;
    } cases[] = {
        {"folder_read_only_pt", FailureKind::CreateFile, "/srv/relatorios", EACCES, ui::Portuguese,
         "Não foi possível criar o arquivo na pasta /srv/relatorios.\r\nSem permissão de acesso."},
        {"disk_full_es", FailureKind::WriteFile, "/tmp/CTB_ONLINE.pdf", ENOSPC, ui::Spanish,
         "No fue posible grabar el archivo /tmp/CTB_ONLINE.pdf.\r\nNo hay espacio libre en el disco."},
        {"replace_pt", FailureKind::ReplaceFile, "/tmp/a.xlsx", EPERM, ui::Portuguese,
         "Não foi possível substituir o arquivo /tmp/a.xlsx. O arquivo anterior foi mantido.\r\nSem permissão de acesso."},
        {"printer_es", FailureKind::OpenPrinter, "Expedicao", 0, ui::Spanish, "No fue posible abrir la impresora Expedicao."},
        {"no_printer_pt", FailureKind::NoPrinter, "", 0, ui::Portuguese,
         "Nenhuma impressora está disponível. Escolha imprimir em um arquivo PDF."},
        {"unknown_cause_en", FailureKind::WriteFile, "/tmp/b.csv", EXDEV, ui::English, "The file /tmp/b.csv could not be written."},
    };
    for (const auto& c : cases) {
        ui::LanguageDispatcher::shared().setActiveLanguage(c.language);
        const core::LocalFailure failure(c.kind, c.where, "system text", c.osError);
        const bool shown = translate(failure, [&](TF_Erro& form) {
            EXPECT_EQ(form.TextoMemo(), QString::fromUtf8(c.shown)) << c.name;
            pressEnter(form);
        });
        EXPECT_TRUE(shown) << c.name;
        EXPECT_EQ(m_form->sMensagemTecnica, QString::fromUtf8(failure.what())) << c.name;
        EXPECT_TRUE(m_form->sMensagemTecnica.contains("system text")) << c.name;
    }
    ui::LanguageDispatcher::shared().setActiveLanguage(ui::Portuguese);
    EXPECT_EQ(inconsistencies(), 0);
}

TEST_F(ErrorWindow, SeveralLinesShowOneLineEach) {
    sql(QStringLiteral("INSERT INTO velso.MENSAGEM_ERRO (FRAGMENTO, MENSAGEM) "
                       "VALUES ('TRES', 'um' || char(13) || char(10) || 'dois' || char(13) || 'tres')"));
    translate(QStringLiteral("TRES"), [](TF_Erro& form) {
        EXPECT_EQ(form.Memo1->document()->blockCount(), 3);
        EXPECT_EQ(form.Memo1->document()->findBlockByNumber(1).text(), "dois");
        pressEnter(form);
    });
}

TEST_F(ErrorWindow, OkButtonAndFechar1CloseWithTheAcceptResult) {
    const struct { const char* name; std::function<void(TF_Erro&)> close; } cases[] = {
        {"ok_button", [](TF_Erro& f) { QTest::mouseClick(f.SpeedButton1, Qt::LeftButton); }},
        {"keypad_enter", [](TF_Erro& f) { QTest::keyClick(f.Memo1, Qt::Key_Enter); }},
        {"fechar1", [](TF_Erro& f) { f.Fechar1->trigger(); }},
    };
    for (const auto& c : cases) {
        translate(QStringLiteral("ORA-01722: invalid number"), [&](TF_Erro& form) {
            c.close(form);
            EXPECT_FALSE(form.isVisible()) << c.name;
        });
        EXPECT_EQ(m_form->result(), QDialog::Accepted) << c.name;
    }
}

TEST_F(ErrorWindow, SecondErrorReplacesTheFirstAndIsWhatIsCopied) {
    translate(QStringLiteral("ORA-01476: divisor is equal to zero"), pressEnter);
    translate(QStringLiteral("ORA-20001: Lote fechado.\nORA-06512: at \"VELSO.PKG\", line 7"), [](TF_Erro& form) {
        form.Copiarinformaestcnicas1->trigger();
        pressEnter(form);
    });
    EXPECT_EQ(m_form->Memo1->toPlainText(), "Lote fechado.");
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QString::fromUtf8("****** Mensagem Exibida ******\r\n"
                                "Lote fechado.\r\n"
                                "\r\n"
                                "****** Mensagem Técnica ******\r\n"
                                "ORA-20001: Lote fechado.\nORA-06512: at \"VELSO.PKG\", line 7\r\n"));
}

TEST_F(ErrorWindow, CopiesAMessageOfSeveralLinesWithItsLineBreaks) {
    sql(QStringLiteral("INSERT INTO velso.MENSAGEM_ERRO (FRAGMENTO, MENSAGEM) VALUES ('DUAS', 'a' || char(10) || 'b')"));
    translate(QStringLiteral("DUAS"), pressEnter);
    m_form->Copiarinformaestcnicas1Click(nullptr);
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QString::fromUtf8("****** Mensagem Exibida ******\r\na\r\nb\r\n\r\n****** Mensagem Técnica ******\r\nDUAS\r\n"));
}

// Through the application object, as the windows' errors arrive once the handler is installed.
TEST_F(ErrorWindow, InstalledHandlerTakesEveryErrorButTheSilentAbort) {
    F_Erro = m_form.get();
    InstalarTratamentoErros();
    int shown = 0;
    {
        ui::ModalResponderScope modal([&](QDialog& dialog) {
            ++shown;
            EXPECT_EQ(&dialog, m_form.get());
            dialog.accept();
        });
        ui::guarded([] { throw db::Error(QStringLiteral("ORA-01400: cannot insert NULL"), 1400); });
        ui::guarded([] { throw core::SilentAbort(); });
    }
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(m_form->Memo1->toPlainText(), QString::fromUtf8("Campo obrigatório não informado."));

    // Without the window (after unload) the plain default handler serves.
    m_form.reset();
    ASSERT_TRUE(F_Erro.isNull());
    MessageLog log;
    ui::guarded([] { throw std::runtime_error("boom"); });
    ASSERT_EQ(log.shown.size(), 1u);
    EXPECT_EQ(log.shown[0].text, "boom");
    ui::Application::instance().setOnException({});
}

// A listing that records what the accounting path did with it.
struct ListingProbe : ListagemInconsistencias {
    struct Log {
        int recordedWhenCreated = -1;
        bool reopened = false, shown = false, destroyed = false;
    };
    ListingProbe(Log& log, int rows, bool failReopening) : m_log(log), m_rows(rows), m_fail(failReopening) {}
    ~ListingProbe() override { m_log.destroyed = true; }
    ui::Form& Janela() override { return m_window; }
    void ReabrirListagem() override {
        if (m_fail) throw db::Error(QStringLiteral("ORA-00942: table or view does not exist"), 942);
        m_log.reopened = true;
    }
    bool ListagemVazia() const override { return m_rows == 0; }

    Log& m_log;
    int m_rows;
    bool m_fail;
    ui::Form m_window;
};

TEST_F(ErrorWindow, AccountingErrorRecordsListsAndClearsTheInconsistencies) {
    const QString raw = QStringLiteral("ORA-20500: CTB_ONLINE - Existem 2 lançamento(s) contábil(eis) com inconsistências.");
    const struct {
        const char* name;
        bool faultyItems;
        bool installed;   // a listing window factory is installed
        bool failListing;
        bool shown;
        bool messageBox;
    } cases[] = {
        {"listed", true, true, false, true, false},
        {"nothing_to_list", false, true, false, false, false},
        {"listing_fails", true, true, true, false, true},
        {"no_listing_window", true, false, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.faultyItems) addFaultyAccountingItems();
        ListingProbe::Log log;
        m_form->CriarListagem = nullptr;
        if (c.installed)
            m_form->CriarListagem = [&]() -> std::unique_ptr<ListagemInconsistencias> {
                log.recordedWhenCreated = inconsistencies();
                return std::make_unique<ListingProbe>(log, log.recordedWhenCreated, c.failListing);
            };
        MessageLog messages;
        ui::ModalResponderScope modal([&](QDialog& dialog) {
            EXPECT_NE(&dialog, m_form.get());   // the error window itself stays hidden
            log.shown = true;
            dialog.reject();
        });
        m_form->Translate(nullptr, db::Error(raw, 20500));
        EXPECT_EQ(log.recordedWhenCreated, !c.installed ? -1 : c.faultyItems ? 2 : 0);
        EXPECT_EQ(log.reopened, c.installed && !c.failListing);
        EXPECT_EQ(log.shown, c.shown);
        EXPECT_EQ(log.destroyed, c.installed);
        EXPECT_EQ(inconsistencies(), 0);
        ASSERT_EQ(messages.shown.size(), c.messageBox ? 1u : 0u);
        if (c.messageBox) {
            EXPECT_EQ(messages.shown[0].text, raw);
            EXPECT_EQ(messages.shown[0].icon, ui::MessageIcon::Error);
        }
        sql(QStringLiteral("DELETE FROM velso_fis.CONTABILIZACAO_PENDENTE"));
    }
}

// When a statement of the handler fails, the raw text of the first error is shown as it is.
TEST_F(ErrorWindow, FailingHandlerStatementShowsTheFirstErrorAsItIs) {
    const struct {
        const char* name;
        const char* raw;
        std::function<void(ErrorWindow&)> breakIt;
    } cases[] = {
        {"translation_without_database", "ORA-01722: invalid number",
         [](ErrorWindow& t) { t.m_database.reset(); }},
        {"translation_package_missing", "ORA-01722: invalid number",
         [](ErrorWindow& t) { t.sql(QStringLiteral("DROP TABLE velso.MENSAGEM_ERRO")); }},
        {"accounting_database_gone", "ORA-20500: CTB_ONLINE - pendentes",
         [](ErrorWindow& t) {
             t.m_database.reset();
             QDir(t.m_folder).removeRecursively();
             t.m_database = std::make_unique<db::Database>(QStringLiteral("Data_Base"), QStringLiteral("SQLITE"));
             t.m_database->params().setValue(QStringLiteral("SERVER NAME"), t.m_folder);
         }},
    };
    for (const auto& c : cases) {
        open(QString::fromUtf8(c.name));
        SCOPED_TRACE(c.name);
        m_form->CriarListagem = []() -> std::unique_ptr<ListagemInconsistencias> {
            ADD_FAILURE() << "listing created";
            return nullptr;
        };
        c.breakIt(*this);
        MessageLog messages;
        ui::ModalResponderScope modal([](QDialog&) { ADD_FAILURE() << "a window was shown"; });
        m_form->Translate(nullptr, db::Error(QString::fromUtf8(c.raw)));
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].text, QString::fromUtf8(c.raw));
        EXPECT_EQ(messages.shown[0].icon, ui::MessageIcon::Error);
        EXPECT_EQ(messages.shown[0].buttons, ui::MessageButtons::Ok);
    }
}

} // namespace
