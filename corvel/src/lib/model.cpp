// The model static: the compiled-in pack document and the run-once guard that loads it.
#include "corvel/lib.h"

#include <string>
#include <utility>

#include "velk/fault.h"
#include "velk/pack.h"

extern "C" {
// From the generated model_pack.S: the document's bytes (followed by a NUL) and their count.
extern const char corvel_model_pack_data[];
extern const unsigned long long corvel_model_pack_size;
}

namespace corvel {

std::string_view model_pack_document() {
  return std::string_view(corvel_model_pack_data, static_cast<std::size_t>(corvel_model_pack_size));
}

velk::Model init_model(std::string_view document) {
  velk::Result<velk::Pack> pack = velk::load_pack(document);
  if (!pack) throw velk::ProgramFault("the bundled model data is valid: " + pack.error());
  velk::Model model;
  model.pack = std::move(pack).value();
  return model;
}

const velk::Model& ModelOnce::get() {
  if (const velk::Model* built = model_.load(std::memory_order_acquire)) return *built;
  std::lock_guard<std::mutex> lock(mutex_);
  if (const velk::Model* built = model_.load(std::memory_order_relaxed)) return *built;
  storage_ = std::make_unique<const velk::Model>(init_());
  model_.store(storage_.get(), std::memory_order_release);
  return *storage_;
}

const velk::Model& model() {
  // Never destroyed: threads may still read the model while the process exits.
  static ModelOnce* const once = new ModelOnce([] {
    velk::Model built = init_model(model_pack_document());
    built.figure_hook = draw_figures;
    return built;
  });
  return once->get();
}

}  // namespace corvel
