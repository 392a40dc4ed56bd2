// A form stream: the form's settings record followed by its root object.
#pragma once

#include "model/Records.h"
#include "model/Stream.h"

namespace dovetrel {

struct TFormSettings {
    QString Caption;
    uint8_t BorderIcons = 0b0111; // system menu, minimise, maximise
    uint8_t BorderStyle = 2;      // sizeable
    TFormPositionType FormPositionType = fptScreen;
    int32_t FormPositionMargin = 0;
    TFormPosition FormPosition = fpCenter;
    uint8_t FormWindowState = 0;
    uint8_t FormStyle = 0;
    bool TransparentColor = false;
    TColor TransparentColorValue = clBlack;
    int32_t FormAlpha = 100;
    bool FormFade = true;
    int32_t FormFadeInStep = 10;
    int32_t FormFadeOutStep = 10;
    TPicture Icon;
    TAuActions OnShowActions;
    TAuActions OnCloseActions;
    std::vector<TMenuItemData> MainMenu;
    int32_t StatusBarHeight = 19;
    TFontData StatusBarFont;
    std::vector<TStatusPanelData> StatusPanels;
    int32_t FormPositionX = 0;
    int32_t FormPositionY = 0;
    int32_t Width = 689;
    int32_t Height = 432;
};

struct TFormModel {
    TFormSettings Settings;
    std::unique_ptr<TAuObject> Root;
};

// A new form: the defaults a runtime form starts with, root panel included.
TFormModel InitForm(const QString& caption, bool web);

struct FormStreamPositions {
    qint64 actions = 0; // where OnShowActions starts
    qint64 objects = 0; // where the root's child count starts
};

bool SaveFormStream(StreamWriter& s, TFormModel& form, FormStreamPositions* positions = nullptr);
// Reads a whole form into `form`, every value as stored: the root object
// keeps its stored alignment, the form window fills its client area with the
// root's control whatever that is. The caller applies go-to-form rules.
bool LoadFormStream(StreamReader& s, TFormModel& form);

} // namespace dovetrel
