// SPDX-License-Identifier: MIT
// The stored layout of the main window: every control under its name, of its kind, in its
// parent, at its place, with its caption, tooltip and start state; the lists; the pages and
// their tabs; and that nothing a user clicks is hidden or covered.
#include "windowfixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <iterator>
#include <memory>
#include <optional>
#include <vector>

namespace {

enum class Kind {
    SunkenPanel,
    RaisedPanel,
    Group,
    Label, // placed by its top-left corner only
    WrappedLabel, // of fixed size, word-wrapped
    Edit,
    List, // a drop-down list that cannot be typed into
    PatternList, // a drop-down list with an edit field
    Button,
    OkButton,
    Radio,
    Picture,
    Tabs,
    Page,
    Memo,
    UpDown,
    StatusBar,
    StatusText,
};

enum class Mark { None, Checked, Unchecked };

struct Control {
    QString name;
    Kind kind;
    QString parent; // the nearest named ancestor
    QRect place; // relative to the parent; an empty size for a label placed by its corner
    std::optional<QString> text; // caption or text at start, where the layout fixes it
    QString tip;
    bool enabled = true;
    Mark mark = Mark::None;
};

Control control(const QString &name, Kind kind, const QString &parent, QRect place,
                std::optional<QString> text = std::nullopt, const QString &tip = QString())
{
    return Control{ name, kind, parent, place, text, tip };
}

Control label(const QString &name, const QString &parent, int x, int y, const QString &text)
{
    return control(name, Kind::Label, parent, QRect(x, y, 0, 0), text);
}

Control radio(const QString &name, const QString &parent, QRect place, const QString &text,
              Mark mark, bool enabled = true, const QString &tip = QString())
{
    Control c = control(name, Kind::Radio, parent, place, text, tip);
    c.mark = mark;
    c.enabled = enabled;
    return c;
}

Control disabled(Control c)
{
    c.enabled = false;
    return c;
}

// The six pages that share the three-column arrangement.
struct ColumnPage {
    const char *sheet;
    const char *caption;
    const char *left;
    const char *right;
    const char *sizeLabel;
    const char *sizeCaption;
    const char *sizeList;
    const char *lengthLabel;
    const char *lengthEdit;
    const char *resultLabels[5]; // gradient, velocity, friction, local, total: top to bottom
    const char *resultEdits[5];
    const char *ok;
    const char *picture;
    int pictureTop;
};

const ColumnPage kColumnPages[] = {
    { "TabSheet1",
      "钢管",
      "Panel1_1",
      "Panel1_2",
      "Label1_2",
      "管道公称直径(mm)：",
      "ComboBox1_1",
      "Label1_3",
      "Edit1_3",
      { "Label1_4", "Label1_8", "Label1_5", "Label1_6", "Label1_7" },
      { "Edit1_4", "Edit1_8", "Edit1_5", "Edit1_6", "Edit1_7" },
      "BitBtn1",
      "Image1",
      96 },
    { "TabSheet2",
      "铸铁管",
      "Panel2_1",
      "Panel2_2",
      "Label2_5",
      "管道公称直径(mm)：",
      "ComboBox2_1",
      "Label2_6",
      "Edit2_3",
      { "Label2_7", "Label2_11", "Label2_8", "Label2_9", "Label2_10" },
      { "Edit2_4", "Edit2_8", "Edit2_5", "Edit2_6", "Edit2_7" },
      "BitBtn2",
      "Image2",
      96 },
    { "TabSheet3",
      "石棉水泥管",
      "Panel3_1",
      "Panel3_2",
      "Label3_1",
      "管道计算内径(mm)：",
      "ComboBox3_1",
      "Label3_2",
      "Edit3_3",
      { "Label3_3", "Label3_7", "Label3_4", "Label3_5", "Label3_6" },
      { "Edit3_4", "Edit3_8", "Edit3_5", "Edit3_6", "Edit3_7" },
      "BitBtn3",
      "Image3",
      96 },
    { "TabSheet4",
      "钢筋混凝土圆管（满流n=0.013）",
      "Panel4_2",
      "Panel4_3",
      "Label4_1",
      "管道直径(mm)：",
      "ComboBox4_1",
      "Label4_2",
      "Edit4_2",
      { "Label4_3", "Label4_4", "Label4_5", "Label4_6", "Label4_7" },
      { "Edit4_3", "Edit4_4", "Edit4_5", "Edit4_6", "Edit4_7" },
      "BitBtn4",
      "Image4",
      64 },
    { "TabSheet6",
      "塑料给水管",
      "Panel6_1",
      "Panel6_3",
      "Label6_1",
      "管道公称直径(mm)：",
      "ComboBox6_1",
      "Label6_3",
      "Edit6_3",
      { "Label6_4", "Label6_8", "Label6_5", "Label6_6", "Label6_7" },
      { "Edit6_4", "Edit6_8", "Edit6_5", "Edit6_6", "Edit6_7" },
      "BitBtn5",
      "Image6",
      96 },
    { "TabSheet7",
      "UPVC管",
      "Panel8_2",
      "Panel8_3",
      "Label8_1",
      "UPVC管外径(mm)：",
      "ComboBox8_1",
      "Label8_2",
      "Edit8_1",
      { "Label8_3", "Label8_7", "Label8_4", "Label8_5", "Label8_6" },
      { "Edit8_2", "Edit8_6", "Edit8_3", "Edit8_4", "Edit8_5" },
      "BitBtn6",
      "Image7",
      96 },
};

const char *const kResultCaptions[5]
    = { "水力坡降(i)：", "平均流速(m/s):", "沿程损失(m)：", "局部阻力损失(m)：", "水力损失(m)：" };

void addColumnPage(std::vector<Control> &rows, const ColumnPage &p)
{
    const QString left = QLatin1String(p.left);
    const QString right = QLatin1String(p.right);
    rows.push_back(control(p.left, Kind::SunkenPanel, p.sheet, QRect(0, 0, 185, 235)));
    rows.push_back(label(p.sizeLabel, left, 8, 8, QString::fromUtf8(p.sizeCaption)));
    rows.push_back(control(p.sizeList, Kind::List, left, QRect(80, 24, 97, 21), ""));
    rows.push_back(label(p.lengthLabel, left, 8, 54, QStringLiteral("管道长度(m)：")));
    rows.push_back(control(p.lengthEdit, Kind::Edit, left, QRect(80, 70, 97, 21), "1"));
    rows.push_back(control(p.right, Kind::SunkenPanel, p.sheet, QRect(342, 0, 185, 235)));
    for (int k = 0; k < 5; ++k) {
        rows.push_back(
            label(p.resultLabels[k], right, 8, 8 + 46 * k, QString::fromUtf8(kResultCaptions[k])));
        rows.push_back(
            control(p.resultEdits[k], Kind::Edit, right, QRect(80, 24 + 46 * k, 97, 21), ""));
    }
    rows.push_back(control(p.ok, Kind::OkButton, p.sheet, QRect(224, 16, 75, 25), "OK"));
    rows.push_back(control(p.picture, Kind::Picture, p.sheet, QRect(200, p.pictureTop, 129, 97)));
}

// The whole window, from the top-level bands down to the notice texts.
std::vector<Control> windowControls()
{
    std::vector<Control> rows;

    rows.push_back(control("StatusBar1", Kind::StatusBar, "Form1", QRect(0, 329, 536, 19)));
    rows.push_back(
        control("StatusPanel1", Kind::StatusText, "StatusBar1", QRect(0, 0, 100, 19), "Ver:2.0"));
    rows.push_back(control("StatusPanel2", Kind::StatusText, "StatusBar1", QRect(100, 0, 330, 19),
                           QStringLiteral("不停的跋涉，是生就是命运！")));
    rows.push_back(control("StatusPanel3", Kind::StatusText, "StatusBar1", QRect(430, 0, 106, 19)));
    rows.push_back(control("PageControl1", Kind::Tabs, "Form1", QRect(0, 64, 536, 265)));

    // The flow entry panel.
    rows.push_back(control("Panel1", Kind::RaisedPanel, "Form1", QRect(0, 0, 535, 58)));
    rows.push_back(label("Label1_1", "Panel1", 16, 36, QStringLiteral("流量：")));
    rows.push_back(label("Label1_11", "Panel1", 80, 8, "m3/h"));
    rows.push_back(label("Label1_12", "Panel1", 176, 8, "m3/s"));
    rows.push_back(label("Label1_13", "Panel1", 264, 8, "l/s"));
    rows.push_back(control("Edit1_1", Kind::Edit, "Panel1", QRect(56, 28, 81, 21), "",
                           QStringLiteral("此流量优先级最高")));
    rows.push_back(control("Edit1_12", Kind::Edit, "Panel1", QRect(144, 28, 81, 21), "",
                           QStringLiteral("此流量优先级较高")));
    rows.push_back(control("Edit1_13", Kind::Edit, "Panel1", QRect(232, 28, 81, 21), "",
                           QStringLiteral("此流量优先级最低")));
    rows.push_back(control("Button1", Kind::Button, "Panel1", QRect(328, 8, 65, 25),
                           QStringLiteral("清除流量")));
    rows.push_back(control("Button2", Kind::Button, "Panel1", QRect(360, 24, 65, 25),
                           QStringLiteral("转换流量")));
    rows.push_back(control("BitBtn0", Kind::Button, "Panel1", QRect(448, 24, 75, 25), "&Close"));

    // The six pages of the three-column arrangement, with their captions.
    for (const ColumnPage &p : kColumnPages) {
        rows.push_back(
            control(p.sheet, Kind::Page, "PageControl1", QRect(), QString::fromUtf8(p.caption)));
        addColumnPage(rows, p);
    }
    rows.push_back(control("GroupBox4_1", Kind::Group, "TabSheet4", QRect(192, 168, 145, 65),
                           QStringLiteral("技巧")));
    rows.push_back(control(
        "Label4_10", Kind::WrappedLabel, "GroupBox4_1", QRect(8, 16, 129, 41),
        QStringLiteral("      你可以输入\"水力坡度\"、\"平均流速\"来计算可以通过的\"流量\"。")));

    // The partial-flow page.
    rows.push_back(control("TabSheet5", Kind::Page, "PageControl1", QRect(),
                           QStringLiteral("钢筋混凝土圆管（非满流n=0.014）")));
    rows.push_back(control("Panel5_1", Kind::SunkenPanel, "TabSheet5", QRect(0, 0, 257, 129)));
    const char *const modes[5]
        = { "Q+DN+h/D  ==>  v+i", "DN+h/D+i    ==>  Q+v", "DN+h/D+v   ==>  Q+i",
            "Q+v+DN      ==>  h/D+i", "v+i+DN        ==>  Q+h/D" };
    for (int k = 0; k < 5; ++k)
        rows.push_back(radio(QStringLiteral("RadioButton5_%1").arg(k + 1), "Panel5_1",
                             QRect(16, 8 + 24 * k, 137, 17), modes[k],
                             k == 0 ? Mark::Checked : Mark::Unchecked));
    rows.push_back(control("GroupBox1", Kind::Group, "Panel5_1", QRect(168, 8, 85, 113),
                           QStringLiteral("步骤")));
    rows.push_back(control(
        "Label5_10", Kind::WrappedLabel, "GroupBox1", QRect(8, 16, 71, 89),
        QStringLiteral(
            "              首先选择计算类型，再在右边输入相应数值后按\"OK\"按钮即可即可。")));
    rows.push_back(control("Panel5_2", Kind::SunkenPanel, "TabSheet5", QRect(264, 0, 261, 161)));
    rows.push_back(label("Label5_1", "Panel5_2", 24, 12, QStringLiteral("流量 Q(m3/s)")));
    rows.push_back(control("Edit5_1", Kind::Edit, "Panel5_2", QRect(128, 8, 97, 21), "",
                           QStringLiteral("此流量为唯一计算流量")));
    rows.push_back(label("Label5_2", "Panel5_2", 24, 36, QStringLiteral("管径 DN(mm)")));
    rows.push_back(control("ComboBox5_2", Kind::List, "Panel5_2", QRect(128, 32, 97, 21), ""));
    rows.push_back(label("Label5_3", "Panel5_2", 24, 60, QStringLiteral("充满度 (h/D)")));
    rows.push_back(control("ComboBox5_3", Kind::List, "Panel5_2", QRect(128, 56, 97, 21), ""));
    rows.push_back(label("Label5_4", "Panel5_2", 24, 84, QStringLiteral("流速 v(m/s)")));
    rows.push_back(
        disabled(control("Edit5_4", Kind::Edit, "Panel5_2", QRect(128, 80, 97, 21), "")));
    rows.push_back(label("Label5_5", "Panel5_2", 24, 108, QStringLiteral("水力坡降 (i)")));
    rows.push_back(
        disabled(control("Edit5_5", Kind::Edit, "Panel5_2", QRect(128, 104, 97, 21), "")));
    rows.push_back(label("Label5_9", "Panel5_2", 24, 136, QStringLiteral("管路长度 (m)")));
    rows.push_back(control("Edit5_9", Kind::Edit, "Panel5_2", QRect(128, 132, 97, 21), "1"));
    rows.push_back(control("Panel5_3", Kind::SunkenPanel, "TabSheet5", QRect(0, 134, 257, 101)));
    rows.push_back(label("Label5_6", "Panel5_3", 24, 20, QStringLiteral("沿程损失(m)：")));
    rows.push_back(control("Edit5_6", Kind::Edit, "Panel5_3", QRect(128, 14, 97, 21), ""));
    rows.push_back(label("Label5_7", "Panel5_3", 24, 44, QStringLiteral("局部阻力损失(m)：")));
    rows.push_back(control("Edit5_7", Kind::Edit, "Panel5_3", QRect(128, 40, 97, 21), ""));
    rows.push_back(label("Label5_8", "Panel5_3", 24, 68, QStringLiteral("水力损失(m):")));
    rows.push_back(control("Edit5_8", Kind::Edit, "Panel5_3", QRect(128, 68, 97, 21), ""));
    rows.push_back(
        control("BitBtn5_2", Kind::OkButton, "TabSheet5", QRect(264, 184, 75, 25), "OK"));
    rows.push_back(control("Image5", Kind::Picture, "TabSheet5", QRect(344, 168, 177, 65)));

    // The settings page.
    rows.push_back(
        control("TabSheet8", Kind::Page, "PageControl1", QRect(), QStringLiteral("工具")));
    rows.push_back(control("GroupBox7_1", Kind::Group, "TabSheet8", QRect(8, 8, 393, 49),
                           QStringLiteral("局部阻力")));
    rows.push_back(
        label("Label7_1", "GroupBox7_1", 32, 24, QStringLiteral("局部阻力为沿程阻力的倍数：")));
    rows.push_back(control("Edit7_1", Kind::Edit, "GroupBox7_1", QRect(226, 16, 81, 21), "0.3"));
    rows.push_back(control("GroupBox7_2", Kind::Group, "TabSheet8", QRect(8, 64, 193, 81),
                           QStringLiteral("钢管、铸铁管公式")));
    rows.push_back(radio("RadioButton7_1", "GroupBox7_2", QRect(32, 24, 81, 17),
                         QStringLiteral("舍维列夫"), Mark::Checked, true,
                         QStringLiteral("前苏联-手册一")));
    rows.push_back(radio("RadioButton7_2", "GroupBox7_2", QRect(32, 48, 81, 17),
                         QStringLiteral("海曾-威廉"), Mark::Unchecked, true,
                         QStringLiteral("英美")));
    rows.push_back(control("GroupBox7_3", Kind::Group, "TabSheet8", QRect(208, 64, 193, 81),
                           QStringLiteral("中、大管径钢管壁厚(mm)")));
    rows.push_back(control("Edit7_2", Kind::Edit, "GroupBox7_3", QRect(26, 32, 41, 21), "10"));
    rows.push_back(control("UpDown1", Kind::UpDown, "GroupBox7_3", QRect(67, 32, 15, 21)));
    rows.push_back(control("GroupBox7_4", Kind::Group, "TabSheet8", QRect(8, 152, 193, 81),
                           QStringLiteral("精度")));
    rows.push_back(
        control("ComboBox7_1", Kind::PatternList, "GroupBox7_4", QRect(24, 32, 145, 21), "0.####"));
    rows.push_back(control("GroupBox7_5", Kind::Group, "TabSheet8", QRect(208, 152, 193, 81),
                           QStringLiteral("UPVC管道额定压力")));
    rows.push_back(radio("RadioButton7_3", "GroupBox7_5", QRect(24, 24, 113, 17), "0.63 MPa",
                         Mark::Checked, false));
    rows.push_back(radio("RadioButton7_4", "GroupBox7_5", QRect(24, 48, 113, 17), "1.00 MPa",
                         Mark::Unchecked, false));
    rows.push_back(
        control("Button7_1", Kind::Button, "TabSheet8", QRect(432, 8, 75, 25), "Default Value"));
    rows.push_back(control("PageControl2", Kind::Tabs, "TabSheet8", QRect(408, 40, 113, 193)));
    rows.push_back(control("TabSheet_c1", Kind::Page, "PageControl2", QRect()));
    rows.push_back(control("TabSheet_c2", Kind::Page, "PageControl2", QRect()));
    rows.push_back(control("Memo1", Kind::Memo, "TabSheet_c1", QRect(0, 120, 103, 500)));
    rows.push_back(control("Memo2", Kind::Memo, "TabSheet_c2", QRect(0, 102, 103, 500)));
    return rows;
}

const Control *findRow(const QString &name)
{
    static const std::vector<Control> rows = windowControls();
    for (const Control &c : rows)
        if (c.name == name)
            return &c;
    return nullptr;
}

// The nearest ancestor that the layout names; Qt's own inner widgets carry "qt_" names.
QString namedParent(const QWidget *w)
{
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget()) {
        const QString name = p->objectName();
        if (!name.isEmpty() && !name.startsWith(QLatin1String("qt_")))
            return name;
    }
    return QString();
}

