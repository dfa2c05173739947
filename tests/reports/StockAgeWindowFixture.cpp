// The stock age window fixture; see StockAgeWindowFixture.h.
#include "StockAgeWindowFixture.h"

#include "db/Query.h"
#include "erp/NativeDb.h"
#include "format/FormatSettings.h"
#include "ui/Form.h"

namespace reports::testing {

MessageLog::MessageLog()
    : m_scope([this](const ui::MessageRequest& request) {
          shown.push_back(request);
          if (next.empty()) return answer;
          const ui::MessageResult given = next.front();
          next.pop_front();
          return given;
      }) {}

QStringList MessageLog::texts() const {
    QStringList list;
    for (const ui::MessageRequest& r : shown) list << r.text;
    return list;
}

void StockAgeWindowFixture::SetUp() {
    StockAgeFixture::SetUp();
    formatting::pinLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    m_messages = std::make_unique<MessageLog>();
    m_window.reset(ui::createForm<TF_RIdadeEstoque>());
}

void StockAgeWindowFixture::TearDown() {
    m_window.reset();
    m_messages.reset();
    formatting::pinLocale(std::nullopt);
    StockAgeFixture::TearDown();
}

std::vector<StoredBand> StockAgeWindowFixture::storedBands() const {
    erp::native::Connection connection(folder());
    erp::native::Statement rows(connection.handle(),
                                QStringLiteral("SELECT NUMERO_COLUNA, DESCRICAO, VALOR_INICIAL, VALOR_FINAL "
                                               "FROM velso_ven.PARAM_REL_IDADE_ESTOQUE ORDER BY rowid"));
    std::vector<StoredBand> bands;
    while (rows.step()) bands.push_back({rows.value(0), rows.columnText(1), rows.value(2), rows.value(3)});
    return bands;
}

void StockAgeWindowFixture::writeBands(const std::vector<StoredBand>& bands) const {
    erp::native::Connection connection(folder());
    erp::native::Transaction transaction(connection.handle());
    erp::native::exec(connection.handle(), QStringLiteral("DELETE FROM velso_ven.PARAM_REL_IDADE_ESTOQUE"));
    erp::native::Statement insert(connection.handle(),
                                  QStringLiteral("INSERT INTO velso_ven.PARAM_REL_IDADE_ESTOQUE "
                                                 "(NUMERO_COLUNA, DESCRICAO, VALOR_INICIAL, VALOR_FINAL) VALUES (?1, ?2, ?3, ?4)"));
    for (const StoredBand& b : bands)
        insert.bind(1, b.numeroColuna).bindText(2, b.descricao).bind(3, b.valorInicial).bind(4, b.valorFinal).run();
    transaction.commit();
}

void StockAgeWindowFixture::gotoBand(int n) {
    ASSERT_TRUE(window().Q_DiasFabricacao->locate(QStringLiteral("LINHA"), n)) << "band " << n;
}

} // namespace reports::testing
