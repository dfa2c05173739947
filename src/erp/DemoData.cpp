// The demo data generator; see DemoData.h. Master data come from the catalogue; boxes
// are drawn one by one: product by weight of its kind, company by its share, a warehouse
// that suits the product, an age skewed towards fresh stock (some made today, some past
// their shelf life), and a status drawn so that the counts come out exact.
#include "erp/DemoData.h"
#include "erp/DataWriter.h"
#include "erp/DemoCatalog.h"
#include "erp/DemoRandom.h"
#include "erp/Logo.h"

#include "db/DateTime.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace erp {
namespace {

using demo::CatalogProduct;
using demo::Random;

enum class Status { Stock, Shipped, Cancelled, WrittenOff };

double kindWeight(const QString& classification) {
    static const std::map<QString, double> weights = {
        {QStringLiteral("CSO"), 1.0}, {QStringLiteral("CCO"), 1.5}, {QStringLiteral("MIU"), 0.8},
        {QStringLiteral("SUB"), 0.6}};
    const auto it = weights.find(classification);
    return it == weights.end() ? 0.5 : it->second;
}

// Picks an index from cumulative weights.
size_t pick(const std::vector<double>& cumulative, Random& rng) {
    const double x = rng.uniform() * cumulative.back();
    return size_t(std::upper_bound(cumulative.begin(), cumulative.end(), x) - cumulative.begin());
}

bool suits(const Warehouse& w, const CatalogProduct& p) {
    const QString& kind = p.product.tipoClassificacao;
    if (p.congelado) return w.nome.contains(QStringLiteral("Congel"));
    if (kind == QStringLiteral("MIU")) return w.nome.contains(QStringLiteral("Miúdos"));
    if (kind == QStringLiteral("SUB")) return w.nome.contains(QStringLiteral("Sub-Produtos"));
    return w.nome.contains(QStringLiteral("Resfriados")) || w.nome.contains(QStringLiteral("Principal")) ||
           w.nome.contains(QStringLiteral("Única"));
}

class BoxDrawer {
public:
    BoxDrawer(const demo::Catalog& catalog, quint64 seed, double today)
        : m_catalog(catalog), m_rng(seed), m_today(today) {
        double sum = 0;
        for (const auto& p : catalog.products) m_productWeights.push_back(sum += kindWeight(p.product.tipoClassificacao));
        sum = 0;
        for (const auto& c : catalog.companies) m_companyWeights.push_back(sum += c.share);
    }

    Box draw(Status status) {
        const CatalogProduct& p = m_catalog.products[pick(m_productWeights, m_rng)];
        const int company = m_catalog.companies[pick(m_companyWeights, m_rng)].company.codigo;
        Box box;
        box.produto = p.product.sequencial;
        box.almoxarifado = warehouseFor(company, p);
        box.peso = std::round(m_rng.uniform(p.pesoMinimo, p.pesoMaximo) * 100.0) / 100.0;
        const int age = drawAge(p);
        const double productionDay = m_today - age;
        box.dataProducao = productionDay + m_rng.uniform(5.0, 22.0) / 24.0;
        box.dataProducao = std::round(box.dataProducao * 86400.0) / 86400.0;   // whole seconds
        box.dataValidade = productionDay + p.product.diasValidade;
        if (m_rng.chance(0.04)) {
            box.tipo = QStringLiteral("G");
            box.liberadoSaida = m_rng.chance(0.5);
        } else {
            box.liberadoSaida = m_rng.chance(0.7);
        }
        box.expedido = status == Status::Shipped;
        box.cancelado = status == Status::Cancelled;
        if (status == Status::WrittenOff) box.dataBaixa = productionDay + std::min(age, 3);
        return box;
    }

    Random& rng() { return m_rng; }

private:
    int drawAge(const CatalogProduct& p) {
        if (m_rng.chance(0.02)) return 0;                                      // made today
        if (m_rng.chance(0.05)) return 1 + int(m_rng.below(2 * p.idadeMaxima)); // forgotten stock
        return 1 + int(std::pow(m_rng.uniform(), 1.6) * p.idadeMaxima);
    }

    // Warehouses that suit a product in a company (else all its active ones), and its inactive ones.
    struct Choices {
        std::vector<int> usual, inactive;
    };

    const Choices& choicesFor(int company, const CatalogProduct& p) {
        const qint64 key = qint64(company) * 1000000 + p.product.sequencial;
        auto it = m_choices.find(key);
        if (it != m_choices.end()) return it->second;
        Choices choices;
        std::vector<int> active;
        for (const Warehouse& w : m_catalog.warehouses) {
            if (w.empresa != company) continue;
            (w.ativo ? active : choices.inactive).push_back(w.codigo);
            if (w.ativo && suits(w, p)) choices.usual.push_back(w.codigo);
        }
        if (choices.usual.empty()) choices.usual = active;
        return m_choices.emplace(key, std::move(choices)).first->second;
    }

