// The data-bound image and rich text: loading files and streams into them,
// with and without a bound SQLite dataset, the image's clipboard
// operations, and the enabling of their own context menus.
#include "actions/ActionForm.h"
#include "actions/Dispatcher.h"
#include "actions/PropertyTable.h"
#include "data/EngineTestSupport.h"
#include "data/widgets/DBRichTextImageWidgets.h"
#include "objects/ObjectControl.h"
#include "objects/inputs/RtfReader.h"
#include "support/GuiApp.h"
#include "support/TestHost.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QBuffer>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

using namespace dovetrel;
using namespace dovetrel::data;

namespace {

// A runtime form as the controls see it: its action host answers the file
// dialogs from a script, and the Change events are counted.
class ScriptedForm final : public FormContext {
  public:
    bool designing() const override { return false; }
    // Only Change events are counted, so a test can check how many changes a load raised: one
    // after the first file load, none when every load was refused.
    void objectEvent(TAuObject&, ObjectEvent event, const QMouseEvent*) override {
        if (event == ObjectEvent::Change) ++changes;
    }
    void menuItemClicked(const TMenuItemData&) override {}
    // Dialogs opened through this host are logged in testHost.calls and answered from
    // testHost.fileAnswers; with no answer queued the dialog counts as cancelled.
    ActionHost* actionHost() override { return &testHost; }
    // Boxes go to this sink; the fixture refers to it as sink.
    MessageSink& messages() override { return boxes; }

    test::TestHost testHost;
    test::RecordingSink boxes;
    int changes = 0;
};

// ARGB32 keeps an alpha channel, so redPng can make one pixel transparent.
QImage solid(QSize size, QColor color) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

// Encodes into memory in the named format; the result stays empty if saving fails.
QByteArray encoded(const QImage& image, const char* format) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return data;
}

// Gives a null QImage when the field is NULL or its bytes are no picture.
QImage decoded(const QVariant& value) {
    return QImage::fromData(value.toByteArray());
}

// The captions of the enabled items, in menu order.
QStringList enabledItems(const QMenu& menu) {
    // Separators are skipped, so the list holds only item captions.
    QStringList enabled;
    for (const QAction* item : menu.actions())
        if (!item->isSeparator() && item->isEnabled()) enabled << item->text();
    return enabled;
}

// Returns nullptr when no item has that caption.
QAction* menuItem(const QMenu& menu, const QString& caption) {
    for (QAction* item : menu.actions())
        if (item->text() == caption) return item;
    return nullptr;
}