QTabWidget *tabsOf(const QWidget *page)
{
    for (QWidget *p = page->parentWidget(); p; p = p->parentWidget())
        if (auto *tabs = qobject_cast<QTabWidget *>(p))
            return tabs;
    return nullptr;
}

// The page of PageControl1 that holds w, or nothing for the bands outside it.
QWidget *outerPageOf(QWidget *w, QTabWidget *pages)
{
    for (QWidget *p = w; p; p = p->parentWidget())
        if (p->parentWidget() && tabsOf(p) == pages && pages->indexOf(p) >= 0)
            return p;
    return nullptr;
}

QString kindName(Kind kind)
{
    static const char *const names[]
        = { "sunken panel",       "raised panel", "group box",      "label",
            "word-wrapped label", "edit field",   "drop-down list", "pattern list",
            "push button",        "OK button",    "radio button",   "picture",
            "tab widget",         "page",         "notice text",    "up-down control",
            "status bar",         "status text" };
    return QLatin1String(names[int(kind)]);
}

// Whether w is a control of the given kind; why not, otherwise.
QString kindMismatch(QWidget *w, Kind kind)
{
    const QString cls = QLatin1String(w->metaObject()->className());
    auto frame = [&](QFrame::Shadow shadow) -> QString {
        auto *f = qobject_cast<QFrame *>(w);
        if (cls != QLatin1String("QFrame") || !f)
            return cls;
        if (f->frameShape() == QFrame::NoFrame || f->frameShadow() != shadow)
            return QStringLiteral("a frame of shape %1 and shadow %2")
                .arg(f->frameShape())
                .arg(f->frameShadow());
        return QString();
    };
    auto *labelWidget = qobject_cast<QLabel *>(w);
    auto *combo = qobject_cast<QComboBox *>(w);
    switch (kind) {
    case Kind::SunkenPanel:
        return frame(QFrame::Sunken);
    case Kind::RaisedPanel:
        return frame(QFrame::Raised);
    case Kind::Group:
        return qobject_cast<QGroupBox *>(w) ? QString() : cls;
    case Kind::Label:
        return labelWidget && !labelWidget->wordWrap() && labelWidget->pixmap().isNull() ? QString()
                                                                                         : cls;
    case Kind::WrappedLabel:
        return labelWidget && labelWidget->wordWrap() ? QString() : cls;
    case Kind::Edit:
        return qobject_cast<QLineEdit *>(w) ? QString() : cls;
    case Kind::List:
        return combo && !combo->isEditable() ? QString() : cls;
    case Kind::PatternList:
        return combo && combo->isEditable() ? QString() : cls;
    case Kind::Button:
        return cls == QLatin1String("QPushButton") ? QString() : cls;
    case Kind::OkButton: {
        auto *b = qobject_cast<QPushButton *>(w);
        return b && !b->icon().isNull() ? QString() : cls + QStringLiteral(" without a glyph");
    }
    case Kind::Radio:
        return qobject_cast<QRadioButton *>(w) ? QString() : cls;
    case Kind::Picture:
        return labelWidget ? QString() : cls;
    case Kind::Tabs:
        return qobject_cast<QTabWidget *>(w) ? QString() : cls;
    case Kind::Page: {
        QTabWidget *tabs = tabsOf(w);
        return tabs && tabs->indexOf(w) >= 0 ? QString() : QStringLiteral("not a page");
    }
    case Kind::Memo: {
        auto *m = qobject_cast<QPlainTextEdit *>(w);
        if (!m)
            return cls;
        if (m->frameShape() != QFrame::NoFrame
            || m->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff
            || m->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff || m->isReadOnly())
            return QStringLiteral("a framed, scrolled or read-only text");
        return QString();
    }
    case Kind::UpDown:
        return w->inherits("varnholt::UpDownButton") ? QString() : cls;
    case Kind::StatusBar:
        return qobject_cast<QStatusBar *>(w) ? QString() : cls;
    case Kind::StatusText:
        return labelWidget && labelWidget->alignment().testFlag(Qt::AlignHCenter) ? QString() : cls;
    }
    return cls;
}

