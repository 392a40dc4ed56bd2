/*
 * Lists the inspector rows of each media kind, pairing a shown label with a block field; file rows
 * use the file picker with a filter, the slide show's folder row uses the folder picker, and the
 * fade section follows the slide show's own rows.
 */
#include "objects/media/MediaInspector.h"

#include "objects/effects/EffectInspector.h"

namespace dovetrel {

void registerMediaInspector(InspectorTable& table) {
    // Shared by the flash and PDF kinds, offering False and True as its choices.
    const InspectorRow border{"Border", "BorderStyle", {"False", "True"}};
    table.add(otSlideShow, std::vector<InspectorRow>{InspectorRow{"Folder", "Folder"}.as(RowUse::Folder),
                                                     {"Interval (ms)", "Interval", {}, 1}} +
                               fadeSection());
    // The choices are listed in the order Website, File, Folder.
    table.add(otWebBrowser,
              {{"BrowserType", "BrowserType", {"Website", "File", "Folder"}}, {"WebsiteURL", "Location"}});
    table.add(otMediaPlayer, {InspectorRow{"FileName", "FMediaFile"}.as(RowUse::File),
                              {"Play", "Active"},
                              {"Loop", "IsRepeat"},
                              {"ControlBar", "ControlBarVisible"},
                              {"Border", "FBorder"}});
    table.add(otFlashPlayer,
              {InspectorRow{"FileName", "FMovieFile"}.as(RowUse::File, "Flash files (*.swf)|*.swf"),
               {"Loop", "FLoop"},
               {"ContextMenu", "FContextMenu"},
               border});
    table.add(
        otPDFReader,
        {InspectorRow{"FileName", "FFileName"}.as(RowUse::File, "Adobe PDF files (*.pdf)|*.pdf"), border});
}

} // namespace dovetrel
