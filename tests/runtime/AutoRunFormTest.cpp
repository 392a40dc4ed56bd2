// The runtime form: its settings from the form stream, placement and fades,
// the event routing of its objects, go-to-form, closing and the form
// commands that open and close windows.
#include "runtime/AutoRunForm.h"
#include "actions/PropertyTable.h"
#include "actions/ValueSources.h"
#include "model/ProjectFile.h"
#include "model/StreamPrimitives.h"
#include "objects/containers/PanelBlock.h"
#include "objects/inputs/ListViewBlock.h"
#include "objects/inputs/TreeViewBlock.h"
#include "runtime/FormPlacement.h"
#include "runtime/RuntimeTestSupport.h"
#include "runtime/Startup.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace dovetrel;
using namespace dovetrel::test;

namespace {

// Fills a 16 x 16 image with the colour, encodes it as PNG into an in-memory buffer and tags the
// bytes with the picture class name "TPngImage", which is how the form icon is given here.
TPicture pngPicture(QColor color) {
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(color);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return TPicture{QStringLiteral("TPngImage"), buffer.data()};
}

// Resolves an object path through the form's session to its live widget; returns null when the
// path is unknown or the object has no control, so callers check the result first.
QWidget* widgetOf(TAutoRunForm& form, const QString& path) {
    TAuObject* object = form.session().findObject(path);
    return object && controlOf(*object) ? controlOf(*object)->widget() : nullptr;
}

// Returns the first visible top-level runtime form with this caption; hidden or deleted windows
// are skipped, so a null result also shows that a window has gone.
TAutoRunForm* openWindow(const QString& caption) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* form = qobject_cast<TAutoRunForm*>(w);
            form && form->windowTitle() == caption && form->isVisible())
            return form;
    return nullptr;
}

// Records each fade step instead of waiting through it.
class StepRecordingForm final : public TAutoRunForm {
  public:
    using TAutoRunForm::TAutoRunForm;
    // The alpha value seen at each pause, in order.
    std::vector<int> steps;

  protected:
    // Each pause logs the current alpha and returns at once, so a fade runs through without
    // waiting and its steps can be compared.
    void fadePause() override { steps.push_back(alphaValue()); }
};

// Every test in this group shares one RuntimeFixture, which holds the project, the run context and
// the message sink.
class AutoRunFormTest : public ::testing::Test {
  protected:
    RuntimeFixture fixture;
    // Bound to fixture.sink, which works only because `fixture` is declared first and so is built
    // first.
    RecordingSink& sink = fixture.sink;
};

TEST_F(AutoRunFormTest, LoadingAFormAppliesItsSettings) {
    TFormModel model = newForm(QStringLiteral("Orders"));
    TFormSettings& s = model.Settings;
    s.BorderStyle = 1;      // single: not resizable
    s.BorderIcons = 0b0011; // system menu and minimise
    s.FormStyle = 3;        // stay on top
    s.FormAlpha = 50;
    s.Icon = pngPicture(Qt::red);
    TMenuItemData quit;
    quit.Caption = QStringLiteral("Quit");
    // PackActions stores the Quit1 action list in the item's Hint; triggering the menu item later
    // runs that list, which logs "Orders:menu".
    ASSERT_TRUE(PackActions(QStringLiteral("Quit1"), {say("menu")}, quit.Hint, sink));
    TMenuItemData file;
    file.Caption = QStringLiteral("&File");
    file.Items = {quit};
    s.MainMenu = {file};
    s.StatusBarHeight = 23;
    // The second panel's first field, 2, gives a horizontally centred label, and its last field is
    // the panel width, as the checks below show.
    s.StatusPanels = {{0, QStringLiteral("Ready"), 120}, {2, QStringLiteral("Total"), 50}};
    s.FormPosition = fpDesigned;
    // Designed placement adds the margin and the work area's origin to the designed point; here
    // that gives (10 + 5, 20 + 5) = (15, 25), the position checked below.
    s.FormPositionMargin = 5;
    s.FormPositionX = 10;
    s.FormPositionY = 20;
    s.Width = 400;
    s.Height = 300;
    TMenuItemData copy;
    copy.Caption = QStringLiteral("Copy");
    ASSERT_TRUE(PackActions(QStringLiteral("Copy1"), {say("popup")}, copy.Hint, sink));
    // The popup menu belongs to the Save button, but its Copy1 list runs with the form as context
    // and logs under the form's caption.
    addObject(*model.Root, otStandardButton, QStringLiteral("Save"))->PopupMenu = std::vector{copy};
    addProjectForm(fixture.project, QStringLiteral("Orders"), model);

    TAutoRunForm form(fixture.run);
    ASSERT_TRUE(LoadFormData(*fixture.project.Forms[0], form, false));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Orders"));
    const Qt::WindowFlags flags = form.windowFlags();
    EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(form.size(), QSize(400, 300));
    // Border style 1 fixes the size, so the minimum and maximum sizes are equal.
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    // 50 % without a fade: 50 * 255 div 100.
    EXPECT_TRUE(form.alphaBlend());
    // 50 * 255 = 12750, and integer division by 100 gives 127.
    EXPECT_EQ(form.alphaValue(), 127);
    // Multiplying the window opacity back by 255 and rounding gives 127 again.
    EXPECT_EQ(qRound(form.windowOpacity() * 255), 127);
    EXPECT_FALSE(form.windowIcon().isNull());
    EXPECT_EQ(form.pos(), QPoint(15, 25));
    ASSERT_TRUE(form.session().findObject(QStringLiteral("Save")));
    // The Save button's widget is inside the form's widget tree, which shows the object tree was
    // built under the window.
    EXPECT_TRUE(form.isAncestorOf(widgetOf(form, QStringLiteral("Save"))));

    // Only direct children are counted, so the labels are the two status panels and nothing nested
    // inside them.
    const QList<QLabel*> panels = form.statusBar()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(panels.size(), 2);
    EXPECT_TRUE(form.statusBar()->isVisibleTo(&form));
    EXPECT_EQ(form.statusBar()->height(), 23);
    EXPECT_EQ(panels[0]->text(), QStringLiteral("Ready"));
    EXPECT_EQ(panels[0]->width(), 120);
    EXPECT_EQ(panels[1]->text(), QStringLiteral("Total"));
    EXPECT_TRUE(panels[1]->alignment() & Qt::AlignHCenter);

    ASSERT_TRUE(form.menuBar()->isVisibleTo(&form));
    ASSERT_EQ(form.menuBar()->actions().size(), 1);
    QMenu* fileMenu = form.menuBar()->actions()[0]->menu();
    ASSERT_TRUE(fileMenu);
    ASSERT_EQ(fileMenu->actions().size(), 1);
    fileMenu->actions()[0]->trigger();
    // Each log entry reads "<form caption>:<text>", so the menu list ran with this form as its
    // context.
    EXPECT_EQ(probeLog(), QStringList{QStringLiteral("Orders:menu")});
    // An object's popup menu runs its items' actions on the form too.
    QMenu* popup = widgetOf(form, QStringLiteral("Save"))->findChild<QMenu*>();
    ASSERT_TRUE(popup);
    ASSERT_EQ(popup->actions().size(), 1);
    popup->actions()[0]->trigger();
    EXPECT_EQ(probeLog(), (QStringList{"Orders:menu", "Orders:popup"}));
}

