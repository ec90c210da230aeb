// Serving the web build and the product pages from a site folder: which file answers a request
// path, its content type, the security headers of a page and the compressed form of an answer.
// Pure functions over bytes and paths; content_site.cpp puts them behind the HTTP server.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/security_policy.h"

namespace nook {

// The file under `root` that answers `requestPath`: the normalised path, else it + ".html",
// else it + "/index.html". None for paths that leave the folder ("..", a backslash, a NUL) or
// name nothing.
std::optional<std::filesystem::path> siteFileFor(const std::filesystem::path& root, std::string_view requestPath);

// Whether answers of this type are worth compressing (text, WebAssembly, raw data).
bool compressible(std::string_view contentType);

// Whether an Accept-Encoding header takes gzip (a q=0 entry refuses it).
bool acceptsGzip(std::string_view acceptEncoding);

// The gzip form of the bytes (RFC 1952), at the best compression.
std::string gzip(std::string_view bytes);

// The relative addresses of the page's <script src="..."> elements, in page order.
std::vector<std::string> scriptSources(std::string_view html);

// The page's policy: the desktop's directives, with the hashes of the page's script files
// (`scriptFiles`, their bytes) and inline scripts added to script-src, and 'wasm-unsafe-eval',
// without which the browser compiles no WebAssembly under a policy.
std::string pagePolicy(const WebOrigins& origins, std::string_view html, const std::vector<std::string>& scriptFiles);

}  // namespace nook
