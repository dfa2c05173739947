// The file writer against the faults a plant meets: a full device, a file size limit, a
// folder that cannot be written, a folder or a missing folder as target, a writer that
// fails halfway; and the targets that are not plain files: a symbolic link, a FIFO,
// standard output, hard links; modes kept and the umask honoured; several outputs all or
// none; temporary files removed after a crash or a terminating signal.
#include "ChildProcess.h"

#include "files/Output.h"
#include "files/Target.h"
#include "files/Workbook.h"
#include "files/WriteError.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <xlsxwriter.h>

using namespace filestest;

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

QByteArray bytes(qsizetype size) {
    QByteArray data(size, 'x');
    for (qsizetype i = 0; i < size; i += 97) data[i] = '\n';
    return data;
}

mode_t modeOf(const QString& path) {
    struct stat s {};
    return ::lstat(QFile::encodeName(path).constData(), &s) == 0 ? (s.st_mode & 07777) : mode_t(-1);
}

// The bytes go out as a writer of the product hands them: in pieces.
void writeBytes(QIODevice& device, const QByteArray& data) {
    for (qsizetype at = 0; at < data.size(); at += 1000)
        if (device.write(data.constData() + at, std::min<qsizetype>(1000, data.size() - at)) < 0)
            throw std::runtime_error("the write was refused");
}

// A folder nobody may create files in: without write permission, and, for root (whom
// permissions do not stop), marked immutable. Undone when it goes.
class LockedFolder {
public:
    explicit LockedFolder(const QString& path) : m_path(QFile::encodeName(path)) {
        if (::geteuid() != 0) {
            m_locked = ::chmod(m_path.constData(), 0555) == 0;
            return;
        }
        m_locked = setImmutable(true);
    }
    ~LockedFolder() {
        if (::geteuid() == 0) setImmutable(false);
        else ::chmod(m_path.constData(), 0755);
    }
    bool locked() const { return m_locked; }

private:
    bool setImmutable(bool on) {
        const int fd = ::open(m_path.constData(), O_RDONLY | O_DIRECTORY);
        if (fd < 0) return false;
        int flags = 0;
        bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        ::close(fd);
        return ok;
    }
    QByteArray m_path;
    bool m_locked = false;
};

class FileWriter : public ::testing::Test {
protected:
    QString path(const QString& name) const { return m_dir.filePath(name); }
    QStringList entries(const QString& folder = {}) const {
        return QDir(folder.isEmpty() ? m_dir.path() : folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }
    static void put(const QString& path, const QByteArray& content) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(content), content.size());
    }
    static QByteArray read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }

    QTemporaryDir m_dir;
};

// ---- faults: the old file stays as it was, nothing is left beside it, and the error
// names the target with the system's cause -------------------------------------------------

