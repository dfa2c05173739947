// Benchmark of the report engine: 5,000 detail rows in 100 product lines, A4 landscape.
// Medians over the runs of: generating the pages, writing them to PDF through the PDF
// device, and painting the same display lists straight onto a QPdfWriter with plain
// QPainter calls (the bare cost of drawing, no engine in between).
// Usage: bench-report [RUNS] (default 5). Figures (wall-clock and CPU time) go to standard output.
#include "SampleLayout.h"
#include "Stopwatch.h"

#include "format/FormatSettings.h"
#include "report/PdfFileDevice.h"
#include "report/Units.h"

#include <QApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

using namespace report;

namespace {

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// The same drawing with no engine: one QFont per item, straight QPainter calls.
void barePaint(const Document& doc, const QString& file) {
    QPdfWriter writer(file);
    writer.setResolution(720);
    writer.setPageLayout(pageLayoutFor(doc.pages.front().sizeMm));
    QPainter p(&writer);
    bool first = true;
    for (const Page& page : doc.pages) {
        if (!first) writer.newPage();
        first = false;
        for (const DisplayItem& it : page.items) {
            const QRectF r = units::mmToLogical(it.rect);
            switch (it.kind) {
            case DisplayItem::Kind::Text:
                p.setFont(it.font.toQFont());
                p.setPen(it.font.color);
                p.drawText(r, int(it.alignment | Qt::AlignTop | Qt::TextDontClip), it.text);
                break;
            case DisplayItem::Kind::Line:
                p.setPen(QPen(it.color, units::ptToLogical(it.weightPt)));
                p.drawLine(QLineF(r.topLeft(), r.bottomRight()));
                break;
            case DisplayItem::Kind::Rect:
                p.setPen(it.border ? QPen(it.color, units::ptToLogical(it.weightPt)) : QPen(Qt::NoPen));
                p.setBrush(it.fill.isValid() ? QBrush(it.fill) : QBrush());
                p.drawRect(r);
                p.setBrush(Qt::NoBrush);
                break;
            case DisplayItem::Kind::Image:
                p.drawImage(r, it.image);
                break;
            case DisplayItem::Kind::CheckBox:
                p.setPen(QPen(it.color, units::ptToLogical(0.75)));
                p.drawRect(QRectF(r.topLeft(), QSizeF(r.height(), r.height())));
                break;
            }
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    // Only files are written: no display is needed unless the caller chooses a platform.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    formatting::pinLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QTemporaryDir dir;
    auto rows = sample::stockRows(100, 25, 50);   // 100 lines x 2 kinds x 25 products, grouped by line
    Report report;
    sample::buildStockReport(report, rows.get(), {"1 - 15", "16 - 25", "26 - 35", "36 - 45", "46 - 65", "Acima de 65 Dias"},
                             false);

    // The three run in turns; wall-clock and CPU time of each.
    std::vector<double> wall[3], cpu[3];   // generate, PDF, bare painting
    int pages = 0;
    size_t items = 0;
    for (int i = 0; i < runs; ++i) {
        bench::Stopwatch watch;
        const Document doc = report.generate();
        wall[0].push_back(watch.wallMs());
        cpu[0].push_back(watch.cpuMs());
        pages = doc.pageCount();
        items = 0;
        for (const auto& p : doc.pages) items += p.items.size();

        watch.start();
        PdfFileDevice::write(doc, dir.filePath("engine.pdf"));
        wall[1].push_back(watch.wallMs());
        cpu[1].push_back(watch.cpuMs());

        watch.start();
        barePaint(doc, dir.filePath("bare.pdf"));
        wall[2].push_back(watch.wallMs());
        cpu[2].push_back(watch.cpuMs());
    }
    const double g = median(wall[0]), w = median(wall[1]), b = median(wall[2]);
    const double gc = median(cpu[0]), wc = median(cpu[1]), bc = median(cpu[2]);
    std::printf("rows %d, pages %d, display items %zu, runs %d; medians, wall / CPU\n", rows->rowCount(), pages, items, runs);
    std::printf("generate pages     %8.1f / %8.1f ms\n", g, gc);
    std::printf("write PDF (device) %8.1f / %8.1f ms\n", w, wc);
    std::printf("generate + PDF     %8.1f / %8.1f ms\n", g + w, gc + wc);
    std::printf("bare painting      %8.1f / %8.1f ms\n", b, bc);
    std::printf("ratio (generate + PDF) / bare = %.2f / %.2f (target <= 1.50)\n", (g + w) / b, (gc + wc) / bc);
    return 0;
}
