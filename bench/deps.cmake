# Libraries each benchmark program links, by program name.
set(QR_BENCH_DEPS_bench_core engine_core)
