// What actions need from live controls beyond their records. Most properties
// live in an object's block or header and a control only shows them
// (ObjectView::modelChanged); these interfaces cover the state that lives in
// the control alone. A control implements the ones of its kind next to
// ObjectView and the engine finds them with a cast; an object without such a
// control (a form of records, a test) reads those properties as absent.
#pragma once

#include "actions/ActionForm.h"
#include "model/Records.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <optional>

namespace dovetrel {

// A change that waits for the fade-out of the object to finish: the fade
// kinds let a new text or picture appear while they are invisible.
struct PendingFadeChange {
    std::optional<QString> ShowText;
    std::optional<TPicture> ChangePicture;
};

// otLabel, otText, otShape, otBalloon and otNote.
class FadingView {
  public:
    virtual ~FadingView() = default;
    // Whether a change of text or picture goes through the fade transition now.
    virtual bool fadeActive() const = 0;
    // Where property assignment leaves its change; the runtime form's
    // fade-end handler applies it with ApplyPendingFadeChange.
    virtual PendingFadeChange& pendingChange() = 0;
    // Fades the object out; at 0 the control raises its fade end.
    virtual void fadeOutForChange() = 0;
};

// otDBChart: the current series and point, and the points themselves.
class ChartView {
  public:
    virtual ~ChartView() = default;
    // Stored without a range test.
    virtual int32_t seriesIndex() const = 0;
    virtual void setSeriesIndex(int32_t index) = 0;
    virtual int32_t valueIndex() const = 0;
    virtual void setValueIndex(int32_t index) = 0;
    virtual int32_t seriesCount() const = 0;
    virtual int32_t pointCount(int32_t series) const = 0;
    virtual double xValue(int32_t series, int32_t point) const = 0;
    virtual double yValue(int32_t series, int32_t point) const = 0;
    virtual void setXValue(int32_t series, int32_t point, double value) = 0;
    virtual void setYValue(int32_t series, int32_t point, double value) = 0;
    // Appends a point in the series' automatic colour; returns its index.
    virtual int32_t addPoint(int32_t series, double value, const QString& label) = 0;
    virtual void deletePoint(int32_t series, int32_t point) = 0;
};

// The operations of the SlideShow command, in the order of its OptionInt.
enum class SlideShowOperation { Play, Stop, First, Last, Prior, Next };

// otSlideShow: the file list built from its folder and the picture shown.
class SlideShowView {
  public:
    virtual ~SlideShowView() = default;
    virtual QStringList files() const = 0;
    virtual int32_t activeIndex() const = 0;
    virtual void showPicture(int32_t index) = 0;
    // Play and Stop start and stop stepping; the others step at once. A
    // slide show without pictures does nothing.
    virtual void operate(SlideShowOperation operation) = 0;
};

// The operations of the MediaPlayer command, in the order of its OptionInt.
enum class MediaPlayerOperation { Play, Pause, Stop, Close };

// otMediaPlayer: the player of its media file. Player failures are
// swallowed: a medium that cannot be played stays silent.
class MediaPlayerView {
  public:
    virtual ~MediaPlayerView() = default;
    // Stop also ends the repetition of the medium.
    virtual void operate(MediaPlayerOperation operation) = 0;
};

// otDBImage: a picture file loads through the control, which puts its
// dataset into the edit state and sets the field's picture or, unbound,
// changes only the picture it shows.
class DBImageView {
  public:
    virtual ~DBImageView() = default;
    // A file that is no picture changes nothing; a dataset that refuses the
    // edit state raises ActionError with its error.
    virtual void loadImageFromFile(const QString& fileName) = 0;
};

// otDBRichText: its content as rich text values, read as rich text or,
// without the rich text start, as plain text.
class DBRichTextView {
  public:
    virtual ~DBRichTextView() = default;
    // The content written as rich text.
    virtual QByteArray richText() const = 0;
    // Puts the bound dataset into the edit state first and raises ActionError
    // with its error when it refuses.
    virtual void assignRichText(const QByteArray& document) = 0;
};

// What the commands need from a form that shows its objects as controls.
class FormControls {
  public:
    virtual ~FormControls() = default;
    // Gives the object's control the keyboard focus if it can take it now.
    virtual void focusObject(TAuObject& object) = 0;
    // The children of the container were replaced (LoadObjects): the form
    // creates their controls and forgets what it knew of the old ones.
    virtual void childObjectsReplaced(TAuObject& container) = 0;
    // The object's control painted as it shows on the form (a chart or a
    // panel that a report container prints); a null image without one.
    virtual QImage objectImage(TAuObject& /*object*/) { return {}; }
};

template <class View> View* viewOf(const TAuObject& object) {
    return dynamic_cast<View*>(object.Control.get());
}

inline FormControls* formControls(ActionForm* form) {
    return dynamic_cast<FormControls*>(form);
}

} // namespace dovetrel