// The text a user reads on a control at start.
QString shownText(QWidget *w, Kind kind)
{
    if (kind == Kind::Page) {
        QTabWidget *tabs = tabsOf(w);
        return tabs->tabText(tabs->indexOf(w));
    }
    if (auto *e = qobject_cast<QLineEdit *>(w))
        return e->text();
    if (auto *c = qobject_cast<QComboBox *>(w))
        return c->currentText();
    if (auto *b = qobject_cast<QAbstractButton *>(w))
        return b->text();
    if (auto *g = qobject_cast<QGroupBox *>(w))
        return g->title();
    if (auto *l = qobject_cast<QLabel *>(w))
        return l->text();
    return QString();
}

bool takesClicks(Kind kind)
{
    switch (kind) {
    case Kind::Edit:
    case Kind::List:
    case Kind::PatternList:
    case Kind::Button:
    case Kind::OkButton:
    case Kind::Radio:
    case Kind::UpDown:
        return true;
    case Kind::SunkenPanel:
    case Kind::RaisedPanel:
    case Kind::Group:
    case Kind::Label:
    case Kind::WrappedLabel:
    case Kind::Picture:
    case Kind::Tabs:
    case Kind::Page:
    case Kind::Memo:
    case Kind::StatusBar:
    case Kind::StatusText:
        break;
    }
    return false;
}

