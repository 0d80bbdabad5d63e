#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes src/app/tform1.ui, the stored layout of the main window, from the tables below.

The window is absolutely positioned: every control has a fixed parent, position and size, so
the form is written out from data rather than edited by hand in Designer. Run it from anywhere:

    scripts/generate_layout.py            # rewrites src/app/tform1.ui
    scripts/generate_layout.py --check    # fails if the committed form differs
"""

import pathlib
import sys
from xml.sax.saxutils import escape

ROOT = pathlib.Path(__file__).resolve().parent.parent
TARGET = ROOT / "src" / "app" / "tform1.ui"
QRC = "resources/varnholt.qrc"

LABEL_HEIGHT = 16  # one line of the 8-point CJK font without clipping


def text_width(text):
    """A label's width from its text at 8 points: CJK and full-width signs take one em."""
    width = 0
    for ch in text:
        if ord(ch) >= 0x2E80:
            width += 11
        elif ch == " ":
            width += 3
        elif ch in "mMwW":
            width += 9
        else:
            width += 6
    return width + 4


# ---- Widgets ------------------------------------------------------------------------------


class W:
    def __init__(self, cls, name, rect=None, props=None, children=None, attrs=None):
        self.cls = cls
        self.name = name
        self.rect = rect
        self.props = props or []
        self.children = children or []
        self.attrs = attrs or []


def s(value, notr=False):
    flag = ' notr="true"' if notr else ""
    return f"<string{flag}>{escape(value)}</string>"


def prop(name, xml):
    return (name, xml)


def dynamic_prop(name, xml):
    """A property that the widget class does not declare (stdset="0")."""
    return (f'{name}" stdset="0', xml)


def enum(value):
    return f"<enum>{value}</enum>"


def boolean(value):
    return f"<bool>{'true' if value else 'false'}</bool>"


def number(value):
    return f"<number>{value}</number>"


def label(name, x, y, text, extra=None):
    return W("QLabel", name, (x, y, text_width(text), LABEL_HEIGHT),
             [prop("text", s(text))] + (extra or []))


def wrapped_label(name, rect, text):
    return W("QLabel", name, rect, [
        prop("text", s(text)),
        prop("textFormat", enum("Qt::PlainText")),
        prop("alignment", "<set>Qt::AlignLeading|Qt::AlignLeft|Qt::AlignTop</set>"),
        prop("wordWrap", boolean(True)),
    ])


def edit(name, rect, text="", tooltip=None, enabled=True):
    props = []
    if tooltip:
        props.append(prop("toolTip", s(tooltip)))
    if not enabled:
        props.append(prop("enabled", boolean(False)))
    if text:
        props.append(prop("text", s(text)))
    return W("QLineEdit", name, rect, props)


def pick_list(name, rect, items, enabled=True):
    """A drop-down list that cannot be typed into; nothing is picked at start."""
    props = [] if enabled else [prop("enabled", boolean(False))]
    return W("QComboBox", name, rect, props + [
        prop("maxVisibleItems", number(16)),
        ("items", items),
        prop("currentIndex", number(-1)),
    ])


def panel(name, rect, children, raised=False):
    return W("QFrame", name, rect, [
        prop("frameShape", enum("QFrame::StyledPanel")),
        prop("frameShadow", enum("QFrame::Raised" if raised else "QFrame::Sunken")),
    ], children)


def group(name, rect, title, children):
    return W("QGroupBox", name, rect, [prop("title", s(title))], children)


def icon(path):
    return f'<iconset resource="{QRC}"><normaloff>{path}</normaloff>{path}</iconset>'


def push(name, rect, text, glyph=None):
    props = [prop("text", s(text))]
    if glyph:
        props.append(prop("icon", icon(glyph)))
    props.append(prop("autoDefault", boolean(False)))
    return W("QPushButton", name, rect, props)


def ok_button(name, rect):
    return push(name, rect, "OK", ":/icons/ok.png")


# The picture's resource is a dynamic property: the window decodes it when its page is first
# shown (src/app/pagepictures.cpp), not when the form is built.
def picture(name, rect, path, stretched=False):
    return W("QLabel", name, rect, [
        dynamic_prop("picture", s(path, True)),
        prop("scaledContents", boolean(stretched)),
        prop("alignment", "<set>Qt::AlignCenter</set>"),
    ])