// Bases are built before members, so whatever WithGuiApp sets up exists before the member widget
// host is constructed.
class DataImageRichText : public test::WithGuiApp, public ::testing::Test {
  protected:
    // Builds a SQLite file in the temporary folder. pics row 1 holds an 8 x 6 blue BMP and row 2 a
    // NULL blob. notes row 1 has a NULL body. The host is shown and exposed so grabs and focus
    // work. The clipboard is cleared so nothing left from another test enables Paste.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        db = test::openSqlite(dir.filePath("data.db"));
        ASSERT_TRUE(db->connected());
        test::execAll(*db, {"CREATE TABLE pics (id INTEGER PRIMARY KEY, pic BLOB)",
                            "CREATE TABLE notes (id INTEGER PRIMARY KEY, body BLOB)",
                            "INSERT INTO notes VALUES (1, NULL)"});
        QSqlQuery insert(db->database());
        ASSERT_TRUE(insert.prepare("INSERT INTO pics VALUES (?, ?)"));
        insert.addBindValue(1);
        insert.addBindValue(encoded(solid({8, 6}, Qt::blue), "BMP"));
        ASSERT_TRUE(insert.exec());
        insert.addBindValue(2);
        // A QVariant typed as QByteArray but holding no value binds SQL NULL, so record 2 starts
        // with no picture.
        insert.addBindValue(QVariant(QMetaType(QMetaType::QByteArray)));
        ASSERT_TRUE(insert.exec());
        // Every control's object becomes a child of this root.
        root = NewAuObject();
        root->ObjectName = QStringLiteral("Form");
        host.resize(640, 480);
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
        QGuiApplication::clipboard()->clear();
    }

    // A failed ASSERT here ends only this helper, so the calling test carries on with a closed
    // dataset.
    void openTable(Dataset& dataset, const char* table) {
        dataset.setConnection(db.get());
        dataset.setTableName(QString::fromLatin1(table));
        ASSERT_TRUE(dataset.open()) << dataset.lastError().toStdString();
    }

    // Fills a new block through setup and wraps it in an object whose type is the block's kind.
    // The object gets a name from count, so each control is distinct (Control1, Control2, ...),
    // and sits at 10,10 with size 120 x 90. The object is appended under root, its control is
    // created on host for form, and the control is bound to dataset, which is nullptr for unbound
    // controls. dynamic_cast to a reference throws std::bad_cast if the control is of another
    // class.
    template <class Control, class Block>
    Control& add(const std::function<void(Block&)>& setup, Dataset* dataset) {
        auto block = std::make_unique<Block>();
        setup(*block);
        auto object = NewAuObject();
        object->ObjectType = block->kind();
        object->ObjectName = QStringLiteral("Control%1").arg(++count);
        object->Block = std::move(block);
        object->Left = 10;
        object->Top = 10;
        object->Width = 120;
        object->Height = 90;
        TAuObject* added = root->appendChild(std::move(object));
        EXPECT_TRUE(CreateObjectControl(*added, &host, form, true));
        ObjectControl* control = controlOf(*added);
        EXPECT_TRUE(bindDataControl(*control, dataset, nullptr));
        return dynamic_cast<Control&>(*control);
    }

    // Bound to the pic column of pics.
    AuDBImage& image(Dataset* dataset, bool readOnly = false) {
        return add<AuDBImage, DBImageBlock>(
            [readOnly](DBImageBlock& b) {
                b.DataField = QStringLiteral("pic");
                b.ReadOnly = readOnly;
            },
            dataset);
    }

    // Bound to the body column of notes.
    AuDBRichText& richText(Dataset* dataset, bool readOnly = false) {
        return add<AuDBRichText, DBRichTextBlock>(
            [readOnly](DBRichTextBlock& b) {
                b.DataField = QStringLiteral("body");
                b.ReadOnly = readOnly;
            },
            dataset);
    }

    // Writes into the temporary folder and returns the path even when opening fails. QFile closes
    // when it goes out of scope, so the content is on disk before the caller uses the path.
    QString writeFile(const char* name, const QByteArray& content) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

    // A 40 x 30 red picture whose top-left pixel is transparent.
    QString redPng() {
        // The transparent top-left pixel shows whether transparency turns white when the picture
        // is copied into a bitmap.
        QImage red = solid({40, 30}, Qt::red);
        red.setPixelColor(0, 0, Qt::transparent);
        return writeFile("red.png", encoded(red, "PNG"));
    }

    // Returns the first column of the first row. If the query fails or finds no row, the EXPECT
    // fails and value(0) gives an invalid QVariant.
    QVariant stored(const QString& sql) {
        QSqlQuery q(db->database());
        EXPECT_TRUE(q.exec(sql) && q.next()) << sql.toStdString();
        return q.value(0);
    }

    // Removed with its files when the fixture is destroyed.
    QTemporaryDir dir;
    // Declared before ds, so the dataset is destroyed before its connection.
    std::unique_ptr<DBConnection> db;
    // Declared before the form's objects: the controls go first.
    Dataset ds;
    ScriptedForm form;
    // form is declared first, so this reference binds to a member that is already constructed.
    test::RecordingSink& sink = form.boxes;
    // Destroyed after root, so the controls' objects go before their parent widget.
    QWidget host;
    std::unique_ptr<TAuObject> root;
    // Numbers the names given by add.
    int count = 0;
};

// ---- image ------------------------------------------------------------------