TEST_F(AutoRunFormTest, AFormWithoutMenuOrPanelsShowsNeither) {
    TFormModel model = newForm(QStringLiteral("Bare"));
    addProjectForm(fixture.project, QStringLiteral("Bare"), model);
    TAutoRunForm form(fixture.run);
    ASSERT_TRUE(LoadFormData(*fixture.project.Forms[0], form, false));
    EXPECT_FALSE(form.menuBar()->isVisibleTo(&form));
    EXPECT_FALSE(form.statusBar()->isVisibleTo(&form));
    // 100 % without a fade leaves the window unblended.
    EXPECT_FALSE(form.alphaBlend());
    EXPECT_EQ(form.windowOpacity(), 1.0);
}

TEST_F(AutoRunFormTest, TheRootFillsTheClientAreaWhateverAlignmentItsRecordStores) {
    // Alignments 0, 1, 4 and 5 are tried in turn; the stored bounds 7, 9, 30 x 20 must not affect
    // the root's placement for any of them.
    for (uint8_t align : {uint8_t(0), uint8_t(1), uint8_t(4), uint8_t(5)}) {
        SCOPED_TRACE(int(align));
        TFormModel model = newForm(QStringLiteral("Loose"));
        model.Root->Align = align;
        model.Root->Left = 7;
        model.Root->Top = 9;
        model.Root->Width = 30;
        model.Root->Height = 20;
        // There is no reset between iterations, so each pass adds a form and loads the last one.
        addProjectForm(fixture.project, QStringLiteral("Loose"), model);
        TAutoRunForm form(fixture.run);
        ASSERT_TRUE(LoadFormData(*fixture.project.Forms.back(), form, false));
        form.show();
        for (QSize size : {QSize(400, 300), QSize(250, 500)}) {
            form.resize(size);
            // The posted resize events are flushed and the layout activated, so geometries are
            // current before they are compared.
            QApplication::sendPostedEvents();
            form.centralWidget()->layout()->activate();
            // The root object's widget is found by its object name, "PagePanel".
            QWidget* root = form.findChild<QWidget*>(QStringLiteral("PagePanel"));
            ASSERT_TRUE(root);
            EXPECT_EQ(root->geometry(), form.centralWidget()->rect());
        }
        // The record keeps what was read.
        EXPECT_EQ(form.rootObject()->Align, align);
        EXPECT_EQ(form.rootObject()->Left, 7);
        EXPECT_EQ(form.rootObject()->Width, 30);
    }
}