def radio(name, rect, text, checked=False, tooltip=None, enabled=True):
    props = []
    if not enabled:
        props.append(prop("enabled", boolean(False)))
    if tooltip:
        props.append(prop("toolTip", s(tooltip)))
    props.append(prop("text", s(text)))
    if checked:
        props.append(prop("checked", boolean(True)))
    return W("QRadioButton", name, rect, props)


def page(name, caption, children):
    return W("QWidget", name, None, [], children, [("title", s(caption))])


# ---- The lists ----------------------------------------------------------------------------

STEEL_DN = [8, 10, 15, 20, 25, 32, 40, 50, 70, 80, 100, 125,
            150, 175, 200, 225, 250, 275, 300, 325, 350, 400, 450, 500,
            600, 700, 800, 900, 1000, 1200, 1300, 1400, 1500, 1600, 1800, 2000]
CAST_IRON_DN = [50, 75, 100, 125, 150, 200, 250, 300, 350, 400, 450, 500, 600, 700, 800,
                900, 1000, 1100, 1200, 1300, 1400, 1500]
CEMENT_D = [50, 75, 100, 119, 123, 141, 147, 189, 195, 236, 243, 279, 291, 322, 338, 368,
            386, 456, 482, 546, 576, 672, 768, 864, 960]
PLASTIC_DN = [8, 10, 15, 20, 25, 32, 40, 50, 70, 80, 100, 110, 125, 150, 175, 200, 225, 250,
              275, 300, 350, 400]
UPVC_OD = [20, 25, 32, 40, 50, 63, 75, 90, 110, 125, 140, 160, 180, 200, 225, 250, 280, 315]
FULL_FLOW_D = [200, 250, 300, 350, 400, 450, 500, 600, 700, 800, 900, 1000, 1100, 1200, 1250,
               1300, 1350, 1400, 1500, 1600, 1640, 1800, 2000, 2100, 2200, 2300, 2400, 2500,
               2600, 2700, 2800, 2900, 3000]
PARTIAL_FLOW_D = [150, 200, 250, 300, 350, 400, 450, 500, 550, 600, 650, 700, 750, 800, 850,
                  880, 900, 950, 1000, 1050, 1100, 1200, 1250, 1350, 1400, 1500, 1600, 1640,
                  1750, 1800, 1900, 2000, 2100, 2200, 2300, 2400, 2500, 2600, 2700, 2800, 2900,
                  3000]
FILL_RATIOS = ["%.2f" % (k / 20) for k in range(2, 21)]
PATTERNS = (["0"] + ["0." + "0" * k for k in range(1, 11)]
            + ["0." + "#" * k for k in range(1, 11)])

# ---- The pages ----------------------------------------------------------------------------

RESULT_CAPTIONS = ["水力坡降(i)：", "平均流速(m/s):", "沿程损失(m)：", "局部阻力损失(m)：",
                   "水力损失(m)："]
RESULT_ROWS = [8, 54, 100, 146, 192]
TAB_ORDER = ["PageControl1"]


def calculator_page(sheet, caption, left, right, size, length, results, ok, image,
                    image_top=96, extra=None):
    """The three-column arrangement: inputs left, results right, OK and picture between.

    size and length are (list or field name, label name, label caption[, items]); results is
    a list of (field, label) from the gradient down to the total loss, in the order shown.
    """
    size_list, size_label, size_caption, items = size
    length_edit, length_label = length
    left_panel = panel(left, (0, 0, 185, 235), [
        label(size_label, 8, 8, size_caption),
        pick_list(size_list, (80, 24, 97, 21), items),
        label(length_label, 8, 54, "管道长度(m)："),
        edit(length_edit, (80, 70, 97, 21), "1"),
    ])
    rows = []
    for (field, field_label), row_caption, y in zip(results, RESULT_CAPTIONS, RESULT_ROWS):
        rows.append(label(field_label, 8, y, row_caption))
        rows.append(edit(field, (80, y + 16, 97, 21)))
    right_panel = panel(right, (342, 0, 185, 235), rows)
    TAB_ORDER.extend([size_list, length_edit, ok] + [field for field, _ in results])
    children = [left_panel, right_panel, ok_button(ok, (224, 16, 75, 25)),
                picture(image[0], (200, image_top, 129, 97), image[1])]
    return page(sheet, caption, children + (extra or []))