TEST_F(DataImageRichText, ImageWithoutDataSourceShowsTheLoadedPictureAndIgnoresOtherFiles) {
    // nullptr: no dataset, so the control holds the picture itself.
    AuDBImage& control = image(nullptr);
    ASSERT_TRUE(control.LoadImageFromFile(redPng()));

    // Copied into a bitmap of its size: what was transparent is white.
    ASSERT_EQ(control.picture().size(), QSize(40, 30));
    EXPECT_EQ(control.picture().pixelColor(0, 0), QColor(Qt::white));
    EXPECT_EQ(control.picture().pixelColor(20, 15), QColor(Qt::red));
    // The label is 120 x 90, larger than the 40 x 30 picture. Its centre falls on red and (3,3)
    // falls outside the picture.
    const QImage shown = control.label()->grab().toImage();
    EXPECT_EQ(shown.pixelColor(shown.width() / 2, shown.height() / 2), QColor(Qt::red));
    EXPECT_NE(shown.pixelColor(3, 3), QColor(Qt::red));

    // Showing the block again (an action changed a property) keeps the picture.
    control.modelChanged();
    // modelChanged must not clear a picture that lives only in the unbound control.
    EXPECT_EQ(control.picture().size(), QSize(40, 30));

    // A text file, an empty file and a missing file. Each is refused and keeps the red picture.
    const struct {
        const char* name;
        QString path;
    } refused[] = {
        {"text", writeFile("notes.png", "no picture at all")},
        {"empty", writeFile("empty.bmp", {})},
        {"missing", dir.filePath("missing.png")},
    };
    for (const auto& file : refused) {
        EXPECT_FALSE(control.LoadImageFromFile(file.path)) << file.name;
        EXPECT_EQ(control.picture().size(), QSize(40, 30)) << file.name;
        EXPECT_EQ(control.picture().pixelColor(20, 15), QColor(Qt::red)) << file.name;
    }
    // Refusals show no box; they show only in the return value.
    EXPECT_TRUE(sink.messages.isEmpty()) << sink.messages.join(u'\n').toStdString();
}

// Record 2's pic is NULL, so the control starts with a null picture.
TEST_F(DataImageRichText, ImageLoadPutsTheDatasetIntoEditAndPostingStoresTheBitmap) {
    openTable(ds, "pics");
    ASSERT_TRUE(ds.setRecNo(2));
    AuDBImage& control = image(&ds);
    EXPECT_TRUE(control.picture().isNull());

    ASSERT_TRUE(control.LoadImageFromFile(redPng()));
    // Loading starts the edit itself and marks the record modified; the post then writes the
    // field.
    EXPECT_EQ(ds.state(), DatasetState::Edit);
    EXPECT_TRUE(ds.modified());
    EXPECT_EQ(control.picture().pixelColor(20, 15), QColor(Qt::red));
    ASSERT_TRUE(ds.post()) << ds.lastError().toStdString();

    const QByteArray bytes = stored("SELECT pic FROM pics WHERE id = 2").toByteArray();
    // "BM" is the BMP signature, so the field holds a bitmap whatever format the file had.
    EXPECT_TRUE(bytes.startsWith("BM"));
    const QImage back = QImage::fromData(bytes);
    ASSERT_EQ(back.size(), QSize(40, 30));
    EXPECT_EQ(back.pixelColor(0, 0), QColor(Qt::white));
    EXPECT_EQ(back.pixelColor(20, 15), QColor(Qt::red));
    // The control shows what the field holds after the post.
    EXPECT_EQ(control.picture().pixelColor(20, 15), QColor(Qt::red));

    // A file that is no picture leaves the dataset browsing.
    EXPECT_FALSE(control.LoadImageFromFile(writeFile("x.txt", "plain")));
    // The refused load leaves the dataset in Browse, not in Edit.
    EXPECT_EQ(ds.state(), DatasetState::Browse);
}

// The dataset has a table but is never opened, so it cannot enter Edit.
TEST_F(DataImageRichText, ImageOnAClosedDatasetShowsItsErrorAndEndsTheLoad) {
    ds.setConnection(db.get());
    ds.setTableName(QStringLiteral("pics"));
    AuDBImage& control = image(&ds);
    EXPECT_FALSE(control.LoadImageFromFile(redPng()));
    EXPECT_TRUE(control.picture().isNull());
    EXPECT_FALSE(ds.active());
    ASSERT_FALSE(ds.lastError().isEmpty());
    // The box text is ": " followed by the dataset's own error.
    EXPECT_EQ(sink.messages, QStringList{QStringLiteral(": ") + ds.lastError()});

    // Loading for an action raises the error to the action engine instead.
    sink.messages.clear();
    // The lower-case loadImageFromFile is the action path: it throws ActionError instead of
    // showing a box.
    try {
        control.loadImageFromFile(redPng());
        ADD_FAILURE() << "the refused edit state was not raised";
    } catch (const ActionError& error) {
        EXPECT_EQ(error.message, ds.lastError());
    }
    EXPECT_TRUE(control.picture().isNull());
    EXPECT_TRUE(sink.messages.isEmpty());
}

