// Error routing: the guarded wrapper, connect and timers through it, the application's
// exception handler with its default, and what a failing handler leads to.
#include "QtTestEnvironment.h"
#include "core/SilentAbort.h"

#include "db/Error.h"
#include "ui/Application.h"
#include "ui/ErrorRouting.h"
#include "ui/MessageBoxes.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class ErrorRouting : public ::testing::Test {
protected:
    void SetUp() override {
        ui::Application::instance().setOnException([this](QObject* sender, const std::exception& e) {
            seen.push_back({sender, ui::errorText(e).toStdString()});
        });
    }
    void TearDown() override { ui::Application::instance().setOnException(nullptr); }
    std::vector<std::pair<QObject*, std::string>> seen;
};

TEST_F(ErrorRouting, SilentAbortIsSwallowedOtherErrorsReachOnException) {
    QObject sender;
    ui::guarded([] { throw core::SilentAbort(); }, &sender);
    EXPECT_TRUE(seen.empty());
    ui::guarded([] { throw db::Error("ORA-01403: no data found", 1403); }, &sender);
    ui::guarded([] { throw std::runtime_error("conversão inválida"); });
    ui::guarded([] { throw 42; });
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], std::make_pair(&sender, std::string("ORA-01403: no data found")));
    EXPECT_EQ(seen[1].second, "conversão inválida");
    EXPECT_EQ(seen[2].second, "Unknown exception");
}

TEST_F(ErrorRouting, ConnectedSlotsAndTimersRunGuarded) {
    QPushButton button;
    int calls = 0;
    ui::connect(&button, &QPushButton::clicked, &button, [&](bool checked) {
        ++calls;
        EXPECT_FALSE(checked);
        throw db::Error("ORA-00001: unique constraint violated", 1);
    });
    ui::connect(&button, &QPushButton::clicked, &button, [&] { ++calls; throw core::SilentAbort(); });
    button.click();   // nothing unwinds through the signal emission
    EXPECT_EQ(calls, 2);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].first, &button);
    ui::singleShot(0, &button, [] { throw std::runtime_error("timer"); });
    QTest::qWait(10);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].second, "timer");
}

TEST_F(ErrorRouting, DefaultHandlerShowsTheErrorInAnErrorBox) {
    ui::Application::instance().setOnException(nullptr);
    std::vector<ui::MessageRequest> shown;
    ui::MessageResponderScope responder([&](const ui::MessageRequest& r) { shown.push_back(r); return ui::MessageResult::Ok; });
    ui::guarded([] { throw db::Error("ORA-12154: TNS:could not resolve", 12154); });
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "ORA-12154: TNS:could not resolve");
    EXPECT_EQ(shown[0].icon, ui::MessageIcon::Error);
    EXPECT_EQ(shown[0].buttons, ui::MessageButtons::Ok);
}

TEST_F(ErrorRouting, AHandlerThatFailsFallsBackToTheDefault) {
    ui::Application::instance().setOnException([](QObject*, const std::exception&) {
        throw db::Error("ORA-03114: not connected to ORACLE", 3114);
    });
    std::vector<std::string> shown;
    ui::MessageResponderScope responder([&](const ui::MessageRequest& r) { shown.push_back(r.text.toStdString()); return ui::MessageResult::Ok; });
    ui::guarded([] { throw std::runtime_error("first"); });
    EXPECT_EQ(shown, std::vector<std::string>{"ORA-03114: not connected to ORACLE"});
}

TEST(ApplicationObject, OwnsWindowsUntilReleasedInAdoptionOrder) {
    std::vector<std::string> destroyed;
    auto* first = new QObject;
    auto* second = new QObject;
    auto* third = new QObject;
    int index = 0;
    for (QObject* o : {first, second, third}) {
        o->setObjectName(QString::number(++index));
        QObject::connect(o, &QObject::destroyed, [&destroyed](QObject* d) { destroyed.push_back(d->objectName().toStdString()); });
        ui::Application::instance().adopt(o);
    }
    delete second;   // freed by someone else first: not freed twice
    EXPECT_EQ(ui::Application::instance().owned(), (std::vector<QObject*>{first, third}));
    ui::Application::instance().releaseOwned();
    EXPECT_EQ(destroyed, (std::vector<std::string>{"2", "1", "3"}));
    EXPECT_TRUE(ui::Application::instance().owned().empty());
}

TEST(ApplicationObject, ProcessMessagesRunsWhatIsPending) {
    bool ran = false;
    QTimer::singleShot(0, [&] { ran = true; });
    ui::Application::instance().processMessages();
    EXPECT_TRUE(ran);
}

} // namespace