def pressure_page(sheet, caption, left, right, size, length, results, ok, image):
    # The result fields come in the order i, v, friction, local, total; shown top to bottom as
    # gradient, velocity, friction, local, total.
    return calculator_page(sheet, caption, left, right, size, length, results, ok, image)


NOMINAL = "管道公称直径(mm)："

PAGES = []
PAGES.append(pressure_page(
    "TabSheet1", "钢管", "Panel1_1", "Panel1_2",
    ("ComboBox1_1", "Label1_2", NOMINAL, STEEL_DN), ("Edit1_3", "Label1_3"),
    [("Edit1_4", "Label1_4"), ("Edit1_8", "Label1_8"), ("Edit1_5", "Label1_5"),
     ("Edit1_6", "Label1_6"), ("Edit1_7", "Label1_7")],
    "BitBtn1", ("Image1", ":/pictures/steel.jpg")))
PAGES.append(pressure_page(
    "TabSheet2", "铸铁管", "Panel2_1", "Panel2_2",
    ("ComboBox2_1", "Label2_5", NOMINAL, CAST_IRON_DN), ("Edit2_3", "Label2_6"),
    [("Edit2_4", "Label2_7"), ("Edit2_8", "Label2_11"), ("Edit2_5", "Label2_8"),
     ("Edit2_6", "Label2_9"), ("Edit2_7", "Label2_10")],
    "BitBtn2", ("Image2", ":/pictures/castiron.jpg")))
PAGES.append(pressure_page(
    "TabSheet3", "石棉水泥管", "Panel3_1", "Panel3_2",
    ("ComboBox3_1", "Label3_1", "管道计算内径(mm)：", CEMENT_D), ("Edit3_3", "Label3_2"),
    [("Edit3_4", "Label3_3"), ("Edit3_8", "Label3_7"), ("Edit3_5", "Label3_4"),
     ("Edit3_6", "Label3_5"), ("Edit3_7", "Label3_6")],
    "BitBtn3", ("Image3", ":/pictures/cement.jpg")))

FULL_FLOW_TIP = "      你可以输入\"水力坡度\"、\"平均流速\"来计算可以通过的\"流量\"。"
PAGES.append(calculator_page(
    "TabSheet4", "钢筋混凝土圆管（满流n=0.013）", "Panel4_2", "Panel4_3",
    ("ComboBox4_1", "Label4_1", "管道直径(mm)：", FULL_FLOW_D), ("Edit4_2", "Label4_2"),
    [("Edit4_3", "Label4_3"), ("Edit4_4", "Label4_4"), ("Edit4_5", "Label4_5"),
     ("Edit4_6", "Label4_6"), ("Edit4_7", "Label4_7")],
    "BitBtn4", ("Image4", ":/pictures/culvert.jpg"), image_top=64,
    extra=[group("GroupBox4_1", (192, 168, 145, 65), "技巧",
                 [wrapped_label("Label4_10", (8, 16, 129, 41), FULL_FLOW_TIP)])]))

STEPS_TEXT = "              首先选择计算类型，再在右边输入相应数值后按\"OK\"按钮即可即可。"
MODES = ["Q+DN+h/D  ==>  v+i", "DN+h/D+i    ==>  Q+v", "DN+h/D+v   ==>  Q+i",
         "Q+v+DN      ==>  h/D+i", "v+i+DN        ==>  Q+h/D"]
