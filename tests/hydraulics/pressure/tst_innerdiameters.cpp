// SPDX-License-Identifier: MIT
// The inner-diameter tables of the five pressure-pipe materials, row by row.
#include "hydraulics/pressure/innerdiameters.h"

#include <QTest>

using namespace varnholt;

// Checks the lookups that turn a nominal or outside size into the bore in millimetres. The steel,
// plastic and UPVC lookups return a DiameterLookup, whose found flag separates a hit from a miss;
// on a miss the size itself comes back as the diameter. Cast iron follows a simple rule and
// returns a plain whole number. The expected values are written out here, apart from the tables
// under test, so a changed entry fails its own row. The last test sends the sizes offered to the
// user through the same lookups.
Q_DECLARE_METATYPE(varnholt::UpvcRating)

class TestInnerDiameters : public QObject {
    Q_OBJECT

private slots:
    void steel_data();
    void steel();
    void steelOutsideTable_data();
    void steelOutsideTable();
    void castIron_data();
    void castIron();
    void plastic_data();
    void plastic();
    void upvc_data();
    void upvc();
    void listedSizesHaveTableEntries_data();
    void listedSizesHaveTableEntries();
};

// The bores follow no single formula (10 gives 11.5, 40 gives 40, 70 gives 67), so each key is
// listed with its own value.
void TestInnerDiameters::steel_data()
{
    QTest::addColumn<int>("nominal");
    QTest::addColumn<double>("inner");
    const struct {
        int nominal;
        double inner;
    } rows[] = {
        { 8, 8 },       { 10, 11.5 },   { 15, 14.75 },  { 20, 20.25 },  { 25, 26 },
        { 32, 34.75 },  { 40, 40 },     { 50, 52 },     { 70, 67 },     { 80, 79.5 },
        { 100, 105 },   { 125, 125 },   { 150, 147 },   { 175, 173 },   { 200, 198 },
        { 225, 224 },   { 250, 252 },   { 275, 278 },   { 300, 305 },   { 325, 331 },
        { 350, 357 },   { 400, 406 },   { 450, 458 },   { 500, 509 },   { 600, 610 },
        { 700, 700 },   { 800, 800 },   { 900, 900 },   { 1000, 1000 }, { 1200, 1200 },
        { 1300, 1300 }, { 1400, 1400 }, { 1500, 1500 }, { 1600, 1600 }, { 1800, 1800 },
        { 2000, 2000 },
    };
    for (const auto &row : rows)
        QTest::addRow("DN%d", row.nominal) << row.nominal << row.inner;
}

void TestInnerDiameters::steel()
{
    QFETCH(int, nominal);
    QFETCH(double, inner);
    const DiameterLookup lookup = steelInnerDiameter(nominal);
    QVERIFY(lookup.found);
    QCOMPARE(lookup.mm, inner);
}

// A miss is no error: the caller gets found = false and the size unchanged, and decides what to
// do.
void TestInnerDiameters::steelOutsideTable_data()
{
    QTest::addColumn<int>("nominal");
    // 65 lies between the keys 50 and 70; the lookup neither interpolates nor takes the nearest
    // key.
    QTest::addRow("between keys") << 65;
    QTest::addRow("1100, a cast-iron size") << 1100;
    QTest::addRow("beyond 2000") << 2200;
    // Zero and negative sizes come back unchanged too, so after a miss the diameter need not be
    // positive.
    QTest::addRow("zero") << 0;
    QTest::addRow("negative") << -100;
}

void TestInnerDiameters::steelOutsideTable()
{
    QFETCH(int, nominal);
    const DiameterLookup lookup = steelInnerDiameter(nominal);
    QVERIFY(!lookup.found);
    QCOMPARE(lookup.mm, static_cast<double>(nominal));
}

