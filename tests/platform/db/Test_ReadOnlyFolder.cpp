// A database folder that the user may only read: queries answer, from the files alone or
// through the write-ahead log of a process that writes them, and writes fail with the
// read-only error. The reading runs in a child process that may not write the folder.
#include "DialectFixture.h"
#include "ReadOnlyFolder.h"

#include "db/Error.h"

#include <sys/wait.h>
#include <unistd.h>

using namespace dialecttest;
using dbtest::ReadOnlyFolder;

namespace {

struct Reading {
    int status = -1;
    QString text;
};

// Opens the folder in a child process that may only read it, reads the name of item `id`
// and tries to write one; returns "<name>|<error of the write>".
Reading readInChild(const QString& folder, int id) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return {};
    const QByteArrayList needed = {QFile::encodeName(folder)};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        if (!ReadOnlyFolder::readAsOtherUser(needed)) ::_exit(ReadOnlyFolder::kCannotDropRights);
        QString text;
        try {
            auto c = db::sqlite::openFolder(folder);
            const db::ResultSet r = c->execute(QStringLiteral("SELECT NOME FROM velso.itens WHERE ID = %1").arg(id), {});
            text = r.rows.empty() ? QStringLiteral("(none)") : r.rows[0][0].toString();
            try {
                c->execute(QStringLiteral("UPDATE velso.itens SET VALOR = 1"), {});
                text += QStringLiteral("|written");
            } catch (const db::Error& e) {
                text += u'|' + e.message();
            }
        } catch (const db::Error& e) {
            text = e.message();
        } catch (...) {
            text = QStringLiteral("failure");
        }
        const QByteArray bytes = text.toUtf8();
        (void)!::write(pipeFds[1], bytes.constData(), size_t(bytes.size()));
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    QByteArray bytes;
    char buffer[512];
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) bytes.append(buffer, n);
    ::close(pipeFds[0]);
    Reading reading;
    int status = 0;
    if (child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status)) reading.status = WEXITSTATUS(status);
    reading.text = QString::fromUtf8(bytes);
    return reading;
}

class ReadOnlyDatabaseFolder : public DialectFixture {};

TEST_F(ReadOnlyDatabaseFolder, QueriesAnswerAndWritesFailWithTheReadOnlyError) {
    const QString readOnly = QStringLiteral("ORA-16000: database open for read-only access (attempt to write a readonly database)");
    const struct {
        const char* name;
        bool writerKeepsTheLog;     // another process has the files open and its last write in the log
        int id;
        QString expected;
    } cases[] = {
        {"files_alone", false, 1, QStringLiteral("ação|") + readOnly},
        {"log_of_a_writer", true, 60, QStringLiteral("novo|") + readOnly},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_connection = db::sqlite::openFolder(folder());
        run(QStringLiteral("DELETE FROM velso.itens WHERE ID = 60"));
        if (c.writerKeepsTheLog) run(QStringLiteral("INSERT INTO velso.itens (ID, NOME) VALUES (60, 'novo')"));
        else m_connection.reset();          // the last connection folds the log into the files
        EXPECT_EQ(QFileInfo::exists(folder() + QStringLiteral("/velso.db-wal")), c.writerKeepsTheLog);
        Reading reading;
        {
            ReadOnlyFolder guard(folder());
            reading = readInChild(folder(), c.id);
        }
        if (reading.status == ReadOnlyFolder::kCannotDropRights) GTEST_SKIP() << "cannot become another user";
        EXPECT_EQ(reading.status, 0);
        EXPECT_EQ(reading.text, c.expected);
    }
}

} // namespace
