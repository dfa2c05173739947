// The stock age window's manufacturing-day bands: whatever the stored band rows hold
// (any storage class in any column, numbers out of every range, missing or repeated band
// numbers) and whatever is typed into the band grid, loading the bands, checking an
// edited band against the others, saving the set, reading the bands for the report's
// header and for its statement's binds either work or refuse with the window's message.
// After a save the stored days are numbers or empty, never text.
//
// The window and its embedded database are made once; each input first writes its own
// stored rows. Input: the stored rows, then one action per byte (edits read more bytes);
// message boxes are answered from the input too.
#include "FuzzApplication.h"
#include "FuzzInput.h"

#include "core/SilentAbort.h"
#include "db/Database.h"
#include "db/Error.h"
#include "db/Query.h"
#include "db/QueryModel.h"
#include "db/ServerClock.h"
#include "erp/ErpDatabase.h"
#include "erp/ErpExtension.h"
#include "erp/NativeDb.h"
#include "format/FormatSettings.h"
#include "reports/StockAgeLayout.h"
#include "reports/U_RIdadeEstoque.h"
#include "ui/Form.h"
#include "ui/MessageBoxes.h"
#include "ui/Modal.h"

#include <QApplication>
#include <cmath>
#include <deque>

namespace {

struct Plant {
    QString folder = fuzzing::scratchFolder() + QStringLiteral("/db");
    std::unique_ptr<db::Database> database;
    std::unique_ptr<erp::native::Connection> native;
    std::unique_ptr<TF_RIdadeEstoque> window;
    std::deque<ui::MessageResult> answers;
    ui::MessageResponderScope messages{[this](const ui::MessageRequest&) {
        if (answers.empty()) return ui::MessageResult::Yes;
        const ui::MessageResult given = answers.front();
        answers.pop_front();
        return given;
    }};
    ui::ModalResponderScope modals{[](QDialog& dialog) { dialog.reject(); }};

