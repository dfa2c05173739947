// OrdenarGrid: the title-click sort of TF_PesquisaGlobal over the whole statement text.
// The statement is cut at its WHERE and ORDER BY keywords as the tokenizer finds them
// outside parentheses, literals, quoted names and comments, so a sub-query or a name
// holding those words does not mislead the cut.
#include "search/C_PesquisaGlobal.h"
#include "search/SearchStatement.h"
#include "search/Guards.h"

#include "core/SilentAbort.h"
#include "db/dialect/Tokenizer.h"
#include "ui/MessageBoxes.h"

namespace search {

namespace {
struct Keywords {
    qsizetype where = -1;   // offsets in the text, -1 when absent
    qsizetype orderBy = -1;
};

Keywords topLevelKeywords(const QString& text) {
    Keywords found;
    int depth = 0;
    const std::vector<db::dialect::Token> tokens = db::dialect::tokenize(text);
    for (size_t i = 0; i < tokens.size(); ++i) {
        const db::dialect::Token& t = tokens[i];
        if (t.isOp("(")) ++depth;
        else if (t.isOp(")")) --depth;
        if (depth != 0) continue;
        if (found.where < 0 && t.isWord("WHERE")) found.where = t.pos;
        if (found.orderBy < 0 && t.isWord("ORDER") && i + 1 < tokens.size() && tokens[i + 1].isWord("BY"))
            found.orderBy = t.pos;
    }
    return found;
}
} // namespace

QString reorderedStatement(const QString& text, const QString& fieldName) {
    const Keywords k = topLevelKeywords(text);
    // The text ends with a line break (CR LF), which the parts leave out.
    const qsizetype end = text.endsWith(QLatin1String("\r\n")) ? text.size() - 2 : text.size();
    QString head = text, condition, order;
    if (k.where >= 0) {
        head = text.left(k.where);
        const qsizetype from = k.where + 5;
        condition = text.mid(from, (k.orderBy > k.where ? k.orderBy : end) - from);
    }
    if (k.orderBy >= 0) {
        if (k.where < 0 || k.orderBy < k.where) head = text.left(k.orderBy);
        const qsizetype from = k.orderBy + 8;
        order = text.mid(from, end - from).trimmed();
    }
    // Blanks before the keywords go: they would pile up click after click. Line breaks
    // stay, as a line comment may end the line before.
    QString result = head;
    while (result.endsWith(QLatin1Char(' ')) || result.endsWith(QLatin1Char('\t'))) result.chop(1);
    if (!condition.trimmed().isEmpty()) result += QStringLiteral(" where ") + condition.trimmed();
    const QString quoted = quoteIdentifier(fieldName);
    const QString ascending = QStringLiteral(" ASC /* ORDER ASC */");
    const QString direction = text.contains(QStringLiteral(" order by ") + quoted + ascending, Qt::CaseInsensitive)
                                  ? QStringLiteral(" DESC /* ORDER DESC */")
                                  : ascending;
    if (order != quoted) result += QStringLiteral(" order by ") + quoted + direction;
    return result;
}

} // namespace search

namespace {
void restoreParams(db::Query& query, const db::Params& saved) {
    for (int i = 0; i < saved.count(); ++i)
        if (db::Param* param = query.params().findParam(saved[i].name())) *param = saved[i];
}
} // namespace

void OrdenarGrid(QTableView* grid, int column) {
    search::WaitCursor wait;
    auto* model = qobject_cast<db::QueryModel*>(grid->model());
    db::Query* query = model ? model->query() : nullptr;
    if (!query || !query->active() || column < 0 || column >= query->fieldCount()) return;
    const QStringList oldLines = query->sql().lines();
    const QString oldText = oldLines.join(QLatin1String("\r\n")) + QLatin1String("\r\n");
    const db::Params saved = query->params();
    query->sql().setText(search::reorderedStatement(oldText, query->field(column).fieldName()));
    restoreParams(*query, saved);
    try {
        query->close();
        query->open();
    } catch (const std::exception&) {
        ui::messageBox(QStringLiteral("Erro no filtro!"), QString(), ui::MessageIcon::Error);
        query->sql().setLines(oldLines);
        restoreParams(*query, saved);
        query->close();
        query->open();
        throw core::SilentAbort();
    }
}
