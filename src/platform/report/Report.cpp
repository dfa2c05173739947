// The report model: page setup, groups, element lookup, generation and printing.
#include "report/Report.h"

#include "report/Devices.h"
#include "report/Generator.h"
#include "report/ScreenPreview.h"

#include <array>
#include <utility>

namespace report {

namespace {
const std::array<std::pair<DeviceType, const char*>, 3> kDeviceNames{{
    {DeviceType::Screen, "Screen"}, {DeviceType::Printer, "Printer"}, {DeviceType::PdfFile, "PDFFile"}}};
}

QString deviceTypeName(DeviceType type) {
    for (const auto& [t, n] : kDeviceNames)
        if (t == type) return QString::fromLatin1(n);
    return {};
}

DeviceType deviceTypeFromName(const QString& name) {
    for (const auto& [t, n] : kDeviceNames)
        if (name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0) return t;
    throw std::invalid_argument(("Unknown report device: " + name).toStdString());
}

QSizeF PageSetup::sizeMm() const {
    const QSizeF portrait = QPageSize(paper).size(QPageSize::Millimeter);
    return orientation == Orientation::Landscape ? portrait.transposed() : portrait;
}

Report::Report() = default;

Group& Report::addGroup(const QString& name, const QString& breakField) {
    m_groups.push_back(std::make_unique<Group>(name, breakField));
    return *m_groups.back();
}

Group* Report::group(const QString& name) const {
    for (const auto& g : m_groups)
        if (g->name().compare(name, Qt::CaseInsensitive) == 0) return g.get();
    return nullptr;
}

std::vector<const Band*> Report::bands() const {
    std::vector<const Band*> all{&m_pageHeader};
    for (const auto& g : m_groups) all.push_back(&g->header());
    all.push_back(&m_detail);
    for (auto it = m_groups.rbegin(); it != m_groups.rend(); ++it) all.push_back(&(*it)->footer());
    all.push_back(&m_summary);
    all.push_back(&m_noData);
    all.push_back(&m_pageFooter);
    return all;
}

Element* Report::findElement(const QString& name) const {
    for (const Band* band : bands())
        if (Element* e = band->find(name)) return e;
    return nullptr;
}

Document Report::generate() { return Generator(*this).run(); }

bool Report::print() {
    switch (m_device) {
    case DeviceType::PdfFile: {
        if (m_outputFile.isEmpty()) throw std::runtime_error("The report has no output file name");
        PdfDevice::write(generate(), m_outputFile);
        return true;
    }
    case DeviceType::Printer:
        return PrinterDevice::print(generate(), PrintOptions{m_showPrintDialog, m_allowPrintToFile, m_printToFile});
    case DeviceType::Screen:
        ScreenPreview::show(*this);
        return true;
    }
    return false;
}

} // namespace report
