/*
 * Pure helpers with no window state. PlaceForm computes a rectangle for a placement rule.
 * AlphaFromPercent, FadeInSteps and FadeOutSteps turn percentages into 0..255 opacity values, and
 * FormWindowFlags and FixedSizeBorder turn the stored border settings into Qt window flags. The
 * local enums give the numeric values of the stored border style, border icon bits and form style
 * that these checks compare against.
 */
#include "runtime/FormPlacement.h"

#include <algorithm>

namespace dovetrel {

namespace {

// Compared against the stored BorderStyle byte: 0 is none, up to 5 for the sizeable tool window.
enum BorderStyle : uint8_t { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
// Bits tested in the stored BorderIcons byte.
enum BorderIcon : uint8_t { biSystemMenu = 1, biMinimize = 2, biMaximize = 4, biHelp = 8 };
constexpr uint8_t fsStayOnTop = 3;

// Never below 1, so a step percent of 0 or a tiny one still moves the fade loops instead of
// leaving them stuck; 10 percent gives 25.
int stepValue(int percent) {
    return std::max(1, percent * 255 / 100);
}

} // namespace

QRect PlaceForm(TFormPosition position, const QRect& area, int margin, const QSize& size,
                const QPoint& designed) {
    // The area's right and bottom edges lie just outside it, as the window
    // rectangles of the placement table count them.
    const int left = area.x(), top = area.y(), right = area.x() + area.width(),
              bottom = area.y() + area.height();
    int w = size.width(), h = size.height();
    // Integer division puts any odd pixel on the far side: area width 101 and window width 50 give
    // left + 25, leaving 26 on the right.
    const int centreX = left + (area.width() - w) / 2;
    const int centreY = top + (area.height() - h) / 2;
    int x = 0, y = 0;
    switch (position) {
    case fpDesigned:
        // The designed offset is counted from inside the margin, not from the area's edge.
        x = left + margin + designed.x();
        y = top + margin + designed.y();
        break;
    case fpCenter:
        x = centreX;
        y = centreY;
        break;
    case fpLeftCenter:
        x = left + margin;
        y = centreY;
        break;
    case fpTopCenter:
        x = centreX;
        y = top + margin;
        break;
    case fpRightCenter:
        // With area x 0 and width 1000, window width 300 and margin 10, x is 690, so the right
        // edge lands at 990.
        x = right - w - margin;
        y = centreY;
        break;
    case fpBottomCenter:
        x = centreX;
        y = bottom - h - margin;
        break;
    case fpLeft:
        x = left + margin;
        y = top + margin;
        // The side rules replace the given height with the area's height less both margins; fpTop
        // and fpBottom do the same with the width.
        h = area.height() - 2 * margin;
        break;
    case fpTop:
        x = left + margin;
        y = top + margin;
        w = area.width() - 2 * margin;
        break;
    case fpRight:
        x = right - w - margin;
        y = top + margin;
        h = area.height() - 2 * margin;
        break;
    case fpBottom:
        x = left + margin;
        y = bottom - h - margin;
        w = area.width() - 2 * margin;
        break;
    case fpLeftTopCorner:
        x = left + margin;
        y = top + margin;
        break;
    case fpTopRightCorner:
        x = right - w - margin;
        y = top + margin;
        break;
    case fpRightBottomCorner:
        x = right - w - margin;
        y = bottom - h - margin;
        break;
    case fpBottomLeftCorner:
        x = left + margin;
        y = bottom - h - margin;
        break;
    }
    // A position value that no case handles leaves x and y at 0 with the given size.
    return QRect(x, y, w, h);
}

int AlphaFromPercent(int percent) {
    // Clamped, so out-of-range percentages still give a usable opacity: 150 gives 255 and -10
    // gives 0.
    return std::clamp(percent * 255 / 100, 0, 255);
}

// The target is not clamped here, but the loop also stops below 255. Start 0, form alpha 100 and
// step 10 percent (25) give 0, 25, ... 250, which is eleven values; a start at or above the target
// gives none.
std::vector<int> FadeInSteps(int start, int formAlpha, int stepPercent) {
    const int target = formAlpha * 255 / 100;
    const int step = stepValue(stepPercent);
    std::vector<int> values;
    for (int v = start; v < 255 && v < target; v += step)
        values.push_back(v);
    return values;
}

// Start 255 and step 10 percent give 255, 230, ... 5, which is eleven values; a start of 0 or less
// gives none.
std::vector<int> FadeOutSteps(int start, int stepPercent) {
    const int step = stepValue(stepPercent);
    std::vector<int> values;
    for (int v = start; v > 0; v -= step)
        values.push_back(v);
    return values;
}

// Starts as a plain window; dialog and tool borders replace that base with Qt::Dialog or Qt::Tool
// before the title hints are added.
Qt::WindowFlags FormWindowFlags(const TFormSettings& settings) {
    Qt::WindowFlags flags = Qt::Window;
    const uint8_t style = settings.BorderStyle;
    uint8_t icons = settings.BorderIcons;
    if (style == bsNone) {
        flags |= Qt::FramelessWindowHint;
    } else {
        if (style == bsDialog || style == bsToolWindow || style == bsSizeToolWin) {
            // These borders have no minimise or maximise buttons.
            icons &= uint8_t(biSystemMenu | biHelp);
            flags = style == bsDialog ? Qt::Dialog : Qt::Tool;
        }
        // With CustomizeWindowHint the title bar shows only the buttons whose hints follow, not
        // the platform's default set.
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        // Without the system menu the title bar carries no buttons at all.
        if (icons & biSystemMenu) {
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
            if (icons & biMinimize) flags |= Qt::WindowMinimizeButtonHint;
            if (icons & biMaximize) flags |= Qt::WindowMaximizeButtonHint;
            if (icons & biHelp) flags |= Qt::WindowContextHelpButtonHint;
        }
    }
    // Stay-on-top is added for every border style, frameless included.
    if (settings.FormStyle == fsStayOnTop) flags |= Qt::WindowStaysOnTopHint;
    return flags;
}

bool FixedSizeBorder(uint8_t borderStyle) {
    // Only these three styles give true; none, sizeable and sizeable tool window give false.
    return borderStyle == bsSingle || borderStyle == bsDialog || borderStyle == bsToolWindow;
}

} // namespace dovetrel