QStringList numbers(std::initializer_list<int> values)
{
    QStringList texts;
    for (int v : values)
        texts << QString::number(v);
    return texts;
}

} // namespace

class TestLayout : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void controls_data();
    void controls();
    void lists_data();
    void lists();
    void window();
    void pages();
    void tabsAllShownOnTheBar_data();
    void tabsAllShownOnTheBar();
    void pageContentsInsideTheirPages_data();
    void pageContentsInsideTheirPages();
    void controlsNotCovered_data();
    void controlsNotCovered();
    void convertButtonLiesOverClearButton();
    void flowPanelTabOrder();

private:
    template <class T = QWidget> T *find(const QString &name)
    {
        return m_form->findChild<T *>(name);
    }

    std::unique_ptr<WindowFixture> m_window;
    varnholt::TForm1 *m_form = nullptr;
};

void TestLayout::initTestCase()
{
    m_window = std::make_unique<WindowFixture>();
    m_form = &m_window->form();
}

void TestLayout::cleanupTestCase()
{
    m_form = nullptr;
    m_window.reset();
}

void TestLayout::controls_data()
{
    QTest::addColumn<QString>("name");
    for (const Control &c : windowControls())
        QTest::addRow("%s", qPrintable(c.name)) << c.name;
}

void TestLayout::controls()
{
    QFETCH(QString, name);
    const Control *row = findRow(name);
    QVERIFY(row);
    QWidget *w = find(name);
    QVERIFY2(w, qPrintable(QStringLiteral("no widget named %1").arg(name)));

    const QString mismatch = kindMismatch(w, row->kind);
    QVERIFY2(
        mismatch.isEmpty(),
        qPrintable(
            QStringLiteral("%1 should be a %2, is %3").arg(name, kindName(row->kind), mismatch)));
    QCOMPARE(namedParent(w), row->parent);

    if (!row->place.isNull()) {
        if (row->place.size().isEmpty())
            QCOMPARE(w->pos(), row->place.topLeft());
        else
            QCOMPARE(w->geometry(), row->place);
    }
    if (row->text)
        QCOMPARE(shownText(w, row->kind), *row->text);
    QCOMPARE(w->toolTip(), row->tip);

    // Enabled at start, counting the parents: the flow panel is live on the steel page.
    QWidget *page = outerPageOf(w, find<QTabWidget>("PageControl1"));
    QCOMPARE(page ? w->isEnabledTo(page) : w->isEnabled(), row->enabled);
    if (row->mark != Mark::None) {
        auto *button = qobject_cast<QAbstractButton *>(w);
        QVERIFY(button);
        QCOMPARE(button->isChecked(), row->mark == Mark::Checked);
    }
}

