/*
 * Resolves request paths to files under a site folder, decides and performs gzip compression, and
 * builds a page's Content-Security-Policy from its scripts. siteFileFor splits the path on '/' and
 * rejects unsafe segments before trying the file, then the file plus ".html", then its index.html.
 * acceptsGzip walks the comma list of an Accept-Encoding header. scriptSources finds a page's
 * script addresses, the caller reads those files, and pagePolicy hashes their bytes beside the
 * page's inline scripts.
 */
#include "tools/content_server/site_files.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <zlib.h>

#include "shell/lower_case.h"

namespace nook {

namespace {

// The unsigned char cast keeps std::isspace defined for bytes above 127.
std::string trimmed(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return std::string(text);
}

// The error_code overload makes a missing or unreadable path answer false instead of throwing.
bool isFile(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

}  // namespace

std::optional<std::filesystem::path> siteFileFor(const std::filesystem::path& root, std::string_view requestPath) {
  // The query and fragment are cut first: "/a/b?x=1" becomes "/a/b".
  const std::string_view path = requestPath.substr(0, requestPath.find_first_of("?#"));
  std::vector<std::string_view> segments;
  std::size_t at = 0;
  // The <= bound also handles the piece after the last '/'; empty pieces from a leading '/' or
  // "//" are dropped, so "/game/" gives the one segment "game".
  while (at <= path.size()) {
    const std::size_t end = std::min(path.find('/', at), path.size());
    const std::string_view segment = path.substr(at, end - at);
    if (segment == "." || segment == ".." || segment.find('\\') != std::string_view::npos ||
        segment.find('\0') != std::string_view::npos)
      return std::nullopt;
    if (!segment.empty()) segments.push_back(segment);
    at = end + 1;
  }
  std::filesystem::path file = root;
  for (std::string_view segment : segments) file /= std::string(segment);
  // With no segments (a request for "/") only root/index.html is tried.
  if (!segments.empty() && isFile(file)) return file;
  if (!segments.empty()) {
    std::filesystem::path html = file;
    html += ".html";
    if (isFile(html)) return html;
  }
  // For "/game" naming a folder: the folder is no regular file and game.html is missing, so
  // game/index.html answers.
  if (isFile(file / "index.html")) return file / "index.html";
  return std::nullopt;
}

// Only text/ types match by prefix; the rest must equal the type exactly, so a parameter such as a
// charset after them turns compression off.
bool compressible(std::string_view contentType) {
  return contentType.starts_with("text/") || contentType == "application/json" || contentType == "application/xml" ||
         contentType == "image/svg+xml" || contentType == "application/wasm" ||
         contentType == "application/octet-stream";
}

// The first gzip or "*" entry decides: "deflate, gzip;q=0" answers false, and "*;q=0.5" answers
// true.
bool acceptsGzip(std::string_view acceptEncoding) {
  std::size_t at = 0;
  while (at <= acceptEncoding.size()) {
    const std::size_t end = std::min(acceptEncoding.find(',', at), acceptEncoding.size());
    const std::string entry = lowerCase(trimmed(acceptEncoding.substr(at, end - at)));
    const std::size_t semicolon = entry.find(';');
    const std::string coding = trimmed(std::string_view(entry).substr(0, semicolon));
    if (coding == "gzip" || coding == "*") {
      if (semicolon == std::string::npos) return true;
      const std::string parameter = trimmed(std::string_view(entry).substr(semicolon + 1));
      if (!parameter.starts_with("q=")) return true;
      try {
        // A q value that does not parse refuses gzip.
        return std::stod(parameter.substr(2)) > 0;
      } catch (const std::exception&) {
        return false;
      }
    }
    at = end + 1;
  }
  return false;
}

std::string gzip(std::string_view bytes) {
  z_stream stream{};
  // 15 window bits + 16: a gzip header and trailer instead of zlib's.
  if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK)
    throw std::runtime_error("gzip could not start");
  // deflateBound plus slack lets one deflate call with Z_FINISH end the stream; otherwise the
  // status check throws.
  std::string out(deflateBound(&stream, uLong(bytes.size())) + 32, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = uInt(bytes.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = uInt(out.size());
  const int status = deflate(&stream, Z_FINISH);
  deflateEnd(&stream);
  if (status != Z_STREAM_END) throw std::runtime_error("gzip failed");
  // total_out is the compressed length, so the unused part of the buffer is dropped.
  out.resize(stream.total_out);
  return out;
}

std::vector<std::string> scriptSources(std::string_view html) {
  std::vector<std::string> sources;
  // Tags are searched in a lower-cased copy, but each address is cut from the original html at the
  // same offsets, so it keeps its case.
  const std::string lower = lowerCase(html);
  std::size_t at = 0;
  while ((at = lower.find("<script", at)) != std::string::npos) {
    const std::size_t tagEnd = lower.find('>', at);
    if (tagEnd == std::string::npos) break;
    const std::string_view tag = std::string_view(lower).substr(at, tagEnd - at);
    // Only " src=" matches: a space before it and none around the '='.
    const std::size_t src = tag.find(" src=");
    if (src != std::string_view::npos && src + 5 < tag.size()) {
      const char quote = tag[src + 5];
      const std::size_t valueStart = at + src + 5 + ((quote == '"' || quote == '\'') ? 1 : 0);
      // A quoted value ends at its matching quote, an unquoted one at a space or '>'. It is kept
      // only if it ends within the tag, so `<script src="/game/app.js">` gives "/game/app.js".
      const std::size_t valueEnd =
          (quote == '"' || quote == '\'') ? lower.find(quote, valueStart) : lower.find_first_of(" >", valueStart);
      if (valueEnd != std::string::npos && valueEnd <= tagEnd)
        sources.emplace_back(html.substr(valueStart, valueEnd - valueStart));
    }
    at = tagEnd + 1;
  }
  return sources;
}

std::string pagePolicy(const WebOrigins& origins, std::string_view html, const std::vector<std::string>& scriptFiles) {
  std::vector<std::string> hashes;
  for (const std::string& script : scriptFiles) hashes.push_back(scriptHashSource(script));
  for (std::string_view script : inlineScripts(html)) hashes.push_back(scriptHashSource(script));
  std::string policy = contentSecurityPolicy(origins, hashes, "");
  const std::string scriptSource = "script-src 'self'";
  const std::size_t at = policy.find(scriptSource);
  // The keyword goes right after the first "script-src 'self'"; a policy without that text is
  // returned unchanged.
  if (at != std::string::npos) policy.insert(at + scriptSource.size(), " 'wasm-unsafe-eval'");
  return policy;
}

}  // namespace nook
