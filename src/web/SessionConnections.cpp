#include "web/SessionConnections.h"

#include "model/BlockCodec.h"

#include <QFile>
#include <QThread>

namespace dovetrel::web {

namespace {

// What the connection block holds: the records that read well, and whether
// reading stopped at a damaged one or found no count at all.
struct StoredBlock {
    std::vector<TDBConnectionData> records;
    bool damaged = false;
    bool noCount = false;
};

// The block is parsed from a window of the file after its offset; a window
// that ends inside the block is widened until it reaches the file's end, so
// that a session does not read the forms that follow it.
StoredBlock readStoredBlock(QFile& file, qint64 offset, MessageSink& messages) {
    const qint64 size = file.size();
    qint64 window = 64 * 1024;
    for (;;) {
        StoredBlock block;
        const qint64 available = offset >= 0 && offset <= size ? size - offset : 0;
        const qint64 length = std::min(window, available);
        QByteArray bytes;
        if (length > 0 && file.seek(offset)) bytes = file.read(length);
        const bool wholeRest = bytes.size() >= available;
        StreamReader s(bytes, messages, offset);
        int32_t count = 0;
        try {
            count = s.readI32();
        } catch (const StreamFailure&) {
            if (!wholeRest) {
                window *= 4;
                continue;
            }
            block.noCount = true;
            return block;
        }
        for (int32_t i = 0; i < count; ++i) {
            TDBConnectionData record;
            if (!ReadRecord(s, record)) {
                block.damaged = true;
                break;
            }
            block.records.push_back(std::move(record));
        }
        if (!block.damaged || wholeRest) return block;
        window *= 4;
    }
}

} // namespace

SessionConnections LoadSessionConnections(const TAutoRunProject& project, const QString& projectFile,
                                          OpenRetry retry, data::DBConnectionList& out,
                                          MessageSink& messages) {
    SessionConnections result;
    out.clear();
    const auto fail = [&](const char* text) {
        result.SessionError = true;
        if (result.SessionErrorMessage.isEmpty()) result.SessionErrorMessage = QString::fromLatin1(text);
        return result;
    };
    StoredBlock stored;
    if (projectFile.isEmpty()) {
        stored.records = project.Connections;
    } else {
        QFile file(projectFile);
        for (int attempt = 0; !file.open(QIODevice::ReadOnly); ++attempt) {
            if (attempt >= retry.retries) return fail(kInitConnectionsFailed);
            QThread::msleep(unsigned(retry.delayMs));
        }
        stored = readStoredBlock(file, project.ConnectionBlockOffset, messages);
        if (stored.noCount) return fail(kLoadConnectionsFailed);
    }
    for (TDBConnectionData& record : stored.records) {
        const bool connect = record.DBConnected;
        out.push_back(std::make_unique<data::DBConnection>(std::move(record), messages));
        if (connect && !out.back()->DoOpen(data::kSilent)) return fail(kOpenConnectionsFailed);
    }
    if (stored.damaged) return fail(kInitConnectionsFailed);
    return result;
}

} // namespace dovetrel::web
