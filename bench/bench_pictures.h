#pragma once
// To look at what a drawing benchmark drew, or to compare it with another build's:
// VOTLINARJI_BENCH_PICTURES=<folder> keeps each benchmark's last picture there, named after it.

#include <QImage>
#include <QString>
#include <benchmark/benchmark.h>

namespace bench {

// The picture of a benchmark that takes no argument, kept as <benchmark>.png.
inline void KeepPicture(const char* benchmark, const QImage& picture) {
    const QString dir = qEnvironmentVariable("VOTLINARJI_BENCH_PICTURES");
    if (dir.isEmpty()) return;
    picture.save(QStringLiteral("%1/%2.png").arg(dir, benchmark));
}

// Kept as <benchmark>-<its first argument>.png.
inline void KeepPicture(const benchmark::State& state, const char* benchmark, const QImage& picture) {
    if (qEnvironmentVariable("VOTLINARJI_BENCH_PICTURES").isEmpty()) return;
    KeepPicture(QStringLiteral("%1-%2").arg(benchmark).arg(state.range(0)).toUtf8().constData(), picture);
}

} // namespace bench
