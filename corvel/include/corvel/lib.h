// The domain library's one model: the compiled-in model pack, loaded on first use, and the
// domain figure hook.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string_view>
#include <utility>
#include <vector>

#include "velk/model.h"

namespace corvel {

// The domain figure hook: the long wire's figures, the diagrams, then the plots, in that order.
std::vector<velk::Figure> draw_figures(velk::SolvedCapability& request);

// The process's one Model with draw_figures as its figure hook, built on the first call from
// any thread and never changed or freed.
// A document that does not load raises velk::ProgramFault; the next call tries again.
const velk::Model& model();

// The compiled-in model pack document; empty when the build had none.
std::string_view model_pack_document();

// The Model of a document. A load failure raises velk::ProgramFault "the bundled model data is
// valid: {failure}"; a fault of the document itself passes through unchanged.
velk::Model init_model(std::string_view document);

// A run-once guard around a Model's initialiser: one caller runs it while the others wait; when
// it throws, nothing is stored and the next caller runs it again.
class ModelOnce {
 public:
  using Init = std::function<velk::Model()>;
  explicit ModelOnce(Init init) : init_(std::move(init)) {}

  const velk::Model& get();

 private:
  Init init_;
  std::mutex mutex_;
  std::unique_ptr<const velk::Model> storage_;
  std::atomic<const velk::Model*> model_{nullptr};
};

}  // namespace corvel
