// Support for the layout tests; see LayoutSupport.h.
#include "LayoutSupport.h"

namespace reports::testing {

// Gives the layout tests repeatable input and output: golden file comparison, a constant print
// time, a header with fixed captions, and lookups of generated items by element name.
void expectGolden(const QString& name, const QString& actual) {
    testsupport::expectGoldenFile(QStringLiteral(VELSO_TEST_DATA_DIR "/golden"), name, actual);
}

QDateTime fixedPrintTime() { return QDateTime(QDate(2024, 3, 15), QTime(14, 30, 0)); }

CabecalhoIdadeEstoque defaultHeader() {
    CabecalhoIdadeEstoque c;
    const char* const captions[6] = {"1 - 15", "16 - 25", "26 - 35", "36 - 45", "46 - 65", "Acima de 65 Dias"};
    for (int n = 0; n < 6; ++n) c.descricoesFaixas[size_t(n)] = QString::fromLatin1(captions[n]);
    return c;
}

// Keeps page order and, within a page, item order; an unknown name gives an empty list.
QStringList texts(const report::Document& doc, const QString& name) {
    QStringList out;
    for (const auto& page : doc.pages)
        for (const auto& it : page.items)
            if (it.name == name) out << it.text;
    return out;
}

const report::DisplayItem* item(const report::Document& doc, const QString& name, int page) {
    // Callers count pages from 1 and doc.pages from 0, so page 1 reads index 0. A page out of
    // range gives nullptr, the same as a missing item.
    if (page < 1 || page > doc.pageCount()) return nullptr;
    for (const auto& it : doc.pages[size_t(page - 1)].items)
        if (it.name == name) return &it;
    return nullptr;
}

} // namespace reports::testing
