// SPDX-License-Identifier: MIT
// The two concrete-pipe procedures driven with plain texts: both directions of the full
// pipe, the five modes of the partly full one, the order of their checks, and what is
// written before an error.
#include "hydraulics/gravity/concretesizes.h"
#include "hydraulics/pages/concretepages.h"
#include "outcometext.h"

#include <QTest>

using namespace varnholt;

Q_DECLARE_METATYPE(varnholt::PartialFlowMode)

class TestConcretePages : public QObject {
    Q_OBJECT

private slots:
    void fullFlow_data();
    void fullFlow();
    void partialFlow_data();
    void partialFlow();
    void partialFlowInputs_data();
    void partialFlowInputs();
    void listsHoldUsableEntries();
};

// 500 mm, 100 m, local loss 0.3.
void TestConcretePages::fullFlow_data()
{
    QTest::addColumn<QStringList>("flow"); // m3/h, m3/s, l/s
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("length");
    QTest::addColumn<QString>("gradient");
    QTest::addColumn<QString>("expected");

    const QString forward
        = QStringLiteral("FlowM3h 720|FlowM3s 0.2|FlowLs 200|Gradient 0.0028|FrictionLoss 0.2805|"
                         "LocalLoss 0.0842|TotalLoss 0.3647|Velocity 1.0186|end done");
    const QString backward = QStringLiteral(
        "FlowM3h 719.2961|FlowM3s 0.1998|FlowLs 199.8045|Gradient 0.0028|FrictionLoss 0.28|"
        "LocalLoss 0.084|TotalLoss 0.364|Velocity 1.0176|end done");
    const auto add = [](const char *tag, const QStringList &flow, const char *size,
                        const char *length, const char *gradient, const QString &expected) {
        QTest::addRow("%s", tag) << flow << size << length << gradient << expected;
    };
    add("forward from m3/s", { "", "0.2", "" }, "500", "100", "", forward);
    add("forward ignores a typed gradient", { "720", "", "" }, "500", "100", "0.5", forward);
    add("negative flow", { "-720", "", "" }, "500", "100", "",
        "FlowM3h -720|FlowM3s -0.2|FlowLs -200|Gradient 0.0028|FrictionLoss 0.2805|"
        "LocalLoss 0.0842|TotalLoss 0.3647|Velocity -1.0186|end done");
    add("backward from the gradient", { "", "", "" }, "500", "100", "0.0028", backward);
    add("zero flow goes backward", { "", "", "0" }, "500", "100", "0.0028", backward);
    add("backward from zero", { "", "", "" }, "500", "100", "0",
        "FlowM3h 0|FlowM3s 0|FlowLs 0|Gradient 0|FrictionLoss 0|LocalLoss 0|TotalLoss 0|"
        "Velocity 0|end done");

    add("no flow, no gradient", { "", "", "" }, "500", "100", "",
        "end notice 参数不够流量或坡度须输入一项");
    add("gradient without a size", { "", "", "" }, "", "100", "0.001", "end notice 请选择公称直径");
    add("flow without a length", { "", "", "10" }, "500", "", "", "end notice 请输入管路长度");
    add("zero flow, no gradient: checked last", { "0", "", "" }, "500", "100", "",
        "end notice 参数不够！");

    add("flow of letters", { "abc", "", "" }, "500", "100", "",
        "end error 'abc' is not a valid floating point value");
    add("zero flow, gradient of letters", { "0", "", "" }, "500", "100", "x",
        "end error 'x' is not a valid floating point value");
    // The flow is written back before the velocity divides by the diameter.
    add("size 0", { "", "", "10" }, "0", "100", "",
        "FlowM3h 36|FlowM3s 0.01|FlowLs 10|end error Floating point division by zero");
    add("negative gradient", { "", "", "" }, "500", "100", "-0.001",
        "end error Invalid floating point operation");
}

void TestConcretePages::fullFlow()
{
    QFETCH(QStringList, flow);
    QFETCH(QString, size);
    QFETCH(QString, length);
    QFETCH(QString, gradient);
    QFETCH(QString, expected);

    FullFlowConcreteInput input;
    input.flow = { flow[0].toStdString(), flow[1].toStdString(), flow[2].toStdString() };
    input.size = size.toStdString();
    input.length = length.toStdString();
    input.gradient = gradient.toStdString();
    QCOMPARE(linesOf(calculateFullFlowConcrete(input)), expectedLines(expected));
}

