// Loading and unloading the library many times in one process, with a full session each
// time: no crash, and the process's memory does not keep growing.
#include "HostFixture.h"

#include <QApplication>
#include <QFile>
#include <QWidget>
#include <unistd.h>

using hosttest::HostFixture;
using hosttest::LoadedLibrary;

namespace {

// AddressSanitizer holds freed memory in quarantine and never returns a dlclose'd library's
// shadow pages, so resident memory says nothing about leaks there; LeakSanitizer reports
// those instead.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kResidentMemoryIsMeaningful = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kResidentMemoryIsMeaningful = false;
#else
constexpr bool kResidentMemoryIsMeaningful = true;
#endif
#else
constexpr bool kResidentMemoryIsMeaningful = true;
#endif

// Resident memory of the process in KiB.
long residentKiB() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLong() * (sysconf(_SC_PAGESIZE) / 1024) : -1;
}

using RepeatedLoad = HostFixture;

TEST_F(RepeatedLoad, TwentySessionsLoadAndUnloadCleanly) {
    exitAndUnload();
    long afterWarmUp = 0;
    for (int round = 1; round <= 20; ++round) {
        loadLibrary();
        sync();
        ASSERT_EQ(dataBase()->state(), db::Database::State::Adopted) << round;
        library().Ex_F_RIdadeEstoque(nullptr, 0);
        ASSERT_EQ(reportWindows(), 1) << round;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->windowTitle() == hosttest::kReportTitle) widget->close();
        QCoreApplication::processEvents();
        exitAndUnload();
        ASSERT_FALSE(LoadedLibrary::isMapped()) << round;
        ASSERT_EQ(dataBase(), nullptr) << round;
        ASSERT_EQ(reportWindows(), 0) << round;
        if (round == 5) afterWarmUp = residentKiB();
    }
    const long growth = residentKiB() - afterWarmUp;
    std::printf("resident memory growth over rounds 6-20: %ld KiB\n", growth);
    if (kResidentMemoryIsMeaningful) {
        EXPECT_LT(growth, 4096);
    }
    loadLibrary();      // for TearDown
}

} // namespace
