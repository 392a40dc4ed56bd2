// otWebBrowser: the platform web browser showing a web address, a file or a
// folder.
#pragma once

#include "model/ObjectBlock.h"

namespace dovetrel {

// What the location names; a File or Folder location may be project-relative.
enum TBrowserType : int32_t { btWebsite, btFile, btFolder };

struct WebBrowserBlock final : KindBlock<otWebBrowser> {
    int32_t BrowserType = btWebsite;
    // Navigated to only after the common header values (visibility, alignment)
    // have been applied to the created control.
    QString Location;

    void fields(FieldVisitor& v) override;
};

} // namespace dovetrel
