// Results across the engine's boundary: a value or a failure message, never an exception.
#pragma once

#include <string>
#include <utility>
#include <variant>

namespace velk {

struct Failure {
  std::string message;
};

inline Failure fail(std::string message) { return Failure{std::move(message)}; }

// Index 0 of the variant is the value and index 1 the failure, so ok() must be tested first:
// std::get on the wrong alternative throws std::bad_variant_access. Both constructors are
// implicit, so a function can return a plain T or fail(...) directly.
template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::move(value)) {}
  Result(Failure failure) : state_(std::move(failure)) {}

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() & { return std::get<0>(state_); }
  const T& value() const& { return std::get<0>(state_); }
  // Lets a temporary Result give up its T by move.
  T&& value() && { return std::get<0>(std::move(state_)); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  const std::string& error() const { return std::get<1>(state_).message; }
  Failure failure() const { return std::get<1>(state_); }

 private:
  std::variant<T, Failure> state_;
};

}  // namespace velk
