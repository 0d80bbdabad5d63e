// SPDX-License-Identifier: MIT
// The sewer line: the rainfall intensity of published local formulas, the interpolated
// total variation coefficient, a tree with branches and junctions sized from the top down
// without a size falling or an invert rising, fixed columns checked rather than sized, the
// two connections at a node, and the inputs that are no tree.
#include "hydraulics/line/profilesvg.h"
#include "hydraulics/line/rainfall.h"
#include "hydraulics/line/sewerline.h"

#include <QtTest>

#include <cmath>
#include <map>

using namespace varnholt;

Q_DECLARE_METATYPE(std::vector<LineSegment>)

namespace {

LineSegment segment(const char *id, const char *from, const char *to, double length, double g0,
                    double g1, double area)
{
    LineSegment s;
    s.id = id;
    s.from = from;
    s.to = to;
    s.length = length;
    s.groundFrom = g0;
    s.groundTo = g1;
    s.area = area;
    s.runoff = 0.6; // read by storm and combined lines only
    return s;
}

// A tree of three branches: A and B join at N3, C joins below at N5; the ground falls
// unevenly, flat in places and steep in others.
std::vector<LineSegment> branchedTree()
{
    return {
        segment("a1", "A1", "A2", 90, 52.0, 51.9, 6.0),
        segment("a2", "A2", "N3", 110, 51.9, 51.2, 5.0),
        segment("b1", "B1", "N3", 140, 52.4, 51.2, 4.0),
        segment("m3", "N3", "N4", 200, 51.2, 51.15, 7.0),
        segment("c1", "C1", "C2", 80, 53.0, 52.1, 3.0),
        segment("c2", "C2", "N5", 130, 52.1, 51.0, 6.5),
        segment("m4", "N4", "N5", 170, 51.15, 51.0, 8.0),
        segment("m5", "N5", "OUT", 220, 51.0, 50.2, 9.0),
    };
}

} // namespace

class TestSewerLine : public QObject {
    Q_OBJECT

private slots:
    void publishedIntensities_data();
    void publishedIntensities();
    void variationCoefficient_data();
    void variationCoefficient();
    void treeNeverShrinksNorRises_data();
    void treeNeverShrinksNorRises();
    void stormTimesFollowTheLongestPath();
    void fixedColumnsAreChecked();
    void waterSurfaceConnection();
    void refusals_data();
    void refusals();
    void profileIsToScale();
};

// Beijing: q = 2001 (1 + 0.811 lg P) / (t + 8)^0.711, P = 10, t = 5 gives about 585
// L/(s hm2); Shanghai: q = 1000/6 (17.812 + 14.668 lg P) / (t + 10.472)^0.796, P = 2, t = 5
// gives 418.66 L/(s hm2). These are the worked values quoted for the two local formulas in
// the project's issue; the cities' own standards that publish the formulas were not found in
// a text at hand, so the values stand as quoted and are reproduced here from the formulas.
// The Shanghai formula takes F = 1000/6, A1 = 17.812 and C = 14.668/17.812.
void TestSewerLine::publishedIntensities_data()
{
    QTest::addColumn<double>("a1");
    QTest::addColumn<double>("c");
    QTest::addColumn<double>("b");
    QTest::addColumn<double>("n");
    QTest::addColumn<double>("factor");
    QTest::addColumn<double>("period");
    QTest::addColumn<double>("minutes");
    QTest::addColumn<double>("expected");
    QTest::addColumn<double>("tolerance");

    QTest::newRow("Beijing P=10 t=5")
        << 2001.0 << 0.811 << 8.0 << 0.711 << 1.0 << 10.0 << 5.0 << 585.0 << 0.5;
    QTest::newRow("Beijing as 167 A1")
        << 2001.0 / 167 << 0.811 << 8.0 << 0.711 << 167.0 << 10.0 << 5.0 << 585.0 << 0.5;
    QTest::newRow("Shanghai P=2 t=5") << 17.812 << 14.668 / 17.812 << 10.472 << 0.796 << 1000.0 / 6
                                      << 2.0 << 5.0 << 418.66 << 0.005;
    // lg 1 = 0: the return period drops out.
    QTest::newRow("P=1") << 10.0 << 0.8 << 10.0 << 1.0 << 167.0 << 1.0 << 10.0 << 83.5 << 1e-9;
}