void TestInnerDiameters::castIron_data()
{
    QTest::addColumn<int>("nominal");
    QTest::addColumn<int>("inner");
    // Up to 250 the bore is the nominal size less 1 mm, for example 50 gives 49 and 250 gives 249.
    const int lessOne[] = { 50, 75, 100, 125, 150, 200, 250 };
    for (int dn : lessOne)
        QTest::addRow("DN%d", dn) << dn << dn - 1;
    const int same[]
        = { 300, 350, 400, 450, 500, 600, 700, 800, 900, 1000, 1100, 1200, 1300, 1400, 1500 };
    for (int dn : same)
        QTest::addRow("DN%d", dn) << dn << dn;
    // 251 is not among the sizes above. It pins the place where the deduction ends and shows that
    // sizes outside those lists are accepted.
    QTest::addRow("251, just above the bound") << 251 << 251;
}

void TestInnerDiameters::castIron()
{
    QFETCH(int, nominal);
    QFETCH(int, inner);
    QCOMPARE(castIronInnerDiameter(nominal), inner);
}

// Hits and misses share one table, told apart by the found column.
void TestInnerDiameters::plastic_data()
{
    QTest::addColumn<int>("nominal");
    QTest::addColumn<bool>("found");
    QTest::addColumn<double>("inner");
    // The plastic bores are whole millimetres, so the pairs are kept as int and widened to double
    // when the row is added.
    const int rows[][2] = {
        { 8, 9 },     { 10, 12 },   { 15, 16 },   { 20, 22 },   { 25, 29 },   { 32, 36 },
        { 40, 46 },   { 50, 58 },   { 70, 70 },   { 80, 84 },   { 100, 103 }, { 110, 117 },
        { 125, 131 }, { 150, 150 }, { 175, 169 }, { 200, 188 }, { 225, 211 }, { 250, 235 },
        { 275, 263 }, { 300, 296 }, { 350, 334 }, { 400, 376 },
    };
    for (const auto &row : rows)
        QTest::addRow("%d", row[0]) << row[0] << true << static_cast<double>(row[1]);
    // 60 lies between the keys 50 and 70 and comes back as 60, without interpolation.
    QTest::addRow("60, not a key: unchanged") << 60 << false << 60.0;
    QTest::addRow("500, not a key: unchanged") << 500 << false << 500.0;
}

void TestInnerDiameters::plastic()
{
    QFETCH(int, nominal);
    QFETCH(bool, found);
    QFETCH(double, inner);
    const DiameterLookup lookup = plasticInnerDiameter(nominal);
    QCOMPARE(lookup.found, found);
    QCOMPARE(lookup.mm, inner);
}

void TestInnerDiameters::upvc_data()
{
    QTest::addColumn<int>("outside");
    QTest::addColumn<UpvcRating>("rating");
    QTest::addColumn<bool>("found");
    QTest::addColumn<double>("inner");
    // Outside diameter, inner at 0.63 MPa, inner at 1.00 MPa.
    const struct {
        int outside;
        double at063;
        double at100;
    } rows[] = {
        { 20, 16.8, 16.2 },    { 25, 21.8, 21.2 },    { 32, 28.8, 28.2 },    { 40, 36.8, 36.2 },
        { 50, 46.8, 45.2 },    { 63, 59, 57 },        { 75, 70.4, 67.8 },    { 90, 84.4, 81.4 },
        { 110, 103.2, 99.4 },  { 125, 117.2, 113 },   { 140, 131.4, 126.6 }, { 160, 150.2, 144.6 },
        { 180, 169, 162.8 },   { 200, 187.6, 180.8 }, { 225, 211.2, 203.4 }, { 250, 234.6, 226.2 },
        { 280, 262.8, 253.2 }, { 315, 295.6, 285 },
    };
    // Each size yields two rows, one per rating: 110 gives 103.2 at 0.63 MPa and 99.4 at 1.00 MPa.
    for (const auto &row : rows) {
        QTest::addRow("%d at 0.63 MPa", row.outside)
            << row.outside << UpvcRating::Mpa063 << true << row.at063;
        QTest::addRow("%d at 1.00 MPa", row.outside)
            << row.outside << UpvcRating::Mpa100 << true << row.at100;
    }
    // At 0.63 MPa the sizes from 20 to 50 share one deduction of 3.2 mm, and a size in between
    // counts as found: 45 - 3.2 = 41.8.
    QTest::addRow("45 at 0.63 MPa, inside the range 20..50")
        << 45 << UpvcRating::Mpa063 << true << 41.8;
    // At 1.00 MPa the shared range ends at 40, so the same 45 is a miss here.
    QTest::addRow("45 at 1.00 MPa, not a key") << 45 << UpvcRating::Mpa100 << false << 45.0;
    // The deduction in this range is 3.8 mm: 38 - 3.8 = 34.2.
    QTest::addRow("38 at 1.00 MPa, inside the range 20..40")
        << 38 << UpvcRating::Mpa100 << true << 34.2;
    QTest::addRow("19 at 0.63 MPa, below the range") << 19 << UpvcRating::Mpa063 << false << 19.0;
    QTest::addRow("400 at 0.63 MPa, beyond the table")
        << 400 << UpvcRating::Mpa063 << false << 400.0;
    // The rating selects the deductions, so without one even a listed size is a miss.
    QTest::addRow("110 without a rating") << 110 << UpvcRating::None << false << 110.0;
}

