// The stock age window over the hand-made plant of StockAgeFixture: the window built
// (not shown unless a test shows it), the locale pinned to pt_BR, every message box
// recorded and answered, and the stored bands read over a connection of the test's own.
#pragma once

#include "StockAgeFixture.h"
#include "QtTestEnvironment.h"

#include "reports/U_RIdadeEstoque.h"
#include "ui/MessageBoxes.h"

#include <QString>
#include <QVariant>
#include <deque>
#include <memory>
#include <vector>

namespace reports::testing {

// Records every message box and answers it with the first of `next`, or with `answer`
// once `next` is used up.
class MessageLog {
public:
    MessageLog();
    std::vector<ui::MessageRequest> shown;
    ui::MessageResult answer = ui::MessageResult::Ok;
    std::deque<ui::MessageResult> next;
    QStringList texts() const;

private:
    ui::MessageResponderScope m_scope;
};

// A stored band row as the table holds it.
struct StoredBand {
    QVariant numeroColuna;
    QString descricao;
    QVariant valorInicial, valorFinal;
};

class StockAgeWindowFixture : public StockAgeFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    TF_RIdadeEstoque& window() { return *m_window; }
    // Rows of PARAM_REL_IDADE_ESTOQUE in storage order.
    std::vector<StoredBand> storedBands() const;
    void writeBands(const std::vector<StoredBand>& bands) const;
    // Moves the band query to the row whose LINHA is n.
    void gotoBand(int n);

    std::unique_ptr<MessageLog> m_messages;

private:
    std::unique_ptr<TF_RIdadeEstoque> m_window;
};

} // namespace reports::testing