    Plant() {
        erp::createDatabase(folder);
        erp::install();
        db::setFixedClockDays(45366.5);
        formatting::pinLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
        database = std::make_unique<db::Database>(QStringLiteral("Data_Base"), QStringLiteral("SQLITE"));
        database->params().setValue(QStringLiteral("SERVER NAME"), folder);
        native = std::make_unique<erp::native::Connection>(folder);
        window.reset(ui::createForm<TF_RIdadeEstoque>());
    }
};

// Never destroyed, as the application (FuzzApplication.h).
Plant& plant() {
    static Plant* p = new Plant;
    return *p;
}

// A stored value of any storage class.
QVariant anyValue(fuzzing::FuzzInput& in) {
    switch (in.choice(6)) {
    case 0: return QVariant();
    case 1: {
        const double x = in.number();
        return QVariant(std::isfinite(x) && std::fabs(x) < 9e18 ? qlonglong(x) : qlonglong(-1));
    }
    case 2: return QVariant(in.number());
    case 3: return QVariant(in.shortText(12));
    case 4: return QVariant(in.shortText(6).toUtf8());  // a blob
    default: return QVariant(qlonglong(in.choice(12)));
    }
}

void writeStoredRows(fuzzing::FuzzInput& in, sqlite3* db) {
    erp::native::Transaction transaction(db);
    erp::native::exec(db, QStringLiteral("DELETE FROM velso_ven.PARAM_REL_IDADE_ESTOQUE"));
    erp::native::Statement insert(db, QStringLiteral("INSERT INTO velso_ven.PARAM_REL_IDADE_ESTOQUE "
                                                     "(NUMERO_COLUNA, DESCRICAO, VALOR_INICIAL, VALOR_FINAL) VALUES (?1, ?2, ?3, ?4)"));
    const int rows = in.choice(9);
    for (int r = 0; r < rows; ++r) {
        for (int c = 1; c <= 4; ++c) insert.bind(c, anyValue(in));
        insert.run();
    }
    transaction.commit();
}

// The stored days after a save: numbers or empty.
void checkStoredDays(sqlite3* db) {
    erp::native::Statement rows(db, QStringLiteral("SELECT typeof(VALOR_INICIAL), typeof(VALOR_FINAL), VALOR_INICIAL, VALOR_FINAL "
                                                   "FROM velso_ven.PARAM_REL_IDADE_ESTOQUE"));
    while (rows.step())
        for (int c = 0; c < 2; ++c) {
            const QString type = rows.columnText(c);
            FUZZ_CHECK(type == QLatin1String("integer") || type == QLatin1String("real") || type == QLatin1String("null"), type + QStringLiteral(": ") + rows.columnText(2 + c));
        }
}

// A day as the grid's editor takes it (up to nine digits, or nothing), or any text.
QString dayText(fuzzing::FuzzInput& in) {
    if (in.choice(2)) return in.shortText(12);
    QString digits;
    for (int n = in.choice(10); n > 0; --n) digits += QChar(u'0' + in.choice(10));
    return digits;
}

template <class F>
void guarded(F&& step) {
    try {
        step();
    } catch (const core::SilentAbort&) {
    } catch (const db::Error&) {
    }
}

void act(fuzzing::FuzzInput& in, Plant& p) {
    TF_RIdadeEstoque& w = *p.window;
    db::Query& bands = *w.Q_DiasFabricacao;
    switch (in.choice(10)) {
    case 0:   // a row of the grid, as the user moves to it
        guarded([&] { bands.setRecNo(in.choice(bands.recordCount() + 2)); });
        break;
    case 1:
    case 2: {   // a cell typed into the grid
        const QModelIndex cell = w.DS_DiasFabricacao->index(in.choice(bands.recordCount() + 1), in.choice(3));
        guarded([&] { w.DS_DiasFabricacao->setData(cell, dayText(in), Qt::EditRole); });
        break;
    }
    case 3: {   // both days of the current row set as the window's code sets them
        guarded([&] {
            bands.edit();
            bands.fieldByName(QStringLiteral("VALOR_INICIAL")).setAsString(dayText(in));
            bands.fieldByName(QStringLiteral("VALOR_FINAL")).setAsString(dayText(in));
        });
        break;
    }
    case 4: guarded([&] { bands.post(); }); break;
    case 5: guarded([&] { bands.cancel(); }); break;
    case 6:   // the save button, its questions answered from the input
    {
        const bool confirmed = in.choice(2);
        p.answers.assign({confirmed ? ui::MessageResult::Yes : ui::MessageResult::No, ui::MessageResult(in.choice(4))});
        bool saved = confirmed;
        try {
            w.btnAlterar->Click();
        } catch (const core::SilentAbort&) {   // refused, or changed by another user
            saved = false;
        } catch (const db::Error&) {
            saved = false;
        }
        if (saved) checkStoredDays(p.native->handle());
        break;
    }
    case 7:
        guarded([&] {   // a stored band number that is no number is refused as the layer reads it
            for (int n = 0; n <= 7; ++n) (void)w.DescricaoFaixa(n);
        });
        guarded([&] { (void)w.Cabecalho(); });
        break;
    case 8:   // the run's binds of the bands, on an empty stock
        guarded([&] { w.AbrirRelatorio(); });
        break;
    default: guarded([&] { w.CarregarFaixas(); }); break;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    (void)fuzzing::application();
    (void)plant();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::FuzzInput in(data, size);
    Plant& p = plant();
    db::Query& bands = *p.window->Q_DiasFabricacao;
    if (bands.editing()) bands.cancel();
    bands.close();
    writeStoredRows(in, p.native->handle());
    guarded([&] { p.window->CarregarFaixas(); });
    for (int steps = 0; !in.empty() && steps < 64; ++steps) act(in, p);
    return 0;
}