TEST_F(AutoRunFormTest, PlacementRules) {
    // A work area below a 30-pixel task bar at the top of an 800 x 600 screen.
    const QRect area(0, 30, 800, 570);
    const QSize w(200, 100);
    const QPoint designed(7, 9);
    struct Case {
        TFormPosition position;
        QRect expected;
    };
    // With margin 10 inside (0, 30, 800, 570): centre x = (800 - 200) / 2 = 300, centre y = 30 +
    // (570 - 100) / 2 = 265, right x = 800 - 10 - 200 = 590, bottom y = 30 + 570 - 10 - 100 = 490.
    // The full-edge cases stretch to 570 - 2 * 10 = 550 high or 800 - 2 * 10 = 780 wide, and
    // designed gives (0 + 10 + 7, 30 + 10 + 9) = (17, 49).
    const Case cases[] = {
        {fpDesigned, {17, 49, 200, 100}},
        {fpCenter, {300, 265, 200, 100}},
        {fpLeftCenter, {10, 265, 200, 100}},
        {fpTopCenter, {300, 40, 200, 100}},
        {fpRightCenter, {590, 265, 200, 100}},
        {fpBottomCenter, {300, 490, 200, 100}},
        {fpLeft, {10, 40, 200, 550}},
        {fpTop, {10, 40, 780, 100}},
        {fpRight, {590, 40, 200, 550}}, // the top is the work area's top plus the margin
        {fpBottom, {10, 490, 780, 100}},
        {fpLeftTopCorner, {10, 40, 200, 100}},
        {fpTopRightCorner, {590, 40, 200, 100}},
        {fpRightBottomCorner, {590, 490, 200, 100}},
        {fpBottomLeftCorner, {10, 490, 200, 100}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlaceForm(c.position, area, 10, w, designed), c.expected) << int(c.position);
    // A window wider than the area: -201 div 2 is -100, truncated toward zero.
    EXPECT_EQ(PlaceForm(fpCenter, QRect(0, 0, 800, 600), 0, QSize(1001, 201), {}),
              QRect(-100, 199, 1001, 201));
}

// A form with default settings is centred on the primary screen, and a width 201 pixels over the
// screen gives x = -201 / 2 = -100, truncated toward zero.
TEST_F(AutoRunFormTest, CentringAWindowWiderThanTheScreenGivesANegativeOffset) {
    const QSize screen = QGuiApplication::primaryScreen()->size();
    TFormModel model = newForm(QStringLiteral("Wide"));
    model.Settings.Width = screen.width() + 201;
    model.Settings.Height = 100;
    addProjectForm(fixture.project, QStringLiteral("Wide"), model);
    TAutoRunForm form(fixture.run);
    ASSERT_TRUE(LoadFormData(*fixture.project.Forms[0], form, false));
    EXPECT_EQ(form.pos().x(), -100);
    // Integer division, as in PlaceForm.
    EXPECT_EQ(form.pos().y(), (screen.height() - 100) / 2);
}

TEST_F(AutoRunFormTest, FadeSteps) {
    // 50 % with steps of 10 %: from 1 by 25 while below 127, then 127.
    EXPECT_EQ(FadeInSteps(1, 50, 10), (std::vector<int>{1, 26, 51, 76, 101, 126}));
    EXPECT_EQ(FadeInSteps(1, 100, 10).back(), 251);
    EXPECT_TRUE(FadeInSteps(1, 0, 10).empty());
    // A step of 0 still moves by 1.
    const std::vector<int> out = FadeOutSteps(127, 0);
    EXPECT_EQ(out.size(), 127u);
    EXPECT_EQ(out.back(), 1);
    // 40 % of 255 is 102 in integer arithmetic: 255, 153, 51, and the next value, -51, is not
    // produced.
    EXPECT_EQ(FadeOutSteps(255, 40), (std::vector<int>{255, 153, 51}));
    EXPECT_EQ(AlphaFromPercent(50), 127);
}

TEST_F(AutoRunFormTest, AFadingFormStartsTransparentAndFadesToItsAlpha) {
    TFormModel model = newForm(QStringLiteral("Fading"));
    model.Settings.FormFade = true;
    model.Settings.FormAlpha = 50;
    model.Settings.FormFadeOutStep = 0;
    addProjectForm(fixture.project, QStringLiteral("Fading"), model);
    StepRecordingForm form(fixture.run);
    ASSERT_TRUE(LoadFormData(*fixture.project.Forms[0], form, false));
    EXPECT_TRUE(form.alphaBlend());
    // After loading, a fading form starts at alpha 0 with blending on; the fade-in starts only
    // when the window is shown.
    EXPECT_EQ(form.alphaValue(), 0);
    form.show();
    // The fade-in runs after show through the event loop, so the test waits up to 5 seconds for
    // the target alpha of 127.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.alphaValue() == 127; }, 5000));
    // The pauses see 1 to 126 in steps of 25; the final 127 is set after the last pause.
    EXPECT_EQ(form.steps, (std::vector<int>{1, 26, 51, 76, 101, 126}));

    form.steps.clear();
    // FormFadeOutStep 0 moves by 1, so the fade-out pauses 127 times, from 127 down to 1, and
    // leaves alpha at 1.
    form.DoFadeOut();
    EXPECT_EQ(form.steps.size(), 127u);
    EXPECT_EQ(form.alphaValue(), 1);
}

// Another window's timer closes this one during a fade pause, and the
// pause lets the deferred deletions run, as the window system's flush does.
class ClosedWhileFadingForm final : public TAutoRunForm {
  public:
    // Owned by the test, so it outlives the form and can still be read after the form is deleted.
    struct Probe {
        int pauses = 0;
        bool freed = false;
        bool freedInPause = false;
    };
    ClosedWhileFadingForm(RunContext& run, Probe& probe) : TAutoRunForm(run), m_probe(probe) {}
    // Recording the deletion in the probe lets the test see it without touching the deleted
    // window.
    ~ClosedWhileFadingForm() override { m_probe.freed = true; }

  protected:
    void fadePause() override {
        Probe& probe = m_probe; // `this` may be gone after the deletions
        // On the second pause the window closes itself, in the middle of its fade-in.
        if (++probe.pauses == 2) close();
        // Deferred deletions are flushed here, so a deletion already scheduled during the fade
        // would happen inside the pause and set freedInPause.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (probe.freed) probe.freedInPause = true;
    }

  private:
    Probe& m_probe;
};

TEST_F(AutoRunFormTest, AWindowClosedDuringItsFadeInIsFreedOnlyAfterTheFade) {
    TFormModel model = newForm(QStringLiteral("Closing"));
    model.Settings.FormFade = true;
    model.Settings.FormAlpha = 100;
    model.Settings.FormFadeInStep = 10;
    model.Settings.FormFadeOutStep = 10;
    addProjectForm(fixture.project, QStringLiteral("Closing"), model);
    ClosedWhileFadingForm::Probe probe;
    // Created on the heap and never deleted by the test, because CloseFree makes closing free the
    // window; `probe.freed` tracks that.
    auto* form = new ClosedWhileFadingForm(fixture.run, probe);
    form->CloseFree = true;
    ASSERT_TRUE(LoadFormData(*fixture.project.Forms[0], *form, false));
    form->show();
    // Waits up to 5 seconds for the destructor to run once the fades have finished.
    ASSERT_TRUE(QTest::qWaitFor([&] { return probe.freed; }, 5000));
    EXPECT_FALSE(probe.freedInPause);
    // Two fade-in pauses (1, 26), the close's fade-out (26, 1), and the
    // fade-in went no further.
    EXPECT_EQ(probe.pauses, 4);
}

TEST_F(AutoRunFormTest, BorderSettingsAsWindowFlags) {
    struct Case {
        uint8_t style, icons;
        Qt::WindowFlags present, absent;
        bool fixed;
    };
    // Each case gives the border style, the icon bits, flags that must all be set, flags that must
    // all be clear, and whether the size is fixed.
    const Case cases[] = {
        {0, 0b0111, Qt::FramelessWindowHint, Qt::WindowTitleHint, false},
        {1, 0b0111, Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint, Qt::FramelessWindowHint,
         true},
        {2, 0b0001, Qt::WindowCloseButtonHint, Qt::WindowMinimizeButtonHint, false},
        // Without the system menu there are no buttons at all.
        {2, 0b0110, Qt::WindowTitleHint, Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint, false},
        {3, 0b1111, Qt::WindowContextHelpButtonHint,
         Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint, true},
        {4, 0b0111, Qt::WindowCloseButtonHint, Qt::WindowMaximizeButtonHint, true},
        {5, 0b0111, Qt::WindowCloseButtonHint, Qt::WindowMinimizeButtonHint, false},
    };
    for (const Case& c : cases) {
        TFormSettings s;
        s.BorderStyle = c.style;
        s.BorderIcons = c.icons;
        const Qt::WindowFlags flags = FormWindowFlags(s);
        EXPECT_EQ(flags & c.present, c.present) << int(c.style) << "/" << int(c.icons);
        EXPECT_EQ(flags & c.absent, Qt::WindowFlags()) << int(c.style) << "/" << int(c.icons);
        // Per the table, border styles 1, 3 and 4 fix the size, and styles 0, 2 and 5 do not.
        EXPECT_EQ(FixedSizeBorder(c.style), c.fixed) << int(c.style);
    }
    TFormSettings dialog;
    dialog.BorderStyle = 3;
    // WindowType_Mask keeps only the window-type bits: border style 3 makes a dialog window and
    // style 4 a tool window.
    EXPECT_EQ(FormWindowFlags(dialog) & Qt::WindowType_Mask, Qt::Dialog);
    dialog.BorderStyle = 4;
    EXPECT_EQ(FormWindowFlags(dialog) & Qt::WindowType_Mask, Qt::Tool);
}

TEST_F(AutoRunFormTest, TheTransparentColourLetsTheDesktopThrough) {
    TFormModel model = newForm(QStringLiteral("See-through"));
    // The root panel is painted in the transparent colour itself, so the whole client area is cut
    // out of the window mask except the status bar.
    dynamic_cast<PanelBlock&>(*model.Root->Block).Color = 0x0000FF00; // lime
    model.Settings.TransparentColor = true;
    model.Settings.TransparentColorValue = 0x0000FF00;
    model.Settings.StatusPanels = {{0, QStringLiteral("Ready"), 100}};
    model.Settings.Width = 200;
    model.Settings.Height = 150;
    addProjectForm(fixture.project, QStringLiteral("See-through"), model);
    TAutoRunForm form(fixture.run);
    ASSERT_TRUE(LoadFormData(*fixture.project.Forms[0], form, false));
    form.show();
    // The mask is set after the window is shown, so the test waits until it is non-empty.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.mask().isEmpty(); }));
    // (100, 50) lies on the root panel, so it is outside the mask.
    EXPECT_FALSE(form.mask().contains(QPoint(100, 50)));
    // The middle of the status bar row at the bottom of the 150-pixel window stays inside the
    // mask.
    EXPECT_TRUE(form.mask().contains(QPoint(100, 150 - form.statusBar()->height() / 2)));
}

TEST_F(AutoRunFormTest, AMoveHandleDragsTheWindowOnlyWithTheLeftButtonAlone) {
    TFormModel model = newForm(QStringLiteral("Drag"));
    addObject(*model.Root, otPanel, QStringLiteral("Handle"), {0, 0, 100, 40})->MoveHandle = true;
    addObject(*model.Root, otPanel, QStringLiteral("Body"), {0, 50, 100, 40});
    addProjectForm(fixture.project, QStringLiteral("Drag"), model);
    TAutoRunForm form(fixture.run);
    ASSERT_TRUE(LoadFormData(*fixture.project.Forms[0], form, false));

    struct Case {
        const char* name;
        const char* object;
        Qt::MouseButtons held;
        Qt::KeyboardModifiers modifiers;
        QPoint moved;
    };
    const Case cases[] = {
        {"left button on the handle", "Handle", Qt::LeftButton, Qt::NoModifier, {20, 10}},
        {"with Shift", "Handle", Qt::LeftButton, Qt::ShiftModifier, {0, 0}},
        {"with Ctrl", "Handle", Qt::LeftButton, Qt::ControlModifier, {0, 0}},
        {"with a second button", "Handle", Qt::LeftButton | Qt::RightButton, Qt::NoModifier, {0, 0}},
        {"an object without the handle", "Body", Qt::LeftButton, Qt::NoModifier, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The window is reset to (100, 100) for each case, so `moved` is the offset caused by that
        // case alone.
        form.move(100, 100);
        QWidget* w = widgetOf(form, QLatin1String(c.object));
        ASSERT_TRUE(w);
        // The press is always a plain left-button press; only the move's held buttons and
        // modifiers vary between cases.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        QMouseEvent move(QEvent::MouseMove, QPointF(25, 15), w->mapToGlobal(QPointF(25, 15)), Qt::NoButton,
                         c.held, c.modifiers);
        QApplication::sendEvent(w, &move);
        // A drag moves the window by the move point minus the press point: (25 - 5, 15 - 5) = (20,
        // 10).
        EXPECT_EQ(form.pos(), QPoint(100, 100) + c.moved);
        // The press point is recorded in every case, on the Body panel too, whether or not a drag
        // follows.
        EXPECT_EQ(QPoint(form.MoveX, form.MoveY), QPoint(5, 5));
    }
}

TEST_F(AutoRunFormTest, AnAlignedObjectsBoundsAreWhereItsParentPutIt) {
    TFormModel model = newForm(QStringLiteral("Aligned"));
    model.Settings.Width = 300;
    model.Settings.Height = 200;
    TAuObject* client = addObject(*model.Root, otPanel, QStringLiteral("Client"), {0, 0, 100, 100});
    client->Align = 5; // client
    addObject(*client, otEdit, QStringLiteral("Free"), {12, 14, 90, 21});
    addProjectForm(fixture.project, QStringLiteral("Aligned"), model);
    TAutoRunForm form(fixture.run);
    ASSERT_TRUE(LoadFormData(*fixture.project.Forms[0], form, false));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    // Reads a bracketed property through the session and returns its integer value; a failed read
    // is reported but still returns a value.
    auto read = [&](const char* object, const char* name) {
        TAuValue value;
        EXPECT_TRUE(GetAuObjectValue(&form.session(), QLatin1String(object), QLatin1String(name), value));
        return value.IntegerValue;
    };
    const QRect placed = widgetOf(form, QStringLiteral("Client"))->geometry();
    // A width over 200 shows that client alignment stretched the panel well past its stored width
    // of 100.
    ASSERT_GT(placed.width(), 200);
    // For an aligned object the bounds properties report the geometry its parent gave it, not the
    // stored 0, 0, 100 x 100.
    EXPECT_EQ(read("Client", "[Left]"), placed.x());
    EXPECT_EQ(read("Client", "[Top]"), placed.y());
    EXPECT_EQ(read("Client", "[Width]"), placed.width());
    EXPECT_EQ(read("Client", "[Height]"), placed.height());
    // An object placed by its own bounds reads them.
    EXPECT_EQ(read("Client.Free", "[Left]"), 12);
    EXPECT_EQ(read("Client.Free", "[Width]"), 90);
}

TEST_F(AutoRunFormTest, AnActionThatChangesAValueRunsTheKindsChangeList) {
    struct Case {
        TObjectType kind;
        const char* property;
        TAuValue value;
    };
    const Case cases[] = {
        {otEdit, "[Text]", TAuValue::string(QStringLiteral("typed"))},
        {otMaskEdit, "[Text]", TAuValue::string(QStringLiteral("typed"))},
        {otMemo, "[Text]", TAuValue::string(QStringLiteral("two\nlines"))},
        {otSpinEdit, "[Value]", TAuValue::integer(7)},
        {otTrackBar, "[Position]", TAuValue::integer(4)},
        {otScrollBar, "[Position]", TAuValue::integer(30)},
        {otColorBox, "[Color]", TAuValue::integer(0x000000FF, vidColor)},
        {otDateTimePicker, "[DateTime]", TAuValue::number(45000.5, vidDateTime)},
        {otTabNotebook, "[ActiveIndex]", TAuValue::integer(1)},
    };
    for (const Case& c : cases) {
        // The kind's enum name labels failure messages only.
        const char* name = findKindInfo(c.kind)->enumName;
        // Each case resets the project, so Forms[0] below is this case's form.
        ResetProject(fixture.project, false, false, sink);
        TFormModel model = newForm(QStringLiteral("Changes"));
        TAuObject* object = addObject(*model.Root, c.kind, QStringLiteral("Value"), {10, 10, 120, 60});
        // The change is observed through OnMouseUpActions: each write that changes the value logs
        // "Changes:changed" once.
        object->OnMouseUpActions = {say(QStringLiteral("changed"))};
        // A notebook needs two sheets for ActiveIndex 1 to exist.
        if (c.kind == otTabNotebook) {
            addObject(*object, otTabSheet, QStringLiteral("First"));
            addObject(*object, otTabSheet, QStringLiteral("Second"));
        }
        addProjectForm(fixture.project, QStringLiteral("Changes"), model);
        TAutoRunForm form(fixture.run);
        ASSERT_TRUE(LoadFormData(*fixture.project.Forms[0], form, false));
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        probeLog().clear();
        TAuObject& target = *form.session().findObject(QStringLiteral("Value"));

        EXPECT_EQ(WriteProperty(&form.session(), target, QLatin1String(c.property), c.value),
                  WriteResult::Done)
            << name;
        // The write ran the object's list once, with the form's caption.
        EXPECT_EQ(probeLog(), QStringList{QStringLiteral("Changes:changed")}) << name;
        // The same value again changes nothing, and neither does another property.
        EXPECT_EQ(WriteProperty(&form.session(), target, QLatin1String(c.property), c.value),
                  WriteResult::Done)
            << name;
        // The result of the Visible write is not checked; only the log count matters.
        WriteProperty(&form.session(), target, QStringLiteral("[Visible]"), TAuValue::boolean(true));
        // The log still holds the single entry from the first write.
        EXPECT_EQ(probeLog().size(), 1) << name;
    }
}

TEST_F(AutoRunFormTest, ObjectEventsRunTheListsTheirKindIsWiredFor) {
    TFormModel model = newForm(QStringLiteral("Events"));
    TAuObject& root = *model.Root;
    TAuObject* button = addObject(root, otStandardButton, QStringLiteral("Button"), {10, 10, 80, 24});
    button->OnClickActions = {say("button click")};
    button->OnEnterActions = {say("button enter")};
    button->OnLeaveActions = {say("button leave")};
    TAuObject* disabled = addObject(root, otStandardButton, QStringLiteral("Off"), {10, 40, 80, 24});
    disabled->Enable = false;
    disabled->OnEnterActions = {say("disabled enter")};
    TAuObject* edit = addObject(root, otEdit, QStringLiteral("Edit"), {10, 70, 80, 24});
    edit->OnMouseUpActions = {say("edit change")};
    addObject(root, otRichText, QStringLiteral("Rich"), {10, 100, 80, 24})->OnMouseUpActions = {
        say("rich change")};
    TAuObject* timer = addObject(root, otTimer, QStringLiteral("Timer"));
    timer->OnClickActions = {say("timer click")};
    timer->OnMouseUpActions = {say("timer tick")};
    addObject(root, otPanel, QStringLiteral("Panel"))->OnMouseUpActions = {say("panel change")};
    addProjectForm(fixture.project, QStringLiteral("Events"), model);

    TAutoRunForm form(fixture.run);
    ASSERT_TRUE(LoadFormData(*fixture.project.Forms[0], form, false));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // A real mouse click on the button's widget runs its click list.
    QTest::mouseClick(widgetOf(form, QStringLiteral("Button")), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(probeLog(), QStringList{QStringLiteral("Events:button click")});

    struct Case {
        const char* object;
        ObjectEvent event;
        QStringList log;
    };
    // Each case names an object, the event sent to it and the log that must follow; the disabled
    // button, the rich text, the timer's click and the panel's change log nothing.
    const Case cases[] = {
        {"Button", ObjectEvent::MouseEnter, {"Events:button enter"}},
        {"Button", ObjectEvent::MouseLeave, {"Events:button leave"}},
        {"Off", ObjectEvent::MouseEnter, {}},
        {"Edit", ObjectEvent::Change, {"Events:edit change"}},
        // A rich text's change is connected but runs nothing.
        {"Rich", ObjectEvent::Change, {}},
        {"Timer", ObjectEvent::Change, {"Events:timer tick"}},
        {"Timer", ObjectEvent::Click, {}},
        {"Panel", ObjectEvent::Change, {}},
    };
    for (const Case& c : cases) {
        probeLog().clear();
        // objectEvent routes an event as if the object's widget had raised it, without real input.
        form.objectEvent(*form.session().findObject(QLatin1String(c.object)), c.event);
        EXPECT_EQ(probeLog(), c.log) << c.object << " " << int(c.event);
    }
}

TEST_F(AutoRunFormTest, TreeAndListViewsRunTheirItemActions) {
    TFormModel model = newForm(QStringLiteral("Browse"));
    TAuObject* tree = addObject(*model.Root, otTreeView, QStringLiteral("Tree"), {0, 0, 100, 200});
    TAuObject* list = addObject(*model.Root, otListView, QStringLiteral("List"), {100, 0, 200, 200});
    tree->OnMouseUpActions = {say("tree change")};
    list->OnMouseUpActions = {say("list change")};
    // The tree names its associated list view by object name, "List".
    auto& nodes = dynamic_cast<TreeViewBlock&>(*tree->Block);
    nodes.AssociatedListView = QStringLiteral("List");
    TreeNodeData top;
    top.Item.Caption = QStringLiteral("Shop");
    top.Item.ObjectItemActions = {say("shop node")};
    // Shop gets two child nodes, each with its own item list.
    for (const char* name : {"Books", "Music"}) {
        TreeNodeData child;
        child.Item.Caption = QLatin1String(name);
        child.Item.ObjectItemActions = {say(QStringLiteral("%1 node").arg(QLatin1String(name)))};
        top.Nodes.push_back(child);
    }
    // Shop's own list items: three, one more than its child count.
    for (const char* name : {"first", "second", "third"}) {
        TListViewItem item;
        item.Caption = QLatin1String(name);
        item.ObjectItemActions = {say(QStringLiteral("%1 item").arg(QLatin1String(name)))};
        top.Item.ListViewItems.push_back(item);
    }
    nodes.Nodes = {top};
    addProjectForm(fixture.project, QStringLiteral("Browse"), model);

    TAutoRunForm form(fixture.run);
    ASSERT_TRUE(LoadFormData(*fixture.project.Forms[0], form, false));
    TAuObject& liveTree = *form.session().findObject(QStringLiteral("Tree"));
    TAuObject& liveList = *form.session().findObject(QStringLiteral("List"));
    auto& treeBlock = dynamic_cast<TreeViewBlock&>(*liveTree.Block);
    // The checks use the blocks of the objects loaded into the session, which the events below
    // work on.
    auto& listBlock = dynamic_cast<ListViewBlock&>(*liveList.Block);

    // Before the window is shown, selecting a node runs no item actions.
    treeBlock.Nodes[0].Item.Selected = true;
    // Only the tree's own change list runs; Shop's node actions do not.
    form.objectEvent(liveTree, ObjectEvent::TreeViewChange);
    EXPECT_EQ(probeLog(), QStringList{"Browse:tree change"});
    // The list shows the node's items; those below the child count take the children's captions.
    ASSERT_EQ(listBlock.Items.size(), 3u);
    EXPECT_EQ(listBlock.Items[0].Caption, QStringLiteral("Books"));
    EXPECT_EQ(listBlock.Items[1].Caption, QStringLiteral("Music"));
    EXPECT_EQ(listBlock.Items[2].Caption, QStringLiteral("third"));

    form.show();
    // Node actions are held back while CancelTreeViewEvent is set; the test waits until showing
    // the window has cleared it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.session().CancelTreeViewEvent; }));
    probeLog().clear();
    form.objectEvent(liveTree, ObjectEvent::TreeViewChange);
    // Now the change list runs first, then the selected node's own actions.
    EXPECT_EQ(probeLog(), (QStringList{"Browse:tree change", "Browse:shop node"}));

    probeLog().clear();
    listBlock.Items[1].Selected = true;
    form.objectEvent(liveList, ObjectEvent::ListViewChange);
    // The selected item's actions run after the list view's change list.
    EXPECT_EQ(probeLog(), (QStringList{"Browse:list change", "Browse:second item"}));
    // The same item again runs nothing.
    probeLog().clear();
    form.objectEvent(liveList, ObjectEvent::ListViewChange);
    EXPECT_TRUE(probeLog().isEmpty());

    // A double click on an item that stands for a child node selects that node.
    form.objectEvent(liveList, ObjectEvent::DblClick);
    EXPECT_TRUE(treeBlock.Nodes[0].Nodes[1].Item.Selected);
    EXPECT_FALSE(treeBlock.Nodes[0].Item.Selected);
    // Selecting Music raises the tree's change and runs Music's node actions.
    EXPECT_EQ(probeLog(), (QStringList{"Browse:tree change", "Browse:Music node"}));
    // Music has no list items of its own.
    EXPECT_TRUE(listBlock.Items.empty());
    // The window is closed before the test ends.
    form.close();
}

TEST_F(AutoRunFormTest, GoToFormWithAndWithoutKeepingTheWindow) {
    TFormModel first = newForm(QStringLiteral("First"));
    first.Settings.Width = 500;
    first.Settings.Height = 300;
    first.Settings.OnShowActions = {say("first shown")};
    first.Settings.OnCloseActions = {say("first closing")};
    TMenuItemData item;
    item.Caption = QStringLiteral("Help");
    first.Settings.MainMenu = {item};
    addObject(*first.Root, otPanel, QStringLiteral("A"));
    addProjectForm(fixture.project, QStringLiteral("First"), first);
    TFormModel second = newForm(QStringLiteral("Second"));
    second.Settings.Width = 300;
    second.Settings.Height = 200;
    // Border style 0 makes the second form frameless, which shows only when its settings are
    // applied.
    second.Settings.BorderStyle = 0;
    second.Settings.OnShowActions = {say("second shown")};
    second.Settings.OnCloseActions = {say("second closing")};
    second.Settings.StatusPanels = {{0, QStringLiteral("S"), 50}};
    addObject(*second.Root, otPanel, QStringLiteral("B"));
    addProjectForm(fixture.project, QStringLiteral("Second"), second);

    struct Case {
        bool keep;
        QSize size;
        bool menu;
        bool frameless;
        QString closing;
    };
    // When the window is kept, First's size, menu and closing list stay; otherwise the second
    // form's take over. The log prefix is the caption at run time, so both closing lists log as
    // "Second".
    const Case cases[] = {
        {true, {500, 300}, true, false, QStringLiteral("Second:first closing")},
        {false, {300, 200}, false, true, QStringLiteral("Second:second closing")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keep ? "keep size" : "new size");
        probeLog().clear();
        TAutoRunForm form(fixture.run);
        ASSERT_TRUE(LoadFormData(*fixture.project.Forms[0], form, false));
        form.show();
        // The rest of the list still runs with the caption "First", so the go-to takes effect only
        // after the list ends.
        RunEventActions(&form.session(),
                        {act(ctGoToForm, QStringLiteral("Second"), c.keep), say("after go-to")});
        // The switch is complete once the session's form index is 1, the second project form.
        ASSERT_TRUE(QTest::qWaitFor([&] { return form.session().FormIndex == 1; }));
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Second"));
        EXPECT_EQ(form.size(), c.size);
        EXPECT_EQ(form.menuBar()->isVisibleTo(&form), c.menu);
        EXPECT_EQ(bool(form.windowFlags() & Qt::FramelessWindowHint), c.frameless);
        EXPECT_TRUE(form.isVisible());
        EXPECT_TRUE(form.statusBar()->isVisibleTo(&form));
        EXPECT_TRUE(form.session().findObject(QStringLiteral("B")));
        // The first form's objects are gone and the second form's are loaded in their place.
        EXPECT_FALSE(form.session().findObject(QStringLiteral("A")));
        QSignalSpy closed(&form, &TAutoRunForm::closed);
        form.close();
        EXPECT_EQ(closed.count(), 1);
        // Closing releases the root object.
        EXPECT_FALSE(form.rootObject());
        // The new form's OnShow list does not run; the closing list depends on keep size.
        EXPECT_EQ(probeLog(), (QStringList{"First:first shown", "First:after go-to", c.closing}));
    }
}

TEST_F(AutoRunFormTest, ShowFormOpensAModelessWindowThatAnyKeyClosesOnce) {
    TFormModel main = newForm(QStringLiteral("Main"));
    TAuObject* box = addObject(*main.Root, otPanel, QStringLiteral("Box"));
    addObject(*box, otSimpleText, QStringLiteral("Custom"))->OnMouseUpActions = {say("custom")};
    addProjectForm(fixture.project, QStringLiteral("Main"), main);
    TFormModel popup = newForm(QStringLiteral("Popup"));
    popup.Settings.OnCloseActions = {say("closing")};
    addObject(*popup.Root, otPanel, QStringLiteral("Face"))->OnClickActions = {say("click")};
    addProjectForm(fixture.project, QStringLiteral("Popup"), popup);

    TAutoRunForm form(fixture.run);
    // The main form is registered with the run, so a popup can reach it as [MainForm].
    fixture.run.mainForm = &form.session();
    ASSERT_TRUE(LoadFormData(*fixture.project.Forms[0], form, false));
    form.show();
    // "Nowhere" names no form and opens nothing; the list goes on to open Popup.
    RunEventActions(&form.session(), {act(ctShowForm, QStringLiteral("Nowhere")),
                                      act(ctShowForm, QStringLiteral("Popup"), true)});
    // A QPointer becomes null when the window is deleted, which the close check below relies on.
    QPointer<TAutoRunForm> window = openWindow(QStringLiteral("Popup"));
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->session().AnyKeyClose);
    EXPECT_TRUE(window->CloseFree);
    EXPECT_FALSE(window->IsModal);
    EXPECT_EQ(window->session().FormIndex, 1);
    EXPECT_EQ(window->session().parentForm(), &form.session());
    EXPECT_EQ(window->session().mainForm(), &form.session());
    // The main form's custom list runs on the popup that asks for it.
    TAuAction custom = act(ctDoCustomActions, QStringLiteral("[MainForm]"));
    // Param3 gives the object path inside the form named by Param1.
    custom.Param3 = QStringLiteral("Box.Custom");
    RunEventActions(&window->session(), {custom});
    // The same lookup through [ParentForm] reaches the main form as well.
    custom.Param1 = QStringLiteral("[ParentForm]");
    RunEventActions(&window->session(), {custom});
    // Both calls find the same list, and it runs with the popup's caption.
    EXPECT_EQ(probeLog(), (QStringList{"Popup:custom", "Popup:custom"}));
    probeLog().clear();

    QSignalSpy closed(window.data(), &TAutoRunForm::closed);
    // Three key releases, one of them sent to a child widget, must close the window only once.
    QTest::keyRelease(window.data(), Qt::Key_A);
    QTest::keyRelease(widgetOf(*window, QStringLiteral("Face")), Qt::Key_B);
    QTest::keyRelease(window.data(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }));
    EXPECT_EQ(closed.count(), 1);
    EXPECT_EQ(probeLog(), QStringList{"Popup:closing"});
    // Closing the popup leaves the main form open.
    EXPECT_TRUE(form.isVisible());
}