// The first record holds the 8 x 6 blue BMP from SetUp.
TEST_F(DataImageRichText, ImageClipboardCopiesCutsAndPastesThroughTheField) {
    openTable(ds, "pics");
    AuDBImage& control = image(&ds);
    ASSERT_EQ(control.picture().pixelColor(1, 1), QColor(Qt::blue));

    control.CopyToClipboard();
    const QImage copied = QGuiApplication::clipboard()->image();
    ASSERT_EQ(copied.size(), QSize(8, 6));
    EXPECT_EQ(copied.pixelColor(1, 1), QColor(Qt::blue));
    // Copying reads the field without starting an edit.
    EXPECT_EQ(ds.state(), DatasetState::Browse);

    // Pasting into the empty second record edits it.
    ASSERT_TRUE(ds.next());
    EXPECT_TRUE(control.picture().isNull());
    ASSERT_TRUE(control.PasteFromClipboard());
    EXPECT_EQ(ds.state(), DatasetState::Edit);
    EXPECT_EQ(control.picture().pixelColor(1, 1), QColor(Qt::blue));
    ASSERT_TRUE(ds.post()) << ds.lastError().toStdString();
    // (7,5) is the bottom-right pixel of 8 x 6, so the pasted picture kept its full size.
    EXPECT_EQ(decoded(stored("SELECT pic FROM pics WHERE id = 2")).pixelColor(7, 5), QColor(Qt::blue));

    // Cutting the first record's picture clears its field and keeps the clipboard's copy.
    QGuiApplication::clipboard()->clear();
    ASSERT_TRUE(ds.first());
    ASSERT_TRUE(control.CutToClipboard());
    EXPECT_TRUE(control.picture().isNull());
    EXPECT_EQ(QGuiApplication::clipboard()->image().pixelColor(1, 1), QColor(Qt::blue));
    ASSERT_TRUE(ds.post()) << ds.lastError().toStdString();
    // After the cut and post the stored field is NULL.
    EXPECT_TRUE(stored("SELECT pic FROM pics WHERE id = 1").isNull());

    // Nothing to cut now; a read-only control pastes nothing.
    EXPECT_FALSE(control.CutToClipboard());
    // The flag is set on the block directly; PasteFromClipboard reads it each time.
    control.block().ReadOnly = true;
    EXPECT_FALSE(control.PasteFromClipboard());
    EXPECT_EQ(ds.state(), DatasetState::Browse);
    EXPECT_TRUE(control.picture().isNull());
}

