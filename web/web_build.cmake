# The page build: the shared front end compiled to WebAssembly by Emscripten, drawn with WebGL 2.
# Configure with `emcmake cmake -S . -B build-web -DNOOK_ASSET_ROOT=<native build>/asset-root`;
# the built-in bundle is baked by the native build's nook_bake. Only header-only libraries come
# from the system; everything the desktop takes from native libraries (window, GL loader, PNG,
# fonts, dates, HTTP, database, threads) the page takes from the browser, in web/.

set(NOOK_ASSET_ROOT "" CACHE PATH "The native build's asset root (the baked built-in bundle)")
if(NOT EXISTS "${NOOK_ASSET_ROOT}/bundle/manifest.json")
  message(FATAL_ERROR "NOOK_ASSET_ROOT must name a native build's asset-root with bundle/manifest.json")
endif()

# nlohmann-json, GLM and fmt are header-only; the page build sees only their own folders, never
# the rest of the host's /usr/include.
set(web_headers ${PROJECT_BINARY_DIR}/host-headers)
foreach(folder nlohmann glm fmt)
  if(NOT EXISTS ${web_headers}/${folder})
    file(MAKE_DIRECTORY ${web_headers})
    file(CREATE_LINK /usr/include/${folder} ${web_headers}/${folder} SYMBOLIC)
  endif()
endforeach()
add_library(web_header_only INTERFACE)
target_include_directories(web_header_only SYSTEM INTERFACE ${web_headers})
target_compile_definitions(web_header_only INTERFACE FMT_HEADER_ONLY GLM_FORCE_PURE)
foreach(name nlohmann_json::nlohmann_json fmt::fmt glm::glm)
  add_library(${name} ALIAS web_header_only)
endforeach()

# The native libraries the folders name: nothing in the page build, their users (desktop/) are left out.
foreach(name PkgConfig::SDL2 PkgConfig::EPOXY PkgConfig::EGL PkgConfig::SPNG PkgConfig::BROTLI PkgConfig::FONTS
             PkgConfig::ICU PkgConfig::MPG123 OpenSSL::Crypto SQLite::SQLite3 CURL::libcurl Threads::Threads)
  add_library(${name} INTERFACE IMPORTED)
endforeach()

# Each folder's desktop/ sources speak to a native library, the OS or a thread: the page build
# leaves them out (nook_library), and web/ answers the headers they implement with the browser's
# facilities. web/CMakeLists.txt names the header each of its files answers.
set(NOOK_DESKTOP_SOURCES OFF)

# -O2 keeps the page's build quick; -O3 gains it nothing measurable, and linking with -Os or -Oz
# instead takes half as long again for under 3 KB less sent (of 0.63 MB program, gzip).
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
set(CMAKE_C_FLAGS_RELEASE "-O2 -DNDEBUG")
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

foreach(folder core content environment cat view render ui host platform records room boot interface app web)
  add_subdirectory(${folder})
endforeach()

# Clang warns where GCC, the desktop's compiler, does not; the desktop build keeps the check.
target_compile_options(nook_ui PRIVATE -Wno-unused-lambda-capture)
target_compile_options(nook_boot PRIVATE -Wno-unused-private-field)