TEST_F(FileWriter, FaultsLeaveTheOldFileAndNameTheTarget) {
    QDir(m_dir.path()).mkdir("locked");
    put(path("locked/old.txt"), "old");
    put(path("old.txt"), "old");
    const struct {
        const char* name;
        QString target;
        std::function<void(QIODevice&)> fill;
        files::Step step;
        int error;   // 0: any
    } cases[] = {
        {"a full device", "/dev/full", [](QIODevice& d) { writeBytes(d, bytes(200000)); }, files::Step::Write, ENOSPC},
        {"a missing folder", path("missing/new.txt"), [](QIODevice& d) { writeBytes(d, "x"); }, files::Step::Check, ENOENT},
        {"a folder as target", path("locked"), [](QIODevice& d) { writeBytes(d, "x"); }, files::Step::Check, EISDIR},
        {"a file as folder", path("old.txt/new.txt"), [](QIODevice& d) { writeBytes(d, "x"); }, files::Step::Check, ENOTDIR},
        {"a writer that fails halfway", path("old.txt"),
         [](QIODevice& d) {
             writeBytes(d, bytes(100000));
             throw files::WriteError(files::Step::Write, QString(), 0, QStringLiteral("the PDF writer could not finish the file"));
         },
         files::Step::Write, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            files::writeFile(c.target, c.fill);
            ADD_FAILURE() << "no error";
        } catch (const files::WriteError& e) {
            EXPECT_EQ(e.step(), c.step);
            EXPECT_EQ(e.target(), c.target);
            if (c.error) {
                EXPECT_EQ(e.osError(), c.error);
            }
            const QString what = QString::fromUtf8(e.what());
            EXPECT_TRUE(what.startsWith(QStringLiteral("cannot write ") + c.target + QStringLiteral(": ") + e.cause())) << e.what();
            EXPECT_FALSE(what.contains(QStringLiteral("velso-tmp"))) << e.what();
        }
        EXPECT_EQ(read(path("old.txt")), "old");
        EXPECT_EQ(entries(), QStringList({"locked", "old.txt"}));
    }

    const LockedFolder locked(path("locked"));
    if (!locked.locked()) GTEST_SKIP() << "this file system cannot lock a folder";
    try {
        files::writeFile(path("locked/old.txt"), [](QIODevice& d) { writeBytes(d, "new"); });
        ADD_FAILURE() << "no error";
    } catch (const files::WriteError& e) {
        EXPECT_EQ(e.step(), files::Step::Create);
        EXPECT_TRUE(e.osError() == EACCES || e.osError() == EPERM) << e.what();
        EXPECT_EQ(e.target(), path("locked/old.txt"));
    }
    EXPECT_EQ(read(path("locked/old.txt")), "old");
    EXPECT_EQ(entries(path("locked")), QStringList({"old.txt"}));
}

// A file size limit (as `ulimit -f` sets) makes the writes fail; the writer reports it
// instead of dying of SIGXFSZ, for plain bytes and for a workbook, whose library's own
// "[ERROR]" lines do not reach standard error.
TEST_F(FileWriter, FileSizeLimitIsAnErrorNotACrash) {
    put(path("old.csv"), "old");
    put(path("old.xlsx"), "old");
    const struct {
        const char* name;
        QString target;
        std::function<void(files::Output&)> fill;
    } cases[] = {
        {"bytes", path("old.csv"), [](files::Output& out) { out.fill([](QIODevice& d) { writeBytes(d, bytes(300000)); }); }},
        {"workbook", path("old.xlsx"),
         [](files::Output& out) {
             files::writeWorkbook(out, [](lxw_workbook* wb) {
                 lxw_worksheet* ws = workbook_add_worksheet(wb, "Folha");
                 // Texts that do not compress, so the package outgrows the limit.
                 quint32 seed = 7;
                 for (int r = 0; r < 10000; ++r)
                     for (int c = 0; c < 4; ++c) {
                         seed = seed * 1664525u + 1013904223u;
                         const QByteArray text = QByteArray::number(seed, 16) + QByteArray::number(seed * 2654435761u, 36);
                         worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c), text.constData(), nullptr);
                     }
             });
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ChildResult child = inChild([&] {
            const rlimit limit{16384, 16384};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            try {
                files::OutputSet outputs;
                c.fill(outputs.add(c.target));
                outputs.commit();
                return std::string("written");
            } catch (const files::WriteError& e) {
                return std::string(e.what());
            }
        });
        ASSERT_TRUE(WIFEXITED(child.status)) << "ended by signal " << WTERMSIG(child.status);
        EXPECT_EQ(child.report, (QStringLiteral("cannot write ") + c.target + QStringLiteral(": File too large")).toStdString());
        EXPECT_EQ(child.err.find("[ERROR]"), std::string::npos) << child.err;
        EXPECT_EQ(read(c.target), "old");
    }
    EXPECT_EQ(entries(), QStringList({"old.csv", "old.xlsx"}));
}

// ---- targets that are not plain files, modes --------------------------------------------