// The window must be active before the label can take focus and get the shortcut keys.
TEST_F(DataImageRichText, ImageMenuShortcutsWorkWhileTheImageHasTheFocus) {
    openTable(ds, "pics");
    AuDBImage& control = image(&ds);
    host.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    control.label()->setFocus();
    ASSERT_TRUE(control.label()->hasFocus());

    // Ctrl+C copies record 1's picture; Ctrl+V then pastes it into record 2 and starts an edit.
    QTest::keyClick(control.label(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->image().pixelColor(1, 1), QColor(Qt::blue));
    ASSERT_TRUE(ds.next());
    QTest::keyClick(control.label(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(ds.state(), DatasetState::Edit);
    EXPECT_EQ(control.picture().pixelColor(1, 1), QColor(Qt::blue));
}

// Unbound, cut and paste are refused even with a picture on the clipboard; copy still gives the
// full 40 x 30 picture.
TEST_F(DataImageRichText, ImageWithoutDataSourceCutsAndPastesNothing) {
    AuDBImage& control = image(nullptr);
    ASSERT_TRUE(control.LoadImageFromFile(redPng()));
    QGuiApplication::clipboard()->setImage(solid({4, 4}, Qt::green));
    EXPECT_FALSE(control.PasteFromClipboard());
    EXPECT_FALSE(control.CutToClipboard());
    EXPECT_EQ(control.picture().pixelColor(20, 15), QColor(Qt::red));
    control.CopyToClipboard();
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(40, 30));
}

// Each row is read-only flag, picture present, clipboard picture, then the enabled captions. For
// example {false, true, false}: a picture but an empty clipboard enables Load, Cut and Copy but
// not Paste. Read-only leaves at most Copy, and only when there is a picture.
TEST_F(DataImageRichText, ImageMenuEnablesItsItemsAsItOpens) {
    const QStringList all = {"Load from File...", "Cut", "Copy", "Paste"};
    const struct {
        bool readOnly;
        bool picture;
        bool clipboardPicture;
        QStringList enabled;
    } cases[] = {
        {false, false, false, {"Load from File..."}},
        {false, true, false, {"Load from File...", "Cut", "Copy"}},
        {false, false, true, {"Load from File...", "Paste"}},
        {false, true, true, all},
        {true, true, true, {"Copy"}},
        {true, false, true, {}},
    };
    for (const auto& c : cases) {
        // Each case makes a new control with its own menu; earlier controls stay under root.
        AuDBImage& control = image(nullptr, c.readOnly);
        if (c.picture) {
            ASSERT_TRUE(control.LoadImageFromFile(redPng()));
        }
        if (c.clipboardPicture)
            QGuiApplication::clipboard()->setImage(solid({4, 4}, Qt::green));
        else
            QGuiApplication::clipboard()->clear();

        // The menu opens on the control's context-menu request.
        QMenu& menu = *control.popMenu();
        // The request goes straight to the label, so the window needs no mouse.
        QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(5, 5), QPoint(5, 5));
        QCoreApplication::sendEvent(control.label(), &request);
        EXPECT_TRUE(menu.isVisible());
        EXPECT_EQ(enabledItems(menu), c.enabled) << c.readOnly << c.picture << c.clipboardPicture;
        // Closed so that only the next case's menu is open when it is checked.
        menu.close();
    }

    // The items, their shortcuts, and no accelerators of their own.
    AuDBImage& control = image(nullptr);
    // Separators are listed as "-" and items as caption, a space, then shortcut text.
    QStringList shown;
    for (const QAction* item : control.popMenu()->actions())
        shown << (item->isSeparator() ? QStringLiteral("-")
                                      : item->text() + u' ' + item->shortcut().toString());
    EXPECT_EQ(shown,
              QStringList({"Load from File... Ctrl+L", "-", "Cut Ctrl+X", "Copy Ctrl+C", "Paste Ctrl+V"}));
}

// Record 2, whose pic is NULL, takes the chosen picture.
TEST_F(DataImageRichText, ImageMenuLoadsThePictureTheHostsDialogChooses) {
    openTable(ds, "pics");
    ASSERT_TRUE(ds.setRecNo(2));
    AuDBImage& control = image(&ds);
    // The menu is never opened here, so updateMenu sets the enabled states before an item is
    // triggered.
    control.updateMenu();
    // One queued answer serves one dialog.
    form.testHost.fileAnswers.push_back(redPng());
    menuItem(*control.popMenu(), "Load from File...")->trigger();

    ASSERT_EQ(form.testHost.calls.size(), 1);
    // The host logs the request with its filter; the filter must start with "All pictures (" and
    // include *.png.
    EXPECT_TRUE(form.testHost.calls[0].startsWith("open dialog All pictures ("))
        << form.testHost.calls[0].toStdString();
    EXPECT_TRUE(form.testHost.calls[0].contains("*.png")) << form.testHost.calls[0].toStdString();
    EXPECT_EQ(ds.state(), DatasetState::Edit);
    EXPECT_EQ(control.picture().size(), QSize(40, 30));

    // A cancelled dialog changes nothing.
    ASSERT_TRUE(ds.post());
    // No answer is queued this time, so the second dialog is cancelled: it is logged but changes
    // nothing.
    menuItem(*control.popMenu(), "Load from File...")->trigger();
    EXPECT_EQ(form.testHost.calls.size(), 2);
    EXPECT_EQ(ds.state(), DatasetState::Browse);
}

// ---- rich text --------------------------------------------------------------

const QByteArray kRtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Plain {\\b Bold} end\\par}";

