// SPDX-License-Identifier: MIT
// The cost of one steel-pipe calculation on the real window: from the OK button's click to
// the last result field written (flow read, diameter, wall factors, write-back, gradient and
// the five results through the display pattern).
#include "app/window/tform1.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

template <class T> T *control(varnholt::TForm1 &form, const char *name)
{
    T *found = form.findChild<T *>(QLatin1String(name));
    if (!found)
        qFatal("window_bench_click: no control %s", name);
    return found;
}

// The window, shown and activated once, with the steel page's inputs filled in.
varnholt::TForm1 &steelWindow(const char *size, const char *wall)
{
    static varnholt::TForm1 *form = [] {
        auto *f = new varnholt::TForm1;
        f->show();
        f->activateWindow();
        if (!QTest::qWaitForWindowExposed(f)
            || !QTest::qWaitFor([f] { return !f->displayPattern().isEmpty(); })
            // The page menu's record and the screen-reader notice, connected once the first
            // paint has ended, are part of every click.
            || !QTest::qWaitFor([f] { return f->startFinished(); }))
            qFatal("window_bench_click: the window did not come up");
        return f;
    }();
    control<QLineEdit>(*form, "Edit1_1")->clear();
    control<QLineEdit>(*form, "Edit1_12")->clear();
    control<QLineEdit>(*form, "Edit1_13")->setText(QStringLiteral("10"));
    auto *sizes = control<QComboBox>(*form, "ComboBox1_1");
    sizes->setCurrentIndex(sizes->findText(QLatin1String(size)));
    control<QLineEdit>(*form, "Edit1_3")->setText(QStringLiteral("1000"));
    control<QLineEdit>(*form, "Edit7_2")->setText(QLatin1String(wall));
    return *form;
}

void runClicks(benchmark::State &state, const char *size, const char *wall)
{
    varnholt::TForm1 &form = steelWindow(size, wall);
    auto *ok = control<QPushButton>(form, "BitBtn1");
    auto *gradient = control<QLineEdit>(form, "Edit1_4");
    ok->click();
    if (gradient->text().isEmpty()) {
        state.SkipWithError("the calculation wrote no gradient");
        return;
    }
    for (auto _ : state)
        ok->click();
    benchmark::DoNotOptimize(gradient->text());
}

// DN 80: no wall correction, the wall field is not read.
void BM_SteelClickDn80(benchmark::State &state)
{
    runClicks(state, "80", "10");
}

// DN 200 with an 8 mm wall: both factors read and convert the wall field.
void BM_SteelClickDn200Wall8(benchmark::State &state)
{
    runClicks(state, "200", "8");
}

// DN 200 with an 8 mm wall, the length changed before each click (1000 m, then 2000 m): every
// result is written anew. The time includes typing the length; callgrind's count of
// QAbstractButton::click does not.
void BM_SteelClickNewLength(benchmark::State &state)
{
    varnholt::TForm1 &form = steelWindow("200", "8");
    auto *ok = control<QPushButton>(form, "BitBtn1");
    auto *length = control<QLineEdit>(form, "Edit1_3");
    const QString lengths[] = { QStringLiteral("1000"), QStringLiteral("2000") };
    int next = 0;
    for (auto _ : state) {
        length->setText(lengths[next]);
        next ^= 1;
        ok->click();
    }
    length->setText(lengths[0]);
}

// A fixed number of clicks, for callgrind's instruction count:
//   window_bench_click --clicks=N [--size=200 --wall=8]
// counts from clickMany's entry to its return (--toggle-collect='*clickMany*').
[[gnu::noinline]] void clickMany(QPushButton *ok, long count)
{
    for (long i = 0; i < count; ++i)
        ok->click();
}

int countClicks(long count, const char *size, const char *wall)
{
    varnholt::TForm1 &form = steelWindow(size, wall);
    auto *ok = control<QPushButton>(form, "BitBtn1");
    ok->click();
    if (control<QLineEdit>(form, "Edit1_4")->text().isEmpty()) {
        std::fprintf(stderr, "window_bench_click: the calculation wrote no gradient\n");
        return 1;
    }
    clickMany(ok, count);
    return 0;
}

} // namespace

BENCHMARK(BM_SteelClickDn80)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_SteelClickDn200Wall8)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_SteelClickNewLength)->Repetitions(9)->ReportAggregatesOnly(true);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    long clicks = 0;
    std::string size = "200";
    std::string wall = "8";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--clicks=", 0) == 0)
            clicks = std::atol(arg.c_str() + 9);
        else if (arg.rfind("--size=", 0) == 0)
            size = arg.substr(7);
        else if (arg.rfind("--wall=", 0) == 0)
            wall = arg.substr(7);
    }
    if (clicks > 0)
        return countClicks(clicks, size.c_str(), wall.c_str());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