TEST_F(FileWriter, SymbolicLinkStaysAndItsFileGetsTheContent) {
    QDir(m_dir.path()).mkdir("real");
    put(path("real/report.pdf"), "old");
    ASSERT_TRUE(QFile::link(QStringLiteral("real/report.pdf"), path("link.pdf")));   // relative, as users make them
    ASSERT_TRUE(QFile::link(path("link.pdf"), path("link2.pdf")));                   // a link to the link
    files::writeFile(path("link2.pdf"), [](QIODevice& d) { writeBytes(d, "new"); });
    EXPECT_TRUE(QFileInfo(path("link.pdf")).isSymLink());
    EXPECT_TRUE(QFileInfo(path("link2.pdf")).isSymLink());
    EXPECT_EQ(read(path("real/report.pdf")), "new");
    EXPECT_EQ(entries(path("real")), QStringList({"report.pdf"}));

    // A link to a file not there yet: the file is made where the link points.
    ASSERT_TRUE(QFile::link(QStringLiteral("real/later.pdf"), path("dangling.pdf")));
    files::writeFile(path("dangling.pdf"), [](QIODevice& d) { writeBytes(d, "made"); });
    EXPECT_TRUE(QFileInfo(path("dangling.pdf")).isSymLink());
    EXPECT_EQ(read(path("real/later.pdf")), "made");
}

TEST_F(FileWriter, FifoIsWrittenDirectly) {
    const QString fifo = path("pipe.csv");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    const QByteArray data = bytes(500000);   // more than a pipe holds at once
    QByteArray received;
    std::thread reader([&] {
        QFile f(fifo);
        if (f.open(QIODevice::ReadOnly)) received = f.readAll();
    });
    files::writeFile(fifo, [&](QIODevice& d) { writeBytes(d, data); });
    reader.join();
    EXPECT_EQ(received.size(), data.size());
    EXPECT_TRUE(received == data);
    struct stat s {};
    ASSERT_EQ(::lstat(QFile::encodeName(fifo).constData(), &s), 0);
    EXPECT_TRUE(S_ISFIFO(s.st_mode));
    EXPECT_EQ(entries(), QStringList({"pipe.csv"}));
}

// A reader that goes away: an error for the pipe, not the end of the process.
TEST_F(FileWriter, FifoWhoseReaderLeftIsAnError) {
    const QString fifo = path("pipe.csv");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    std::thread reader([&] {
        QFile f(fifo);
        if (f.open(QIODevice::ReadOnly)) f.read(10);
    });
    try {
        files::writeFile(fifo, [&](QIODevice& d) { writeBytes(d, bytes(2000000)); });
        ADD_FAILURE() << "no error";
    } catch (const files::WriteError& e) {
        EXPECT_EQ(e.osError(), EPIPE);
        EXPECT_EQ(e.target(), fifo);
    }
    reader.join();
}

TEST_F(FileWriter, StandardOutputIsWrittenDirectly) {
    const ChildResult child = inChild([] {
        files::writeFile(QStringLiteral("/dev/stdout"), [](QIODevice& d) { writeBytes(d, "a,b\r\n1,2\r\n"); });
        return std::string("written");
    });
    EXPECT_EQ(child.report, "written");
    EXPECT_EQ(child.out, "a,b\r\n1,2\r\n");
}

TEST_F(FileWriter, ModesAreKeptAndTheUmaskHonoured) {
    put(path("private.csv"), "old");
    ASSERT_EQ(::chmod(QFile::encodeName(path("private.csv")).constData(), 0600), 0);
    put(path("readonly.csv"), "old");
    ASSERT_EQ(::chmod(QFile::encodeName(path("readonly.csv")).constData(), 0444), 0);
    EXPECT_TRUE(files::isReadOnly(path("readonly.csv")));
    EXPECT_FALSE(files::isReadOnly(path("private.csv")));
    EXPECT_FALSE(files::isReadOnly(path("none.csv")));

    const mode_t previous = ::umask(027);
    files::writeFile(path("private.csv"), [](QIODevice& d) { writeBytes(d, "new"); });
    files::writeFile(path("readonly.csv"), [](QIODevice& d) { writeBytes(d, "new"); });
    files::writeFile(path("new.csv"), [](QIODevice& d) { writeBytes(d, "new"); });
    ::umask(previous);
    EXPECT_EQ(modeOf(path("private.csv")), mode_t(0600));
    EXPECT_EQ(modeOf(path("readonly.csv")), mode_t(0444));
    EXPECT_EQ(modeOf(path("new.csv")), mode_t(0640));
    EXPECT_EQ(read(path("readonly.csv")), "new");
}

