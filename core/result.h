// Results that may fail, handed across a border: from a worker thread or the content start's
// thread to the main thread, from an asynchronous step to its continuation, from a payload reader
// to the command that answers for it. A Result holds either the value or the Error that stopped
// the work; Result<void> holds only the error, if any.
//
// Exceptions or a Result:
// - Inside one piece of work (a parser, a validator, a loader, a room being built) errors are
//   exceptions: they unwind deep call chains with their complete texts (ContentError and the
//   like), and code in the middle need not pass them on by hand.
// - Where the work ends and its outcome is handed on (to a continuation on another thread or a
//   later turn of the loop, or to a caller that answers with a message rather than unwinding),
//   the exception is caught once, at that border, and becomes an Error. Nothing past the border
//   rethrows it to learn what happened; it reads `error().message`.
//
// An Error carries the text only, unchanged: what an exception said is what gets reported,
// checked or answered. Its type does not cross the border.
#pragma once

#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace nook {

struct Error {
  std::string message;
};

// Inside a catch block: the exception being handled as an Error, with an std::exception's text
// unchanged; `unknown` stands in for the text of anything else thrown.
inline Error caughtError(std::string_view unknown) {
  try {
    throw;
  } catch (const std::exception& caught) {
    return Error{caught.what()};
  } catch (...) {
    return Error{std::string(unknown)};
  }
}

template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  Result(Error error) : state_(std::in_place_index<1>, std::move(error)) {}

  bool ok() const { return state_.index() == 0; }
  // Only when ok(): asking a failed result for its value is a programming error
  // (std::bad_variant_access).
  T& value() & { return std::get<0>(state_); }
  const T& value() const& { return std::get<0>(state_); }
  T&& value() && { return std::get<0>(std::move(state_)); }
  // Only when !ok().
  const Error& error() const { return std::get<1>(state_); }

 private:
  std::variant<T, Error> state_;
};

// Work that produces no value: success, or the error that stopped it.
template <>
class [[nodiscard]] Result<void> {
 public:
  // Success.
  Result() = default;
  Result(Error error) : error_(std::move(error)) {}

  bool ok() const { return !error_; }
  // Only when !ok().
  const Error& error() const { return error_.value(); }

 private:
  std::optional<Error> error_;
};

}  // namespace nook
