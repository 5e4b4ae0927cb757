// The same operation timed in a Python peer of the engine (Pint, SymPy), reported beside the
// engine's own benchmark so that one run shows both.
#pragma once

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace velk_bench {

// Processor time of this process, the clock of the benchmark's CPU column.
double process_cpu_seconds();

// Runs the benchmark's loop over op; returns the processor time of one call.
template <class Op>
double timed_loop(benchmark::State& state, Op&& op) {
  const double start = process_cpu_seconds();
  for (auto _ : state) op();
  return state.iterations() ? (process_cpu_seconds() - start) / static_cast<double>(state.iterations()) : 0.0;
}

// Runs bench/peer_timing.py with these arguments ("pint-parse", "kg*m^2/s^2") in a child
// process, once per program run, and adds two counters: <name>_us, the peer's processor time of
// one operation in microseconds, and x_<name>, how many times the engine's time per call
// (engine_seconds) that is. When the peer is missing the label says so, and the engine's
// figures stand alone.
void compare_with_peer(benchmark::State& state, double engine_seconds, const std::string& name,
                       const std::vector<std::string>& args);

}  // namespace velk_bench