void TestLayout::lists_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<int>("startIndex");

    QTest::addRow("steel") << "ComboBox1_1"
                           << numbers({ 8,   10,   15,   20,   25,   32,   40,   50,   70,
                                        80,  100,  125,  150,  175,  200,  225,  250,  275,
                                        300, 325,  350,  400,  450,  500,  600,  700,  800,
                                        900, 1000, 1200, 1300, 1400, 1500, 1600, 1800, 2000 })
                           << -1;
    QTest::addRow("cast iron") << "ComboBox2_1"
                               << numbers({ 50,   75,   100,  125,  150,  200, 250, 300,
                                            350,  400,  450,  500,  600,  700, 800, 900,
                                            1000, 1100, 1200, 1300, 1400, 1500 })
                               << -1;
    QTest::addRow("asbestos-cement")
        << "ComboBox3_1"
        << numbers({ 50,  75,  100, 119, 123, 141, 147, 189, 195, 236, 243, 279, 291,
                     322, 338, 368, 386, 456, 482, 546, 576, 672, 768, 864, 960 })
        << -1;
    QTest::addRow("full flow") << "ComboBox4_1"
                               << numbers({ 200,  250,  300,  350,  400,  450,  500,  600,  700,
                                            800,  900,  1000, 1100, 1200, 1250, 1300, 1350, 1400,
                                            1500, 1600, 1640, 1800, 2000, 2100, 2200, 2300, 2400,
                                            2500, 2600, 2700, 2800, 2900, 3000 })
                               << -1;
    QTest::addRow("partial flow diameters")
        << "ComboBox5_2"
        << numbers({ 150,  200,  250,  300,  350,  400,  450,  500,  550,  600,  650,
                     700,  750,  800,  850,  880,  900,  950,  1000, 1050, 1100, 1200,
                     1250, 1350, 1400, 1500, 1600, 1640, 1750, 1800, 1900, 2000, 2100,
                     2200, 2300, 2400, 2500, 2600, 2700, 2800, 2900, 3000 })
        << -1;
    QTest::addRow("fill ratios") << "ComboBox5_3"
                                 << QStringList{ "0.10", "0.15", "0.20", "0.25", "0.30",
                                                 "0.35", "0.40", "0.45", "0.50", "0.55",
                                                 "0.60", "0.65", "0.70", "0.75", "0.80",
                                                 "0.85", "0.90", "0.95", "1.00" }
                                 << -1;
    QTest::addRow("plastic") << "ComboBox6_1"
                             << numbers({ 8,   10,  15,  20,  25,  32,  40,  50,  70,  80,  100,
                                          110, 125, 150, 175, 200, 225, 250, 275, 300, 350, 400 })
                             << -1;
    QTest::addRow("UPVC") << "ComboBox8_1"
                          << numbers({ 20, 25, 32, 40, 50, 63, 75, 90, 110, 125, 140, 160, 180, 200,
                                       225, 250, 280, 315 })
                          << -1;
    QTest::addRow("display patterns")
        << "ComboBox7_1"
        << QStringList{ "0",           "0.0",         "0.00",         "0.000",
                        "0.0000",      "0.00000",     "0.000000",     "0.0000000",
                        "0.00000000",  "0.000000000", "0.0000000000", "0.#",
                        "0.##",        "0.###",       "0.####",       "0.#####",
                        "0.######",    "0.#######",   "0.########",   "0.#########",
                        "0.##########" }
        << 14;
}

