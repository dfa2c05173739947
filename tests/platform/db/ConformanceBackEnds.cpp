// The back ends of the conformance suite: the registry, and the embedded database over
// the dialect tests' own fixture.
#include "ConformanceBackEnd.h"
#include "DialectFixture.h"

namespace conformance {

std::vector<BackEnd>& backEnds() {
    static std::vector<BackEnd> all;
    return all;
}

std::vector<std::string> backEndNames() {
    std::vector<std::string> names;
    for (const BackEnd& b : backEnds()) names.push_back(b.name);
    return names;
}

std::unique_ptr<Session> openBackEnd(const std::string& name) {
    for (const BackEnd& b : backEnds())
        if (b.name == name) return b.open();
    return nullptr;
}

namespace {

class EmbeddedSession : public Session {
public:
    EmbeddedSession() {
        dialecttest::createSchemaFile(m_dir.path(), "velso", dialecttest::velsoDdl());
        dialecttest::createSchemaFile(m_dir.path(), "velso_fis", dialecttest::fisDdl());
        m_extension = std::make_shared<dialecttest::TestExtension>();
        db::sqlite::setExtension(m_extension);
        m_connection = db::sqlite::openFolder(m_dir.path());
    }
    ~EmbeddedSession() override {
        m_connection.reset();
        db::sqlite::setExtension(nullptr);
    }
    db::Connection& connection() override { return *m_connection; }

private:
    QTemporaryDir m_dir;
    std::shared_ptr<dialecttest::TestExtension> m_extension;
    std::unique_ptr<db::Connection> m_connection;
};

const Registration embedded({"embedded", [] { return std::unique_ptr<Session>(new EmbeddedSession); }});

} // namespace

} // namespace conformance
