// Little-endian byte streams for every stored record. The writer appends to a
// byte array; the reader walks a byte range and throws StreamFailure when the
// data ends early or a count cannot be right, so that routines can report one
// error at the place where a record broke and then return false. Each stream
// carries the sink its routines report to.
#pragma once

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

namespace dovetrel {

class MessageSink;

// errno-style code shown in the stream error message: data that ends early
// or a count past the end of the data.
inline constexpr int kErrorNoData = 61;  // ENODATA
inline constexpr int kErrorBadData = 74; // EBADMSG

struct StreamFailure {
    int code = kErrorNoData;
};

class StreamWriter {
  public:
    explicit StreamWriter(MessageSink& messages) : m_messages(&messages) {}
    StreamWriter(QByteArray initial, MessageSink& messages)
        : m_data(std::move(initial)), m_size(m_data.size()), m_pos(m_size), m_messages(&messages) {}

    MessageSink& messages() const { return *m_messages; }

    const QByteArray& data() {
        m_data.resize(m_size);
        return m_data;
    }
    QByteArray takeData() {
        m_data.resize(m_size);
        m_size = m_pos = 0;
        return std::exchange(m_data, {});
    }
    qint64 pos() const { return m_pos; }
    qint64 size() const { return m_size; }
    void seek(qint64 pos) { m_pos = pos; }
    void reserve(qint64 n) {
        if (n > m_data.size()) m_data.resize(n);
    }

    void writeRaw(const void* p, qint64 n) {
        if (n <= 0) return;
        const qint64 end = m_pos + n;
        // Grows the buffer geometrically and copies directly: appending
        // through QByteArray's own insert path costs several times more.
        if (end > m_data.size()) m_data.resize(std::max<qint64>(end, m_data.size() * 2 + 256));
        std::memcpy(m_data.data() + m_pos, p, size_t(n));
        m_pos = end;
        if (end > m_size) m_size = end;
    }
    void writeBytes(const QByteArray& b) { writeRaw(b.constData(), b.size()); }
    void writeU8(uint8_t v) { writeRaw(&v, 1); }
    void writeBool(bool v) { writeU8(v ? 1 : 0); }
    void writeI16(int16_t v) { writeLe(v); }
    void writeI32(int32_t v) { writeLe(v); }
    void writeU32(uint32_t v) { writeLe(v); }
    void writeF64(double v) { writeLe(v); }
    void writeUtf16(const QString& s) { writeRaw(s.utf16(), qint64(s.size()) * 2); }

  private:
    template <class T> void writeLe(T v) {
        static_assert(std::endian::native == std::endian::little, "little-endian host assumed");
        writeRaw(&v, sizeof v);
    }
    QByteArray m_data; // allocated bytes; the stream is the first m_size of them
    qint64 m_size = 0;
    qint64 m_pos = 0;
    MessageSink* m_messages;
};

class StreamReader {
  public:
    StreamReader(const char* data, qint64 size, MessageSink& messages, qint64 base = 0)
        : m_data(data), m_size(size), m_base(base), m_messages(&messages) {}
    StreamReader(const QByteArray& b, MessageSink& messages, qint64 base = 0)
        : StreamReader(b.constData(), b.size(), messages, base) {}

    MessageSink& messages() const { return *m_messages; }

    // Offsets are absolute: base is where this byte range sits in its file.
    qint64 pos() const { return m_base + m_pos; }
    qint64 remaining() const { return m_size - m_pos; }
    bool atEnd() const { return m_pos >= m_size; }
    void seek(qint64 absolute) {
        const qint64 p = absolute - m_base;
        if (p < 0 || p > m_size) throw StreamFailure{};
        m_pos = p;
    }
    void need(qint64 n) const {
        if (n < 0 || n > m_size - m_pos) throw StreamFailure{};
    }
    void readRaw(void* out, qint64 n) {
        need(n);
        std::memcpy(out, m_data + m_pos, size_t(n));
        m_pos += n;
    }
    QByteArray readBytes(qint64 n) {
        need(n);
        QByteArray b(m_data + m_pos, n);
        m_pos += n;
        return b;
    }
    void skip(qint64 n) {
        need(n);
        m_pos += n;
    }
    const char* current() const { return m_data + m_pos; }
    // Nesting depth of the records being read (see NestingGuard).
    int depth = 0;

    uint8_t readU8() { return readLe<uint8_t>(); }
    bool readBool() { return readU8() != 0; }
    int16_t readI16() { return readLe<int16_t>(); }
    int32_t readI32() { return readLe<int32_t>(); }
    uint32_t readU32() { return readLe<uint32_t>(); }
    double readF64() { return readLe<double>(); }
    QString readUtf16(qint64 units) {
        if (units < 0 || units > remaining() / 2) throw StreamFailure{};
        if (units == 0) return QString();
        QString s(qsizetype(units), Qt::Uninitialized);
        readRaw(s.data(), units * 2);
        return s;
    }
    // A count of records that each take at least minRecordSize bytes: a count
    // the remaining bytes cannot hold is damage, caught before anything is built.
    int32_t readCount(qint64 minRecordSize) {
        const int32_t n = readI32();
        if (n < 0 || (minRecordSize > 0 && n > remaining() / minRecordSize)) throw StreamFailure{};
        return n;
    }

  private:
    template <class T> T readLe() {
        T v;
        readRaw(&v, sizeof v);
        return v;
    }
    const char* m_data;
    qint64 m_size;
    qint64 m_base;
    qint64 m_pos = 0;
    MessageSink* m_messages;
};

} // namespace dovetrel
