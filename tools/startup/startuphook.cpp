// SPDX-License-Identifier: MIT
// Preloaded (LD_PRELOAD) into a Qt program to measure its start-up. With STARTUP_T0_NS set
// to the wall-clock time in nanoseconds taken just before the program was started, it waits
// for the first exposed window, lets that event finish (the first paint), then prints
//   startup_ms=<time from T0> peak_rss_kib=<VmHWM>
// on standard error and ends the process. Without STARTUP_T0_NS it does nothing.
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QWindow>

#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace {

long long nowNs()
{
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

long peakRssKib()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

class FirstExposure : public QObject {
public:
    FirstExposure(long long t0, QObject *parent) : QObject(parent), m_t0(t0) { }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!m_seen && event->type() == QEvent::Expose) {
            auto *window = qobject_cast<QWindow *>(watched);
            if (window && window->isExposed()) {
                m_seen = true;
                const long long t0 = m_t0;
                QMetaObject::invokeMethod(
                    this, [t0] { report(t0); }, Qt::QueuedConnection);
            }
        }
        return false;
    }

private:
    static void report(long long t0)
    {
        const double ms = double(nowNs() - t0) / 1e6;
        std::fprintf(stderr, "startup_ms=%.1f peak_rss_kib=%ld\n", ms, peakRssKib());
        std::fflush(stderr);
        _exit(0);
    }

    long long m_t0;
    bool m_seen = false;
};

void startWatching()
{
    const QByteArray t0 = qgetenv("STARTUP_T0_NS");
    if (t0.isEmpty())
        return;
    QCoreApplication *app = QCoreApplication::instance();
    app->installEventFilter(new FirstExposure(t0.toLongLong(), app));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startWatching)
