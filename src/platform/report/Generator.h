// Generation: walks a report's pipeline once and lays its bands out into pages.
// Page header at the top and page footer at the bottom of every page; group headers
// and footers around each run of equal break values (a footer also for a group of one
// row); the detail per row; the summary after the last row; then the closing page, when
// its handler leaves it visible, on a page of its own. A band that does not fit moves to a
// new page; a band taller than a whole page is split across pages.
#pragma once

#include "report/Report.h"
#include "report/TextMeasure.h"

#include <unordered_map>

namespace report {

class Generator : private EmitContext {
public:
    explicit Generator(Report& report) : m_report(report) {}
    Document run();

private:
    using Row = std::vector<QVariant>;

    QVariant fieldValue(const QString& field) const override;
    double sum(const SumField& element) const override;
    int pageNumber() const override { return int(m_doc.pages.size()); }
    QDateTime printDateTime() const override { return m_now; }
    TextMeasure& measure() const override { return m_measure; }

    void prepare();
    Row snapshot() const;
    int breakLevel(const Row& previous, const Row& current) const;
    void accumulate(const Row& row);
    void resetSums(int level);

    // `headerMm` > 0: the page header keeps only its items that start within it.
    void startPage(double headerMm = 0.0);
    void finishPage();
    Page& page() { return m_doc.pages.back(); }
    double bodyBottom() const;
    bool pageHasBody() const { return m_y > m_bodyTop + 1e-9; }

    // Prints a band at the cursor; `keepWithMm` is room that must follow it on the same
    // page (a group header keeps its first detail row). Returns the top where it landed,
    // or a negative value when the band printed nothing.
    double printBand(const Band& band, double keepWithMm = 0.0);
    void placeSplit(std::vector<DisplayItem> items, double bandBottom);
    void printGroupHeaders(int fromLevel);
    void printGroupFooters(int downToLevel);
    void fillPageCounts();

    Report& m_report;
    Document m_doc;
    mutable TextMeasure m_measure;
    QDateTime m_now;
    double m_y = 0.0;
    double m_bodyTop = 0.0;
    QStringList m_fields;                    // fields snapshotted per row
    QHash<QString, int> m_fieldIndex;        // name as used and upper-case -> snapshot index
    std::vector<int> m_breakIndex;           // per group, index of its break field
    const Row* m_row = nullptr;              // the row bands read now
    std::vector<DisplayItem> m_scratch;      // one band's items, reused between bands
    std::unordered_map<const SumField*, double> m_sums;
    std::unordered_map<const SumField*, int> m_sumField;
    std::unordered_map<const SumField*, int> m_sumReset;   // group level, -1: whole report
};

} // namespace report
