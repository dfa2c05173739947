// The report's view of the stock age rows; see StockAgeRows.h.
#include "reports/StockAgeRows.h"

namespace reports {

void StockAgeRows::first() {
    m_linhas.first();
    m_mediaGeral = QVariant();
    m_temLinha = false;
    m_grafico.limpar();
    m_semLinhas = m_linhas.eof() && m_fonteEco;
    m_eco = m_semLinhas ? m_fonteEco() : QVariantHash();
    carregar();
}

void StockAgeRows::next() {
    m_linhas.next();
    carregar();
}

QVariant StockAgeRows::value(const QString& field) const {
    if (m_semLinhas) {
        if (!fieldNames().contains(field, Qt::CaseInsensitive)) unknownField(field);
        return m_eco.value(field.toUpper());
    }
    if (field.compare(QLatin1String("MEDIA_DIAS_LINHA"), Qt::CaseInsensitive) == 0) return m_mediaLinha;
    if (field.compare(QLatin1String("MEDIA_DIAS_GERAL"), Qt::CaseInsensitive) == 0) return m_mediaGeral;
    return m_linhas.value(field);
}

void StockAgeRows::carregar() {
    if (m_linhas.eof()) return;
    m_grafico.adicionar(m_linhas);
    const QVariant linha = m_linhas.value(QStringLiteral("CODIGO_LINHA"));
    if (!m_temLinha || linha != m_linha) {
        m_linha = linha;
        m_temLinha = true;
        m_mediaLinha = QVariant();
    }
    const QVariant peso = m_linhas.value(QStringLiteral("TOTAL_PESO"));
    if (peso.isValid() && !peso.isNull() && peso.toDouble() > 0) {
        m_mediaLinha = m_linhas.value(QStringLiteral("MEDIA_DIAS_LINHA"));
        m_mediaGeral = m_linhas.value(QStringLiteral("MEDIA_DIAS_GERAL"));
    }
}

} // namespace reports
