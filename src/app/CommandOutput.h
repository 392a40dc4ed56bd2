// What the command words print and the exit statuses they end with.
#pragma once

#include <QString>
#include <cstdio>

namespace dovetrel::app {

inline constexpr int kFailed = 1;
inline constexpr int kUsage = 2;

inline void printLine(std::FILE* stream, const QString& line) {
    std::fputs(line.toUtf8().constData(), stream);
    std::fputc('\n', stream);
}

inline void out(const QString& line) {
    printLine(stdout, line);
}

inline void err(const QString& line) {
    printLine(stderr, line);
}

inline int usage(const QString& synopsis) {
    err(QStringLiteral("usage: quellmaker ") + synopsis);
    return kUsage;
}

} // namespace dovetrel::app
