// TF_RIdadeEstoque: the four code lookups. A search button opens a search dialog and
// writes the chosen code into its field; leaving a field checks its code and shows the
// description, or warns and resets the field. Code 0 means no filter: "<Todas>" for the
// company and the product line, "<Todos>" for the warehouse and the product. A refused
// code goes back to 0, and its label then says so: the label always tells what the code
// in the field means.
//
// Codes that go into a statement's text (the company of the warehouse list, the line of
// the product list, the company condition of the warehouse check) are written as plain
// decimal numbers from the fields' numeric values, never from their text; every other
// value travels as a bind parameter.
#include "reports/U_RIdadeEstoque.h"

#include "core/SilentAbort.h"
#include "database/U_VELSO.h"
#include "db/Query.h"
#include "db/Values.h"
#include "search/C_PesquisaGlobal5.h"
#include "search/C_PesquisaGlobal5Report.h"
#include "ui/Focus.h"
#include "ui/MessageBoxes.h"

#include <cmath>

namespace {

constexpr int kF3 = Qt::Key_F3;

const QString kTodas = QStringLiteral("<Todas>");
const QString kTodos = QStringLiteral("<Todos>");

// A code as a plain decimal number ("12", "-3"), whatever the locale's separators.
QString numeroDecimal(double value) { return QString::number(std::trunc(value), 'f', 0); }

void aviso(const char* text) {
    ui::messageBox(QString::fromUtf8(text), QString(), ui::MessageIcon::Warning, ui::MessageButtons::Ok);
}

// The single-value search: code column, searched by description, "Iniciado", word search.
QVariant pesquisar(const QString& sql) { return F_PesquisaGlobal5->Open(sql, 1, 2, 1, pgWordSearch, QString()); }

} // namespace

// --- Company ---------------------------------------------------------------------------

void TF_RIdadeEstoque::btnEmpresaClick(QObject*) {
    ui::moveFocus(edtEmpresa);
    const QVariant codigo = pesquisar(QStringLiteral(
        "SELECT codigo_empresa \"Código\", razao_social \"Razão Social\" FROM velso_fis.empresa "
        "WHERE velso.permissao_empresa(empresa.codigo_empresa) = 1 "
        "UNION SELECT 0, '<Todas>' FROM dual ORDER BY \"Código\""));
    if (codigo.isNull()) return;
    edtEmpresa->setText(codigo.toString());
    edtEmpresaExit(edtEmpresa);
}

void TF_RIdadeEstoque::edtEmpresaExit(QObject*) {
    if (edtEmpresa->Value() == 0) {
        lblEmpresa->setText(kTodas);
        return;
    }
    const QVariant nome = BuscarValor(QStringLiteral("VELSO_FIS.Empresa"), QStringLiteral("Razao_Social"),
                                      QStringLiteral("Codigo_empresa"),
                                      QStringLiteral("velso.permissao_empresa(Codigo_empresa) = 1"), edtEmpresa->Value());
    if (!nome.isNull()) {
        lblEmpresa->setText(nome.toString());
        return;
    }
    aviso("Empresa não Encontrada!");
    edtEmpresa->clear();
    lblEmpresa->setText(kTodas);
    throw core::SilentAbort();
}

void TF_RIdadeEstoque::edtEmpresaKeyDown(QObject*, int& Key, Qt::KeyboardModifiers) {
    if (Key == kF3) btnEmpresa->Click();
}

// --- Warehouse -------------------------------------------------------------------------

void TF_RIdadeEstoque::btnAlmoxarifadoClick(QObject*) {
    ui::moveFocus(edtAlmoxarifado);
    QString sql = QStringLiteral("SELECT a.codigo_almoxarifado \"Código\", a.nome \"Descrição\", a.ativo "
                                 "FROM velso_mat.almoxarifado a");
    if (edtEmpresa->Value() != 0) sql += QStringLiteral(" WHERE a.codigo_empresa = ") + numeroDecimal(edtEmpresa->Value());
    sql += QStringLiteral(" ORDER BY \"Código\"");
    F_PesquisaGlobal5Report->parametrosPesquisa.Sql = sql;
    const std::optional<QStringList> codigos = F_PesquisaGlobal5Report->Open();
    if (!codigos) return;
    // An accepted empty selection gives one empty entry, which is no number.
    const QString primeiro = codigos->value(0);
    bool ok = false;
    const double codigo = primeiro.trimmed().toDouble(&ok);
    if (!ok) throw std::invalid_argument(QStringLiteral("'%1' is not a valid floating point value").arg(primeiro).toStdString());
    edtAlmoxarifado->setValue(codigo);
    edtAlmoxarifadoExit(edtAlmoxarifado);
}

