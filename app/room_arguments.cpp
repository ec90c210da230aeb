/*
 * Reads typed arguments by position from a JSON array, throwing a runtime_error whose message
 * names the call and the argument's number.
 */
#include "app/room_arguments.h"

#include <stdexcept>

#include "core/json.h"
#include "core/number_text.h"

namespace nook {
const Json& arg(const Json& args, std::size_t index) {
  // One shared null is handed back for a missing index or a non-array, so a reference can be
  // returned in every case.
  static const Json none;
  return args.is_array() && index < args.size() ? args[index] : none;
}

double checkedNumber(double value, const NumberRange& range, const std::string& call, const std::string& name) {
  // Written so that NaN, which no comparison accepts, is refused too.
  if (!(value >= range.min && value <= range.max)) {
    throw std::runtime_error(call + " needs " + range.what + " between " + numberText(range.min) + " and " +
                             numberText(range.max) + " as " + name);
  }
  return value;
}

double numberArg(const Json& args, std::size_t index, const std::string& call, const NumberRange& range) {
  const Json& value = arg(args, index);
  // Messages count positions from one: index 0 is named argument 1.
  const std::string name = "argument " + std::to_string(index + 1);
  // The type is checked before the range, so a text in a number's place reports the type, not the
  // range.
  if (!value.is_number()) throw std::runtime_error(call + " needs a number as " + name);
  return checkedNumber(value.get<double>(), range, call, name);
}

std::string textArg(const Json& args, std::size_t index, const std::string& call) {
  const Json& value = arg(args, index);
  if (!value.is_string()) throw std::runtime_error(call + " needs a text as argument " + std::to_string(index + 1));
  return value.get<std::string>();
}

bool flagArg(const Json& args, std::size_t index, const std::string& call) {
  const Json& value = arg(args, index);
  if (!value.is_boolean())
    throw std::runtime_error(call + " needs true or false as argument " + std::to_string(index + 1));
  return value.get<bool>();
}

Json fieldsArg(const Json& args, std::size_t index, const std::string& call) {
  const Json& value = arg(args, index);
  // A missing argument and an explicit JSON null both become the empty record rather than an
  // error.
  if (value.is_null()) return Json::object();
  if (!value.is_object())
    throw std::runtime_error(call + " needs a record of fields as argument " + std::to_string(index + 1));
  return value;
}

}  // namespace nook
