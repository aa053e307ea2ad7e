#pragma once
// To look at what a drawing benchmark drew, or to compare it with another build's:
// VOTLINARJI_BENCH_PICTURES=<folder> keeps each benchmark's last picture there, named after it.

#include <QImage>
#include <QString>
#include <benchmark/benchmark.h>

namespace bench {

inline void KeepPicture(const benchmark::State& state, const char* benchmark, const QImage& picture) {
    const QString dir = qEnvironmentVariable("VOTLINARJI_BENCH_PICTURES");
    if (dir.isEmpty()) return;
    picture.save(QStringLiteral("%1/%2-%3.png").arg(dir, benchmark).arg(state.range(0)));
}

// The same for a benchmark that takes no argument.
inline void KeepPicture(const char* benchmark, const QImage& picture) {
    const QString dir = qEnvironmentVariable("VOTLINARJI_BENCH_PICTURES");
    if (dir.isEmpty()) return;
    picture.save(QStringLiteral("%1/%2.png").arg(dir, benchmark));
}

} // namespace bench
