// Worded questions asked of the program's own model.
#include "corvel/lib.h"
#include "fuzz_target.h"
#include "velk/ask.h"
#include "velk/json.h"

CORVEL_FUZZ_TARGET(questions) {
  const velk::Json reply = velk::ask(corvel::model(), data);
  (void)velk::write_json(reply);
}
