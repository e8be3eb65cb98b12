# The game built for a web page with Emscripten (tools/web runs it): the same
# sources and platform layer, linked against SDL2, SDL2_ttf, SDL2_mixer,
# HarfBuzz and FreeType built for the page under ZOFF_WEB_DEPS.
set(ZOFF_WEB_DEPS "" CACHE PATH "Where tools/web installed the libraries built for the page")
if(NOT ZOFF_WEB_DEPS)
  message(FATAL_ERROR "Building for a web page needs -DZOFF_WEB_DEPS (tools/web sets it)")
endif()

# The desktop build's pkg-config targets, made by hand from the static libraries.
function(zoff_weblib name)
  add_library(PkgConfig::${name} INTERFACE IMPORTED)
  list(TRANSFORM ARGN PREPEND ${ZOFF_WEB_DEPS}/lib/ OUTPUT_VARIABLE libs)
  set_target_properties(PkgConfig::${name} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${ZOFF_WEB_DEPS}/include;${ZOFF_WEB_DEPS}/include/SDL2"
    INTERFACE_LINK_LIBRARIES "${libs}")
endfunction()
zoff_weblib(SDL2 libSDL2.a)
zoff_weblib(SDL2_TTF libSDL2_ttf.a libharfbuzz.a libfreetype.a libz.a)
zoff_weblib(SDL2_MIXER libSDL2_mixer.a)
zoff_weblib(ZLIB libz.a)

# The program for the page, and the generators of its sounds and title frames
# run by node at build time, writing to the build folder as on the desktop.
function(zoff_webprogram)
  # The game's loops never return to the browser: a wait suspends the whole
  # program (Asyncify) and a browser timer resumes it. The data comes in a
  # package of its own that the page loads first (tools/web makes it).
  target_link_options(zoff PRIVATE -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=65536
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sFORCE_FILESYSTEM=1
    -sENVIRONMENT=web -sEXIT_RUNTIME=1 "-sEXPORTED_RUNTIME_METHODS=['FS','callMain']"
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/webfuncs.json)
  # SDL's audio calls back through dynCall, which this emcc leaves out unless
  # asked (in a file: the name's dollar sign does not survive the build's quoting).
  file(WRITE ${CMAKE_BINARY_DIR}/webfuncs.json "[\"$dynCall\"]\n")
  # The title frames are the largest part of the data, yet drawn in a third of
  # a second: the page draws them itself at start, with the same program built
  # for the page, while the rest of the data loads.
  add_executable(zoff_pagetitle ${CMAKE_SOURCE_DIR}/assets/title/gentitle.cpp)
  target_link_options(zoff_pagetitle PRIVATE -sMODULARIZE=1 -sEXPORT_NAME=zofftitle
    -sENVIRONMENT=web -sINVOKE_RUN=0 -sEXIT_RUNTIME=0 -sALLOW_MEMORY_GROWTH=1
    "-sEXPORTED_RUNTIME_METHODS=['FS','callMain']")
  foreach(gen zoff_gensounds zoff_gentitle)
    # One file: this emcc would fetch() a separate wasm, which a newer node refuses.
    target_link_options(${gen} PRIVATE -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sSINGLE_FILE=1)
  endforeach()
endfunction()
