/*
 * Hands out files linked into the program as read-only byte spans, one accessor for each name
 * listed below. An accessor pairs the address of the linked bytes with their count, so a call
 * copies nothing and the span stays valid for the whole run.
 */
#include "front/embedded.h"

#include <cstddef>

// Each file's symbols from its generated embed_<symbol>.S: telmor_<name>_data, the bytes, and
// telmor_<name>_size, their count.
#define TELMOR_EMBEDDED_FILE(name)                                                 \
  extern "C" const unsigned char telmor_##name##_data[];                          \
  extern "C" const unsigned long long telmor_##name##_size;                       \
  std::span<const unsigned char> name() {                                          \
    return {telmor_##name##_data, static_cast<std::size_t>(telmor_##name##_size)}; \
  }

namespace telmor::embedded {

// A new name here needs assembled data and size symbols to match, or the program does not link.
TELMOR_EMBEDDED_FILE(model_description)
TELMOR_EMBEDDED_FILE(model_index)
TELMOR_EMBEDDED_FILE(font_dejavu_sans)
TELMOR_EMBEDDED_FILE(font_dejavu_sans_bold)
TELMOR_EMBEDDED_FILE(font_dejavu_sans_mono)
TELMOR_EMBEDDED_FILE(font_liberation_sans)
TELMOR_EMBEDDED_FILE(font_liberation_sans_bold)
TELMOR_EMBEDDED_FILE(font_noto_sans_mono)
TELMOR_EMBEDDED_FILE(font_dejavu_serif)
TELMOR_EMBEDDED_FILE(font_dejavu_serif_italic)
TELMOR_EMBEDDED_FILE(font_dejavu_serif_bold)

}  // namespace telmor::embedded

#undef TELMOR_EMBEDDED_FILE