// Unbound control; the file is read as RTF because it starts with the rich text start.
TEST_F(DataImageRichText, RichTextLoadsRtfAndPlainTextFilesAndStreams) {
    AuDBRichText& control = richText(nullptr);
    ASSERT_TRUE(control.LoadRichTextFromFile(writeFile("doc.rtf", kRtf)));
    QTextDocument& document = *control.editor()->document();
    EXPECT_EQ(document.toPlainText(), QStringLiteral("Plain Bold end"));
    QTextCursor at(&document);
    // Position 8 follows the 'o' of "Bold", so charFormat reports that letter's bold weight.
    at.setPosition(8); // inside "Bold"
    EXPECT_EQ(at.charFormat().fontWeight(), QFont::Bold);
    // Only the first load's Change event is checked.
    EXPECT_EQ(form.changes, 1);

    // Text without the rich text start is plain text in the Windows code page.
    ASSERT_TRUE(control.LoadRichTextFromFile(writeFile("doc.txt", "caf\xe9 {\\b not rtf}\r\nline 2")));
    EXPECT_EQ(document.toPlainText(), QStringLiteral(u"caf\u00e9 {\\b not rtf}\nline 2"));

    // Streams take the same RTF detection as files.
    QBuffer in;
    in.setData(kRtf);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    ASSERT_TRUE(control.LoadRichTextFromStream(in));
    EXPECT_EQ(document.toPlainText(), QStringLiteral("Plain Bold end"));

    // Showing the block again keeps what was loaded into the unbound control.
    control.modelChanged();
    EXPECT_EQ(document.toPlainText(), QStringLiteral("Plain Bold end"));

    // A file that can not be read changes nothing.
    EXPECT_FALSE(control.LoadRichTextFromFile(dir.filePath("missing.rtf")));
    EXPECT_EQ(document.toPlainText(), QStringLiteral("Plain Bold end"));
    // Even the failed load shows no box.
    EXPECT_TRUE(sink.messages.isEmpty());
}

// Plain text is loaded, saved as RTF and read back through readRtf to the same two lines.
TEST_F(DataImageRichText, RichTextSavesRtfThatReadsBack) {
    AuDBRichText& control = richText(nullptr);
    ASSERT_TRUE(control.LoadRichTextFromFile(writeFile("doc.txt", "first\r\nsecond")));
    const QString saved = dir.filePath("saved.rtf");
    ASSERT_TRUE(control.SaveRichTextToFile(saved));
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(isRtf(bytes));
    QTextDocument back;
    readRtf(bytes, back);
    EXPECT_EQ(back.toPlainText(), QStringLiteral("first\nsecond"));

    QBuffer out;
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    ASSERT_TRUE(control.SaveRichTextToStream(out));
    // Saving to a stream writes the same bytes as saving to a file, and richText() returns them
    // too.
    EXPECT_EQ(out.data(), bytes);
    EXPECT_EQ(control.richText(), bytes);

    // A path in a missing folder makes the save return false.
    EXPECT_FALSE(control.SaveRichTextToFile(dir.filePath("no/such/folder/x.rtf")));
}

// The control is read-only, yet loading from code still edits notes row 1.
TEST_F(DataImageRichText, RichTextLoadEditsTheBoundRecordAndIgnoresReadOnly) {
    openTable(ds, "notes");
    AuDBRichText& control = richText(&ds, true);
    ASSERT_TRUE(control.LoadRichTextFromFile(writeFile("doc.rtf", kRtf)));
    EXPECT_EQ(ds.state(), DatasetState::Edit);
    EXPECT_EQ(control.editor()->toPlainText(), QStringLiteral("Plain Bold end"));
    ASSERT_TRUE(ds.post()) << ds.lastError().toStdString();

    // The posted field holds RTF, not plain text.
    const QByteArray body = stored("SELECT body FROM notes WHERE id = 1").toByteArray();
    EXPECT_TRUE(isRtf(body));
    QTextDocument back;
    readRtf(body, back);
    EXPECT_EQ(back.toPlainText(), QStringLiteral("Plain Bold end"));
    EXPECT_EQ(control.editor()->toPlainText(), QStringLiteral("Plain Bold end"));
}

