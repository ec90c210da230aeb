/*
 * Picks the content type a path is served with, by a case-insensitive lookup of the last extension
 * of the final path segment in a fixed table. No extension or an unknown one gives
 * application/octet-stream.
 */
#include "shell/content_type.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace nook {

std::string_view contentTypeFor(std::string_view path) {
  struct Type {
    std::string_view extension;
    std::string_view type;
  };
  static constexpr Type types[] = {
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".json", "application/json"},
      {".svg", "image/svg+xml"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},
      {".webp", "image/webp"},
      {".woff", "font/woff"},
      {".woff2", "font/woff2"},
      {".mp3", "audio/mpeg"},
      {".txt", "text/plain; charset=utf-8"},
      {".xml", "application/xml"},
      {".wasm", "application/wasm"},
  };
  // Only the part after the last slash is searched for a dot, so "a.b/c" has no extension, while
  // "x/.png" yields ".png".
  const auto slash = path.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const auto dot = name.rfind('.');
  if (dot == std::string_view::npos) return "application/octet-stream";
  // The extension keeps its dot and is lower-cased: "Photo.JPG" gives ".jpg" and image/jpeg, and
  // for "a.tar.gz" only ".gz" is tried.
  std::string extension(name.substr(dot));
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const auto& type : types)
    if (type.extension == extension) return type.type;
  return "application/octet-stream";
}

}  // namespace nook