void TestSewerLine::publishedIntensities()
{
    QFETCH(double, a1);
    QFETCH(double, c);
    QFETCH(double, b);
    QFETCH(double, n);
    QFETCH(double, factor);
    QFETCH(double, period);
    QFETCH(double, minutes);
    QFETCH(double, expected);
    QFETCH(double, tolerance);
    const RainFormula formula{ a1, c, b, n, factor };
    QVERIFY2(std::fabs(rainIntensity(formula, period, minutes) - expected) <= tolerance,
             QByteArray::number(rainIntensity(formula, period, minutes), 'f', 4));
}

void TestSewerLine::variationCoefficient_data()
{
    QTest::addColumn<double>("average");
    QTest::addColumn<double>("kz");
    QTest::newRow("below the first row") << 2.0 << 2.7;
    QTest::newRow("a row") << 40.0 << 2.1;
    QTest::newRow("between 15 and 40") << 27.5 << 2.25;
    QTest::newRow("between 200 and 500") << 350.0 << 1.7;
    QTest::newRow("the last row") << 1000.0 << 1.5;
    QTest::newRow("above it") << 5000.0 << 1.5;
}

void TestSewerLine::variationCoefficient()
{
    QFETCH(double, average);
    QFETCH(double, kz);
    QVERIFY(std::fabs(totalVariationCoefficient(average) - kz) < 1e-12);
}

void TestSewerLine::treeNeverShrinksNorRises_data()
{
    QTest::addColumn<int>("service");
    QTest::addColumn<int>("connection");
    QTest::newRow("sewage, crowns") << 0 << 0;
    QTest::newRow("sewage, water surfaces") << 0 << 1;
    QTest::newRow("storm") << 1 << 0;
    QTest::newRow("combined") << 2 << 1;
}

// Every row comes after the rows entering its node, is no smaller than any of them, starts no
// higher than their lowest invert, and carries its flow within the checks of the pipe.
void TestSewerLine::treeNeverShrinksNorRises()
{
    QFETCH(int, service);
    QFETCH(int, connection);
    LineOptions options;
    options.service = static_cast<LineService>(service);
    options.connection = static_cast<Connection>(connection);
    options.specificFlow = 3.0;
    options.rain = RainFormula{ 2001, 0.811, 8, 0.711, 1 };
    const std::vector<LineSegment> tree = branchedTree();
    const LineDesign line = designLine(tree, options);
    QCOMPARE(line.rows.size(), tree.size());
    QCOMPARE(line.outlet, std::string("OUT"));
    std::map<std::string, const LineRow *> byEnd; // lower node -> rows ending there
    std::multimap<std::string, const LineRow *> entering;
    for (const LineRow &row : line.rows) {
        const LineSegment &s = tree[row.input];
        const auto [from, to] = entering.equal_range(s.from);
        for (auto it = from; it != to; ++it) {
            const LineRow &up = *it->second;
            QVERIFY2(row.sizeMm >= up.sizeMm, s.id.c_str());
            QVERIFY2(row.invertFrom <= up.invertTo, s.id.c_str());
            QVERIFY2(row.flow >= up.flow || options.service != LineService::Sewage, s.id.c_str());
        }
        entering.emplace(s.to, &row);
        QVERIFY(row.invertTo < row.invertFrom);
        QVERIFY(row.slope > 0.0);
        for (const LineCheck &c : row.checks)
            if (c.reference != "minimum cover")
                QVERIFY2(c.passed, (s.id + ": " + c.text).c_str());
    }
    // The main line runs from the farthest start, A1, to the outlet.
    QCOMPARE(line.mainLine.size(), std::size_t(5));
    QCOMPARE(tree[line.rows[line.mainLine.front()].input].id, std::string("a1"));
    QCOMPARE(tree[line.rows[line.mainLine.back()].input].id, std::string("m5"));
}