TEST_F(AutoRunFormTest, AClickClosesAnAnyKeyFormAfterItsList) {
    TFormModel popup = newForm(QStringLiteral("Popup"));
    popup.Settings.OnCloseActions = {say("closing")};
    addObject(*popup.Root, otPanel, QStringLiteral("Face"), {0, 0, 100, 100})->OnClickActions = {
        say("click")};
    addProjectForm(fixture.project, QStringLiteral("Popup"), popup);
    // No parent form is given, so the popup has no parent session.
    ShowProjectForm(fixture.run, 0, 0, true, nullptr, 0);
    QPointer<TAutoRunForm> window = openWindow(QStringLiteral("Popup"));
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->session().parentForm());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.data()));
    QTest::mouseClick(widgetOf(*window, QStringLiteral("Face")), Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }));
    // The click list runs in full before the close list.
    EXPECT_EQ(probeLog(), (QStringList{"Popup:click", "Popup:closing"}));
}

TEST_F(AutoRunFormTest, StoredFormDataLoadsIntoAnotherWindowUnchanged) {
    TFormModel model = newForm(QStringLiteral("Stored"));
    model.Settings.StatusPanels = {{1, QStringLiteral("Right"), 80}};
    model.Settings.OnShowActions = {say("shown")};
    TAuObject* panel = addObject(*model.Root, otPanel, QStringLiteral("Panel"), {4, 4, 120, 60});
    addObject(*panel, otEdit, QStringLiteral("Edit"), {2, 2, 60, 20});
    addProjectForm(fixture.project, QStringLiteral("Stored"), model);

    TAutoRunForm first(fixture.run);
    ASSERT_TRUE(LoadFormData(*fixture.project.Forms[0], first, false));
    // DataChanged is set first, to show that storing the form clears it.
    first.session().DataChanged = true;
    TFormData record;
    ASSERT_TRUE(first.StoreFormData(record));
    EXPECT_FALSE(first.session().DataChanged);
    ASSERT_TRUE(record.FormInfoData);
    EXPECT_EQ(record.WebFormCaption, QStringLiteral("Stored"));
    // Only the top-level Panel is counted; Edit sits inside it.
    EXPECT_EQ(record.ObjectInfo.Objects.size(), 1u);

    TAutoRunForm second(fixture.run);
    // Loading clears DataChanged as well.
    second.session().DataChanged = true;
    ASSERT_TRUE(LoadFormData(record, second, false));
    EXPECT_FALSE(second.session().DataChanged);
    ASSERT_TRUE(second.session().findObject(QStringLiteral("Panel.Edit")));
    StreamWriter a(sink), b(sink);
    ASSERT_TRUE(first.SaveToStream(a));
    ASSERT_TRUE(second.SaveToStream(b));
    // Identical bytes from both windows show that the stored record round-trips without loss.
    EXPECT_EQ(a.data(), b.data());
    // Neither the store, the load nor the saves reported anything to the sink.
    EXPECT_TRUE(sink.messages.isEmpty());
}

