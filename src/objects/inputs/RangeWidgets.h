// The scroll bar, track bar and progress bar controls.
#pragma once

#include "objects/inputs/InputWidgets.h"
#include "objects/inputs/RangeBlocks.h"

#include <QProgressBar>
#include <QScrollBar>
#include <QSlider>

namespace dovetrel {

// A borderless box that hosts a scroll bar filling it.
class AuScrollBar final : public InputControl<ScrollBarBlock> {
  public:
    AuScrollBar(TAuObject& object, FormContext& form);
    QScrollBar* scrollBar() const { return m_bar; }
    QVariant changeValue() const override;

  protected:
    void showBlock() override;

  private:
    QScrollBar* m_bar;
};

class AuTrackBar final : public InputControl<TrackBarBlock> {
  public:
    AuTrackBar(TAuObject& object, FormContext& form);
    QSlider* slider() const;
    QVariant changeValue() const override;

  protected:
    void showBlock() override;

  private:
    class Track;
    Track* m_track;
};

class AuProgressBar final : public InputControl<ProgressBarBlock> {
  public:
    AuProgressBar(TAuObject& object, FormContext& form);
    QProgressBar* progressBar() const;

  protected:
    void showBlock() override;

  private:
    class Bar;
    Bar* m_bar;
};

} // namespace dovetrel
