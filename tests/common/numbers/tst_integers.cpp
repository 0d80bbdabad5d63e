// SPDX-License-Identifier: MIT
// The portable 128-bit integers against the compiler's own 128-bit arithmetic (x86-64 hosts
// have one): random operands of every size, both signs and the edges of the 64-bit range, for
// every operation the conversions and the ranges of the command line use.
#include "common/numbers/uint128.h"

#include <QTest>

#include <cstdint>
#include <random>

using namespace varnholt;

#if defined(__SIZEOF_INT128__)
__extension__ using Native = __int128;
__extension__ using NativeUnsigned = unsigned __int128;

namespace {

NativeUnsigned native(UInt128 v)
{
    return (static_cast<NativeUnsigned>(v.high()) << 64) | v.low();
}

Native native(Int128 v)
{
    const UInt128 m = v.magnitude();
    const Native n = static_cast<Native>(native(m));
    return v.negative() ? -n : n;
}

// A value of about `bits` bits (up to 100), of either sign.
Native randomValue(std::mt19937_64 &random, int bits)
{
    const NativeUnsigned wide = (static_cast<NativeUnsigned>(random()) << 64) | random();
    const Native v = static_cast<Native>(wide >> (128 - bits));
    return random() & 1 ? -v : v;
}

Int128 fromNative(Native v)
{
    const bool negative = v < 0;
    const NativeUnsigned m = static_cast<NativeUnsigned>(negative ? -v : v);
    return Int128::fromMagnitude(
        negative, UInt128(static_cast<std::uint64_t>(m >> 64), static_cast<std::uint64_t>(m)));
}

} // namespace
#endif

class TestIntegers : public QObject {
    Q_OBJECT

private slots:
    void signedOperations();
    void int64Edges();
    void unsignedDivision();
};

void TestIntegers::signedOperations()
{
#if defined(__SIZEOF_INT128__)
    std::mt19937_64 random(1848);
    for (int n = 0; n < 100000; ++n) {
        const Native a = randomValue(random, 1 + static_cast<int>(random() % 100));
        Native b = randomValue(random, 1 + static_cast<int>(random() % 64));
        if (b == 0)
            b = 1;
        const std::int64_t small = static_cast<std::int64_t>(random() % 2000001) - 1000000;
        const Int128 x = fromNative(a), y = fromNative(b);
        QCOMPARE(native(x + y), a + b);
        QCOMPARE(native(x - y), a - b);
        QCOMPARE(native(-x), -a);
        QCOMPARE(native(x * small), a * small);
        QCOMPARE(native(x / y), a / b); // truncated toward zero, as the built-in types
        QCOMPARE(native(x % y), a % b); // the sign of the dividend
        QCOMPARE(x < y, a < b);
        QCOMPARE(x <= y, a <= b);
        QCOMPARE(x == y, a == b);
    }
#else
    QSKIP("no built-in 128-bit integer to compare with");
#endif
}

// The conversion to and from 64 bits at the ends of that range.
void TestIntegers::int64Edges()
{
    const std::int64_t edges[] = { INT64_MIN, INT64_MIN + 1, -1, 0, 1, INT64_MAX - 1, INT64_MAX };
    for (const std::int64_t v : edges) {
        const Int128 x(v);
        QVERIFY(x.fitsInt64());
        QCOMPARE(x.toInt64(), v);
        QCOMPARE(x.negative(), v < 0);
    }
    QVERIFY(!(Int128(INT64_MAX) + Int128(1)).fitsInt64());
    QVERIFY(!(Int128(INT64_MIN) - Int128(1)).fitsInt64());
    QVERIFY((Int128(INT64_MIN) * 1).fitsInt64());
    QVERIFY(!(Int128(INT64_MIN) * -1).fitsInt64());
}

void TestIntegers::unsignedDivision()
{
#if defined(__SIZEOF_INT128__)
    std::mt19937_64 random(1917);
    for (int n = 0; n < 20000; ++n) {
        const UInt128 a(random() >> (random() % 64), random());
        const UInt128 b(n % 2 ? 0 : random() >> (random() % 64), random() | 1);
        UInt128 q, r;
        UInt128::divide(a, b, q, r);
        QVERIFY(native(q) == native(a) / native(b));
        QVERIFY(native(r) == native(a) % native(b));
        QVERIFY(native(UInt128::product(a.low(), b.low()))
                == static_cast<NativeUnsigned>(a.low()) * b.low());
    }
#else
    QSKIP("no built-in 128-bit integer to compare with");
#endif
}

QTEST_GUILESS_MAIN(TestIntegers)
#include "tst_integers.moc"
