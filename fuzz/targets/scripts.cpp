// Script files: the whole file's text.
#include "automation/script.h"
#include "fuzz_target.h"

CORVEL_FUZZ_TARGET(scripts) {
  (void)telmor::parse_script(data);
}
