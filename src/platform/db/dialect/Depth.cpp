// Nesting bound and deep-statement stack: see Depth.h.
#include "db/dialect/Depth.h"

#include "db/Error.h"

#include <exception>
#include <pthread.h>

namespace db::dialect {

namespace {

// What the front end and an emitter use per nesting level, with room to spare; the
// sanitizers' instrumented frames are several times larger.
#if defined(__SANITIZE_ADDRESS__)
constexpr size_t bytesPerLevel = 96 * 1024;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr size_t bytesPerLevel = 96 * 1024;
#else
constexpr size_t bytesPerLevel = 16 * 1024;
#endif
#else
constexpr size_t bytesPerLevel = 16 * 1024;
#endif
constexpr int levelsOnAnyStack = 48;   // well within a 1 MiB thread stack

struct Job {
    const std::function<void()>* work;
    std::exception_ptr failure;
};

void* runJob(void* arg) {
    Job* job = static_cast<Job*>(arg);
    try {
        (*job->work)();
    } catch (...) {
        job->failure = std::current_exception();
    }
    return nullptr;
}

} // namespace

int nestingDepth(const std::vector<Token>& tokens) {
    int depth = 0;
    int deepest = 0;
    for (const Token& t : tokens) {
        if (t.isOp("(") || t.isWord("CASE")) ++depth;
        else if ((t.isOp(")") || t.isWord("END")) && depth > 0) --depth;
        if (depth > deepest) {
            deepest = depth;
            if (deepest > maxNesting)
                throw Error(QStringLiteral("ORA-00036: maximum number of recursive SQL levels (%1) exceeded").arg(maxNesting), 36);
        }
    }
    return deepest;
}

void runWithStackFor(int depth, const std::function<void()>& work) {
    if (depth <= levelsOnAnyStack) return work();
    Job job{&work, nullptr};
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, 1024 * 1024 + size_t(depth) * bytesPerLevel);
    pthread_t thread;
    const int rc = pthread_create(&thread, &attr, runJob, &job);
    pthread_attr_destroy(&attr);
    if (rc != 0) throw Error(QStringLiteral("ORA-04030: out of process memory"), 4030);
    pthread_join(thread, nullptr);
    if (job.failure) std::rethrow_exception(job.failure);
}

} // namespace db::dialect