// QCOMPARE tolerates a small relative difference between doubles, so the diameter is compared with
// == instead. The message prints 17 digits, enough to tell neighbouring doubles apart.
void TestInnerDiameters::upvc()
{
    QFETCH(int, outside);
    QFETCH(UpvcRating, rating);
    QFETCH(bool, found);
    QFETCH(double, inner);
    const DiameterLookup lookup = upvcInnerDiameter(outside, rating);
    QCOMPARE(lookup.found, found);
    // The deduction is subtracted in extended precision and rounded once: the nearest double
    // to the decimal inner diameter, exactly.
    QVERIFY2(lookup.mm == inner, qPrintable(QString::number(lookup.mm, 'g', 17)));
}

// A list that offers a size its table lacks would tell the user "non-standard size" for an
// entry the program itself offers.
void TestInnerDiameters::listedSizesHaveTableEntries_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("size");
    // UPVC appears twice because one list of outside diameters serves both ratings, and each
    // rating has to know all its sizes. Cast iron is left out, since its lookup has no found flag
    // to check.
    const struct {
        const char *name;
        const std::vector<int> &sizes;
    } lists[] = {
        { "steel", steelSizes() },
        { "plastic", plasticSizes() },
        { "UPVC 0.63 MPa", upvcOutsideDiameters() },
        { "UPVC 1.00 MPa", upvcOutsideDiameters() },
    };
    for (const auto &list : lists)
        for (const int size : list.sizes)
            QTest::addRow("%s %d", list.name, size) << QString::fromLatin1(list.name) << size;
}

void TestInnerDiameters::listedSizesHaveTableEntries()
{
    QFETCH(QString, list);
    QFETCH(int, size);
    DiameterLookup lookup;
    // The list name chooses the lookup. Any name other than steel or plastic is taken as UPVC,
    // with the rating read from its ending, so names changed in the data method must be changed
    // here too.
    if (list == QLatin1String("steel"))
        lookup = steelInnerDiameter(size);
    else if (list == QLatin1String("plastic"))
        lookup = plasticInnerDiameter(size);
    else
        lookup = upvcInnerDiameter(size,
                                   list.endsWith(QLatin1String("0.63 MPa")) ? UpvcRating::Mpa063
                                                                            : UpvcRating::Mpa100);
    QVERIFY(lookup.found);
    // The velocity divides by the square of the bore, so an offered size must not lead to zero.
    QVERIFY(lookup.mm > 0.0);
}

QTEST_GUILESS_MAIN(TestInnerDiameters)
#include "tst_innerdiameters.moc"
