// The plain Qt Widgets side of the start-up benchmark: one window holding the
// natural Qt widget of each object listed in a file written by
// StartupBench.cpp. Its first line is the window's width and height, then
// one line per object: kind, parent line (0 for the first object) or -1 for
// the window, left, top, width, height, name. It closes the window as the
// built application does whose OnShow list exits.
//
//   bench_startup_plain [--count] FILE
//
// --count prints how many widgets the program made.
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextEdit>
#include <QTextStream>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <cstdio>
#include <vector>

namespace {

struct Made {
    QWidget* widget = nullptr;
    QWidget* childParent = nullptr; // where the object's children go
};

Made makeWidget(const QString& kind, const QString& name, QWidget* parent) {
    const auto plain = [](QWidget* w) { return Made{w, w}; };
    if (kind == u"otTabSheet") {
        auto* page = new QWidget;
        if (auto* tabs = qobject_cast<QTabWidget*>(parent)) tabs->addTab(page, name);
        return plain(page);
    }
    if (kind == u"otScrollBox") {
        auto* area = new QScrollArea(parent);
        auto* content = new QWidget;
        content->resize(area->size());
        area->setWidget(content);
        return {area, content};
    }
    if (kind == u"otTimer") {
        new QTimer(parent);
        return {};
    }
    if (kind == u"otPanel" || kind == u"otBevel" || kind == u"otSplitter") {
        auto* frame = new QFrame(parent);
        frame->setFrameShape(QFrame::Panel);
        return plain(frame);
    }
    if (kind == u"otTabNotebook") return plain(new QTabWidget(parent));
    if (kind == u"otGroupBox") return plain(new QGroupBox(name, parent));
    if (kind == u"otStandardButton") return plain(new QPushButton(name, parent));
    if (kind == u"otImageButton") {
        auto* button = new QToolButton(parent);
        button->setText(name);
        return plain(button);
    }
    if (kind == u"otEdit") return plain(new QLineEdit(name, parent));
    if (kind == u"otMaskEdit") {
        auto* edit = new QLineEdit(parent);
        edit->setInputMask(QStringLiteral("999-999;_"));
        return plain(edit);
    }
    if (kind == u"otSpinEdit") return plain(new QSpinBox(parent));
    if (kind == u"otCheckBox") return plain(new QCheckBox(name, parent));
    if (kind == u"otRadioButton") return plain(new QRadioButton(name, parent));
    if (kind == u"otComboBox" || kind == u"otColorBox") {
        auto* combo = new QComboBox(parent);
        combo->addItems({name, QStringLiteral("two"), QStringLiteral("three")});
        return plain(combo);
    }
    if (kind == u"otListBox" || kind == u"otListView") {
        auto* list = new QListWidget(parent);
        list->addItems({name, QStringLiteral("two"), QStringLiteral("three")});
        return plain(list);
    }
    if (kind == u"otTreeView") {
        auto* tree = new QTreeWidget(parent);
        auto* item = new QTreeWidgetItem(tree, {name});
        new QTreeWidgetItem(item, {QStringLiteral("child")});
        return plain(tree);
    }
    if (kind == u"otMemo") return plain(new QPlainTextEdit(name, parent));
    if (kind == u"otRichText") return plain(new QTextEdit(name, parent));
    if (kind == u"otDateTimePicker") return plain(new QDateTimeEdit(parent));
    if (kind == u"otTrackBar") return plain(new QSlider(Qt::Horizontal, parent));
    if (kind == u"otProgressBar") return plain(new QProgressBar(parent));
    if (kind == u"otScrollBar") return plain(new QScrollBar(Qt::Horizontal, parent));
    if (kind == u"otMonthCalendar") return plain(new QCalendarWidget(parent));
    if (kind == u"otMultilineText") {
        auto* label = new QLabel(name, parent);
        label->setWordWrap(true);
        return plain(label);
    }
    if (kind == u"otSimpleText" || kind == u"otImage") return plain(new QLabel(name, parent));
    return plain(new QWidget(parent));
}

bool addWidgets(const QString& file, QWidget& window) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly | QIODevice::Text)) return false;
    QTextStream text(&in);
    const QStringList size = text.readLine().split(u' ');
    if (size.size() != 2) return false;
    window.resize(size[0].toInt(), size[1].toInt());
    std::vector<QWidget*> parents;
    while (!text.atEnd()) {
        const QStringList f = text.readLine().split(u' ');
        if (f.size() != 7) return false;
        const int parent = f[1].toInt();
        QWidget* host = parent < 0 || size_t(parent) >= parents.size() ? &window : parents[size_t(parent)];
        const Made made = makeWidget(f[0], f[6], host);
        if (made.widget) made.widget->setGeometry(f[2].toInt(), f[3].toInt(), f[4].toInt(), f[5].toInt());
        parents.push_back(made.childParent ? made.childParent : &window);
    }
    return true;
}

// Closes itself as a built application's form does whose OnShow list exits:
// from a 10 ms single-shot timer started when it is shown. The program ends
// with its last window.
class Window final : public QWidget {
  protected:
    void showEvent(QShowEvent* event) override {
        QWidget::showEvent(event);
        if (!event->spontaneous()) QTimer::singleShot(10, this, &QWidget::close);
    }
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    const bool count = arguments.removeAll(QStringLiteral("--count")) > 0;
    Window window;
    window.setWindowTitle(QStringLiteral("Plain"));
    if (arguments.isEmpty() || !addWidgets(arguments.first(), window)) {
        std::fprintf(stderr, "bench_startup_plain: cannot read %s\n",
                     qPrintable(arguments.value(0, QStringLiteral("(no file)"))));
        return 1;
    }
    if (count) std::printf("%lld\n", static_cast<long long>(QApplication::allWidgets().size()));
    window.show();
    return app.exec();
}
