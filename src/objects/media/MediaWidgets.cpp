// The controls of the media kinds. Each shows its object's block through the
// kind's widget; files and addresses are resolved against the project folder
// and loaded only in a run or a preview.
#include "objects/media/MediaWidgets.h"

#include "actions/ControlViews.h"
#include "objects/media/DocumentWidgets.h"
#include "objects/media/MediaPlayerWidget.h"
#include "objects/media/SlideShowWidget.h"
#include "objects/media/WebBrowserBlock.h"
#include "objects/media/WebBrowserWidget.h"
#include "platform/ProjectPaths.h"

#include <type_traits>

namespace dovetrel {

namespace {

// A project-relative path is joined to the project folder; any other path is returned unchanged.
// The form's message sink goes to the folder lookup.
QString resolved(FormContext& form, const QString& path) {
    return IsProjectRelativePath(path) ? JoinProjectPath(GetProjectFolder(&form.messages()), path) : path;
}

// Serves the slide show object through TAuSlideShow. The show runs, meaning it reads files and
// answers the mouse, only when the form is not being designed.
class SlideShowControl final : public ObjectControl, public SlideShowView {
  public:
    SlideShowControl(TAuObject& object, FormContext& form, SlideShowBlock& block)
        : ObjectControl(object, form), m_show(new TAuSlideShow(block, !form.designing(), form.messages())) {
        setWidget(m_show);
        forwardMouseEvents(m_show);
        // Raised each time the show loads a picture, whether at once or at the end of a fade-out.
        m_show->onChange = [this] { raise(ObjectEvent::Change); };
    }
    void applyBlock() override { m_show->applyBlock(); }

    QStringList files() const override { return m_show->files(); }
    int32_t activeIndex() const override { return m_show->index(); }
    void showPicture(int32_t index) override { m_show->SetIndex(index); }
    // Each operation maps to one of the show's Do methods; the show itself ignores steps on an
    // empty file list.
    void operate(SlideShowOperation operation) override {
        switch (operation) {
        case SlideShowOperation::Play:
            m_show->DoPlay();
            break;
        case SlideShowOperation::Stop:
            m_show->DoStop();
            break;
        case SlideShowOperation::First:
            m_show->DoFirst();
            break;
        case SlideShowOperation::Last:
            m_show->DoLast();
            break;
        case SlideShowOperation::Prior:
            m_show->DoPrior();
            break;
        case SlideShowOperation::Next:
            m_show->DoNext();
            break;
        }
    }

  private:
    TAuSlideShow* m_show;
};

// Serves the media player object. The stored file is loaded only when the form is shown, and a
// file set later by name is loaded in applyBlock.
class MediaPlayerControl final : public ObjectControl, public MediaPlayerView {
  public:
    // m_file starts equal to the block's file, so the first applyBlock changes only the control
    // bar and the border. The stored file is left to formShown.
    MediaPlayerControl(TAuObject& object, FormContext& form, MediaPlayerBlock& block)
        : ObjectControl(object, form), m_block(block), m_player(new TAuMediaPlayer(block)),
          m_file(block.FMediaFile) {
        setWidget(m_player);
        forwardMouseEvents(m_player->clientPanel());
    }
    // A file set by name is loaded at once; the stored one waits for the form to show.
    void applyBlock() override {
        m_player->setControlBarVisible(m_block.ControlBarVisible);
        m_player->setBorder(m_block.FBorder);
        // The same file again leaves the player as it is, so re-applying the block does not
        // restart the medium.
        if (m_block.FMediaFile == m_file) return;
        m_file = m_block.FMediaFile;
        // In the designer the new name is remembered but not opened.
        if (!form().designing()) m_player->SetFilename(resolved(form(), m_file));
    }
    // With an empty file name nothing is opened, and Active is not looked at.
    void formShown() override {
        if (form().designing() || m_block.FMediaFile.isEmpty()) return;
        m_player->SetFilename(resolved(form(), m_block.FMediaFile));
        m_player->SetRunMode();
        if (m_block.Active) m_player->Play();
    }
    void operate(MediaPlayerOperation operation) override {
        switch (operation) {
        case MediaPlayerOperation::Play:
            m_player->DoctPlay();
            break;
        case MediaPlayerOperation::Pause:
            m_player->DoctPause();
            break;
        case MediaPlayerOperation::Stop:
            m_player->DoctStop();
            break;
        case MediaPlayerOperation::Close:
            m_player->Close();
            break;
        }
    }