// 100 m, local loss 0.3.
void TestConcretePages::partialFlow_data()
{
    QTest::addColumn<PartialFlowMode>("mode");
    QTest::addColumn<QStringList>("fields"); // Q, DN, h/D, v, i, length
    QTest::addColumn<QString>("ratio"); // the local-loss ratio
    QTest::addColumn<QString>("expected");

    using Mode = PartialFlowMode;
    const auto add = [](const char *tag, Mode mode, const QString &fields, const char *ratio,
                        const QString &expected) {
        QTest::addRow("%s", tag) << mode << fields.split(QLatin1Char(' ')) << ratio << expected;
    };
    // Fields: "-" for an empty text.
    add("mode 1, h/D 0.50", Mode::FromFlow, "1 1000 0.50 - - 100", "0.3",
        "Velocity 2.5465|Gradient 0.0081|FrictionLoss 0.807|LocalLoss 0.2421|TotalLoss 1.0491|"
        "end done");
    add("mode 2, h/D 1.00", Mode::FromGradient, "- 1000 1.00 - 0.001 100", "0.3",
        "FlowM3s 0.704|Velocity 0.8964|FrictionLoss 0.1|LocalLoss 0.03|TotalLoss 0.13|end done");
    add("mode 3, negative velocity", Mode::FromVelocity, "- 1000 0.80 -1 - 100", "0.3",
        "FlowM3s -0.6736|Gradient 0.001|FrictionLoss 0.0958|LocalLoss 0.0287|"
        "TotalLoss 0.1245|end done");
    add("other modes' fields are not read", Mode::FromFlow, "1 1000 0.50 abc abc 100", "0.3",
        "Velocity 2.5465|Gradient 0.0081|FrictionLoss 0.807|LocalLoss 0.2421|TotalLoss 1.0491|"
        "end done");

    // The order of the checks: ratio read, mode, length, input, size, fill ratio.
    add("ratio read before the mode", Mode::None, "- - - - - -", "abc",
        "end error 'abc' is not a valid floating point value");
    add("no mode", Mode::None, "- - - - - -", "0.3", "end notice 不可预知错误，请与设计人员联系。");
    add("mode 4", Mode::FlowAndVelocity, "1 1000 0.50 1 - 100", "0.3",
        "end notice You Can't do it now!");
    add("mode 5", Mode::VelocityAndGradient, "- 1000 0.50 1 0.001 100", "0.3",
        "end notice You Can't do it now!");
    add("mode 1, no length", Mode::FromFlow, "- - - - - -", "0.3", "end notice 请输入管路长度!");
    add("mode 1, no flow", Mode::FromFlow, "- - - - - 100", "0.3", "end notice 请输入流量!");
    add("mode 2, no gradient", Mode::FromGradient, "1 - - - - 100", "0.3",
        "end notice 请输入水力坡降!");
    add("mode 3, no velocity", Mode::FromVelocity, "1 - - - - 100", "0.3",
        "end notice 请输入要求流速!");
    add("no size", Mode::FromFlow, "1 - 0.50 - - 100", "0.3", "end notice 请选择管径!");
    add("no fill ratio", Mode::FromFlow, "1 1000 - - - 100", "0.3", "end notice 请选择充满度!");

    add("input of letters", Mode::FromFlow, "x 1000 0.50 - - 100", "0.3",
        "end error 'x' is not a valid floating point value");
    add("mode 2, negative gradient", Mode::FromGradient, "- 1000 0.50 - -0.001 100", "0.3",
        "end error Invalid floating point operation");
}

void TestConcretePages::partialFlow()
{
    QFETCH(PartialFlowMode, mode);
    QFETCH(QStringList, fields);
    QFETCH(QString, ratio);
    QFETCH(QString, expected);

    const auto text = [&fields](int k) {
        return fields[k] == QLatin1String("-") ? std::string() : fields[k].toStdString();
    };
    PartialFlowConcreteInput input;
    input.mode = mode;
    input.flow = text(0);
    input.size = text(1);
    input.fillRatio = text(2);
    input.velocity = text(3);
    input.gradient = text(4);
    input.length = text(5);
    input.settings.localLossRatio = ratio.toStdString();
    QCOMPARE(linesOf(calculatePartialFlowConcrete(input)), expectedLines(expected));
}

void TestConcretePages::partialFlowInputs_data()
{
    QTest::addColumn<PartialFlowMode>("mode");
    QTest::addColumn<QList<bool>>("inputs"); // Q, DN, h/D, v, i
    using Mode = PartialFlowMode;
    QTest::addRow("mode 1") << Mode::FromFlow << QList<bool>{ true, true, true, false, false };
    QTest::addRow("mode 2") << Mode::FromGradient << QList<bool>{ false, true, true, false, true };
    QTest::addRow("mode 3") << Mode::FromVelocity << QList<bool>{ false, true, true, true, false };
    QTest::addRow("mode 4") << Mode::FlowAndVelocity
                            << QList<bool>{ true, true, false, true, false };
    QTest::addRow("mode 5") << Mode::VelocityAndGradient
                            << QList<bool>{ false, true, false, true, true };
}

void TestConcretePages::partialFlowInputs()
{
    QFETCH(PartialFlowMode, mode);
    QFETCH(QList<bool>, inputs);
    const PartialFlowInputs in = varnholt::partialFlowInputs(mode);
    QCOMPARE((QList<bool>{ in.flow, in.size, in.fillRatio, in.velocity, in.gradient }), inputs);
}

// Every entry of the concrete lists computes: sizes ascending and positive, fill ratios
// readable and within (0, 1].
void TestConcretePages::listsHoldUsableEntries()
{
    for (const std::vector<int> *sizes :
         { &fullFlowConcreteSizes(), &partialFlowConcreteSizes() }) {
        QVERIFY(!sizes->empty());
        QVERIFY(sizes->front() > 0);
        QVERIFY(std::is_sorted(sizes->begin(), sizes->end()));
        QVERIFY(std::adjacent_find(sizes->begin(), sizes->end()) == sizes->end());
    }
    QCOMPARE(fillRatios().size(), std::size_t(19));
    for (const std::string &ratio : fillRatios()) {
        PartialFlowConcreteInput input;
        input.flow = "1";
        input.size = "1000";
        input.fillRatio = ratio;
        input.length = "100";
        QCOMPARE(calculatePartialFlowConcrete(input).end, PageEnd::Done);
        const double value = std::stod(ratio);
        QVERIFY2(value > 0.0 && value <= 1.0, ratio.c_str());
    }
}

QTEST_GUILESS_MAIN(TestConcretePages)
#include "tst_concretepages.moc"
