/*
 * Reads the positional arguments of a room operation from a JSON array and checks each one's type.
 * A wrong or missing argument throws std::runtime_error naming the call and the 1-based position:
 * index 0 is reported as argument 1.
 */
#include "runtime/room_arguments.h"

#include <stdexcept>

namespace nook {

using json = nlohmann::ordered_json;

const json& arg(const json& args, std::size_t index) {
  static const json none;
  // When args is not an array or the index is past its end, the shared null is returned, so a
  // missing argument fails the type checks below just as a wrong one does.
  return args.is_array() && index < args.size() ? args[index] : none;
}

double numberArg(const json& args, std::size_t index, const std::string& call) {
  const json& value = arg(args, index);
  if (!value.is_number()) throw std::runtime_error(call + " needs a number as argument " + std::to_string(index + 1));
  return value.get<double>();
}

std::string textArg(const json& args, std::size_t index, const std::string& call) {
  const json& value = arg(args, index);
  if (!value.is_string()) throw std::runtime_error(call + " needs a text as argument " + std::to_string(index + 1));
  return value.get<std::string>();
}

bool flagArg(const json& args, std::size_t index, const std::string& call) {
  const json& value = arg(args, index);
  if (!value.is_boolean()) throw std::runtime_error(call + " needs true or false as argument " + std::to_string(index + 1));
  return value.get<bool>();
}

json fieldsArg(const json& args, std::size_t index, const std::string& call) {
  const json& value = arg(args, index);
  // A null or missing record counts as an empty one; only a value that is neither null nor an
  // object throws.
  if (value.is_null()) return json::object();
  if (!value.is_object()) throw std::runtime_error(call + " needs a record of fields as argument " + std::to_string(index + 1));
  return value;
}

}  // namespace nook
