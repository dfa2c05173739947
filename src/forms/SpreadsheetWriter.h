// TSpreadsheetWriter: the spreadsheet writer component that the report print form
// carries for its export services (file format and direct read/write settings). The
// export services fill it in; the form only holds it.
#pragma once

#include <QObject>
#include <QString>

class TSpreadsheetWriter : public QObject {
    Q_OBJECT
public:
    explicit TSpreadsheetWriter(QObject* owner) : QObject(owner) { setObjectName(QStringLiteral("XLS")); }

    QString fileFormat = QStringLiteral("xlsx");   // Excel 2007 workbook
    bool directRead = false;
    bool directWrite = false;
};
