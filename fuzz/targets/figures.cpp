// Figure requests as the figures entry takes them, against the program's own model. The clock is
// left to the request: a fuzzed "ms" cannot make a run last longer than the solve budget allows.
#include "corvel/lib.h"
#include "fuzz_target.h"
#include "velk/figures.h"

CORVEL_FUZZ_TARGET(figures) {
  (void)velk::figures_for(corvel::model(), data);
}
