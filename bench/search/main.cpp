// Benchmark of the search dialogs over 100,000 products, offscreen: TF_PesquisaGlobal5
// opening (statement run, grid filled, window shown), a search that lists many rows, one
// that finds a handful, a title click that sorts the searched list and a search after the
// sort; then the multi-selection dialog opening with its flag filter and ticking all rows.
// Usage: bench-search [PRODUCTS] (default 100000). Figures go to standard output.
//        bench-search --shots DIR   pictures of both dialogs over 40 products, as PNG files
//                                   (run it under a display, e.g. xvfb-run).
#include "Stopwatch.h"

#include "search/C_PesquisaGlobal5.h"
#include "search/C_PesquisaGlobal5Report.h"

#include "db/Database.h"
#include "ui/Modal.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <sqlite3.h>

namespace {

using bench::Stopwatch;

// velso.produtos with `count` rows: code, a description of three words, a group and a flag.
bool writeProducts(const QString& folder, int count) {
    static const char* cuts[] = {"PICANHA", "ALCATRA", "FRALDINHA", "COXA", "SOBRECOXA", "LOMBO", "PERNIL", "CORAÇÃO",
                                 "FÍGADO", "COSTELA", "CUPIM", "MAMINHA", "PALETA", "ACÉM", "MÚSCULO", "FILÉ"};
    static const char* kinds[] = {"BOVINO", "SUÍNO", "FRANGO", "OVINO"};
    for (const char* schema : {"velso_fis", "velso_mat", "velso_ven"}) {
        sqlite3* empty = nullptr;
        sqlite3_open(QDir(folder).filePath(QString::fromLatin1(schema) + ".db").toUtf8().constData(), &empty);
        sqlite3_close(empty);
    }
    sqlite3* db = nullptr;
    if (sqlite3_open(QDir(folder).filePath("velso.db").toUtf8().constData(), &db) != SQLITE_OK) return false;
    sqlite3_exec(db, "CREATE TABLE PRODUTOS (CODIGO NUMBER, DESCRICAO VARCHAR2(60), GRUPO VARCHAR2(20), ATIVO NUMBER);"
                     "BEGIN;", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO PRODUTOS VALUES (?, ?, ?, ?)", -1, &insert, nullptr);
    for (int i = 1; i <= count; ++i) {
        const QByteArray description = QStringLiteral("%1 %2 %3")
                                           .arg(QString::fromUtf8(cuts[i % 16]), QString::fromUtf8(kinds[(i / 16) % 4]))
                                           .arg(i, 6, 10, QLatin1Char('0'))
                                           .toUtf8();
        sqlite3_bind_int(insert, 1, i);
        sqlite3_bind_text(insert, 2, description.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 3, kinds[(i / 16) % 4], -1, SQLITE_STATIC);
        sqlite3_bind_int(insert, 4, i % 10 && i % 7 ? 1 : 0);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    const bool ok = sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

void print(const char* what, const Stopwatch& watch, int rows) {
    std::printf("  %-56s %8.1f / %8.1f ms  %7d rows\n", what, watch.wallMs(), watch.cpuMs(), rows);
}

// Times `step`, then prints its figure with the rows the dialog shows after it.
void timed(const char* what, const std::function<void()>& step, const db::Query& query) {
    Stopwatch watch;
    watch.start();
    step();
    print(what, watch, query.recordCount());
}

// The dialog's statement alone through db::Query, opened and closed, medians of five.
void statementAlone(const QString& sql) {
    std::vector<double> wall, cpu;
    db::Query query(QStringLiteral("Data_Base"));
    query.sql().setText(sql);
    int rows = 0;
    for (int run = 0; run < 6; ++run) {
        Stopwatch watch;
        watch.start();
        query.open();
        rows = query.recordCount();
        query.close();
        if (run == 0) continue;
        wall.push_back(watch.wallMs());
        cpu.push_back(watch.cpuMs());
    }
    std::sort(wall.begin(), wall.end());
    std::sort(cpu.begin(), cpu.end());
    std::printf("  %-56s %8.1f / %8.1f ms  %7d rows\n", "its statement alone through db::Query (median of 5)", wall[2], cpu[2], rows);
}

} // namespace

// Pictures of TF_PesquisaGlobal5 after a search and of the multi-selection dialog with
// inactive rows shown and some rows ticked.
int shots(const QString& folder) {
    std::unique_ptr<TF_PesquisaGlobal5> lookup(ui::createForm<TF_PesquisaGlobal5>());
    bool saved = true;
    {
        ui::ModalResponderScope drive([&](QDialog&) {
            saved = QTest::qWaitForWindowExposed(lookup.get()) && saved;
            lookup->ComboBox2->setCurrentText(QStringLiteral("Contendo"));
            lookup->Word_Search->setText(QStringLiteral("bovino"));
            lookup->B_Localiza->Click();
            lookup->DataSource1->setCurrentRow(2);
            QTest::qWait(200);
            saved = lookup->grab().save(QDir(folder).filePath(QStringLiteral("TF_PesquisaGlobal5.png"))) && saved;
            lookup->B_Cancela->Click();
        });
        lookup->Open(QStringLiteral("SELECT CODIGO, DESCRICAO, GRUPO FROM velso.produtos"), 1, 2, 1, pgWordSearch, QString());
    }
    std::unique_ptr<TF_PesquisaGlobal5Report> multi(ui::createForm<TF_PesquisaGlobal5Report>());
    {
        ui::ModalResponderScope drive([&](QDialog&) {
            saved = QTest::qWaitForWindowExposed(multi.get()) && saved;
            multi->chkInativos->click();
            for (int row : {1, 4, 9}) multi->DataSource1->setData(multi->DataSource1->index(row, 0), Qt::Checked, Qt::CheckStateRole);
            multi->DataSource1->setCurrentRow(3);
            QTest::qWait(200);
            saved = multi->grab().save(QDir(folder).filePath(QStringLiteral("TF_PesquisaGlobal5Report.png"))) && saved;
            multi->B_Cancela->Click();
        });
        multi->parametrosPesquisa.Sql = QStringLiteral("SELECT 0 AS SEL, CODIGO, DESCRICAO, GRUPO, ATIVO FROM velso.produtos ORDER BY CODIGO");
        multi->parametrosPesquisa.utilizaMultiplasSelecao = true;
        multi->Open();
    }
    return saved ? 0 : 1;
}

int main(int argc, char** argv) {
    const bool pictures = argc > 2 && QByteArray(argv[1]) == "--shots";
    if (!pictures) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int count = pictures ? 40 : argc > 1 ? std::atoi(argv[1]) : 100000;
    QTemporaryDir dir;
    if (!dir.isValid() || !writeProducts(dir.path(), count)) {
        std::fprintf(stderr, "bench-search: cannot write the products\n");
        return 1;
    }
    db::Database database(QStringLiteral("Data_Base"), QStringLiteral("ORACLE"));
    database.setParams(db::ParamList({QStringLiteral("SERVER NAME=") + dir.path()}));
    if (pictures) return shots(QString::fromLocal8Bit(argv[2]));
    std::printf("bench-search: %d products; wall / CPU time\n", count);

    std::unique_ptr<TF_PesquisaGlobal5> lookup(ui::createForm<TF_PesquisaGlobal5>());
    Stopwatch opening;
    {
        ui::ModalResponderScope drive([&](QDialog&) {
            TF_PesquisaGlobal5& f = *lookup;
            f.ComboBox2->setCurrentText(QStringLiteral("Contendo"));
            f.Word_Search->setText(QStringLiteral("bovino"));
            print("TF_PesquisaGlobal5 opens (run, fill, show)", opening, f.Query->recordCount());
            timed("search \"Contendo\" bovino (upper case, accents included)", [&] { f.B_Localiza->Click(); }, *f.Query);
            timed("title click: sort the searched list by description", [&] { f.DBGrid1TitleClick(1); }, *f.Query);
            f.ComboBox2->setCurrentText(QStringLiteral("Iniciado"));
            f.Word_Search->setText(QStringLiteral("coração"));
            timed("search \"Iniciado\" coração after the sort", [&] { f.B_Localiza->Click(); }, *f.Query);
            f.ComboBox2->setCurrentText(QStringLiteral("Contendo"));
            f.Word_Search->setText(QStringLiteral("filé"));
            timed("search \"Contendo\" filé", [&] { f.B_Localiza->Click(); }, *f.Query);
            f.Word_Search->clear();
            timed("search with an empty text: every row", [&] { f.B_Localiza->Click(); }, *f.Query);
            timed("title click: sort every row by code", [&] { f.DBGrid1TitleClick(0); }, *f.Query);
            f.B_Cancela->Click();
        });
        opening.start();
        lookup->Open(QStringLiteral("SELECT CODIGO, DESCRICAO, GRUPO FROM velso.produtos"), 1, 2, 1, pgWordSearch, QString());
    }

    std::unique_ptr<TF_PesquisaGlobal5Report> multi(ui::createForm<TF_PesquisaGlobal5Report>());
    {
        ui::ModalResponderScope drive([&](QDialog&) {
            TF_PesquisaGlobal5Report& f = *multi;
            print("TF_PesquisaGlobal5Report opens (first search: active rows)", opening, f.Query->recordCount());
            timed("both flags: every row", [&] { f.chkInativos->click(); }, *f.Query);
            timed("select all rows", [&] { f.b_SelecionarTodos->Click(); }, *f.Query);
            f.B_Cancela->Click();
        });
        multi->parametrosPesquisa.Sql = QStringLiteral("SELECT 0 AS SEL, CODIGO, DESCRICAO, ATIVO FROM velso.produtos");
        multi->parametrosPesquisa.utilizaMultiplasSelecao = true;
        opening.start();
        multi->Open();
    }
    statementAlone(QStringLiteral("SELECT CODIGO, DESCRICAO, GRUPO FROM velso.produtos"));
    return 0;
}