TEST_F(AutoRunFormTest, ExitEndsTheRunThroughEveryOpenForm) {
    struct Case {
        const char* name;
        TAuActions start, mainShow, dialogShow;
        RuntimeStart expected;
        QStringList log;
    };
    // In each case the log shows that the rest of the list still runs after the exit, that every
    // open form's closing list runs, and that "exit list" is never logged; an exit in the start
    // list leaves the log empty and the dialog unopened.
    const Case cases[] = {
        {"exit in the middle of a list",
         {},
         {say("before"), act(ctExit), say("after")},
         {},
         RuntimeStart::ShowMainForm,
         {"Main:before", "Main:after", "Main:main closing"}},
        {"exit inside a modal form",
         {},
         {act(ctShowFormModal, QStringLiteral("Dialog")), say("back in main")},
         {say("dialog shown"), act(ctExit), say("after exit")},
         RuntimeStart::ShowMainForm,
         {"Dialog:dialog shown", "Dialog:after exit", "Dialog:dialog closing", "Main:back in main",
          "Main:main closing"}},
        {"exit in the start list: the main form is never shown",
         {say("start"), act(ctExit), act(ctShowForm, QStringLiteral("Dialog"))},
         {say("shown")},
         {},
         RuntimeStart::Ended,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        probeLog().clear();
        // Each case builds its own desktop run and project.
        DesktopRun app(sink);
        TFormModel mainForm = newForm(QStringLiteral("Main"));
        mainForm.Settings.OnShowActions = c.mainShow;
        mainForm.Settings.OnCloseActions = {say("main closing")};
        addProjectForm(app.project, QStringLiteral("Main"), mainForm);
        TFormModel dialog = newForm(QStringLiteral("Dialog"));
        dialog.Settings.OnShowActions = c.dialogShow;
        dialog.Settings.OnCloseActions = {say("dialog closing")};
        addProjectForm(app.project, QStringLiteral("Dialog"), dialog);
        app.project.OnStartActions = c.start;
        // The exit list takes only the commands that need no form.
        app.project.OnExitActions = {say("exit list")};

        // StartProject runs the start list and reports whether the main form is to be shown or the
        // run has already ended.
        const RuntimeStart start = StartProject(app);
        EXPECT_EQ(start, c.expected);
        // A run that does not end by itself fails here instead of hanging.
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, qApp, &QCoreApplication::quit);
        guard.start(10000);
        // RunApplication must return 0.
        EXPECT_EQ(RunApplication(start, app, {}), 0);
        // The guard is still active, so the application ended by itself before the 10-second
        // timeout.
        EXPECT_TRUE(guard.isActive());
        EXPECT_EQ(probeLog(), c.log);
        EXPECT_TRUE(app.run.stop);
        // No dialog window is left open after the run.
        EXPECT_FALSE(openWindow(QStringLiteral("Dialog")));
    }
}

} // namespace
