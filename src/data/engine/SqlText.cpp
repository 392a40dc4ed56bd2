/*
 * Turns a user's filter expression into a SQL condition with bound values, and binds placeholder
 * values into SQL text. FilterParser first splits the whole filter into tokens, then descends
 * through OR, AND, NOT and comparisons, writing SQL text with "?" for each literal and collecting
 * the values in the same order. BindPlaceholders copies SQL text while reading a masked copy of it
 * from codeOf, which has the same length so every index points at the same character in both. The
 * tokens around each placeholder in that copy decide whether it becomes a bound value, an expanded
 * IN list, or a table or column name passed to the caller's identifier check.
 */
#include "data/engine/SqlText.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>

namespace dovetrel::data {

namespace {

// ---------------------------------------------------------------- filters

struct FilterToken {
    // End is appended once by tokenize after the last real token, so peek() past the last operand
    // reads End instead of running off the vector.
    enum Kind { End, Name, Text, Number, Date, Operator, Open, Close, Comma } kind = End;
    QString text;
};

class FilterParser {
  public:
    // Keeps references to the filter and the column list, so a parser may be used only while both
    // live, as in TranslateFilter's single expression.
    FilterParser(const QString& filter, const QStringList& columns, const QSqlDriver* driver)
        : m_filter(filter), m_columns(columns), m_driver(driver) {}

    // The whole filter must be consumed: a valid expression followed by anything but End fails.
    // Output arguments are written only on success, and a failure with no specific message is
    // reported at the token where parsing stopped.
    bool parse(QString& condition, QVariantList& values, QString& error) {
        if (!tokenize()) return fail(error);
        QString sql;
        if (!orExpression(sql) || peek().kind != FilterToken::End) {
            if (m_error.isEmpty()) m_error = nearText();
            return fail(error);
        }
        condition = sql;
        values = m_values;
        return true;
    }

  private:
    bool fail(QString& error) {
        error = m_error;
        return false;
    }

    QString nearText() const {
        // tokenize has succeeded before this runs, so End is always present and clamping m_at to
        // the last index keeps the read inside the vector.
        const FilterToken& t = m_tokens[std::min(m_at, m_tokens.size() - 1)];
        return t.kind == FilterToken::End
                   ? QStringLiteral("The filter \"%1\" ends too early.").arg(m_filter)
                   : QStringLiteral("The filter \"%1\" can not be read near \"%2\".").arg(m_filter, t.text);
    }