    int warehouseFor(int company, const CatalogProduct& p) {
        const Choices& choices = choicesFor(company, p);
        if (!choices.inactive.empty() && m_rng.chance(0.01))
            return choices.inactive[size_t(m_rng.below(qint64(choices.inactive.size())))];
        return choices.usual[size_t(m_rng.below(qint64(choices.usual.size())))];
    }

    const demo::Catalog& m_catalog;
    Random m_rng;
    double m_today;
    std::vector<double> m_productWeights, m_companyWeights;
    std::map<qint64, Choices> m_choices;
};

void writeMasterData(RowWriter& writer, const demo::Catalog& catalog, DemoSummary& summary) {
    for (const auto& c : catalog.companies) {
        Company company = c.company;
        if (!c.initials.isEmpty()) company.logotipo = makeLogoBmp(c.initials, c.colour);
        writer.addCompany(company);
    }
    for (const auto& w : catalog.warehouses) writer.addWarehouse(w);
    for (const auto& l : catalog.lines) writer.addLine(l);
    for (const auto& p : catalog.products) writer.addProduct(p.product);
    summary.companies = int(catalog.companies.size());
    summary.warehouses = int(catalog.warehouses.size());
    summary.lines = int(catalog.lines.size());
    summary.products = int(catalog.products.size());
}

// A dozen pending accounting items per company, about a quarter with a problem.
void writePendingAccounting(RowWriter& writer, const demo::Catalog& catalog, Random& rng, double today,
                            DemoSummary& summary) {
    static const char* const especies[] = {"Nota Fiscal de Saída", "Nota Fiscal de Entrada", "Baixa de Estoque",
                                           "Transferência"};
    int chave = 0;
    for (const auto& c : catalog.companies) {
        for (int i = 0; i < 12; ++i) {
            PendingAccountingItem item;
            item.chave = ++chave;
            item.empresa = c.company.codigo;
            item.data = today - double(rng.below(5));
            item.especie = QString::fromUtf8(especies[rng.below(4)]);
            item.documento = QString::number(100000 + rng.below(900000));
            item.contaDebito = QStringLiteral("1.1.3.%1").arg(1 + rng.below(9));
            item.contaCredito = QStringLiteral("3.1.1.%1").arg(1 + rng.below(9));
            item.valor = std::round(rng.uniform(500, 90000) * 100.0) / 100.0;
            if (rng.chance(0.25)) {
                switch (rng.below(4)) {
                case 0: item.contaDebito.clear(); break;
                case 1: item.contaCredito.clear(); break;
                case 2: item.contaCredito = item.contaDebito; break;
                default: item.valor.reset(); break;
                }
            }
            writer.addPendingAccountingItem(item);
            ++summary.pendingAccountingItems;
        }
    }
}

} // namespace

DemoSummary fillDemoData(const QString& folder, const DemoOptions& options) {
    DataWriter writer(folder, /*bulk=*/true);
    return writeDemoData(writer, options);
}

DemoSummary writeDemoData(RowWriter& writer, const DemoOptions& options) {
    const QDate today = options.today.isValid() ? options.today : QDate::currentDate();
    const double todayDays = double(db::epochDate().daysTo(today));
    const demo::Catalog& catalog = demo::catalog();

    DemoSummary summary;
    writeMasterData(writer, catalog, summary);

    BoxDrawer drawer(catalog, options.seed, todayDays);
    const qint64 stock = std::max<qint64>(0, options.boxesInStock);
    std::map<Status, qint64> remaining = {{Status::Stock, stock},
                                          {Status::Shipped, stock * 12 / 100},
                                          {Status::Cancelled, stock * 2 / 100},
                                          {Status::WrittenOff, stock * 5 / 100}};
    qint64 total = 0;
    for (const auto& [status, count] : remaining) total += count;
    summary.boxesInStock = remaining[Status::Stock];
    summary.boxesShipped = remaining[Status::Shipped];
    summary.boxesCancelled = remaining[Status::Cancelled];
    summary.boxesWrittenOff = remaining[Status::WrittenOff];

    for (qint64 left = total; left > 0; --left) {
        // Each status with probability proportional to what is left of it: exact counts, mixed order.
        qint64 x = drawer.rng().below(left);
        Status status = Status::Stock;
        for (auto& [candidate, count] : remaining) {
            if (x < count) { status = candidate; --count; break; }
            x -= count;
        }
        writer.addBox(drawer.draw(status));
    }
    writePendingAccounting(writer, catalog, drawer.rng(), todayDays, summary);
    writer.commit(/*analyze=*/true);
    return summary;
}

} // namespace erp