// The storm flow of a segment takes the intensity at t1 plus the longest time of flow to its
// upper node, each segment's time its length over its full-flow velocity.
void TestSewerLine::stormTimesFollowTheLongestPath()
{
    LineOptions options;
    options.service = LineService::Storm;
    options.rain = RainFormula{ 2001, 0.811, 8, 0.711, 1 };
    options.returnPeriod = 2;
    options.inletTime = 8;
    const std::vector<LineSegment> tree = branchedTree();
    const LineDesign line = designLine(tree, options);
    std::map<std::string, double> arrival; // node -> the latest arrival
    for (const LineRow &row : line.rows) {
        const LineSegment &s = tree[row.input];
        QVERIFY(std::fabs(row.time - arrival[s.from]) < 1e-9);
        const double q = 2001 * (1 + 0.811 * std::log10(2.0)) / std::pow(8 + row.time + 8, 0.711);
        QVERIFY(std::fabs(row.intensity - q) < 1e-9 * q);
        QVERIFY(std::fabs(row.flowTime - s.length / (60 * row.velocity)) < 1e-9);
        arrival[s.to] = std::max(arrival[s.to], row.time + row.flowTime);
        QVERIFY(row.flow <= row.capacity);
    }
}

// A fixed size and slope are kept and checked: too small a pipe fails its capacity or fill
// check, a downstream pipe smaller than the one entering fails 5.2.11, and a given invert
// above the incoming one fails the connection.
void TestSewerLine::fixedColumnsAreChecked()
{
    std::vector<LineSegment> line{
        segment("s1", "J1", "J2", 100, 20.0, 19.8, 20.0),
        segment("s2", "J2", "J3", 100, 19.8, 19.6, 10.0),
    };
    LineOptions options;
    options.specificFlow = 2.0;
    line[0].sizeMm = 500;
    line[0].slope = 0.002;
    line[1].sizeMm = 300; // two grades below 500 on the list would be 400
    line[1].slope = 0.004;
    line[1].invertFrom = 19.0;
    const LineDesign design = designLine(line, options);
    QCOMPARE(design.rows[0].sizeMm, 500);
    QCOMPARE(design.rows[0].slope, 0.002);
    QVERIFY(!design.rows[0].sized);
    auto failed = [&](const LineRow &row, const std::string &reference) {
        for (const LineCheck &c : row.checks)
            if (c.reference == reference && !c.passed)
                return true;
        return false;
    };
    QVERIFY(failed(design.rows[1], "GB 50014-2021 5.2.11"));
    QVERIFY(failed(design.rows[1], "connection"));
    QCOMPARE(design.rows[1].invertFrom, 19.0);
    QVERIFY(!design.requiredPassed);

    // With the size fixed alone, the slope is sized for it.
    line[1].slope.reset();
    line[1].invertFrom.reset();
    line[1].sizeMm = 600;
    const LineDesign sloped = designLine(line, options);
    QCOMPARE(sloped.rows[1].sizeMm, 600);
    QVERIFY(!failed(sloped.rows[1], "GB 50014-2021 5.2.11"));
    QVERIFY(sloped.rows[1].slope > 0.0);
}

// Water surface to water surface: the outgoing water surface starts at the lowest incoming
// one, unless that would lift its invert above the incoming invert.
void TestSewerLine::waterSurfaceConnection()
{
    const std::vector<LineSegment> line{
        segment("s1", "J1", "J2", 150, 30.0, 29.8, 12.0),
        segment("s2", "J2", "J3", 150, 29.8, 29.6, 30.0),
    };
    LineOptions options;
    options.specificFlow = 2.0;
    options.connection = Connection::WaterSurface;
    const LineDesign water = designLine(line, options);
    const LineRow &up = water.rows[0];
    const LineRow &down = water.rows[1];
    QVERIFY(down.sizeMm > up.sizeMm);
    QVERIFY(std::fabs(down.waterFrom - std::min(up.waterTo, up.invertTo + down.waterDepth)) < 1e-9);
    options.connection = Connection::Crown;
    const LineDesign crown = designLine(line, options);
    QVERIFY(std::fabs(crown.rows[1].invertFrom + crown.rows[1].sizeMm / 1000.0
                      - (crown.rows[0].invertTo + crown.rows[0].sizeMm / 1000.0))
            < 1e-9);
}

