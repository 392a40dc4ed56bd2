/*
 * Registers the media kinds with the run-time engine: which events each raises and which bracketed
 * properties map to block fields or live view state. The slide show's computed rows read its
 * SlideShowView and fail when no view exists. The web browser's URL is written through setLocation
 * so that project-relative file paths become full ones.
 */
#include "objects/media/MediaEngine.h"

#include "actions/ActionForm.h"
#include "actions/ControlViews.h"
#include "actions/RunContext.h"
#include "objects/media/WebBrowserBlock.h"
#include "platform/ProjectPaths.h"

namespace dovetrel {

namespace {

void slideShowRows(EngineKindBuilder& b) {
    b.computed(
        "[ActiveIndex]", Accepts::Integer,
        [](PropertyContext& c, TAuValue& out) {
            SlideShowView* show = viewOf<SlideShowView>(c.object);
            // Fails when the object has no slide-show view yet.
            return show && yields(out, [&] { return TAuValue::integer(show->activeIndex()); });
        },
        [](PropertyContext& c, const TAuValue& v) {
            // Without a view the written value is dropped.
            if (SlideShowView* show = viewOf<SlideShowView>(c.object)) show->showPicture(v.IntegerValue);
        });
    b.computed("[Count]", Accepts::None, [](PropertyContext& c, TAuValue& out) {
        SlideShowView* show = viewOf<SlideShowView>(c.object);
        return show && yields(out, [&] { return TAuValue::integer(int32_t(show->files().size())); });
    });
    b.computed("[FileName]", Accepts::None, [](PropertyContext& c, TAuValue& out) {
        SlideShowView* show = viewOf<SlideShowView>(c.object);
        if (!show) return false;
        const QStringList files = show->files();
        const int32_t i = show->activeIndex();
        // An active index outside the file list, such as -1, gives an empty string instead of
        // failing.
        out = TAuValue::string(i >= 0 && i < files.size() ? files[i] : QString());
        return true;
    });
}

// A file or folder address relative to the project is kept as a full path.
void setLocation(PropertyContext& c, const TAuValue& v) {
    WebBrowserBlock& k = c.block<WebBrowserBlock>();
    QString location = v.StringValue;
    // Website addresses are kept as typed; only file and folder locations are resolved.
    if ((k.BrowserType == btFile || k.BrowserType == btFolder) && IsProjectRelativePath(location))
        location = JoinProjectPath(GetProjectFolder(c.form ? &c.form->run().messages() : nullptr), location);
    k.Location = location;
}

} // namespace

void registerMediaEngine(EngineKindTable& table) {
    {
        EngineKindBuilder b = table.add(otSlideShow);
        // The slide show also runs change actions.
        b.raises(kMouseEvents | ObjectEvents{ObjectEvent::FadeEnd, ObjectEvent::Change}).runsChangeActions();
        slideShowRows(b);
        b.stored("[Interval]", "Interval")
            .stored("[Folder]", "Folder")
            .stored("[Alpha]", "FadeParam.NormalAlpha")
            .percent();
    }
    table.add(otWebBrowser).stored("[URL]", "Location").writer(setLocation);
    // The same [FileName] property maps to a different stored field for each player kind.
    table.add(otMediaPlayer).raises(kMouseEvents).stored("[FileName]", "FMediaFile");
    table.add(otFlashPlayer).raises(kMouseEvents).stored("[FileName]", "FMovieFile");
    table.add(otPDFReader).raises(kMouseEvents).stored("[FileName]", "FFileName");
}

} // namespace dovetrel
