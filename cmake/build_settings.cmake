# Writes the build settings into a header as C++ string literals.
function(lumikin_cxx_literal out value)
  string(REPLACE "\\" "\\\\" value "${value}")
  string(REPLACE "\"" "\\\"" value "${value}")
  string(REPLACE "\n" "\\n" value "${value}")
  set(${out} "\"${value}\"" PARENT_SCOPE)
endfunction()

lumikin_cxx_literal(LUMIKIN_UPDATER_ENDPOINT_LITERAL "${LUMIKIN_UPDATER_ENDPOINT}")
lumikin_cxx_literal(LUMIKIN_UPDATER_PUBKEY_LITERAL "${LUMIKIN_UPDATER_PUBKEY}")
lumikin_cxx_literal(LUMIKIN_TLS_CA_FILE_LITERAL "${LUMIKIN_TLS_CA_FILE}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/build_settings.h.in ${PROJECT_BINARY_DIR}/generated/build_settings.h @ONLY)
add_library(lumikin_build_settings INTERFACE)
target_include_directories(lumikin_build_settings INTERFACE ${PROJECT_BINARY_DIR}/generated)
