// The dialect's conformance suite runs against any back end: each back end registers a
// way to open a session on its own copy of the suite's fixture (DUAL and the table
// VELSO.ITENS with NUMBER, VARCHAR2 and DATE columns, NULLs included), and every case
// runs once per registered back end, through db::Connection alone.
#pragma once

#include "db/Driver.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace conformance {

class Session {
public:
    virtual ~Session() = default;
    virtual db::Connection& connection() = 0;
};

struct BackEnd {
    std::string name;
    std::function<std::unique_ptr<Session>()> open;
};

std::vector<BackEnd>& backEnds();
std::vector<std::string> backEndNames();
std::unique_ptr<Session> openBackEnd(const std::string& name);

struct Registration {
    explicit Registration(BackEnd backEnd) { backEnds().push_back(std::move(backEnd)); }
};

} // namespace conformance
