// A host process without an application object: the library creates the QApplication
// when it is loaded and destroys it when it is unloaded.
#include "HostFixture.h"

#include <QApplication>

using hosttest::HostFixture;

namespace {

using HostWithoutApplication = HostFixture;

TEST_F(HostWithoutApplication, LibraryOwnsTheApplicationObjectForItsLifetime) {
    ASSERT_NE(qobject_cast<QApplication*>(QCoreApplication::instance()), nullptr);
    sync();
    EXPECT_EQ(dataBase()->state(), db::Database::State::Adopted);
    library().Ex_F_RIdadeEstoque(nullptr, 0);
    EXPECT_EQ(reportWindows(), 1);
    exitAndUnload();
    EXPECT_EQ(QCoreApplication::instance(), nullptr);

    loadLibrary();       // a second life gets a new application object
    ASSERT_NE(qobject_cast<QApplication*>(QCoreApplication::instance()), nullptr);
    sync();
    EXPECT_EQ(dataBase()->state(), db::Database::State::Adopted);
}

} // namespace