void TF_RIdadeEstoque::edtAlmoxarifadoExit(QObject*) {
    if (edtAlmoxarifado->Value() == 0) {
        lblAlmoxarifadoDescricao->setText(kTodos);
        return;
    }
    const QString condicao =
        edtEmpresa->Value() != 0 ? QStringLiteral("CODIGO_EMPRESA = ") + numeroDecimal(edtEmpresa->Value()) : QString();
    const QVariant nome = BuscarValor(QStringLiteral("VELSO_MAT.ALMOXARIFADO"), QStringLiteral("NOME"),
                                      QStringLiteral("CODIGO_ALMOXARIFADO"), condicao, edtAlmoxarifado->Value());
    if (!nome.isNull()) {
        lblAlmoxarifadoDescricao->setText(nome.toString());
        return;
    }
    aviso("Almoxarifado não Encontrado!");
    edtAlmoxarifado->setValue(0);
    lblAlmoxarifadoDescricao->setText(kTodos);
    edtAlmoxarifado->setFocus();
    throw core::SilentAbort();
}

void TF_RIdadeEstoque::edtAlmoxarifadoKeyDown(QObject*, int& Key, Qt::KeyboardModifiers) {
    if (Key == kF3) btnAlmoxarifado->Click();
}

// --- Product line ----------------------------------------------------------------------

void TF_RIdadeEstoque::btnLinhaClick(QObject*) {
    ui::moveFocus(edtLinhaProduto);
    const QVariant codigo = pesquisar(QStringLiteral(
        "SELECT codigo_linha \"Código\", descricao \"Linha\" FROM velso_ven.linha "
        "UNION SELECT '0', '<Todas>' FROM dual ORDER BY \"Linha\""));
    if (codigo.isNull()) return;
    edtLinhaProduto->setValue(codigo.toDouble());
    edtLinhaProdutoExit(edtLinhaProduto);
}

void TF_RIdadeEstoque::edtLinhaProdutoExit(QObject*) {
    if (edtLinhaProduto->Value() == 0) {
        lblLinha->setText(kTodas);
        return;
    }
    const QVariant descricao = BuscarValor(QStringLiteral("VELSO_VEN.LINHA"), QStringLiteral("DESCRICAO"),
                                           QStringLiteral("CODIGO_LINHA"), QString(), edtLinhaProduto->Value());
    if (!descricao.isNull()) {
        lblLinha->setText(descricao.toString());
        return;
    }
    aviso("Linha de Produto não Encontrada!");
    edtLinhaProduto->setValue(0);
    lblLinha->setText(kTodas);
    edtLinhaProduto->setFocus();
    throw core::SilentAbort();
}

// --- Product ---------------------------------------------------------------------------

void TF_RIdadeEstoque::sbtPesquisaProdutoClick(QObject*) {
    QString sql = QStringLiteral("SELECT p.codigo_produto \"Código Produto\", p.descricao \"Descrição\" "
                                 "FROM velso_ven.produto p, velso_ven.linha l "
                                 "WHERE l.sequencial_linha = p.sequencial_linha");
    if (edtLinhaProduto->Value() != 0)
        sql += QStringLiteral(" AND l.codigo_linha = ") + numeroDecimal(edtLinhaProduto->Value());
    sql += QStringLiteral(" UNION SELECT '0', '<Todos>' FROM dual ORDER BY \"Código Produto\"");
    const QVariant codigo = pesquisar(sql);
    if (codigo.isNull()) return;
    EdtProduto->setText(codigo.toString());
    EdtProdutoExit(EdtProduto);
}

