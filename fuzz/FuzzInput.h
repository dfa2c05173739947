// Reading a fuzz input as a sequence of choices: bytes, small numbers, numbers of any
// kind and texts. An exhausted input gives zeros and empty texts, so every input decodes.
#pragma once

#include <QByteArray>
#include <QString>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace fuzzing {

class FuzzInput {
public:
    FuzzInput(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    bool empty() const { return m_pos >= m_size; }
    size_t remaining() const { return m_size - m_pos; }

    uint8_t byte() { return empty() ? 0 : m_data[m_pos++]; }
    // 0 .. count-1
    int choice(int count) { return count <= 0 ? 0 : byte() % count; }

    // A number: one of the values that break arithmetic and formatting, a small whole
    // number, or any 8 bytes read as a double.
    double number() {
        static const double special[] = {0.0, -0.0, 0.5, -0.5, 1e15, -1e15, 1e300, -1e300, 5e-324,
                                         std::numeric_limits<double>::infinity(),
                                         -std::numeric_limits<double>::infinity(),
                                         std::numeric_limits<double>::quiet_NaN(),
                                         std::numeric_limits<double>::max(), 9999999999999999.0, 45366.5, 2958465.0};
        const uint8_t kind = byte();
        if (kind < 64) return special[kind % (sizeof special / sizeof special[0])];
        if (kind < 192) return double(int(byte()) - 64) + double(byte() % 100) / 100.0;
        uint64_t bits = 0;
        for (int i = 0; i < 8; ++i) bits = bits << 8 | byte();
        double x;
        std::memcpy(&x, &bits, sizeof x);
        return x;
    }

    // Bytes up to the next `separator` (dropped) or the end.
    QByteArray bytesUntil(char separator) {
        const size_t start = m_pos;
        while (m_pos < m_size && m_data[m_pos] != uint8_t(separator)) ++m_pos;
        QByteArray out(reinterpret_cast<const char*>(m_data + start), qsizetype(m_pos - start));
        if (m_pos < m_size) ++m_pos;
        return out;
    }
    QString textUntil(char separator) { return QString::fromUtf8(bytesUntil(separator)); }

    // A text of up to `maxBytes` bytes, its length read first.
    QString shortText(int maxBytes) {
        const size_t n = std::min<size_t>(size_t(choice(maxBytes + 1)), remaining());
        const QString out = QString::fromUtf8(reinterpret_cast<const char*>(m_data + m_pos), qsizetype(n));
        m_pos += n;
        return out;
    }

    QByteArray rest() {
        QByteArray out(reinterpret_cast<const char*>(m_data + m_pos), qsizetype(m_size - m_pos));
        m_pos = m_size;
        return out;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

// A folder of this process for the databases a target makes once, removed when the
// process exits (by the C++ library alone, so also after Qt's own objects are gone).
QString scratchFolder();

// A failed expectation of a target: printed and aborted, so that libFuzzer and the corpus
// driver both report it as a crash with this input.
[[noreturn]] void fail(const char* what, const QString& detail = {});
#define FUZZ_CHECK(condition, detail) \
    do { \
        if (!(condition)) ::fuzzing::fail(#condition, detail); \
    } while (0)

} // namespace fuzzing
