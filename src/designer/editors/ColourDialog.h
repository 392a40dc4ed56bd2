// "Select Color": a named colour list, a palette of colour cells, the five
// recent and five custom colours, and the system colour dialog. Works on a
// copy of the colour; OK gives a colour only when it differs from the one
// the dialog started with, and only then does it join the recent colours.
#pragma once

#include "designer/DesignerSettings.h"

#include <QDialog>
#include <optional>

class QComboBox;
class QLabel;
class QToolButton;

namespace dovetrel {

class ColourDialog final : public QDialog {
    Q_OBJECT

  public:
    ColourDialog(TColor initial, ColourMemory& memory, QWidget* parent = nullptr);

    // Shows the dialog; the chosen colour when it changed.
    static std::optional<TColor> SelectColor(TColor initial, ColourMemory& memory, QWidget* parent = nullptr);

    TColor colour() const { return m_colour; }
    void setColour(TColor colour);
    // What OK gives: the colour when it changed (and the recent colours
    // then hold it), nothing otherwise.
    std::optional<TColor> result();

    // The palette picture: cells of 24 by 16 pixels between one-pixel lines
    // on every 25th column and 17th row. A click near a line picks nothing.
    QLabel* palette() const { return m_palette; }
    void clickPalette(QPoint at);
    // Puts the selected colour at the front of the custom colours.
    void addCustom();
    QToolButton* recentSwatch(int i) const { return m_recent[size_t(i)]; }
    QToolButton* customSwatch(int i) const { return m_custom[size_t(i)]; }
    QString componentsText() const;

  private:
    void showColour();
    void showSwatches();

    TColor m_initial;
    TColor m_colour;
    ColourMemory& m_memory;
    QComboBox* m_list = nullptr;
    QLabel* m_palette = nullptr;
    QLabel* m_red = nullptr;
    QLabel* m_green = nullptr;
    QLabel* m_blue = nullptr;
    QLabel* m_value = nullptr;
    QLabel* m_sample = nullptr;
    std::array<QToolButton*, 5> m_recent{};
    std::array<QToolButton*, 5> m_custom{};
};

} // namespace dovetrel
