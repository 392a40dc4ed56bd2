/*
 * Finds the running executable's path and checks, before Qt starts, whether the chosen platform
 * plugin has a display.
 */
#include "platform/Environment.h"

#include <QFileInfo>
#include <QStringList>
#include <QtGlobal>

namespace dovetrel {

QString runningExecutablePath(const char* argv0) {
    // Empty where /proc is missing; otherwise the link is fully resolved.
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    if (!self.isEmpty()) return self;
    // argv0 is made absolute against the current folder: "./app" run in /opt/bin gives
    // "/opt/bin/app". It is not looked up on the search path.
    return QFileInfo(QString::fromLocal8Bit(argv0)).absoluteFilePath();
}

bool displayAvailable(QString& reason) {
    const bool x11 = !qEnvironmentVariableIsEmpty("DISPLAY");
    const bool wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    // QT_QPA_PLATFORM is a ";"-separated list of fallbacks, each "name:options".
    const QStringList plugins = qEnvironmentVariable("QT_QPA_PLATFORM").split(u';', Qt::SkipEmptyParts);
    if (plugins.isEmpty()) {
        if (x11 || wayland) return true;
        reason = QStringLiteral("neither DISPLAY nor WAYLAND_DISPLAY is set");
        return false;
    }
    // Entries are tried in order and the first usable one wins. `reason` keeps the last failure:
    // with "wayland;xcb" and only DISPLAY set, wayland fails and xcb succeeds.
    for (const QString& entry : plugins) {
        const QString name = entry.section(u':', 0, 0).trimmed();
        if (name == QStringLiteral("xcb")) {
            if (x11) return true;
            reason = QStringLiteral("DISPLAY is not set");
        } else if (name.startsWith(QStringLiteral("wayland"))) {
            if (wayland) return true;
            reason = QStringLiteral("WAYLAND_DISPLAY is not set");
        } else {
            // offscreen, vnc, eglfs, linuxfb and the like bring their own output.
            return true;
        }
    }
    return false;
}

} // namespace dovetrel
