/*
 * Builds the inspector rows for the shape, balloon and note kinds. Each row pairs a label with the
 * stored field it edits, and some rows add a list of choice names and a trailing number. The font,
 * font colour, alignment and layout rows are built once and reused across the kinds. Each kind's
 * rows are joined with the shared fade section by +, and the joined order is the order in which
 * the rows appear.
 */
#include "objects/shapes/ShapeInspector.h"

#include "objects/effects/EffectInspector.h"

namespace dovetrel {

void registerShapeInspector(InspectorTable& table) {
    // font and fontColor both edit the Font field; the second row is marked to work on the font's
    // colour.
    const InspectorRow font{"Font", "Font"};
    const InspectorRow fontColor = InspectorRow{"FontColor", "Font"}.as(RowUse::FontColour);
    // These choice lists are shared: the balloon and shape use both, while the note has an
    // Alignment row but no Layout row.
    const std::vector<const char*> alignments = {"Left", "Right", "Center"};
    const std::vector<const char*> layouts = {"Top", "Center", "Bottom"};
    // The shape's rows come in three parts joined with +: text, figure, pen, brush and image rows
    // first, then fadeSection(), then the animation rows. Labels and fields differ in places; for
    // example, Text edits Caption and BrushStyle edits FGradient.
    table.add(
        otShape,
        std::vector<InspectorRow>{
            {"Text", "Caption"},
            font,
            fontColor,
            {"Alignment", "FAlignment", alignments},
            {"Layout", "FLayout", layouts},
            {"TextMargin", "FMargin", {}, 0},
            {"Shape",
             "FShape",
             {"None",
              "Rectangle",
              "RoundRect",
              "Ellipse",
              "Triangle1",
              "Triangle2",
              "Triangle3",
              "Triangle4",
              "RightTriangle1",
              "RightTriangle2",
              "RightTriangle3",
              "RightTriangle4",
              "Diamond",
              "Pentagon",
              "Hexagon",
              "RightArrow",
              "LeftArrow",
              "UpArrow",
              "DownArrow",
              "FourPointStar",
              "FivePointStar",
              "SixPointStar",
              "LeftLightningBolt",
              "RightLightningBolt",
              "HorizontalLine",
              "VerticalLine",
              "LeftTopRightBottomLine",
              "RightTopLeftBottomLine"}},
            {"PenColor", "FBorderColor"},
            {"PenWidth", "FBorderWidth", {}, 0},
            {"BrushColor", "Color"},
            {"BrushStyle",
             "FGradient",
             {"Solid", "Clear", "GradientTopBottom", "GradientBottomTop", "GradientLeftRight",
              "GradientRightLeft", "GradientMiddleTopBottom", "GradientTopBottomMiddle",
              "GradientMiddleLeftRight", "GradientLeftRightMiddle"}},
            {"GradientColor", "FGradientColor"},
            {"Round", "FRound", {}, 0},
            {"Image", "FPicture"}} +
            fadeSection() +
            std::vector<InspectorRow>{
                {"Animated", "AnimActive"},
                {"AnimInStyle",
                 "AnimInStyle",
                 {"None", "MoveFromLeft", "MoveFromRight", "MoveFromTop", "MoveFromBottom", "Zoom", "Fade"}},
                {"AnimInStep", "AnimInStep", {}, 1},
                {"AnimInInterval", "AnimInInterval", {}, 1},
                {"AnimInDelay", "AnimInDelay", {}, 0},
                {"AnimInFromMargin", "AnimInFromMargin"},
                {"AnimOutStyle",
                 "AnimOutStyle",
                 {"None", "MoveToLeft", "MoveToRight", "MoveToTop", "MoveToBottom", "Zoom", "Fade"}},
                {"AnimOutStep", "AnimOutStep", {}, 1},
                {"AnimOutInterval", "AnimOutInterval", {}, 1},
                {"AnimOutDelay", "AnimOutDelay", {}, 0},
                {"AnimOutToMargin", "AnimOutToMargin"},
                {"LeftMargin", "LeftMargin"},
                {"RightMargin", "RightMargin"},
                {"TopMargin", "TopMargin"},
                {"BottomMargin", "BottomMargin"},
                {"AnimRepeatCount", "AnimRepeatCount", {}, 1}});
    // The balloon edits its background through Color and adds an Arrow choice on FArrow. It has no
    // figure, gradient, image or animation rows.
    table.add(otBalloon, std::vector<InspectorRow>{{"Text", "Caption"},
                                                   font,
                                                   fontColor,
                                                   {"Alignment", "FAlignment", alignments},
                                                   {"Layout", "FLayout", layouts},
                                                   {"Margin", "FMargin", {}, 0},
                                                   {"Arrow",
                                                    "FArrow",
                                                    {"None", "LeftDown", "LeftUp", "TopLeft", "TopRight",
                                                     "RightUp", "RightDown", "BottomRight", "BottomLeft"}},
                                                   {"BackColor", "Color"},
                                                   {"BorderColor", "FBorderColor"}} +
                             fadeSection());
    // The note uses its own field names Text, Alignment and FBackColor, and adds Graphic, Flat,
    // Shadow and Round, which the note renderer reads from the block.
    table.add(
        otNote,
        std::vector<InspectorRow>{
            {"Text", "Text"},
            font,
            fontColor,
            {"Alignment", "Alignment", alignments},
            {"Margin", "FMargin", {}, 0},
            {"Graphic",
             "FGraphic",
             {"None", "Bind", "Pad", "ArrowLeftBottomCorner", "ArrowLeftBottom", "ArrowLeftTop",
              "ArrowLeftTopCorner", "ArrowTopLeft", "ArrowTopRight", "ArrowTopRightCorner", "ArrowRightTop",
              "ArrowRightBottom", "ArrowRightBottmCorner", "ArrowBottomRight", "ArrowBottomLeft"}},
            {"Flat", "FFlat"},
            {"Shadow", "FShadow"},
            {"Round", "FRound", {}, 0},
            {"BackColor", "FBackColor"}} +
            fadeSection());
}

} // namespace dovetrel
