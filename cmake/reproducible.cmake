# One commit builds to the same bytes wherever it is checked out and built.
# The folders' names stay out of the objects: debug information (which the program's build ID
# covers, stripped or not) and __FILE__ name the source as "." and the build folder as "build".
# The build folder comes last, so it wins where it lies inside the source.
add_compile_options("-ffile-prefix-map=${PROJECT_SOURCE_DIR}=." "-ffile-prefix-map=${PROJECT_BINARY_DIR}=build")
# Every build step that stamps a time (rcc stamps each embedded file's) takes the commit's time
# instead of the files' check-out times. SOURCE_DATE_EPOCH set by the caller wins; a source tree
# outside git keeps the file times.
set(LUMIKIN_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
find_package(Git QUIET)
if(NOT LUMIKIN_SOURCE_DATE_EPOCH AND GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE LUMIKIN_SOURCE_DATE_EPOCH
    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  # A new commit configures again, so the time follows it without a fresh build folder.
  execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --path-format=absolute --git-path HEAD --git-path logs/HEAD
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE git_files
    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  string(REPLACE "\n" ";" git_files "${git_files}")
  foreach(file IN LISTS git_files)
    if(EXISTS "${file}")
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${file}")
    endif()
  endforeach()
endif()
if(LUMIKIN_SOURCE_DATE_EPOCH)
  set_property(GLOBAL PROPERTY RULE_LAUNCH_CUSTOM
    "${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${LUMIKIN_SOURCE_DATE_EPOCH}")
endif()