// The dataset is never opened, so both loads fail at the edit step.
TEST_F(DataImageRichText, RichTextOnAClosedDatasetShowsItsErrorAndEndsTheLoad) {
    ds.setConnection(db.get());
    ds.setTableName(QStringLiteral("notes"));
    AuDBRichText& control = richText(&ds);
    QBuffer in;
    in.setData(kRtf);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    EXPECT_FALSE(control.LoadRichTextFromStream(in));
    EXPECT_FALSE(control.LoadRichTextFromFile(writeFile("doc.rtf", kRtf)));
    EXPECT_TRUE(control.editor()->toPlainText().isEmpty());
    EXPECT_FALSE(ds.active());
    EXPECT_EQ(form.changes, 0);
    ASSERT_FALSE(ds.lastError().isEmpty());
    const QString box = QStringLiteral(": ") + ds.lastError();
    // Each failed load shows one box, so the same text appears twice; no Change event was raised.
    EXPECT_EQ(sink.messages, QStringList({box, box}));

    // For actions, which assign the document, the error is raised.
    sink.messages.clear();
    try {
        // assignRichText is the action path and throws the dataset error instead.
        control.assignRichText(kRtf);
        ADD_FAILURE() << "the refused edit state was not raised";
    } catch (const ActionError& error) {
        EXPECT_EQ(error.message, ds.lastError());
    }
    EXPECT_TRUE(control.editor()->toPlainText().isEmpty());
    EXPECT_TRUE(sink.messages.isEmpty());
}

TEST_F(DataImageRichText, RichTextKeepsUnicodeOfTextAndByteFieldsThroughEditAndPost) {
    test::execAll(*db, {"CREATE TABLE docs (id INTEGER PRIMARY KEY, body TEXT, data BLOB)"});
    QSqlQuery insert(db->database());
    ASSERT_TRUE(insert.prepare("INSERT INTO docs VALUES (1, ?, ?)"));
    // Non-Latin letters are bound straight into the TEXT column.
    insert.addBindValue(QStringLiteral(u"\u03A9mega \u0141\u00F3d\u017A"));
    insert.addBindValue(QByteArray("{\\rtf1\\ansi\\uc1 \\u937?mega \\u321?\\'f3d\\u378?\\par}"));
    ASSERT_TRUE(insert.exec());
    openTable(ds, "docs");
    const struct {
        const char* field;
        const char* storedType;
    } cases[] = {{"body", "text"}, {"data", "blob"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        AuDBRichText& control = add<AuDBRichText, DBRichTextBlock>(
            [&c](DBRichTextBlock& b) { b.DataField = QString::fromLatin1(c.field); }, &ds);
        // The first check proves that both storage forms decode to the same text.
        QTextEdit& editor = *control.editor();
        EXPECT_EQ(editor.toPlainText(), QStringLiteral(u"\u03A9mega \u0141\u00F3d\u017A"));

        editor.moveCursor(QTextCursor::End);
        // Typed as a keyboard with these letters sends them.
        QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral(u" \u00DF\u4E2D"));
        QCoreApplication::sendEvent(&editor, &typed);
        EXPECT_EQ(ds.state(), DatasetState::Edit);
        ASSERT_TRUE(ds.post()) << ds.lastError().toStdString();
        // SQLite's typeof shows whether the post kept text as text and bytes as a blob.
        EXPECT_EQ(
            stored(QStringLiteral("SELECT typeof(%1) FROM docs").arg(QLatin1String(c.field))).toString(),
            QLatin1String(c.storedType));

        // Read back from the database by a second control.
        ASSERT_TRUE(ds.refresh());
        AuDBRichText& again = add<AuDBRichText, DBRichTextBlock>(
            [&c](DBRichTextBlock& b) { b.DataField = QString::fromLatin1(c.field); }, &ds);
        EXPECT_EQ(again.editor()->toPlainText(),
                  QStringLiteral(u"\u03A9mega \u0141\u00F3d\u017A \u00DF\u4E2D"));
    }
}