  private:
    MediaPlayerBlock& m_block;
    TAuMediaPlayer* m_player;
    QString m_file;
};

// The Flash player and the PDF reader: run after the block was read and
// whenever their file is set.
template <class Block, class Widget> class DocumentControl final : public ObjectControl {
  public:
    // The widget takes the block's colour and border style at creation; applyBlock sets them again
    // on every call.
    DocumentControl(TAuObject& object, FormContext& form, Block& block)
        : ObjectControl(object, form), m_block(block),
          m_box(new Widget(block.Color, block.BorderStyle, form.actionHost())) {
        setWidget(m_box);
        forwardMouseEvents(m_box);
    }
    void applyBlock() override {
        m_box->setColor(m_block.Color);
        m_box->setBorderStyle(m_block.BorderStyle);
        const QString& file = fileOf(m_block);
        // m_ran makes the first call outside the designer run even when the file is empty, because
        // m_file also starts empty. Later calls run again only for a changed file.
        if (form().designing() || (m_ran && file == m_file)) return;
        m_ran = true;
        m_file = file;
        // Only the PDF reader takes the resolved path; the Flash player's Run takes no argument.
        if constexpr (std::is_same_v<Widget, TAuPDFReader>)
            m_box->Run(resolved(form(), file));
        else
            m_box->Run();
    }

  private:
    // Overloads picked by the block type, so one template reads either kind's file field.
    static const QString& fileOf(const FlashPlayerBlock& block) { return block.FMovieFile; }
    static const QString& fileOf(const PDFReaderBlock& block) { return block.FFileName; }

    Block& m_block;
    Widget* m_box;
    bool m_ran = false;
    QString m_file;
};

// Serves the web browser object. It navigates only outside the designer.
class WebBrowserControl final : public ObjectControl {
  public:
    WebBrowserControl(TAuObject& object, FormContext& form, WebBrowserBlock& block)
        : ObjectControl(object, form), m_block(block), m_browser(new TAuWebBrowser(form.actionHost())) {
        setWidget(m_browser);
    }
    // Navigates when the location is set, by the block or by name.
    void applyBlock() override {
        // An empty location or the one last navigated to does nothing, so clearing the location
        // leaves the last page shown.
        if (form().designing() || m_block.Location.isEmpty() || m_block.Location == m_location) return;
        m_location = m_block.Location;
        if (m_block.BrowserType == btWebsite) {
            // fromUserInput turns a bare host name into an http address.
            m_browser->navigate(QUrl::fromUserInput(m_location));
            return;
        }
        // Only File and Folder locations are resolved against the project folder; any other type
        // is taken as a local path as written.
        const QString path = m_block.BrowserType == btFile || m_block.BrowserType == btFolder
                                 ? resolved(form(), m_location)
                                 : m_location;
        m_browser->navigate(QUrl::fromLocalFile(path));
    }

  private:
    WebBrowserBlock& m_block;
    TAuWebBrowser* m_browser;
    QString m_location;
};

// Returns null when the object's block is not of the kind's block type, so a mismatched object
// gets no control.
template <class Control, class Block> ControlPtr make(TAuObject& object, FormContext& form) {
    auto* block = dynamic_cast<Block*>(object.Block.get());
    return block ? std::make_unique<Control>(object, form, *block) : nullptr;
}

} // namespace

// Each media kind gets a factory that pairs its control with its block type.
void registerMediaControls(WidgetKindTable& table) {
    table.add(otSlideShow, {.control = make<SlideShowControl, SlideShowBlock>});
    table.add(otMediaPlayer, {.control = make<MediaPlayerControl, MediaPlayerBlock>});
    table.add(otFlashPlayer,
              {.control = make<DocumentControl<FlashPlayerBlock, TAuFlashPlayer>, FlashPlayerBlock>});
    table.add(otPDFReader, {.control = make<DocumentControl<PDFReaderBlock, TAuPDFReader>, PDFReaderBlock>});
    table.add(otWebBrowser, {.control = make<WebBrowserControl, WebBrowserBlock>});
}

} // namespace dovetrel
