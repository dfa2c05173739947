// Fixture of the export tests: the database "Data_Base" on the embedded driver in a temp
// folder with a small item table, a folder for the exported files, the pt_BR number
// format, recorded message boxes (answered from a queue) and file openers that record
// the paths they were asked to open.
#pragma once

#include "QtTestEnvironment.h"

#include "db/Database.h"
#include "db/Query.h"
#include "format/FormatSettings.h"
#include "forms/FileViewers.h"
#include "ui/MessageBoxes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <vector>

namespace exporttest {

// The rows of the item table, in the order of openItems (by ORDEM): a code that reads as
// a number, a code that reads as a date, plain text; whole and fractional prices and a
// null one; a date at midnight, one with a time of day, and a null date.
inline const char* itemsDdl() {
    return "CREATE TABLE ITENS (ORDEM NUMBER, CODIGO VARCHAR2(20), NOME VARCHAR2(40), PRECO NUMBER, VALIDADE DATE)";
}

class ExportFixture : public ::testing::Test {
protected:
    void SetUp() override {
        formatting::pinLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
        ASSERT_TRUE(m_dbDir.isValid() && m_outDir.isValid());
        m_db = std::make_unique<db::Database>(QStringLiteral("Data_Base"), QStringLiteral("ORACLE"));
        m_db->setParams(db::ParamList({QStringLiteral("SERVER NAME=") + m_dbDir.path()}));
        m_db->open();
        makeQuery(QString::fromLatin1(itemsDdl()))->execSQL();
        insertItem(1, "00123", "Picanha", 59.9, QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
        insertItem(2, "05/03/2024", "Alcatra maturada", 1234.5, QDateTime(QDate(2024, 3, 6), QTime(12, 30)));
        insertItem(3, "A-7", "Cupim", QVariant(), QVariant());
    }

    void TearDown() override {
        m_db.reset();
        formatting::pinLocale(std::nullopt);
    }

    static std::unique_ptr<db::Query> makeQuery(const QString& sql) {
        auto q = std::make_unique<db::Query>(QStringLiteral("Data_Base"));
        q->sql().setText(sql);
        return q;
    }

    static void insertItem(int ordem, const char* codigo, const QString& nome, const QVariant& preco, const QVariant& validade) {
        auto q = makeQuery(QStringLiteral("INSERT INTO ITENS (ORDEM, CODIGO, NOME, PRECO, VALIDADE)"
                                          " VALUES (:ordem, :codigo, :nome, :preco, :validade)"));
        q->paramByName(QStringLiteral("ordem")).setAsFloat(ordem);
        q->paramByName(QStringLiteral("codigo")).setAsString(QString::fromUtf8(codigo));
        q->paramByName(QStringLiteral("nome")).setAsString(nome);
        q->paramByName(QStringLiteral("preco")).setDataType(db::FieldType::Float);
        q->paramByName(QStringLiteral("preco")).setValue(preco);
        q->paramByName(QStringLiteral("validade")).setDataType(db::FieldType::DateTime);
        q->paramByName(QStringLiteral("validade")).setValue(validade);
        q->execSQL();
    }

    // The items, open: CODIGO, NOME, PRECO, VALIDADE.
    static std::unique_ptr<db::Query> openItems(const QString& where = QString()) {
        auto q = makeQuery(QStringLiteral("SELECT CODIGO, NOME, PRECO, VALIDADE FROM ITENS ") + where +
                           QStringLiteral(" ORDER BY ORDEM"));
        q->open();
        return q;
    }

    QString outPath(const QString& name) const { return QDir(m_outDir.path()).filePath(name); }
    QStringList outFiles() const { return QDir(m_outDir.path()).entryList(QDir::Files | QDir::Hidden); }

    static void writeFile(const QString& path, const QByteArray& content) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    static QByteArray readFile(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Message boxes are recorded and answered from `answers` (Yes/Ok when it runs out).
    std::vector<ui::MessageRequest> messages;
    std::deque<ui::MessageResult> answers;
    ui::MessageResponderScope m_messageScope{[this](const ui::MessageRequest& request) {
        messages.push_back(request);
        if (answers.empty()) return request.buttons == ui::MessageButtons::YesNo ? ui::MessageResult::Yes : ui::MessageResult::Ok;
        const ui::MessageResult answer = answers.front();
        answers.pop_front();
        return answer;
    }};
    QStringList messageTexts() const {
        QStringList out;
        for (const ui::MessageRequest& m : messages) out << m.text;
        return out;
    }

    // File openers: each records the path and answers as set here.
    bool desktopOpens = true;
    bool libreOfficeOpens = true;
    QStringList openedOnDesktop, openedInLibreOffice;
    TFileViewerScope m_viewerScope{TFileViewers{
        [this](const QString& path) { openedOnDesktop << path; return desktopOpens; },
        [this](const QString& path) { openedInLibreOffice << path; return libreOfficeOpens; }}};

    QTemporaryDir m_dbDir;
    QTemporaryDir m_outDir;
    std::unique_ptr<db::Database> m_db;
};

} // namespace exporttest