// Writing the [RichText] property from an action edits the bound record the same way a load does.
TEST_F(DataImageRichText, RichTextAssignedByAnActionEditsTheRecord) {
    openTable(ds, "notes");
    AuDBRichText& control = richText(&ds);
    ASSERT_EQ(WriteProperty(nullptr, control.object(), QStringLiteral("[RichText]"),
                            TAuValue::richText(kRtf, vidRichText)),
              WriteResult::Done);
    EXPECT_EQ(ds.state(), DatasetState::Edit);
    EXPECT_EQ(control.editor()->toPlainText(), QStringLiteral("Plain Bold end"));
    ASSERT_TRUE(ds.post()) << ds.lastError().toStdString();
    QTextDocument back;
    readRtf(stored("SELECT body FROM notes WHERE id = 1").toByteArray(), back);
    EXPECT_EQ(back.toPlainText(), QStringLiteral("Plain Bold end"));

    // Unbound, only what the control shows changes.
    AuDBRichText& loose = richText(nullptr);
    WriteProperty(nullptr, loose.object(), QStringLiteral("[RichText]"),
                  TAuValue::richText("{\\rtf1 loose}", vidRichText));
    EXPECT_EQ(loose.editor()->toPlainText(), QStringLiteral("loose"));
    EXPECT_EQ(ds.state(), DatasetState::Browse);
}

// For each setting, selects all text in an unfocused editor and counts viewport pixels exactly
// equal to the active highlight colour. Hidden means none; shown means more than 50, which the
// wide M glyphs easily reach.
TEST_F(DataImageRichText, RichTextHidesItsSelectionWithoutTheFocusUnlessTold) {
    for (const bool hide : {true, false}) {
        AuDBRichText& control = add<AuDBRichText, DBRichTextBlock>(
            [hide](DBRichTextBlock& b) { b.HideSelection = hide; }, nullptr);
        QTextEdit& editor = *control.editor();
        ASSERT_TRUE(control.LoadRichTextFromFile(writeFile("doc.txt", "MMMMMMMM MMMMMMMM")));
        editor.selectAll();
        ASSERT_FALSE(editor.hasFocus());
        const QColor highlight = editor.palette().color(QPalette::Active, QPalette::Highlight);
        const QImage shown = editor.viewport()->grab().toImage();
        int highlighted = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                highlighted += shown.pixelColor(x, y) == highlight;
        if (hide)
            EXPECT_EQ(highlighted, 0);
        else
            EXPECT_GT(highlighted, 50);
    }
}

TEST_F(DataImageRichText, RichTextMenuLoadsTheFileTheHostsDialogChoosesUnlessReadOnly) {
    AuDBRichText& control = richText(nullptr);
    // The rich text menu has a single item, Load from File..., with shortcut Ctrl+L.
    ASSERT_EQ(control.popMenu()->actions().size(), 1);
    QAction* load = control.popMenu()->actions().first();
    EXPECT_EQ(load->text(), QStringLiteral("Load from File..."));
    EXPECT_EQ(load->shortcut(), QKeySequence(QStringLiteral("Ctrl+L")));

    control.updateMenu();
    ASSERT_TRUE(load->isEnabled());
    form.testHost.fileAnswers.push_back(writeFile("doc.rtf", kRtf));
    load->trigger();
    // The exact filter string passed to the host's dialog.
    EXPECT_EQ(form.testHost.calls,
              QStringList({"open dialog Rich Text Files (*.rtf);;Text Files (*.txt)||"}));
    EXPECT_EQ(control.editor()->toPlainText(), QStringLiteral("Plain Bold end"));

    // The read-only flag is looked at when the menu opens.
    control.block().ReadOnly = true;
    // Changing the flag alone leaves the item enabled until the menu opens again.
    EXPECT_TRUE(load->isEnabled());
    QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(5, 5), QPoint(5, 5));
    // The request goes to the editor's viewport, where the editor takes mouse events.
    QCoreApplication::sendEvent(control.editor()->viewport(), &request);
    EXPECT_TRUE(control.popMenu()->isVisible());
    EXPECT_FALSE(load->isEnabled());
    control.popMenu()->close();
}

} // namespace