void TestLayout::lists()
{
    QFETCH(QString, name);
    QFETCH(QStringList, entries);
    QFETCH(int, startIndex);
    auto *combo = find<QComboBox>(name);
    QVERIFY2(combo, qPrintable(name));

    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    QCOMPARE(items.size(), entries.size());
    QCOMPARE(items, entries);
    QCOMPARE(combo->currentIndex(), startIndex);
    QCOMPARE(combo->currentText(), startIndex < 0 ? QString() : entries.at(startIndex));
    // A typed pattern must stay a pattern, not become a new entry of the list.
    if (combo->isEditable())
        QCOMPARE(combo->insertPolicy(), QComboBox::NoInsert);
}

void TestLayout::window()
{
    QCOMPARE(m_form->objectName(), QStringLiteral("Form1"));
    QCOMPARE(m_form->windowTitle(), QStringLiteral("V  a  r  n  h  o  l  t"));
    QCOMPARE(m_form->size(), QSize(536, 348));
    QCOMPARE(m_form->minimumSize(), QSize(536, 348));
    QCOMPARE(m_form->maximumSize(), QSize(536, 348));
    QCOMPARE(find<QStatusBar>("StatusBar1")->isSizeGripEnabled(), false);
    // The bare strip between the flow panel and the pages.
    QCOMPARE(find("PageControl1")->y() - find("Panel1")->geometry().bottom() - 1, 6);
}

