// Solve requests as the JSON entry takes them, against the program's own model.
#include "corvel/lib.h"
#include "fuzz_target.h"
#include "velk/solve_request.h"

CORVEL_FUZZ_TARGET(solve) {
  (void)velk::solve_request_text(corvel::model(), data);
}
