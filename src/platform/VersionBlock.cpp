/*
 * Builds the program's version block at compile time and reads such blocks back. kBuilt is the
 * whole working buffer, and kOwnBlock keeps only its used bytes in the ".qmkver" section.
 * readVersionNode decodes one node with bounds checks, and findVersionNode walks down from the
 * root one key at a time. versionString reads the text value of the node found, and
 * ownVersionBlock hands the section's bytes to these readers.
 */
#include "platform/VersionBlock.h"

#include <QList>
#include <algorithm>

namespace dovetrel::version {

namespace {

// Evaluated by the compiler; its size sets the length of kOwnBlock, so the section is exactly as
// long as the block.
constexpr BlockBuffer kBuilt = buildVersionBlock(kProductVersionInfo);

// The section holds nothing but the block, so the build can find it through
// the section headers of a copied executable and rewrite it in place.
__attribute__((section(".qmkver"), used)) alignas(4) const std::array<uint8_t, kBuilt.size> kOwnBlock =
    trimBlock<kBuilt.size>(kBuilt);

uint16_t le16(QByteArrayView b, qsizetype at) {
    return uint16_t(uint8_t(b[at]) | uint16_t(uint8_t(b[at + 1])) << 8);
}

qsizetype align4(qsizetype v) {
    // Rounds up to a multiple of 4: 13 gives 16, and 16 stays 16.
    return (v + 3) & ~qsizetype(3);
}

} // namespace

std::optional<VersionNode> readVersionNode(QByteArrayView block, qsizetype offset, qsizetype limit) {
    limit = std::min(limit, block.size());
    // The limit is first clamped to the block, so a larger limit from the caller cannot lead past
    // its end, and the 6-byte header must fit inside it.
    if (offset < 0 || offset + 6 > limit) return std::nullopt;
    const qsizetype length = le16(block, offset);
    // A length under 6 cannot hold the header, and a node that runs past its parent's end is
    // rejected.
    if (length < 6 || offset + length > limit) return std::nullopt;
    VersionNode n;
    n.offset = offset;
    n.end = offset + length;
    n.valueLength = le16(block, offset + 2);
    n.type = le16(block, offset + 4);
    qsizetype at = offset + 6;
    for (;;) {
        // The key's terminator must lie inside the node, or the node is rejected.
        if (at + 2 > n.end) return std::nullopt;
        const uint16_t c = le16(block, at);
        at += 2;
        if (c == 0) break;
        n.key.append(QChar(c));
    }
    // A text wValueLength of 24 means 48 bytes, while a binary one of 52 means 52 bytes.
    n.valueSize = n.type == kTextValue ? 2 * qsizetype(n.valueLength) : qsizetype(n.valueLength);
    // Clamped to the node's end, so a node whose length stops right after its key still reads,
    // with nothing left for a value or children.
    n.valueOffset = std::min(align4(at), n.end);
    if (n.valueOffset + n.valueSize > n.end) return std::nullopt;
    n.childrenOffset = std::min(align4(n.valueOffset + n.valueSize), n.end);
    return n;
}

std::optional<VersionNode> findVersionNode(QByteArrayView block, QStringView path) {
    std::optional<VersionNode> node = readVersionNode(block, 0, block.size());
    if (!node ||
        node->key.compare(QStringView(kRootKey.data(), qsizetype(kRootKey.size())), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    for (QStringView key : path.split(u'\\', Qt::SkipEmptyParts)) {
        std::optional<VersionNode> found;
        // Siblings start on 4-byte boundaries after each child's end. A malformed child ends the
        // whole search instead of being skipped.
        for (qsizetype at = node->childrenOffset; at < node->end;) {
            std::optional<VersionNode> child = readVersionNode(block, at, node->end);
            if (!child) return std::nullopt;
            if (child->key.compare(key, Qt::CaseInsensitive) == 0) {
                found = std::move(child);
                break;
            }
            at = align4(child->end);
        }
        if (!found) return std::nullopt;
        node = std::move(found);
    }
    return node;
}

std::optional<QString> versionString(QByteArrayView block, QStringView path) {
    const std::optional<VersionNode> node = findVersionNode(block, path);
    if (!node || node->type != kTextValue) return std::nullopt;
    QString value;
    // Reads whole UTF-16 units inside the value and stops at the first 0, so the blank padding
    // that stringNode adds stays in the result.
    for (qsizetype at = node->valueOffset; at + 2 <= node->valueOffset + node->valueSize; at += 2) {
        const uint16_t c = le16(block, at);
        if (c == 0) break;
        value.append(QChar(c));
    }
    return value;
}

QByteArrayView ownVersionBlock() {
    const uint8_t* bytes = kOwnBlock.data();
    // A built copy carries other values than the ones compiled in: keep the
    // optimiser from reading the block's contents at compile time.
    asm("" : "+r"(bytes));
    // The view covers exactly the section's bytes, that is, the used length of the block as built.
    return QByteArrayView(bytes, qsizetype(kOwnBlock.size()));
}

} // namespace dovetrel::version