void TestLayout::pages()
{
    auto *pages = find<QTabWidget>("PageControl1");
    const QStringList names{ "TabSheet1", "TabSheet2", "TabSheet3", "TabSheet4",
                             "TabSheet5", "TabSheet6", "TabSheet7", "TabSheet8" };
    const QStringList captions{ "钢管",
                                "铸铁管",
                                "石棉水泥管",
                                "钢筋混凝土圆管（满流n=0.013）",
                                "钢筋混凝土圆管（非满流n=0.014）",
                                "塑料给水管",
                                "UPVC管",
                                "工具" };
    QCOMPARE(pages->count(), names.size());
    for (int i = 0; i < pages->count(); ++i) {
        QCOMPARE(pages->widget(i)->objectName(), names.at(i));
        QCOMPARE(pages->tabText(i), captions.at(i));
    }
    QCOMPARE(pages->currentIndex(), 0);
    QCOMPARE(pages->usesScrollButtons(), false);

    auto *notices = find<QTabWidget>("PageControl2");
    QCOMPARE(notices->count(), 2);
    QCOMPARE(notices->widget(0)->objectName(), QStringLiteral("TabSheet_c1"));
    QCOMPARE(notices->widget(1)->objectName(), QStringLiteral("TabSheet_c2"));
    QCOMPARE(notices->currentIndex(), 0);
    for (int i = 0; i < 2; ++i)
        QVERIFY(!notices->tabText(i).isEmpty());
    for (const char *memo : { "Memo1", "Memo2" }) {
        auto *text = find<QPlainTextEdit>(memo);
        QVERIFY(!text->toPlainText().isEmpty());
        QCOMPARE(text->palette().color(QPalette::Text), QColor(255, 0, 255));
        QCOMPARE(text->palette().color(QPalette::Base), m_form->palette().color(QPalette::Button));
        QCOMPARE(text->viewport()->cursor().shape(), Qt::CrossCursor);
    }
}

