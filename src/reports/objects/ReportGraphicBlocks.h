// The printable pictures and shapes of a report. otRepImage and
// otRepContainer are screen picture controls marked as report images; they
// print through report images of their own made at run time.
#pragma once

#include "model/ObjectBlock.h"
#include "reports/objects/ReportPartsBlocks.h"

namespace dovetrel {

struct ReportShapeType {
    enum : uint8_t {
        qrsRectangle,
        qrsCircle,
        qrsVertLine,
        qrsHorLine,
        qrsTopAndBottom,
        qrsRightAndLeft,
        qrsRoundRect,
        qrsLeftDiagonal,
        qrsRightDiagonal
    };
    static const EnumNames names;
};

struct RepDBImageBlock final : KindBlock<otRepDBImage> {
    QString DataSetName;
    QString DataField;
    bool Center = true;
    bool Stretch = false;
    ReportFrame Frame;

    void fields(FieldVisitor& v) override;
};

struct RepImageBlock final : KindBlock<otRepImage> {
    TPicture Picture;
    bool AutoSize = false;
    bool Center = false;
    bool Stretch = false;

    void fields(FieldVisitor& v) override;
};

struct RepContainerBlock final : KindBlock<otRepContainer> {
    // A chart or panel of the form, painted into the container when the report prints.
    QString ContainedObject;
    bool AutoSize = false;
    bool Center = false;
    bool Stretch = false;

    void fields(FieldVisitor& v) override;
};

struct RepShapeBlock final : KindBlock<otRepShape> {
    TColor BrushColor = clWhite;
    uint8_t BrushStyle = ReportBrushStyle::bsSolid;
    ReportFrame Frame;
    TColor PenColor = clBlack;
    uint8_t PenMode = ReportPenMode::pmCopy;
    uint8_t PenStyle = ReportPenStyle::psSolid;
    int32_t PenWidth = 1;
    uint8_t Shape = ReportShapeType::qrsRectangle;

    void fields(FieldVisitor& v) override;
};

} // namespace dovetrel
