// core::LocalFailure: its technical text, made once from what failed, where and why.
#include "core/LocalFailure.h"

namespace core {

namespace {

std::string technicalText(FailureKind kind, const std::string& where, const std::string& cause) {
    static const char* const verbs[] = {
        "Cannot create a file in ", "Cannot write ", "Cannot replace ", "Cannot open the printer ", "No printer available",
    };
    std::string text = verbs[int(kind)] + where;
    if (!cause.empty()) text += ": " + cause;
    return text;
}

} // namespace

LocalFailure::LocalFailure(FailureKind kind, std::string where, std::string cause, int osError, const std::string& technical)
    : std::runtime_error(technical.empty() ? technicalText(kind, where, cause) : technical),
      m_kind(kind),
      m_where(std::move(where)),
      m_cause(std::move(cause)),
      m_osError(osError) {}

LocalFailure::~LocalFailure() = default;

} // namespace core
