/*
 * Encodes the shared parts of stored records: a string is an Int32 count of UTF-16 units followed
 * by those units, a string list is one CRLF-joined string, a picture is a class name plus a sized
 * byte block, and an action list is a count plus records. Each public Write/Read function runs its
 * work through runRoutine, so a failure is reported once under its routine number and false is
 * returned. Action lists can also travel inside a menu item hint, after a U+0001 mark.
 */
#include "model/StreamPrimitives.h"

#include "model/BlockCodec.h"
#include "model/Routine.h"

#include <array>

namespace dovetrel {

namespace {

// Example: "Ab" becomes the count 2 in four bytes, then four bytes of UTF-16; an empty string is
// just a zero count.
void putString(StreamWriter& s, const QString& text) {
    s.writeI32(int32_t(text.size()));
    s.writeUtf16(text);
}

// readUtf16 throws StreamFailure for a negative count or one the remaining bytes cannot hold, so a
// damaged count fails before anything is allocated.
QString getString(StreamReader& s) {
    return s.readUtf16(s.readI32());
}

} // namespace

bool WriteStreamString(StreamWriter& s, const QString& text) {
    return runRoutine(s, routine::WriteString, [&] { putString(s, text); });
}

bool ReadStreamString(StreamReader& s, QString& text) {
    return runRoutine(s, routine::ReadString, [&] { text = getString(s); });
}

QString joinLines(const QStringList& list) {
    QString text;
    for (const QString& line : list) {
        text += line;
        text += QStringLiteral("\r\n");
    }
    return text;
}

// CR, LF and CRLF each end a line, and a final break adds no empty line, so ["a",""] joined as
// "a\r\n\r\n" splits back to ["a",""].
QStringList splitLines(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            lines << text.mid(start, i - start);
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') ++i;
            start = i + 1;
        }
        ++i;
    }
    if (start < n) lines << text.mid(start);
    return lines;
}

bool WriteStreamStrings(StreamWriter& s, const QStringList& list) {
    return WriteStreamString(s, joinLines(list));
}

// A line that itself held a CR or LF comes back as several lines; after a failed read the list is
// left unchanged.
bool ReadStreamStrings(StreamReader& s, QStringList& list) {
    QString text;
    if (!ReadStreamString(s, text)) return false;
    list = splitLines(text);
    return true;
}

bool isKnownGraphicClass(const QString& className) {
    static const std::array<QString, 7> known = {QStringLiteral("TJPEGImage"), QStringLiteral("TBitmap"),
                                                 QStringLiteral("TIcon"),      QStringLiteral("TMetafile"),
                                                 QStringLiteral("TPngImage"),  QStringLiteral("TGIFImage"),
                                                 QStringLiteral("TWICImage")};
    for (const QString& k : known)
        if (k.compare(className, Qt::CaseInsensitive) == 0) return true;
    return false;
}

bool WriteStreamPicture(StreamWriter& s, const TPicture& picture) {
    return runRoutine(s, routine::WritePicture, [&] {
        if (picture.isEmpty()) {
            putString(s, QString());
            return;
        }
        putString(s, picture.ClassName);
        s.writeI32(int32_t(picture.Data.size()));
        s.writeBytes(picture.Data);
    });
}

// The picture is reset first, and its fields are set only once every read has succeeded, so it
// stays empty on failure or on an empty class name; an unknown class name fails as bad data.
bool ReadStreamPicture(StreamReader& s, TPicture& picture) {
    picture = TPicture{};
    return runRoutine(s, routine::ReadPicture, [&] {
        const QString className = getString(s);
        if (className.isEmpty()) return;
        if (!isKnownGraphicClass(className)) throw StreamFailure{kErrorBadData};
        const int32_t n = s.readI32();
        picture.Data = s.readBytes(n);
        picture.ClassName = className;
    });
}

bool WriteActionList(StreamWriter& s, const TAuActions& list) {
    return runRoutine(s, routine::WriteActionList, [&] {
        s.writeI32(int32_t(list.size()));
        // The action field list only reads what it writes.
        for (const TAuAction& a : list)
            must(WriteRecord(s, const_cast<TAuAction&>(a)));
    });
}

// readCount refuses a count the remaining bytes cannot hold before resize runs: with 100 bytes
// left and a minimum record size of 34, any count above 2 fails.
bool ReadActionList(StreamReader& s, TAuActions& list) {
    ClearActionList(list);
    return runRoutine(s, routine::ReadActionList, [&] {
        const int32_t n = s.readCount(Record<TAuAction>::type.minBytes);
        list.resize(size_t(n));
        for (TAuAction& a : list)
            must(ReadRecord(s, a));
    });
}

// A failure inside WriteActionList has already been reported, so returning false adds no second
// message; the name must not contain U+0001, because UnpackActions and GetPackedName split at the
// first one.
bool PackActions(const QString& name, const TAuActions& list, QString& hint, MessageSink& messages) {
    StreamWriter w(messages);
    if (!WriteActionList(w, list)) return false;
    return runRoutine(w, routine::PackActions, [&] {
        const QByteArray& b = w.data();
        const qsizetype n = b.size(); // always even: every record has an even size
        QString packed(n, QChar(0));
        std::memcpy(packed.data(), b.constData(), size_t(n));
        hint = name + QChar(1) + packed;
    });
}

bool UnpackActions(const QString& hint, TAuActions& list, MessageSink& messages) {
    const qsizetype mark = hint.indexOf(QChar(1));
    // A hint without the mark holds no actions.
    if (mark < 0) {
        ClearActionList(list);
        return true;
    }
    const qsizetype m = hint.size() - mark - 1;
    StreamReader r(reinterpret_cast<const char*>(hint.utf16() + mark + 1), m, messages);
    return ReadActionList(r, list);
}

// Example: a hint of "Open", U+0001 and then the actions gives "Open"; a hint with no mark gives
// an empty string, not the whole hint.
QString GetPackedName(const QString& hint) {
    const qsizetype mark = hint.indexOf(QChar(1));
    return mark < 0 ? QString() : hint.left(mark);
}

} // namespace dovetrel