partial_inputs = [
    ("Label5_1", "流量 Q(m3/s)", edit("Edit5_1", (128, 8, 97, 21), tooltip="此流量为唯一计算流量")),
    ("Label5_2", "管径 DN(mm)", pick_list("ComboBox5_2", (128, 32, 97, 21), PARTIAL_FLOW_D)),
    ("Label5_3", "充满度 (h/D)", pick_list("ComboBox5_3", (128, 56, 97, 21), FILL_RATIOS)),
    ("Label5_4", "流速 v(m/s)", edit("Edit5_4", (128, 80, 97, 21), enabled=False)),
    ("Label5_5", "水力坡降 (i)", edit("Edit5_5", (128, 104, 97, 21), enabled=False)),
    ("Label5_9", "管路长度 (m)", edit("Edit5_9", (128, 132, 97, 21), "1")),
]
partial_label_rows = [12, 36, 60, 84, 108, 136]
partial_losses = [
    ("Label5_6", "沿程损失(m)：", 20, "Edit5_6", 14),
    ("Label5_7", "局部阻力损失(m)：", 44, "Edit5_7", 40),
    ("Label5_8", "水力损失(m):", 68, "Edit5_8", 68),
]
mode_panel = panel("Panel5_1", (0, 0, 257, 129), [
    radio(f"RadioButton5_{k + 1}", (16, 8 + 24 * k, 137, 17), text, checked=(k == 0))
    for k, text in enumerate(MODES)
] + [group("GroupBox1", (168, 8, 85, 113), "步骤",
           [wrapped_label("Label5_10", (8, 16, 71, 89), STEPS_TEXT)])])
io_children = []
for (name, caption, field), y in zip(partial_inputs, partial_label_rows):
    io_children += [label(name, 24, y, caption), field]
loss_children = []
for name, caption, y, field, field_y in partial_losses:
    loss_children += [label(name, 24, y, caption), edit(field, (128, field_y, 97, 21))]
PAGES.append(page("TabSheet5", "钢筋混凝土圆管（非满流n=0.014）", [
    mode_panel,
    panel("Panel5_2", (264, 0, 261, 161), io_children),
    panel("Panel5_3", (0, 134, 257, 101), loss_children),
    ok_button("BitBtn5_2", (264, 184, 75, 25)),
    picture("Image5", (344, 168, 177, 65), ":/pictures/trench.jpg", stretched=True),
]))
TAB_ORDER.extend([f"RadioButton5_{k}" for k in range(1, 6)]
                 + [w.name for _, _, w in partial_inputs]
                 + [f for _, _, _, f, _ in partial_losses] + ["BitBtn5_2"])

PAGES.append(pressure_page(
    "TabSheet6", "塑料给水管", "Panel6_1", "Panel6_3",
    ("ComboBox6_1", "Label6_1", NOMINAL, PLASTIC_DN), ("Edit6_3", "Label6_3"),
    [("Edit6_4", "Label6_4"), ("Edit6_8", "Label6_8"), ("Edit6_5", "Label6_5"),
     ("Edit6_6", "Label6_6"), ("Edit6_7", "Label6_7")],
    "BitBtn5", ("Image6", ":/pictures/plastic.jpg")))
PAGES.append(pressure_page(
    "TabSheet7", "UPVC管", "Panel8_2", "Panel8_3",
    ("ComboBox8_1", "Label8_1", "UPVC管外径(mm)：", UPVC_OD), ("Edit8_1", "Label8_2"),
    [("Edit8_2", "Label8_3"), ("Edit8_6", "Label8_7"), ("Edit8_3", "Label8_4"),
     ("Edit8_4", "Label8_5"), ("Edit8_5", "Label8_6")],
    "BitBtn6", ("Image7", ":/pictures/pumpstation.jpg")))

# The notice area: two texts that the window scrolls upward through their pages.
NOTICE_ABOUT_USE = "\n".join([
    "使用说明",
    "",
    "先在上方输入流量，m3/h、m3/s、l/s 任填一项即可，按“转换流量”可换算成另外两种单位。",
    "",
    "三个流量都有数时，以 m3/h 为准。",
    "",
    "再选择管材页面、管径，输入管道长度，按 OK 即可算出流速、水力坡降和各项损失。",
    "",
    "局部阻力按沿程阻力的倍数估算，可在本页修改。",
])
NOTICE_ABOUT_PROGRAM = "\n".join([
    "Varnholt 2.0",
    "",
    "给水管道水力计算。",
    "",
    "钢管、铸铁管可选舍维列夫公式或海曾-威廉公式；钢筋混凝土管按曼宁公式计算。",
    "",
    "计算结果的小数位数在“精度”中选择。",
    "",
    "各项设置只在本次运行中有效，不作保存。",
])


def color(r, g, b):
    return (f'<brush brushstyle="SolidPattern"><color alpha="255"><red>{r}</red>'
            f'<green>{g}</green><blue>{b}</blue></color></brush>')