std::optional<double> TF_RIdadeEstoque::CodigoProduto(const QString& texto) {
    bool ok = false;
    const qlonglong codigo = texto.trimmed().toLongLong(&ok);
    return ok ? std::optional<double>(double(codigo)) : std::nullopt;
}

// A refused product is warned about and the field goes back to "0" (all products); the
// handler ends normally, and m_produtoRecusado tells a run that took the focus off the
// field that the code the user typed was refused (the run then stops). A number that is
// not a whole one ("1001.0", "12,5") is no product code: it is refused the same way, so
// the check and the run never read one text as two codes.
void TF_RIdadeEstoque::EdtProdutoExit(QObject*) {
    m_produtoRecusado = false;
    if (EdtProduto->text().isEmpty()) EdtProduto->setText(QStringLiteral("0"));
    if (EdtProduto->text() == QLatin1String("0")) {
        lblProdutoSel->setText(kTodos);
        return;
    }
    // A text that is no number at all fails here; the error window shows it and the field
    // keeps its text.
    (void)db::values::toFloat(EdtProduto->text());
    if (const std::optional<double> codigo = CodigoProduto(EdtProduto->text())) {
        db::Query query(QStringLiteral("Data_Base"));
        query.sql().setLines({
            QStringLiteral(" Select p.descricao from velso_ven.produto p , velso_ven.linha l "),
            QStringLiteral("   where l.codigo_linha  = decode(:codigo_linha,0,codigo_linha,:codigo_linha) "),
            QStringLiteral("     and p.codigo_produto  = :codigo_produto  and l.sequencial_linha = p.sequencial_linha "),
        });
        query.paramByName(QStringLiteral("codigo_produto")).setAsFloat(*codigo);
        query.paramByName(QStringLiteral("codigo_linha")).setAsString(numeroDecimal(edtLinhaProduto->Value()));
        query.open();
        if (!query.isEmpty()) {
            lblProdutoSel->setText(query.fieldByName(QStringLiteral("DESCRICAO")).asString());
            return;
        }
    }
    aviso("Produto não encontrado para esta linha ou não cadastrado no sistema!");
    EdtProduto->setText(QStringLiteral("0"));
    lblProdutoSel->setText(kTodos);
    EdtProduto->setFocus();
    m_produtoRecusado = true;
}

void TF_RIdadeEstoque::EdtProdutoKeyDown(QObject*, int& Key, Qt::KeyboardModifiers) {
    if (Key == kF3) sbtPesquisaProduto->Click();
}

// --- Driving the filters without a display ---------------------------------------------

void TF_RIdadeEstoque::DefinirEmpresa(double codigo) {
    edtEmpresa->setValue(codigo);
    edtEmpresaExit(edtEmpresa);
}

void TF_RIdadeEstoque::DefinirAlmoxarifado(double codigo) {
    edtAlmoxarifado->setValue(codigo);
    edtAlmoxarifadoExit(edtAlmoxarifado);
}

void TF_RIdadeEstoque::DefinirLinhaProduto(double codigo) {
    edtLinhaProduto->setValue(codigo);
    edtLinhaProdutoExit(edtLinhaProduto);
}

void TF_RIdadeEstoque::DefinirProduto(const QString& texto) {
    EdtProduto->setText(texto);
    EdtProdutoExit(EdtProduto);
    if (m_produtoRecusado) throw core::SilentAbort();
}

void TF_RIdadeEstoque::DefinirDiasVencer(double dias) { edtDiasVencer->setValue(dias); }

void TF_RIdadeEstoque::DefinirTipos(bool tendal, bool desossa, bool miudos, bool subProduto) {
    chkTendal->setChecked(tendal);
    chkDesossa->setChecked(desossa);
    chkMiudos->setChecked(miudos);
    chkSubProduto->setChecked(subProduto);
}

void TF_RIdadeEstoque::DefinirListarVencidas(bool listar) { ckbEtiquetasVencidas->setChecked(listar); }
void TF_RIdadeEstoque::DefinirGrafico(bool imprimir) { chkGrafico->setChecked(imprimir); }