void TestSewerLine::refusals_data()
{
    QTest::addColumn<std::vector<LineSegment>>("segments");
    QTest::addColumn<int>("segment"); // the index named
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("message");

    const std::vector<LineSegment> good = branchedTree();
    std::vector<LineSegment> cycle = good;
    cycle.push_back(segment("x1", "X1", "X2", 50, 50, 50, 1));
    cycle.push_back(segment("x2", "X2", "X1", 50, 50, 50, 1));
    QTest::newRow("cycle") << cycle << 8 << "to"
                           << "x1 lies on a cycle";
    std::vector<LineSegment> outlets = good;
    outlets.push_back(segment("y1", "Y1", "Y2", 50, 50, 50, 1));
    QTest::newRow("second outlet") << outlets << 8 << "to"
                                   << "a second outlet beside node OUT";
    std::vector<LineSegment> split = good;
    split.push_back(segment("z1", "A2", "Z", 50, 50, 50, 1));
    QTest::newRow("a node left twice") << split << 8 << "from"
                                       << "already left by segment a2";
    std::vector<LineSegment> missing = good;
    missing[3].to.clear();
    QTest::newRow("missing end node") << missing << 3 << "to"
                                      << "m3: the lower end node";
    std::vector<LineSegment> negative = good;
    negative[2].length = -5;
    QTest::newRow("negative length") << negative << 2 << "length"
                                     << "above 0";
    std::vector<LineSegment> twice = good;
    twice[4].id = "a1";
    QTest::newRow("a name twice") << twice << 4 << "segment"
                                  << "a second segment";
    std::vector<LineSegment> size = good;
    size[1].sizeMm = 310;
    QTest::newRow("size not listed") << size << 1 << "size"
                                     << "DN 310 is not a listed size";
    std::vector<LineSegment> dry = good;
    for (LineSegment &s : dry)
        s.area.reset();
    QTest::newRow("no flow") << dry << 0 << "flow"
                             << "no design flow";
}

void TestSewerLine::refusals()
{
    QFETCH(std::vector<LineSegment>, segments);
    QFETCH(int, segment);
    QFETCH(QString, field);
    QFETCH(QString, message);
    LineOptions options;
    options.specificFlow = 2.0;
    try {
        designLine(segments, options);
        QFAIL("accepted");
    } catch (const LineInputError &error) {
        QCOMPARE(error.segment(), std::size_t(segment));
        QCOMPARE(QString::fromStdString(error.field()), field);
        QVERIFY2(QString::fromUtf8(error.what()).contains(message), error.what());
    }
}

// The drawing's scales are usual ones at which the main line fits the sheet, and the
// exaggeration printed is their ratio.
void TestSewerLine::profileIsToScale()
{
    LineOptions options;
    options.specificFlow = 3.0;
    const std::vector<LineSegment> tree = branchedTree();
    const LineDesign line = designLine(tree, options);
    const ProfileScale scale = profileScale(line, tree);
    // The main line is 790 m long: 1:5000 puts it on 158 mm, 1:2500 would need 316 mm.
    QCOMPARE(scale.horizontal, 5000);
    QVERIFY(scale.vertical > 0 && scale.vertical < scale.horizontal);
    const std::string svg = profileSvg(line, tree, "t & <u>");
    QVERIFY(svg.find("竖向放大 " + std::to_string(scale.horizontal / scale.vertical) + " 倍")
            != std::string::npos);
    QVERIFY(svg.find("t &amp; &lt;u&gt;") != std::string::npos);
    QVERIFY(svg.find("viewBox=\"0 0 297 210\"") != std::string::npos);
}

QTEST_APPLESS_MAIN(TestSewerLine)
#include "tst_sewerline.moc"