def notice_palette():
    roles = (f'<colorrole role="Text">{color(255, 0, 255)}</colorrole>'
             f'<colorrole role="Base">{color(239, 239, 239)}</colorrole>')
    return (f"<palette><active>{roles}</active><inactive>{roles}</inactive>"
            f"<disabled>{roles}</disabled></palette>")


def memo(name, top, text):
    return W("QPlainTextEdit", name, (0, top, 103, 500), [
        prop("palette", notice_palette()),
        prop("cursor", "<cursorShape>CrossCursor</cursorShape>"),
        prop("frameShape", enum("QFrame::NoFrame")),
        prop("verticalScrollBarPolicy", enum("Qt::ScrollBarAlwaysOff")),
        prop("horizontalScrollBarPolicy", enum("Qt::ScrollBarAlwaysOff")),
        prop("plainText", s(text)),
    ])


PAGES.append(page("TabSheet8", "工具", [
    group("GroupBox7_1", (8, 8, 393, 49), "局部阻力", [
        label("Label7_1", 32, 24, "局部阻力为沿程阻力的倍数："),
        edit("Edit7_1", (226, 16, 81, 21), "0.3"),
    ]),
    group("GroupBox7_2", (8, 64, 193, 81), "钢管、铸铁管公式", [
        radio("RadioButton7_1", (32, 24, 81, 17), "舍维列夫", checked=True, tooltip="前苏联-手册一"),
        radio("RadioButton7_2", (32, 48, 81, 17), "海曾-威廉", tooltip="英美"),
    ]),
    group("GroupBox7_3", (208, 64, 193, 81), "中、大管径钢管壁厚(mm)", [
        edit("Edit7_2", (26, 32, 41, 21), "10"),
        W("UpDownButton", "UpDown1", (67, 32, 15, 21)),
    ]),
    group("GroupBox7_4", (8, 152, 193, 81), "精度", [
        W("QComboBox", "ComboBox7_1", (24, 32, 145, 21), [
            prop("editable", boolean(True)),
            prop("maxVisibleItems", number(21)),
            prop("insertPolicy", enum("QComboBox::NoInsert")),
            ("items", PATTERNS),
            prop("currentIndex", number(PATTERNS.index("0.####"))),
        ]),
    ]),
    group("GroupBox7_5", (208, 152, 193, 81), "UPVC管道额定压力", [
        radio("RadioButton7_3", (24, 24, 113, 17), "0.63 MPa", checked=True, enabled=False),
        radio("RadioButton7_4", (24, 48, 113, 17), "1.00 MPa", enabled=False),
    ]),
    push("Button7_1", (432, 8, 75, 25), "Default Value"),
    W("QTabWidget", "PageControl2", (408, 40, 113, 193), [
        prop("currentIndex", number(0)),
        prop("documentMode", boolean(True)),
        prop("usesScrollButtons", boolean(False)),
    ], [
        page("TabSheet_c1", "说明", [memo("Memo1", 120, NOTICE_ABOUT_USE)]),
        page("TabSheet_c2", "关于", [memo("Memo2", 102, NOTICE_ABOUT_PROGRAM)]),
    ]),
]))
TAB_ORDER.extend(["Edit7_1", "RadioButton7_1", "RadioButton7_2", "Edit7_2", "ComboBox7_1",
                  "RadioButton7_3", "RadioButton7_4", "Button7_1", "PageControl2", "Memo1",
                  "Memo2"])

# ---- The window ---------------------------------------------------------------------------

STATUS_TEXTS = [("StatusPanel1", (0, 0, 100, 19), "Ver:2.0"),
                ("StatusPanel2", (100, 0, 330, 19), "不停的跋涉，是生就是命运！"),
                ("StatusPanel3", (430, 0, 106, 19), "Water Edition")]
status_bar = W("QStatusBar", "StatusBar1", (0, 329, 536, 19),
               [prop("sizeGripEnabled", boolean(False))],
               [W("QLabel", name, rect, [
                   prop("frameShape", enum("QFrame::StyledPanel")),
                   prop("frameShadow", enum("QFrame::Sunken")),
                   prop("text", s(text)),
                   prop("alignment", "<set>Qt::AlignCenter</set>"),
               ]) for name, rect, text in STATUS_TEXTS])

