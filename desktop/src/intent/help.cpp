/*
 * Holds the help answer as one fixed text that help_command sends back as its message.
 */
#include "intent/help.h"

namespace telmor {

// Every example here works on this model's capabilities and inputs.
std::string_view help_text() {
  // The adjacent literals join into one string, so each piece that runs on must end with its own
  // blank. The view points at static storage and stays valid after the return.
  return "It understands: open a capability or a model (\"open kinetic energy\"), set an input (\"set m to 3 kg\"), "
         "change one from its value on screen (\"double v\", \"make h smaller\", \"increase m by 10%\"), compute, "
         "reset to the worked example, search (\"search for pendulum\"), choose a result, enlarge a figure (\"show "
         "me the figure bigger\"), next or previous figure, close, go home, switch to light or dark mode, show or "
         "hide the navigation, scroll, take a screenshot (\"take a screenshot of the figures\"), copy the answer, say "
         "a value on screen (\"what is the kinetic energy?\") and ask a science question in words.";
}

}  // namespace telmor