void TestLayout::tabsAllShownOnTheBar_data()
{
    QTest::addColumn<QString>("tabs");
    QTest::addRow("pages") << "PageControl1";
    QTest::addRow("notices") << "PageControl2";
}

void TestLayout::tabsAllShownOnTheBar()
{
    QFETCH(QString, tabs);
    auto *pages = find<QTabWidget>("PageControl1");
    pages->setCurrentIndex(7); // the notice area is laid out once its page is shown
    QCoreApplication::processEvents();
    auto *widget = find<QTabWidget>(tabs);
    QTabBar *bar = widget->tabBar();
    for (int i = 0; i < widget->count(); ++i) {
        const QRect r = bar->tabRect(i);
        QVERIFY2(bar->rect().contains(r),
                 qPrintable(QStringLiteral("tab %1 at %2,%3 %4x%5 leaves the bar")
                                .arg(i)
                                .arg(r.x())
                                .arg(r.y())
                                .arg(r.width())
                                .arg(r.height())));
        QVERIFY(widget->rect().contains(bar->mapTo(widget, r.topLeft())));
        QVERIFY(widget->rect().contains(bar->mapTo(widget, r.bottomRight())));
        // One row: every tab on the same line.
        QCOMPARE(r.top(), bar->tabRect(0).top());
        // The whole caption fits; nothing is cut short.
        QVERIFY2(r.width() >= QFontMetrics(bar->font()).horizontalAdvance(widget->tabText(i)),
                 qPrintable(QStringLiteral("the caption of tab %1 does not fit").arg(i)));
    }
    pages->setCurrentIndex(0);
}

void TestLayout::pageContentsInsideTheirPages_data()
{
    QTest::addColumn<QString>("page");
    for (int i = 1; i <= 8; ++i) {
        const QString name = QStringLiteral("TabSheet%1").arg(i);
        QTest::addRow("%s", qPrintable(name)) << name;
    }
}

void TestLayout::pageContentsInsideTheirPages()
{
    QFETCH(QString, page);
    auto *pages = find<QTabWidget>("PageControl1");
    QWidget *sheet = find(page);
    pages->setCurrentWidget(sheet);
    QCoreApplication::processEvents();
    QVERIFY(sheet->width() >= 527);
    QVERIFY(sheet->height() >= 235);
    for (QWidget *child : sheet->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        QVERIFY2(sheet->rect().contains(child->geometry()),
                 qPrintable(QStringLiteral("%1 is cut off by its page (%2 x %3)")
                                .arg(child->objectName())
                                .arg(sheet->width())
                                .arg(sheet->height())));
    pages->setCurrentIndex(0);
}

void TestLayout::controlsNotCovered_data()
{
    QTest::addColumn<QString>("name");
    for (const Control &c : windowControls())
        if (takesClicks(c.kind))
            QTest::addRow("%s", qPrintable(c.name)) << c.name;
}

void TestLayout::controlsNotCovered()
{
    QFETCH(QString, name);
    auto *pages = find<QTabWidget>("PageControl1");
    QWidget *w = find(name);
    QVERIFY(w);
    if (QWidget *page = outerPageOf(w, pages))
        pages->setCurrentWidget(page);
    QCoreApplication::processEvents();
    QVERIFY(w->isVisible());
    const QPoint centre = w->mapTo(m_form, w->rect().center());
    QWidget *hit = m_form->childAt(centre);
    QVERIFY2(hit == w || w->isAncestorOf(hit),
             qPrintable(QStringLiteral("%1 is covered by %2")
                            .arg(name, hit ? hit->objectName() : QStringLiteral("nothing"))));
    pages->setCurrentIndex(0);
}

void TestLayout::convertButtonLiesOverClearButton()
{
    // Over the lower right corner of the clear button the convert button takes the click.
    QWidget *panel = find("Panel1");
    QCOMPARE(panel->childAt(380, 30), find("Button2"));
    QCOMPARE(panel->childAt(340, 14), find("Button1"));
}

void TestLayout::flowPanelTabOrder()
{
    const char *const order[]
        = { "Edit1_1", "Edit1_12", "Edit1_13", "Button1", "Button2", "BitBtn0" };
    for (std::size_t i = 0; i + 1 < std::size(order); ++i) {
        QWidget *next = find(order[i])->nextInFocusChain();
        QCOMPARE(next->objectName(), QLatin1String(order[i + 1]));
    }
}

QTEST_MAIN(TestLayout)
#include "tst_layout.moc"
