# The hardening Debian builds its own packages with: stack protector, checked libc calls (these need
# optimisation, so not in Debug), control-flow protection and a read-only, resolved-at-start GOT.
# The sanitizer and fuzz builds keep their own instrumentation instead; Windows builds go without.
if(NOT LUMIKIN_SANITIZE AND NOT LUMIKIN_FUZZ AND CMAKE_SYSTEM_NAME STREQUAL "Linux")
  add_compile_options(-fstack-protector-strong -fcf-protection "$<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>")
  add_link_options(-Wl,-z,relro,-z,now)
endif()
