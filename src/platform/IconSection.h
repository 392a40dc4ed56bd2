// The program's main icon: an .ico file kept in the ELF section ".qmkicon".
// The section reserves room for the largest icon file a build accepts, so a
// build writes a project's icon into a copied executable in place, and the
// running program reads its own copy to show as its application icon.
//
// Section layout: a 32-bit little-endian size word n, then n bytes of the icon
// file, then zeros up to the section's end. n = 0: the program has no icon.
#pragma once

#include <QByteArrayView>
#include <QIcon>
#include <QImage>
#include <QList>

namespace dovetrel {

inline constexpr char kIconSectionName[] = ".qmkicon";
inline constexpr qsizetype kMaxIconFileSize = 1048576;
inline constexpr qsizetype kIconSectionSize = 4 + kMaxIconFileSize;

// Whether `file` is an icon file whose images all lie inside it: at least the
// 6-byte header, not an executable ("MZ"), room for the header and its 16-byte
// entries, and every entry's image range within the file. The reserved and
// type words are not looked at; a file without entries is valid.
bool isValidIconFile(QByteArrayView file);

// The icon file that a ".qmkicon" section's bytes hold; empty when the section
// holds none or holds something that is not a valid icon file.
QByteArrayView iconFileInSection(QByteArrayView section);

// The running program's own icon file, as loaded from its ".qmkicon" section.
QByteArrayView ownIconFile();

// Every image of an icon file that decodes, in file order.
QList<QImage> iconImages(QByteArrayView iconFile);

// The image with the most pixels (the deeper one among equals); null when the
// file has none that decodes.
QImage largestIconImage(QByteArrayView iconFile);

// The running program's icon with all its sizes; a null icon when it has none.
// Needs a QGuiApplication.
QIcon applicationIcon();

// Makes the program's own icon the application's and every window's icon;
// false (and nothing changed) when it has none. Needs a QGuiApplication.
bool installApplicationIcon();

} // namespace dovetrel
