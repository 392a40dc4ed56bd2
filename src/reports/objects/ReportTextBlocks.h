// The printable text objects of a report: labels, data texts, expressions,
// system data, memos and rich texts. AutoSize is stored into these controls
// without resizing them, and all start with it off.
#pragma once

#include "model/ObjectBlock.h"
#include "reports/objects/ReportPartsBlocks.h"

namespace dovetrel {

struct ReportSystemData {
    enum : uint8_t {
        qrsTime,
        qrsDate,
        qrsDateTime,
        qrsPageNumber,
        qrsReportTitle,
        qrsDetailCount,
        qrsDetailNo
    };
    static const EnumNames names;
};

struct RepLabelBlock final : KindBlock<otRepLabel> {
    uint8_t Alignment = ReportAlignment::taLeftJustify;
    bool AlignToBand = false;
    bool AutoSize = false;
    bool AutoStretch = false;
    QString Caption;
    TColor Color = clWhite;
    TFontData Font;
    ReportFrame Frame;
    bool Transparent = false;
    bool WordWrap = true;

    void fields(FieldVisitor& v) override;
    void initNew(const QString& name) override { Caption = name; }
};

struct RepDBTextBlock final : KindBlock<otRepDBText> {
    uint8_t Alignment = ReportAlignment::taLeftJustify;
    bool AlignToBand = false;
    bool AutoSize = false;
    bool AutoStretch = false;
    // Applied after DataField and Mask, which follow it in the stream.
    QString Caption;
    QString DataField;
    QString DataSetName;
    QString Mask;
    TColor Color = clWhite;
    TFontData Font;
    ReportFrame Frame;
    bool Transparent = false;
    bool WordWrap = true;

    void fields(FieldVisitor& v) override;
    void initNew(const QString& name) override { Caption = name; }
};

struct RepExprBlock final : KindBlock<otRepExpr> {
    QString DataSetName;
    QString DataFieldName;
    QString Mask;
    uint8_t Alignment = ReportAlignment::taLeftJustify;
    bool AlignToBand = false;
    bool AutoSize = false;
    bool AutoStretch = false;
    TColor Color = clWhite;
    TFontData Font;
    ReportFrame Frame;
    bool Transparent = false;
    bool WordWrap = true;
    // Not stored: built as SUM(<dataset>.<field>) when the form's datasets are
    // wired, and left as it was when DataSetName names no dataset object.
    QString Expression;

    void fields(FieldVisitor& v) override;
    void initNew(const QString&) override { Expression = QStringLiteral("SUM()"); }
};

struct RepSysDataBlock final : KindBlock<otRepSysData> {
    uint8_t Alignment = ReportAlignment::taLeftJustify;
    bool AlignToBand = false;
    bool AutoSize = false;
    uint8_t Data = ReportSystemData::qrsTime;
    TColor Color = clWhite;
    TFontData Font;
    ReportFrame Frame;
    QString Text; // printed before the data
    bool Transparent = false;

    void fields(FieldVisitor& v) override;
};

struct RepMemoBlock final : KindBlock<otRepMemo> {
    uint8_t Alignment = ReportAlignment::taLeftJustify;
    bool AlignToBand = false;
    bool AutoSize = false;
    bool AutoStretch = false;
    QStringList Lines;
    TColor Color = clWhite;
    TFontData Font;
    ReportFrame Frame;
    bool Transparent = false;
    bool WordWrap = true;

    void fields(FieldVisitor& v) override;
    void initNew(const QString& name) override { Lines = QStringList{name}; }
};

struct RepRichTextBlock final : KindBlock<otRepRichText> {
    // The rich-text document of the object's lines.
    QByteArray Document;
    uint8_t Alignment = ReportAlignment::taLeftJustify;
    bool AutoStretch = false;
    TColor Color = clWindow;
    TFontData Font;
    ReportFrame Frame;

    void fields(FieldVisitor& v) override;
};

struct RepDBRichTextBlock final : KindBlock<otRepDBRichText> {
    QString DataSetName;
    QString DataField;
    uint8_t Alignment = ReportAlignment::taLeftJustify;
    bool AutoStretch = false;
    TColor Color = clWindow;
    TFontData Font;
    ReportFrame Frame;

    void fields(FieldVisitor& v) override;
};

} // namespace dovetrel
