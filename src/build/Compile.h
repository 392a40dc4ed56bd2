// Building a stand-alone application: a copy of the program's own executable
// with its version block and icon patched and the project appended. The copy
// runs as the application because its name differs from the product's or,
// failing that, because its "OriginalFilename" is blanked.
#pragma once

#include "model/Messages.h"
#include "model/Records.h"

#include <QString>

namespace dovetrel {

// The progress bar of a build runs from 0 to this.
inline constexpr int kBuildProgressMaximum = 5;

// What a build needs from the program around it. The defaults suit a
// headless build: no working form, no changed state, no cursor or window.
class BuildHost {
  public:
    virtual ~BuildHost() = default;
    // Stores the designer's working form into its form record when it has
    // changed; false stops the build.
    virtual bool storeWorkingForm() { return true; }
    // The designer's project-changed state, which a build leaves as it was.
    virtual bool projectChanged() const { return false; }
    virtual void setProjectChanged(bool) {}
    // The hourglass cursor and the progress window.
    virtual void beginProgress() {}
    virtual void setProgress(int) {}
    virtual void closeProgress() {}
    virtual void restoreCursor() {}
};

struct BuildOptions {
    // The saved project file: it names the output, and the form streams not
    // held in memory are copied from it.
    QString projectFile;
    // Empty: GetOutputFileName(projectFile).
    QString outputFile;
    // The executable that is copied; empty: the running program's own file.
    QString templateExecutable;
    // The pause between attempts to patch the copy while something holds it.
    int patchRetryDelayMs = 500;
};

// The project file's folder and the base name: `AppFileName` without
// surrounding blanks and without a trailing ".exe" in any letter case (a name
// that is nothing but that extension is kept whole), or the project file's
// name without its extension when `AppFileName` is empty. No suffix is added.
QString GetOutputFileName(const TAutoRunProject& project, const QString& projectFile);

// "<output>.desktop" and "<output>.png" beside an output file.
QString DesktopEntryFileName(const QString& outputFile);
QString DesktopIconFileName(const QString& outputFile);

// Builds the project; true when the output was written completely, else its
// failure was told to `messages`. The project's form positions and changed
// state are as before afterwards.
bool Compile(TAutoRunProject& project, const BuildOptions& options, BuildHost& host, MessageSink& messages);

} // namespace dovetrel
