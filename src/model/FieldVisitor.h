// One declarative list of a block's stored fields, in stream order, drives
// every use of them: the binary reader and writer, the JSON form, and later
// the inspector and property access by name. A block lists its fields by
// calling the visitor once per field; conditional and repeated parts are plain
// code, because a reader has already read what the condition depends on.
#pragma once

#include "model/Extended.h"
#include "model/Records.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

namespace dovetrel {

class FieldVisitor;

// A record nested inside a block that opens with a version of its own (a panel
// background, a list column, a chart axis) and has routine numbers of its own.
class SubBlock {
  public:
    virtual ~SubBlock() = default;
    // Some nested records have routine numbers of their own but no version word.
    virtual bool hasVersion() const { return true; }
    virtual int currentVersion() const { return 0; }
    virtual int writeRoutine() const = 0;
    virtual int readRoutine() const = 0;
    virtual void fields(FieldVisitor& v) = 0;
};

// Names an enumeration's members for the JSON form and the inspector.
struct EnumNames {
    std::initializer_list<const char*> names;
};

class FieldVisitor {
  public:
    virtual ~FieldVisitor() = default;

    // The stored version of the block being visited (writers: the current one).
    virtual int version() const = 0;
    bool since(int v) const { return version() >= v; }

    virtual void i32(const char* name, int32_t& value) = 0;
    virtual void u32(const char* name, uint32_t& value) = 0;
    virtual void i16(const char* name, int16_t& value) = 0;
    virtual void u8(const char* name, uint8_t& value, const EnumNames* names = nullptr) = 0;
    virtual void boolean(const char* name, bool& value) = 0;
    virtual void color(const char* name, TColor& value) = 0;
    virtual void f64(const char* name, double& value) = 0;
    // A 10-byte extended float: low and high mantissa words, then the
    // sign and exponent.
    virtual void extended(const char* name, TExtended& value) = 0;
    // A date-time: days since 30 December 1899 as an 8-byte double.
    virtual void dateTime(const char* name, double& value) = 0;
    virtual void string(const char* name, QString& value) = 0;
    // A string list stored as one string, lines joined by CR LF.
    virtual void lines(const char* name, QStringList& value) = 0;
    virtual void font(const char* name, TFontData& value) = 0;
    virtual void picture(const char* name, TPicture& value) = 0;
    virtual void actions(const char* name, TAuActions& value) = 0;
    // Int32 byte count followed by that many raw bytes (rich text, blobs).
    virtual void bytes(const char* name, QByteArray& value) = 0;
    virtual void sub(const char* name, SubBlock& value) = 0;
    virtual void listItem(const char* name, TListViewItem& value) = 0;
    virtual void menuItem(const char* name, TMenuItemData& value) = 0;

    // Int32 count followed by that many elements; each element is visited
    // by `element`, which the visitor calls once per element in order.
    // minBytes is the least an element can take, so a reader can refuse a
    // count the data cannot hold before it allocates anything.
    virtual void list(const char* name, int32_t& count, qint64 minBytes,
                      const std::function<void(int index)>& resize,
                      const std::function<void(FieldVisitor& v, int index)>& element) = 0;

    // Convenience for a vector of sub-blocks or list items.
    template <class T> void records(const char* name, std::vector<T>& items, qint64 minBytes = 4) {
        int32_t count = int32_t(items.size());
        list(
            name, count, minBytes, [&](int n) { items.resize(size_t(n)); },
            [&](FieldVisitor& v, int i) { v.element(items[size_t(i)]); });
    }

  private:
    void element(TListViewItem& item) { listItem(nullptr, item); }
    void element(TMenuItemData& item) { menuItem(nullptr, item); }
    void element(SubBlock& item) { sub(nullptr, item); }
};

} // namespace dovetrel