# The eight captions must stand side by side on the 536-pixel bar, unscrolled and unelided;
# the window gives the bar a 7-point font and narrow tabs in code (a style sheet would do it
# too, but costs a fifth of the start-up time). The window font is embedded, and
# src/app/windowfont.cpp makes it the program font as well, so that the pages, built before
# they join the window, are laid out once: keep the two alike.
WINDOW_FONT = ("Varnholt UI Sans", 8)
page_control = W("QTabWidget", "PageControl1", (0, 64, 536, 265), [
    prop("currentIndex", number(0)),
    prop("elideMode", enum("Qt::ElideNone")),
    prop("usesScrollButtons", boolean(False)),
    prop("documentMode", boolean(False)),
], PAGES)

flow_panel = panel("Panel1", (0, 0, 535, 58), [
    label("Label1_1", 16, 36, "流量："),
    label("Label1_11", 80, 8, "m3/h"),
    label("Label1_12", 176, 8, "m3/s"),
    label("Label1_13", 264, 8, "l/s"),
    edit("Edit1_1", (56, 28, 81, 21), tooltip="此流量优先级最高"),
    edit("Edit1_12", (144, 28, 81, 21), tooltip="此流量优先级较高"),
    edit("Edit1_13", (232, 28, 81, 21), tooltip="此流量优先级最低"),
    push("Button1", (328, 8, 65, 25), "清除流量"),
    push("Button2", (360, 24, 65, 25), "转换流量"),
    push("BitBtn0", (448, 24, 75, 25), "&Close", ":/icons/close.png"),
], raised=True)
TAB_ORDER.extend(["Edit1_1", "Edit1_12", "Edit1_13", "Button1", "Button2", "BitBtn0"])


def size_xml(w, h):
    return f"<size><width>{w}</width><height>{h}</height></size>"


form = W("QWidget", "Form1", (0, 0, 536, 348), [
    prop("minimumSize", size_xml(536, 348)),
    prop("maximumSize", size_xml(536, 348)),
    prop("font", f"<font><family>{WINDOW_FONT[0]}</family>"
                 f"<pointsize>{WINDOW_FONT[1]}</pointsize></font>"),
    prop("windowTitle", s("V  a  r  n  h  o  l  t")),
    prop("windowIcon", icon(":/icons/varnholt.ico")),
], [status_bar, page_control, flow_panel])

# ---- Writing ------------------------------------------------------------------------------


def write_widget(w, depth, out):
    pad = " " * depth
    out.append(f'{pad}<widget class="{w.cls}" name="{w.name}">')
    for name, xml in w.attrs:
        out.append(f'{pad} <attribute name="{name}">{xml}</attribute>')
    if w.rect:
        x, y, width, height = w.rect
        out.append(f'{pad} <property name="geometry"><rect><x>{x}</x><y>{y}</y>'
                   f'<width>{width}</width><height>{height}</height></rect></property>')
    for name, xml in w.props:
        if name == "items":
            for item in xml:
                out.append(f'{pad} <item><property name="text">{s(str(item), True)}'
                           f'</property></item>')
        else:
            out.append(f'{pad} <property name="{name}">{xml}</property>')
    for child in w.children:
        write_widget(child, depth + 1, out)
    out.append(f"{pad}</widget>")


def render():
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           "<!-- SPDX-License-Identifier: MIT -->",
           "<!-- The stored layout of the main window. Written by scripts/generate_layout.py:"
           " change the tables there and run it again. -->",
           '<ui version="4.0">', " <class>TForm1</class>"]
    write_widget(form, 1, out)
    out += [" <customwidgets>", "  <customwidget>", "   <class>UpDownButton</class>",
            "   <extends>QWidget</extends>",
            "   <header>app/settings/updownbutton.h</header>", "  </customwidget>",
            " </customwidgets>", " <tabstops>"]
    out += [f"  <tabstop>{name}</tabstop>" for name in TAB_ORDER]
    out += [" </tabstops>", " <resources>", f'  <include location="{QRC}"/>', " </resources>",
            " <connections/>", "</ui>"]
    return "\n".join(out) + "\n"


def main():
    text = render()
    if "--check" in sys.argv[1:]:
        if TARGET.read_text(encoding="utf-8") != text:
            print(f"{TARGET.relative_to(ROOT)} is not what the generator writes", file=sys.stderr)
            return 1
        return 0
    TARGET.write_text(text, encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
