#include "model/StreamPrimitives.h"

#include "model/Routine.h"

#include <array>

namespace dovetrel {

namespace {

void putString(StreamWriter& s, const QString& text) {
    s.writeI32(int32_t(text.size()));
    s.writeUtf16(text);
}

QString getString(StreamReader& s) {
    return s.readUtf16(s.readI32());
}

void putActions(StreamWriter& s, const TAuActions& list) {
    must(WriteActionList(s, list));
}
void getActions(StreamReader& s, TAuActions& list) {
    must(ReadActionList(s, list));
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

bool ReadStreamStrings(StreamReader& s, QStringList& list) {
    QString text;
    if (!ReadStreamString(s, text)) return false;
    list = splitLines(text);
    return true;
}

bool WriteStreamFont(StreamWriter& s, const TFontData& font) {
    return runRoutine(s, routine::WriteFont, [&] {
        putString(s, font.Name);
        s.writeI32(font.Color);
        s.writeI32(font.Size);
        s.writeU8(font.Charset);
        s.writeU8(font.Style);
    });
}

bool ReadStreamFont(StreamReader& s, TFontData& font) {
    return runRoutine(s, routine::ReadFont, [&] {
        font.Name = getString(s);
        font.Color = s.readI32();
        font.Size = s.readI32();
        font.Charset = s.readU8();
        font.Style = s.readU8();
    });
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

bool WriteAction(StreamWriter& s, const TAuAction& a) {
    return runRoutine(s, routine::WriteAction, [&] {
        s.writeI32(0);
        s.writeU8(a.Command);
        putString(s, a.Param1);
        putString(s, a.Param2);
        putString(s, a.Param3);
        putString(s, a.Param4);
        s.writeBool(a.OptionBool);
        s.writeI32(a.OptionInt);
        putActions(s, a.Actions1);
        putActions(s, a.Actions2);
    });
}

bool ReadAction(StreamReader& s, TAuAction& a) {
    return runRoutine(s, routine::ReadAction, [&] {
        NestingGuard nest(s.depth);
        checkVersion(s.readI32(), 0);
        // Command bytes outside the known set are kept: the dispatcher ignores them.
        a.Command = TCommandType(s.readU8());
        a.Param1 = getString(s);
        a.Param2 = getString(s);
        a.Param3 = getString(s);
        a.Param4 = getString(s);
        a.OptionBool = s.readBool();
        a.OptionInt = s.readI32();
        getActions(s, a.Actions1);
        getActions(s, a.Actions2);
    });
}

bool WriteActionList(StreamWriter& s, const TAuActions& list) {
    return runRoutine(s, routine::WriteActionList, [&] {
        s.writeI32(int32_t(list.size()));
        for (const TAuAction& a : list)
            must(WriteAction(s, a));
    });
}

bool ReadActionList(StreamReader& s, TAuActions& list) {
    ClearActionList(list);
    return runRoutine(s, routine::ReadActionList, [&] {
        const int32_t n = s.readCount(kMinActionBytes);
        list.resize(size_t(n));
        for (TAuAction& a : list)
            must(ReadAction(s, a));
    });
}

bool WriteMenuItem(StreamWriter& s, const TMenuItemData& item) {
    return runRoutine(s, routine::WriteMenuItem, [&] {
        s.writeI32(0);
        putString(s, item.Caption);
        putString(s, item.Hint);
        s.writeI16(item.ShortCut);
        s.writeBool(item.RadioItem);
        s.writeU8(item.GroupIndex);
        s.writeBool(item.Enabled);
        s.writeBool(item.Default);
        s.writeBool(item.Checked);
        s.writeBool(item.AutoCheck);
        s.writeBool(item.Visible);
        must(WriteStreamPicture(s, item.Glyph));
        s.writeI32(int32_t(item.Items.size()));
        for (const TMenuItemData& sub : item.Items)
            must(WriteMenuItem(s, sub));
    });
}

bool ReadMenuItem(StreamReader& s, TMenuItemData* item) {
    TMenuItemData dropped;
    TMenuItemData& it = item ? *item : dropped;
    return runRoutine(s, routine::ReadMenuItem, [&] {
        NestingGuard nest(s.depth);
        checkVersion(s.readI32(), 0);
        it.Caption = getString(s);
        it.Hint = getString(s);
        it.ShortCut = s.readI16();
        it.RadioItem = s.readBool();
        it.GroupIndex = s.readU8();
        it.Enabled = s.readBool();
        it.Default = s.readBool();
        it.Checked = s.readBool();
        it.AutoCheck = s.readBool();
        it.Visible = s.readBool();
        must(ReadStreamPicture(s, it.Glyph));
        const int32_t n = s.readCount(kMinMenuItemBytes);
        it.Items.clear();
        it.Items.resize(size_t(n));
        for (TMenuItemData& sub : it.Items)
            must(ReadMenuItem(s, &sub));
    });
}

bool WriteStatusPanel(StreamWriter& s, const TStatusPanelData& panel) {
    return runRoutine(s, routine::WriteStatusPanel, [&] {
        s.writeI32(0);
        s.writeU8(panel.Alignment);
        putString(s, panel.Text);
        s.writeI32(panel.Width);
    });
}

bool ReadStatusPanel(StreamReader& s, TStatusPanelData* panel) {
    TStatusPanelData dropped;
    TStatusPanelData& p = panel ? *panel : dropped;
    return runRoutine(s, routine::ReadStatusPanel, [&] {
        checkVersion(s.readI32(), 0);
        p.Alignment = s.readU8();
        p.Text = getString(s);
        p.Width = s.readI32();
    });
}

bool WriteListItem(StreamWriter& s, const TListViewItem& item) {
    return runRoutine(s, routine::WriteListItem, [&] {
        s.writeI32(0);
        putString(s, item.Name);
        putString(s, item.Caption);
        must(WriteStreamPicture(s, item.Icon));
        s.writeBool(item.Selected);
        putString(s, item.SubItems);
        putActions(s, item.ObjectItemActions);
        s.writeI32(int32_t(item.ListViewItems.size()));
        for (const TListViewItem& child : item.ListViewItems)
            must(WriteListItem(s, child));
    });
}

bool ReadListItem(StreamReader& s, TListViewItem& item) {
    return runRoutine(s, routine::ReadListItem, [&] {
        NestingGuard nest(s.depth);
        checkVersion(s.readI32(), 0);
        item.Name = getString(s);
        item.Caption = getString(s);
        must(ReadStreamPicture(s, item.Icon));
        item.Selected = s.readBool();
        item.SubItems = getString(s);
        getActions(s, item.ObjectItemActions);
        const int32_t n = s.readCount(kMinListItemBytes);
        item.ListViewItems.clear();
        item.ListViewItems.resize(size_t(n));
        for (TListViewItem& child : item.ListViewItems)
            must(ReadListItem(s, child));
    });
}

bool WriteObjectInfo(StreamWriter& s, const TObjectInfo& info) {
    return runRoutine(s, routine::WriteObjectInfo, [&] {
        s.writeI32(0);
        putString(s, info.ObjectName);
        s.writeU8(info.ObjectType);
        s.writeI32(int32_t(info.Objects.size()));
        for (const auto& child : info.Objects)
            must(WriteObjectInfo(s, *child));
    });
}

bool ReadObjectInfo(StreamReader& s, TObjectInfo& info) {
    return runRoutine(s, routine::ReadObjectInfo, [&] {
        NestingGuard nest(s.depth);
        checkVersion(s.readI32(), 0);
        info.ObjectName = getString(s);
        info.ObjectType = TObjectType(s.readU8());
        const int32_t n = s.readCount(kMinObjectInfoBytes);
        info.Objects.clear();
        info.Objects.reserve(size_t(n));
        for (int32_t i = 0; i < n; ++i) {
            info.Objects.push_back(std::make_unique<TObjectInfo>());
            must(ReadObjectInfo(s, *info.Objects.back()));
        }
    });
}

bool WriteConnectionBlock(StreamWriter& s, const TDBConnectionData& c) {
    return runRoutine(s, routine::WriteConnection, [&] {
        s.writeI32(0);
        putString(s, c.DBConnectionName);
        putString(s, c.DBConnectionString);
        s.writeU8(c.DBConnectionType);
        s.writeI32(c.ConnectionTimeout);
        s.writeBool(c.LoginPrompt);
        s.writeBool(c.DBConnected);
    });
}

bool ReadConnectionBlock(StreamReader& s, TDBConnectionData& c) {
    return runRoutine(s, routine::ReadConnection, [&] {
        checkVersion(s.readI32(), 0);
        c.DBConnectionName = getString(s);
        c.DBConnectionString = getString(s);
        c.DBConnectionType = TDBConnectionType(s.readU8());
        c.ConnectionTimeout = s.readI32();
        c.LoginPrompt = s.readBool();
        c.DBConnected = s.readBool();
    });
}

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

QString GetPackedName(const QString& hint) {
    const qsizetype mark = hint.indexOf(QChar(1));
    return mark < 0 ? QString() : hint.left(mark);
}

} // namespace dovetrel