// A file with a second hard link: the name written gets the new file, the other name
// keeps the old content (a rename cannot change a shared file all at once).
TEST_F(FileWriter, HardLinkKeepsTheOldContentUnderItsOtherName) {
    put(path("report.csv"), "old");
    ASSERT_EQ(::link(QFile::encodeName(path("report.csv")).constData(), QFile::encodeName(path("copy.csv")).constData()), 0);
    files::writeFile(path("report.csv"), [](QIODevice& d) { writeBytes(d, "new"); });
    EXPECT_EQ(read(path("report.csv")), "new");
    EXPECT_EQ(read(path("copy.csv")), "old");
}

// ---- several outputs, crashes, signals ------------------------------------------------------

TEST_F(FileWriter, SeveralOutputsAreCommittedAllOrNone) {
    put(path("a.csv"), "old a");
    put(path("a.xlsx"), "old xlsx");
    const struct {
        const char* name;
        std::function<void(files::OutputSet&)> third;   // the third output, which fails
    } cases[] = {
        {"its write fails", [](files::OutputSet& set) { set.add("/dev/full").fill([](QIODevice& d) { writeBytes(d, bytes(100000)); }); }},
        {"its target became a folder before the renames",
         [this](files::OutputSet& set) {
             set.add(path("b.pdf")).fill([](QIODevice& d) { writeBytes(d, "new b"); });
             QDir(m_dir.path()).mkpath("b.pdf/inside");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            files::OutputSet set;
            set.add(path("a.csv")).fill([](QIODevice& d) { writeBytes(d, "new a"); });
            set.add(path("a.xlsx")).fill([](QIODevice& d) { writeBytes(d, "new xlsx"); });
            c.third(set);
            set.commit();
            ADD_FAILURE() << "no error";
        } catch (const files::WriteError&) {
        }
        EXPECT_EQ(read(path("a.csv")), "old a");
        EXPECT_EQ(read(path("a.xlsx")), "old xlsx");
    }
    EXPECT_EQ(entries(), QStringList({"a.csv", "a.xlsx", "b.pdf"}));

    files::OutputSet set;
    set.add(path("a.csv")).fill([](QIODevice& d) { writeBytes(d, "new a"); });
    set.add(path("c.pdf")).fill([](QIODevice& d) { writeBytes(d, "new c"); });
    EXPECT_FALSE(QFile::exists(path("c.pdf")));   // nothing shows before the commit
    set.commit();
    EXPECT_EQ(read(path("a.csv")), "new a");
    EXPECT_EQ(read(path("c.pdf")), "new c");
}

// A temporary file whose process has gone is removed by the next write into its folder;
// one of a running process stays.
TEST_F(FileWriter, StaleTemporaryFilesAreRemoved) {
    const QString dead = QStringLiteral(".r.pdf.velso-tmp.%1.0badf00d").arg(pidOfEndedProcess());
    const QString alive = QStringLiteral(".r.pdf.velso-tmp.1.0badf00d");
    const QString unrelated = QStringLiteral(".r.pdf.swp");
    for (const QString& name : {dead, alive, unrelated}) put(path(name), "partial");
    files::writeFile(path("other.csv"), [](QIODevice& d) { writeBytes(d, "new"); });
    EXPECT_EQ(entries(), QStringList({unrelated, alive, QStringLiteral("other.csv")}));
}

TEST_F(FileWriter, TerminatingSignalsRemoveTheTemporaryFile) {
    put(path("r.pdf"), "old");
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        std::string said;
        const pid_t child = startWaitingChild(
            [this, signal]() -> std::string {
                ::signal(signal, SIG_DFL);   // as a program starts, whatever the test runner left
                // Stays open while the child waits: a report half written.
                auto* out = new files::Output(path("r.pdf"));
                out->fill([](QIODevice& d) { writeBytes(d, bytes(100000)); });
                return "writing";
            },
            said);
        ASSERT_EQ(said, "writing");
        EXPECT_EQ(entries().size(), 2);   // the old file and the temporary one
        ::kill(child, signal);
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal);
        EXPECT_EQ(entries(), QStringList({"r.pdf"}));
        EXPECT_EQ(read(path("r.pdf")), "old");
    }
}

} // namespace
