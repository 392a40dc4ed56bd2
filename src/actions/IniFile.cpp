/*
 * Loads an ini file into a list of lines once, then answers reads by scanning that list and
 * applies each write to the list before saving the whole list back. findSection gives the line
 * range of the first section with the wanted name, and findKey gives the first matching key line
 * inside that range; value, and through it every read, rests on both, as does writeString, which
 * every typed write goes through. The loaded file's line break is kept for saving: CRLF if the
 * text held any, LF otherwise.
 */
#include "actions/IniFile.h"

#include "actions/ActionValue.h"
#include "actions/DateTimeText.h"
#include "actions/Dispatcher.h"

#include <QFile>
#include <QSaveFile>

namespace dovetrel {

namespace {

// The section named by a "[name]" line, or nothing for other lines.
std::optional<QString> sectionName(const QString& line) {
    // A header without a closing bracket still names a section, and text after the bracket is
    // ignored: "[ Main ] x" gives "Main", and "[Main" gives "Main" too.
    const QString t = line.trimmed();
    if (!t.startsWith(u'[')) return std::nullopt;
    const qsizetype close = t.indexOf(u']');
    return (close < 0 ? t.mid(1) : t.mid(1, close - 1)).trimmed();
}

bool isComment(const QString& line) {
    return line.trimmed().startsWith(u';');
}

// Only a matching pair is removed: "\"a b\"" gives a b, while a value that opens with one kind of
// quote and closes with the other stays as it is, and so does a lone quote.
QString unquoted(const QString& value) {
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
        value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

} // namespace

IniFile::IniFile(const QString& path) : m_path(path) {
    QFile file(path);
    // A file that cannot be opened leaves no lines and the LF break, so every read gives its
    // fallback and the first write saves a new file at the path.
    if (!file.open(QIODevice::ReadOnly)) return;
    QByteArray data = file.readAll();
    // A UTF-8 byte order mark is dropped, so a header on the first line can still be found; save
    // does not write the mark back.
    if (data.startsWith("\xEF\xBB\xBF")) data.remove(0, 3);
    const QString text = QString::fromUtf8(data);
    if (text.contains(QLatin1String("\r\n"))) m_lineBreak = QStringLiteral("\r\n");
    m_lines = SplitLines(text);
}

// The section ends before the next header line of any name, or at the end of the list; the second
// value is one past its last line.
std::optional<std::pair<qsizetype, qsizetype>> IniFile::findSection(const QString& section) const {
    const QString wanted = section.trimmed();
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const std::optional<QString> name = sectionName(m_lines[i]);
        if (!name || name->compare(wanted, Qt::CaseInsensitive) != 0) continue;
        qsizetype end = i + 1;
        while (end < m_lines.size() && !sectionName(m_lines[end]))
            ++end;
        return std::make_pair(i, end);
    }
    return std::nullopt;
}

// Only the text before the first '=' is the key, so "a=b=c" has key "a"; lines without '=' and
// comment lines are passed over.
qsizetype IniFile::findKey(qsizetype begin, qsizetype end, const QString& key) const {
    const QString wanted = key.trimmed();
    for (qsizetype i = begin; i < end; ++i) {
        const QString& line = m_lines[i];
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0 || isComment(line)) continue;
        if (line.left(eq).trimmed().compare(wanted, Qt::CaseInsensitive) == 0) return i;
    }
    return -1;
}

std::optional<QString> IniFile::value(const QString& section, const QString& key) const {
    const auto range = findSection(section);
    if (!range) return std::nullopt;
    const qsizetype line = findKey(range->first + 1, range->second, key);
    if (line < 0) return std::nullopt;
    const QString& text = m_lines[line];
    // Everything after the first '=' is the value, trimmed and then unquoted: "k =  'x y' " gives
    // x y.
    return unquoted(text.mid(text.indexOf(u'=') + 1).trimmed());
}

QString IniFile::readString(const QString& section, const QString& key, const QString& fallback) const {
    return value(section, key).value_or(fallback);
}

int32_t IniFile::readInteger(const QString& section, const QString& key, int32_t fallback) const {
    const QString text = readString(section, key, QString());
    // An empty value counts as missing, so "k=" gives the fallback, as does text that StrToInt
    // rejects with ActionError.
    if (text.isEmpty()) return fallback;
    try {
        return StrToInt(text);
    } catch (const ActionError&) {
        return fallback;
    }
}

double IniFile::readFloat(const QString& section, const QString& key, double fallback) const {
    return TryStrToFloat(readString(section, key, QString())).value_or(fallback);
}

bool IniFile::readBool(const QString& section, const QString& key, bool fallback) const {
    // Any non-zero integer reads as true; text that is no integer, such as "yes", gives the
    // fallback, not true.
    return readInteger(section, key, fallback ? 1 : 0) != 0;
}

double IniFile::readDateTime(const QString& section, const QString& key, double fallback) const {
    return TryStrToDateTime(readString(section, key, QString())).value_or(fallback);
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value) {
    const QString line = key.trimmed() + u'=' + value;
    if (const auto range = findSection(section)) {
        const qsizetype at = findKey(range->first + 1, range->second, key);
        if (at >= 0) {
            // The key keeps the spelling the file gave it.
            const QString& old = m_lines[at];
            // Only the value is replaced; the key text is kept but trimmed, so "  Name = x"
            // becomes "Name=y".
            m_lines[at] = old.left(old.indexOf(u'=')).trimmed() + u'=' + value;
        } else {
            // After the section's last line that is not blank.
            qsizetype insert = range->second;
            // Stepping back over blank lines keeps the gap before the next header: with "[A]",
            // "a=1", a blank line and "[B]", the new key goes right after "a=1". An empty section
            // gets the key right after its header.
            while (insert > range->first + 1 && m_lines[insert - 1].trimmed().isEmpty())
                --insert;
            m_lines.insert(insert, line);
        }
    } else {
        // A missing section is appended at the end, holding just this key.
        m_lines << u'[' + section.trimmed() + u']' << line;
    }
    // Each write saves the whole file at once, so several writes rewrite it several times.
    save();
}

void IniFile::writeInteger(const QString& section, const QString& key, int32_t value) {
    writeString(section, key, QString::number(value));
}

void IniFile::writeFloat(const QString& section, const QString& key, double value) {
    writeString(section, key, FloatToStr(value));
}

void IniFile::writeBool(const QString& section, const QString& key, bool value) {
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::writeDateTime(const QString& section, const QString& key, double value) {
    writeString(section, key, DateTimeToStr(value));
}

void IniFile::save() const {
    QSaveFile file(m_path);
    QString text;
    for (const QString& line : m_lines)
        text += line + m_lineBreak;
    // Every line, the last included, is followed by the kept break, and the text is written as
    // UTF-8; a failing open, write or commit raises ActionError, and an uncommitted QSaveFile
    // leaves the existing file as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit())
        throw ActionError{QStringLiteral("Unable to write to %1").arg(m_path)};
}

} // namespace dovetrel
