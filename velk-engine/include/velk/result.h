// Results across the engine's boundary: a value or a failure message, never an exception.
#pragma once

#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace velk {

struct Failure {
  std::string message;
};

inline Failure fail(std::string message) { return Failure{std::move(message)}; }

// E is the failure type; with the default Failure, error() gives its message.
template <class T, class E = Failure>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::move(value)) {}
  Result(E failure) : state_(std::move(failure)) {}

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() & { return std::get<0>(state_); }
  const T& value() const& { return std::get<0>(state_); }
  T&& value() && { return std::get<0>(std::move(state_)); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  decltype(auto) error() const {
    if constexpr (std::is_same_v<E, Failure>) {
      return (std::get<1>(state_).message);
    } else {
      return (std::get<1>(state_));
    }
  }
  E failure() const { return std::get<1>(state_); }

 private:
  std::variant<T, E> state_;
};

}  // namespace velk

// One-line propagation of a failure, for any failure type E: the enclosing function returns a
// Result with the same E (or anything an E converts to).
//
//   VELK_TRY(pack, load_pack(text));            // pack is the value (a T&), or the failure returns
//   VELK_TRY_ASSIGN(symbol.unit, read_unit(v));  // the value assigned to an existing target
//   VELK_TRY_VOID(write_file(path, bytes));      // a Result<std::monostate>: only its failure counts
#define VELK_TRY(var, expression)                              \
  auto var##_result = (expression);                            \
  if (!var##_result) return var##_result.failure();            \
  auto& var = *var##_result

#define VELK_TRY_ASSIGN(target, expression)                    \
  do {                                                         \
    auto velk_try_result_ = (expression);                      \
    if (!velk_try_result_) return velk_try_result_.failure();  \
    target = std::move(velk_try_result_).value();              \
  } while (false)

#define VELK_TRY_VOID(expression)                              \
  do {                                                         \
    auto velk_try_result_ = (expression);                      \
    if (!velk_try_result_) return velk_try_result_.failure();  \
  } while (false)