    // Reads the whole filter up front. A doubled quote inside a text stands for one quote, so
    // 'O''Brien' gives the text O'Brien. Names in [..] or ".." run to the first closing mark, with
    // no escape. Any character that starts no token and is no known operator fails the whole
    // filter.
    bool tokenize() {
        const QString& f = m_filter;
        qsizetype i = 0;
        while (i < f.size()) {
            const QChar c = f[i];
            if (c.isSpace()) {
                ++i;
            } else if (c == u'\'') {
                QString text;
                ++i;
                for (;;) {
                    if (i >= f.size()) {
                        m_error =
                            QStringLiteral("The filter \"%1\" has a text without its closing quote.").arg(f);
                        return false;
                    }
                    if (f[i] == u'\'') {
                        if (i + 1 < f.size() && f[i + 1] == u'\'') {
                            text += u'\'';
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    text += f[i++];
                }
                m_tokens.push_back({FilterToken::Text, text});
            } else if (c == u'#') {
                const qsizetype end = f.indexOf(u'#', i + 1);
                if (end < 0) {
                    m_error = QStringLiteral("The filter \"%1\" has a date without its closing #.").arg(f);
                    return false;
                }
                m_tokens.push_back({FilterToken::Date, f.mid(i + 1, end - i - 1)});
                i = end + 1;
            } else if (c == u'[' || c == u'"') {
                const QChar close = c == u'[' ? u']' : u'"';
                const qsizetype end = f.indexOf(close, i + 1);
                if (end < 0) {
                    m_error =
                        QStringLiteral("The filter \"%1\" has a name without its closing %2.").arg(f, close);
                    return false;
                }
                m_tokens.push_back({FilterToken::Name, f.mid(i + 1, end - i - 1)});
                i = end + 1;
            } else if (c.isDigit() || (c == u'.' && i + 1 < f.size() && f[i + 1].isDigit()) ||
                       (c == u'-' && i + 1 < f.size() && f[i + 1].isDigit() && lastIsOperator())) {
                // Anchored at i, so the match must begin exactly there; "3.5e2" is taken whole as
                // one Number token.
                static const QRegularExpression number(QStringLiteral("-?\\d*\\.?\\d+([eE][-+]?\\d+)?"));
                const auto m = number.match(f, i, QRegularExpression::NormalMatch,
                                            QRegularExpression::AnchorAtOffsetMatchOption);
                m_tokens.push_back({FilterToken::Number, m.captured()});
                i += m.capturedLength();
            } else if (c.isLetter() || c == u'_') {
                qsizetype j = i;
                while (j < f.size() && (f[j].isLetterOrNumber() || f[j] == u'_'))
                    ++j;
                m_tokens.push_back({FilterToken::Name, f.mid(i, j - i)});
                i = j;
            } else if (c == u'(') {
                m_tokens.push_back({FilterToken::Open, QStringLiteral("(")});
                ++i;
            } else if (c == u')') {
                m_tokens.push_back({FilterToken::Close, QStringLiteral(")")});
                ++i;
            } else if (c == u',') {
                m_tokens.push_back({FilterToken::Comma, QStringLiteral(",")});
                ++i;
            } else {
                // Two-character operators are tried before one-character ones, so "<=" is not read
                // as "<" followed by "=". "!=" is stored as "<>".
                static const QStringList operators{
                    QStringLiteral("<>"), QStringLiteral("!="), QStringLiteral("<="), QStringLiteral(">="),
                    QStringLiteral("="),  QStringLiteral("<"),  QStringLiteral(">")};
                bool found = false;
                for (const QString& op : operators) {
                    if (f.mid(i, op.size()) == op) {
                        m_tokens.push_back(
                            {FilterToken::Operator, op == QLatin1String("!=") ? QStringLiteral("<>") : op});
                        i += op.size();
                        found = true;
                        break;
                    }
                }
                if (!found) {
                    m_error =
                        QStringLiteral("The filter \"%1\" can not be read near \"%2\".").arg(f, QString(c));
                    return false;
                }
            }
        }
        m_tokens.push_back({FilterToken::End, {}});
        return true;
    }

    // True when the next token must be an operand: at the start, after an operator, "(", "," or
    // the word IN.
    bool lastIsOperator() const {
        return m_tokens.empty() || m_tokens.back().kind == FilterToken::Operator ||
               m_tokens.back().kind == FilterToken::Open || m_tokens.back().kind == FilterToken::Comma ||
               (m_tokens.back().kind == FilterToken::Name && isWord(m_tokens.back(), "IN"));
    }

    // Only Name tokens can be keywords, and they compare without case, so "and" and "AND" both
    // join conditions.
    static bool isWord(const FilterToken& t, const char* word) {
        return t.kind == FilterToken::Name && t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    const FilterToken& peek() const { return m_tokens[m_at]; }
    bool acceptWord(const char* word) {
        if (!isWord(peek(), word)) return false;
        ++m_at;
        return true;
    }

    // OR is the loosest level, AND binds tighter and NOT tighter still, the same order SQL uses.
    // That is why the output can join the parts with no added parentheses: "a=1 OR b=2 AND c=3" is
    // written back unchanged.
    bool orExpression(QString& out) {
        if (!andExpression(out)) return false;
        while (acceptWord("OR")) {
            QString right;
            if (!andExpression(right)) return false;
            out = out + QStringLiteral(" OR ") + right;
        }
        return true;
    }

    bool andExpression(QString& out) {
        if (!unary(out)) return false;
        while (acceptWord("AND")) {
            QString right;
            if (!unary(right)) return false;
            out = out + QStringLiteral(" AND ") + right;
        }
        return true;
    }

    // NOT recurses so "NOT NOT x=1" nests. A parenthesised group must close with ")"; otherwise
    // this fails without a message and parse reports the position.
    bool unary(QString& out) {
        if (acceptWord("NOT")) {
            QString inner;
            if (!unary(inner)) return false;
            out = QStringLiteral("NOT ") + inner;
            return true;
        }
        if (peek().kind == FilterToken::Open) {
            ++m_at;
            QString inner;
            if (!orExpression(inner)) return false;
            if (peek().kind != FilterToken::Close) return false;
            ++m_at;
            out = u'(' + inner + u')';
            return true;
        }
        return comparison(out);
    }

    // A column name, or a literal that becomes a bound value.
    bool operand(QString& out, bool pattern = false) {
        // The token is consumed before the switch; the default case steps back so the error text
        // from nearText names the token that is no operand.
        const FilterToken t = peek();
        ++m_at;
        switch (t.kind) {
        case FilterToken::Name: {
            // NULL is written into the SQL as a keyword, not bound, so "x IS NULL" and "x = NULL"
            // keep their SQL meaning.
            if (t.text.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0) {
                out = QStringLiteral("NULL");
                return true;
            }
            if (t.text.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0 ||
                t.text.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0) {
                m_values << (t.text.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0);
                out = QStringLiteral("?");
                return true;
            }
            // Names match a dataset column without case, and the column's own spelling is quoted
            // by the driver, so "[name]" and "NAME" give the same SQL.
            for (const QString& column : m_columns) {
                if (column.compare(t.text, Qt::CaseInsensitive) == 0) {
                    out = m_driver->escapeIdentifier(column, QSqlDriver::FieldName);
                    return true;
                }
            }
            m_error =
                QStringLiteral("The filter names \"%1\", which is no field of the dataset.").arg(t.text);
            return false;
        }
        case FilterToken::Text: {
            QString text = t.text;
            // Only LIKE patterns turn "*" into "%", so 'Ab*' matches texts beginning with Ab.
            if (pattern) text.replace(u'*', u'%');
            m_values << text;
            out = QStringLiteral("?");
            return true;
        }
        case FilterToken::Number: {
            // "42" binds as a 64-bit integer; "4.2", "1e3", or an integer too big for toLongLong
            // binds as a double.
            bool isInt = false;
            const qlonglong i = t.text.toLongLong(&isInt);
            m_values << (isInt ? QVariant(i) : QVariant(t.text.toDouble()));
            out = QStringLiteral("?");
            return true;
        }
        case FilterToken::Date: {
            const QString text = t.text.trimmed();
            // The date-only form is preferred. A date with a time, written with a space, is parsed
            // as ISO by turning the space into "T" and is bound as text in "yyyy-MM-dd HH:mm:ss"
            // form; neither form parsing is an error.
            QDateTime dt = QDateTime::fromString(QString(text).replace(u' ', u'T'), Qt::ISODate);
            const QDate d = QDate::fromString(text, Qt::ISODate);
            if (d.isValid())
                m_values << d.toString(Qt::ISODate);
            else if (dt.isValid())
                m_values << dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            else {
                m_error = QStringLiteral("The filter date #%1# is not a date (use #yyyy-mm-dd#).").arg(text);
                return false;
            }
            out = QStringLiteral("?");
            return true;
        }
        default:
            --m_at;
            return false;
        }
    }

    // The left side is any operand, so a literal may stand on either side. NOT is accepted only
    // before LIKE or IN; "IS NOT NULL" is read by the first branch.
    bool comparison(QString& out) {
        QString left;
        if (!operand(left)) return false;
        if (acceptWord("IS")) {
            const bool negated = acceptWord("NOT");
            if (!acceptWord("NULL")) return false;
            out = left + (negated ? QStringLiteral(" IS NOT NULL") : QStringLiteral(" IS NULL"));
            return true;
        }
        const bool negated = acceptWord("NOT");
        if (acceptWord("LIKE")) {
            QString right;
            if (!operand(right, true)) return false;
            out = left + (negated ? QStringLiteral(" NOT LIKE ") : QStringLiteral(" LIKE ")) + right;
            return true;
        }
        if (acceptWord("IN")) {
            // An IN list needs "(" and at least one operand; "IN ()" fails because operand rejects
            // ")".
            if (peek().kind != FilterToken::Open) return false;
            ++m_at;
            QStringList items;
            for (;;) {
                QString item;
                if (!operand(item)) return false;
                items << item;
                if (peek().kind != FilterToken::Comma) break;
                ++m_at;
            }
            if (peek().kind != FilterToken::Close) return false;
            ++m_at;
            out = left + (negated ? QStringLiteral(" NOT IN (") : QStringLiteral(" IN (")) +
                  items.join(QStringLiteral(", ")) + u')';
            return true;
        }
        // A plain comparison needs one operator token; a NOT left over here, as in "x NOT = 1",
        // fails.
        if (negated || peek().kind != FilterToken::Operator) return false;
        const QString op = peek().text;
        ++m_at;
        QString right;
        if (!operand(right)) return false;
        out = left + u' ' + op + u' ' + right;
        return true;
    }

    const QString& m_filter;
    const QStringList& m_columns;
    const QSqlDriver* m_driver;
    std::vector<FilterToken> m_tokens;
    // Index of the next unread token in m_tokens.
    size_t m_at = 0;
    // Values in the order their "?" appear in the condition text.
    QVariantList m_values;
    QString m_error;
};

// ---------------------------------------------------------------- placeholders

// The placeholder that begins at `at`, earliest in the list first.
const PlaceholderValue* placeholderAt(const QString& text, qsizetype at,
                                      const std::vector<PlaceholderValue>& placeholders) {
    // The first matching entry in list order wins, so when one name begins another the order of
    // the list decides which is taken. Entries with an empty name are never matched.
    for (const PlaceholderValue& p : placeholders)
        if (!p.name.isEmpty() && QStringView(text).mid(at).startsWith(p.name)) return &p;
    return nullptr;
}

// One left-to-right pass: text coming from a value is not scanned again for placeholders. `any`
// reports whether at least one was replaced.
QString substitute(const QString& text, const std::vector<PlaceholderValue>& placeholders, bool& any) {
    QString out;
    any = false;
    for (qsizetype i = 0; i < text.size();) {
        if (const PlaceholderValue* p = placeholderAt(text, i, placeholders)) {
            out += p->value;
            i += p->name.size();
            any = true;
        } else {
            out += text[i++];
        }
    }
    return out;
}

// A text in quotes (' or ") that opens at `at`: where it ends (after the
// closing quote, or at the end when none closes it) and its text, a doubled
// quote standing for one inside.
struct Quoted {
    qsizetype end = 0;
    // False when the text ran to its end without a closing quote; `end` is then the text's size.
    bool closed = false;
    QString text;
};

// `at` must point at the opening quote. For 'it''s' the text is it's and end is just past the last
// quote.
Quoted quotedAt(const QString& sql, qsizetype at) {
    const QChar quote = sql[at];
    Quoted q;
    qsizetype j = at + 1;
    while (j < sql.size()) {
        if (sql[j] == quote) {
            if (j + 1 < sql.size() && sql[j + 1] == quote) {
                q.text += quote;
                j += 2;
                continue;
            }
            q.closed = true;
            ++j;
            break;
        }
        q.text += sql[j++];
    }
    q.end = j;
    return q;
}

bool isWordChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_';
}

// Every placeholder replaced in turn, each in the text the previous ones left.
QString replaceInOrder(QString text, const std::vector<PlaceholderValue>& placeholders) {
    // Unlike substitute, a later name is searched in the text earlier values produced, so a value
    // holding another placeholder's name is replaced again.
    for (const PlaceholderValue& p : placeholders)
        if (!p.name.isEmpty()) text.replace(p.name, p.value);
    return text;
}

// A value standing in the code reads as the literal its text would be there.
QVariant codeValue(const QString& text) {
    // " 42 " gives 42, "3." gives 3.0, "-.5" gives -0.5, "TRUE" gives true. Digits too many for a
    // 64-bit integer fail toLongLong and fall through to the decimal rule as a double. Any other
    // text comes back untrimmed as the original string.
    const QString t = text.trimmed();
    static const QRegularExpression integer(QStringLiteral("^[+-]?[0-9]+$"));
    static const QRegularExpression decimal(QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)$"));
    if (integer.match(t).hasMatch()) {
        bool ok = false;
        const qlonglong i = t.toLongLong(&ok);
        if (ok) return i;
    }
    if (decimal.match(t).hasMatch()) return t.toDouble();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return false;
    return text;
}

// The SQL text as code only: the insides of quotes and comments become
// blanks and every placeholder a run of "0", so that what stands around a
// position reads as keywords, names, values and punctuation.
QString codeOf(const QString& sql, const std::vector<PlaceholderValue>& placeholders) {
    // Each character is replaced in place, so the copy has the same length as the SQL. Quote
    // characters stay and only their insides are blanked, while an unclosed quote or comment is
    // blanked to the end. Placeholders become "0" so they read as one word.
    QString code = sql;
    const auto blank = [&](qsizetype from, qsizetype to) {
        for (qsizetype k = from; k < to; ++k)
            code[k] = u' ';
    };
    for (qsizetype i = 0; i < sql.size();) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"') {
            const Quoted q = quotedAt(sql, i);
            blank(i + 1, q.closed ? q.end - 1 : q.end);
            i = q.end;
        } else if (c == u'-' && i + 1 < sql.size() && sql[i + 1] == u'-') {
            const qsizetype newline = sql.indexOf(u'\n', i);
            const qsizetype end = newline < 0 ? sql.size() : newline;
            blank(i, end);
            i = end;
        } else if (c == u'/' && i + 1 < sql.size() && sql[i + 1] == u'*') {
            const qsizetype close = sql.indexOf(QStringLiteral("*/"), i + 2);
            const qsizetype end = close < 0 ? sql.size() : close + 2;
            blank(i, end);
            i = end;
        } else if (const PlaceholderValue* p = placeholderAt(sql, i, placeholders)) {
            for (qsizetype k = i; k < i + p->name.size(); ++k)
                code[k] = u'0';
            i += p->name.size();
        } else {
            ++i;
        }
    }
    return code;
}

// The token of the code that ends right before `at`, a word in capitals or
// one character (empty at the start), and where it begins.
QString tokenBefore(const QString& code, qsizetype at, qsizetype& start) {
    // Spaces are skipped backwards first. In "ORDER BY x", asked at x it returns "BY" with start
    // on B, and asked at that start it returns "ORDER".
    qsizetype i = at;
    while (i > 0 && code[i - 1].isSpace())
        --i;
    start = i;
    if (i == 0) return {};
    if (!isWordChar(code[i - 1])) {
        start = i - 1;
        return code.mid(start, 1);
    }
    while (start > 0 && isWordChar(code[start - 1]))
        --start;
    return code.mid(start, i - start).toUpper();
}

QString tokenBefore(const QString& code, qsizetype at) {
    qsizetype start = 0;
    return tokenBefore(code, at, start);
}

// The mirror of tokenBefore without a start position; empty when only spaces remain.
QString tokenAfter(const QString& code, qsizetype at) {
    qsizetype i = at;
    while (i < code.size() && code[i].isSpace())
        ++i;
    if (i == code.size()) return {};
    if (!isWordChar(code[i])) return code.mid(i, 1);
    qsizetype end = i;
    while (end < code.size() && isWordChar(code[end]))
        ++end;
    return code.mid(i, end - i).toUpper();
}

// The keyword that opens the clause `at` stands in, within the same
// parentheses ("BY" for ORDER BY and GROUP BY), and where it begins; empty
// inside parentheses that open no clause (a call, a list).
QString clauseOf(const QString& code, qsizetype at, qsizetype& start) {
    // Walks back token by token, skipping whole parenthesised groups by counting depth. An
    // unmatched "(" means `at` sits inside parentheses opened after the clause keyword: in "SELECT
    // f(a, :p)" the walk from :p reaches "(" at depth 0 and returns empty. In "SELECT (SELECT x
    // FROM t), :p" the inner FROM is skipped and SELECT is found.
    static const QStringList clauses{
        QStringLiteral("SELECT"),    QStringLiteral("FROM"),   QStringLiteral("WHERE"),
        QStringLiteral("BY"),        QStringLiteral("HAVING"), QStringLiteral("SET"),
        QStringLiteral("VALUES"),    QStringLiteral("ON"),     QStringLiteral("JOIN"),
        QStringLiteral("INTO"),      QStringLiteral("UNION"),  QStringLiteral("INTERSECT"),
        QStringLiteral("EXCEPT"),    QStringLiteral("LIMIT"),  QStringLiteral("OFFSET"),
        QStringLiteral("RETURNING"), QStringLiteral("USING"),  QStringLiteral("WINDOW"),
        QStringLiteral("UPDATE")};
    int depth = 0;
    for (qsizetype i = at;;) {
        const QString token = tokenBefore(code, i, start);
        if (token.isEmpty()) return {};
        if (token == QLatin1String(")")) {
            ++depth;
        } else if (token == QLatin1String("(")) {
            if (depth == 0) return {};
            --depth;
        } else if (depth == 0 && clauses.contains(token)) {
            return token;
        }
        i = start;
    }
}

enum class Slot { Value, Table, Column };

// What the code from `start` to `end` stands for: a table right after FROM,
// JOIN, INTO, UPDATE or TABLE; a column as an item of ORDER BY or GROUP BY,
// or as a whole item of the select list; otherwise a value.
Slot slotOf(const QString& code, qsizetype start, qsizetype end) {
    // "FROM :t" gives Table and "GROUP BY a, :c" gives Column, since the clause is BY and GROUP
    // comes before it. "SELECT :c FROM t" gives Column because FROM follows, while "SELECT :c + 1"
    // gives Value because "+" follows. "WHERE a = :v" gives Value, and so does "VALUES (1, :v)",
    // because clauseOf finds no clause inside the parentheses.
    static const QStringList tableWords{QStringLiteral("FROM"), QStringLiteral("JOIN"),
                                        QStringLiteral("INTO"), QStringLiteral("UPDATE"),
                                        QStringLiteral("TABLE")};
    const QString before = tokenBefore(code, start);
    if (tableWords.contains(before)) return Slot::Table;
    const bool itemStart = before == QLatin1String(",") || before == QLatin1String("BY") ||
                           before == QLatin1String("SELECT") || before == QLatin1String("DISTINCT") ||
                           before == QLatin1String("ALL");
    if (!itemStart) return Slot::Value;
    qsizetype clauseStart = 0;
    const QString clause = clauseOf(code, start, clauseStart);
    if (clause == QLatin1String("BY")) {
        const QString by = tokenBefore(code, clauseStart);
        if (by == QLatin1String("ORDER") || by == QLatin1String("GROUP")) return Slot::Column;
    }
    static const QStringList itemEnds{QStringLiteral(","), QStringLiteral("FROM"), QStringLiteral("AS"),
                                      QStringLiteral(")"), QStringLiteral(";"),    QString()};
    if (clause == QLatin1String("SELECT") && itemEnds.contains(tokenAfter(code, end))) return Slot::Column;
    return Slot::Value;
}

// Whether the code from `start` to `end` is all there is between the
// parentheses of an IN list.
bool wholeInList(const QString& code, qsizetype start, qsizetype end) {
    // True for "IN (:ids)" but not for "IN (1, :ids)", where the token before is a comma.
    qsizetype open = 0;
    return tokenBefore(code, start, open) == QLatin1String("(") &&
           tokenBefore(code, open) == QLatin1String("IN") && tokenAfter(code, end) == QLatin1String(")");
}

// The elements of a list value, separated by commas outside quotes: a
// quoted element ('...' or "...", the quote doubled inside) is its text, any
// other reads as its text would in code. An empty list is one NULL.
bool listValues(const QString& list, QVariantList& values, QString& error) {
    // An empty or blank list becomes one NULL, so the SQL never reads "IN ()". "1, 'a,b', x" gives
    // 1, "a,b" and "x": commas inside quotes do not split.
    if (list.trimmed().isEmpty()) {
        values << QVariant();
        return true;
    }
    const auto skipBlanks = [&](qsizetype& i) {
        while (i < list.size() && list[i].isSpace())
            ++i;
    };
    for (qsizetype i = 0;;) {
        skipBlanks(i);
        if (i < list.size() && (list[i] == u'\'' || list[i] == u'"')) {
            const Quoted q = quotedAt(list, i);
            if (!q.closed) {
                error = QStringLiteral("The list \"%1\" has a text without its closing quote.").arg(list);
                return false;
            }
            values << q.text;
            i = q.end;
            skipBlanks(i);
            // After a closing quote only blanks and then a comma or the end may follow.
            if (i < list.size() && list[i] != u',') {
                error = QStringLiteral("The list \"%1\" can not be read near \"%2\".").arg(list, list.mid(i));
                return false;
            }
        } else {
            // An unquoted element runs to the next comma whatever it holds, and is read as
            // codeValue would read it in code.
            qsizetype comma = list.indexOf(u',', i);
            if (comma < 0) comma = list.size();
            values << codeValue(list.mid(i, comma - i).trimmed());
            i = comma;
        }
        if (i >= list.size()) return true;
        ++i;
    }
}

} // namespace

// Builds a parser for this one call; see FilterParser for the grammar and the bound values.
bool TranslateFilter(const QString& filter, const QStringList& columns, const QSqlDriver* driver,
                     QString& condition, QVariantList& values, QString& error) {
    return FilterParser(filter, columns, driver).parse(condition, values, error);
}

bool BindPlaceholders(const QString& sql, const std::vector<PlaceholderValue>& placeholders,
                      const IdentifierCheck& identifiers, BoundSql& bound, QString& error) {
    // Resets the result first; `out` refers into bound.sql, so the chop further on removes text
    // already copied there.
    bound = BoundSql{};
    QString& out = bound.sql;
    const QString code = codeOf(sql, placeholders);
    // Writes the name in the quoted form the check returns. When the check is unset or refuses the
    // name, it sets the error and the whole bind fails.
    const auto identifier = [&](const QString& name, Slot slot) {
        QString quoted;
        if (identifiers && identifiers(name, slot == Slot::Table, quoted)) {
            out += quoted;
            return true;
        }
        error = QStringLiteral("\"%1\" is no %2 of the database.")
                    .arg(name, slot == Slot::Table ? QStringLiteral("table") : QStringLiteral("column"));
        return false;
    };
    for (qsizetype i = 0; i < sql.size();) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"') {
            // A quoted text: with a placeholder in it, one bound text (or,
            // in double quotes where a name belongs, a checked name).
            const Quoted q = quotedAt(sql, i);
            bool any = false;
            const QString value = substitute(q.text, placeholders, any);
            // In "WHERE n = 'x-:p'" the whole quoted text becomes one "?" bound to the text with
            // :p replaced, the quotes dropped. A double-quoted text where a table or column
            // belongs is checked as a name. Quotes with no placeholder are copied as they stand.
            const Slot slot = c == u'"' ? slotOf(code, i, q.end) : Slot::Value;
            if (!any) {
                out += sql.mid(i, q.end - i);
            } else if (slot == Slot::Value) {
                out += u'?';
                bound.values << value;
            } else if (!identifier(value, slot)) {
                return false;
            }
            i = q.end;
        } else if (c == u'-' && i + 1 < sql.size() && sql[i + 1] == u'-') {
            // Comments are copied unchanged; placeholders inside them are not replaced.
            const qsizetype newline = sql.indexOf(u'\n', i);
            const qsizetype end = newline < 0 ? sql.size() : newline;
            out += sql.mid(i, end - i);
            i = end;
        } else if (c == u'/' && i + 1 < sql.size() && sql[i + 1] == u'*') {
            const qsizetype close = sql.indexOf(QStringLiteral("*/"), i + 2);
            const qsizetype end = close < 0 ? sql.size() : close + 2;
            out += sql.mid(i, end - i);
            i = end;
        } else if (placeholderAt(sql, i, placeholders)) {
            // The whole word the placeholder stands in (letters, digits, "_"
            // and further placeholders touching it) is one value or name, so
            // no value can add to the statement's structure.
            qsizetype start = i;
            // Word characters before the placeholder were already copied by the plain branch,
            // since quotes and comment marks are not word characters; they join the word and are
            // chopped from `out`.
            while (start > 0 && isWordChar(sql[start - 1]))
                --start;
            qsizetype end = i;
            // The word extends over further placeholders and word characters, so "t_:n" and ":a:b"
            // each bind as a single unit.
            for (;;) {
                if (const PlaceholderValue* p = placeholderAt(sql, end, placeholders))
                    end += p->name.size();
                else if (end < sql.size() && isWordChar(sql[end]))
                    ++end;
                else
                    break;
            }
            out.chop(i - start);
            // The SQL's own letters in the word stay, and each placeholder is replaced in list
            // order.
            const QString word = replaceInOrder(sql.mid(start, end - start), placeholders);
            // Classified on the masked copy at the same positions: "FROM t_:n" is checked as a
            // table named after the replacement, "IN (:ids)" holding "1, 'x'" becomes "IN (?, ?)",
            // and "LIMIT :n" holding "10" becomes "LIMIT ?" bound to the integer 10.
            const Slot slot = slotOf(code, start, end);
            if (slot != Slot::Value) {
                if (!identifier(word, slot)) return false;
            } else if (wholeInList(code, start, end)) {
                QVariantList values;
                if (!listValues(word, values, error)) return false;
                out += QStringList(values.size(), QStringLiteral("?")).join(QStringLiteral(", "));
                bound.values += values;
            } else {
                out += u'?';
                bound.values << codeValue(word);
            }
            i = end;
        } else {
            // Any other character, outside quotes, comments and placeholders, is copied as it is.
            out += c;
            ++i;
        }
    }
    return true;
}

} // namespace dovetrel::data
