# The build rules every target of ours follows, applied in one place once all folders are
# added (velso_apply_build_rules): the warning set, warnings as errors when VELSO_WERROR is
# on (continuous integration turns it on), and hidden symbols for everything outside the
# shared data layer, which links statically into the plug-in and the programs.
#
# Warnings: -Wall -Wextra -Wpedantic -Wshadow. Third-party headers (Qt, GoogleTest,
# SQLite, libxlsxwriter) come from imported targets as system headers and stay quiet.
# -Wmissing-field-initializers (of -Wextra) is left out: an aggregate is initialised by
# naming the fields that differ from their defaults, and the rest take their defaults.
# GCC 12 reports -Wrestrict inside libstdc++'s own string concatenation ("." + text) once
# it is inlined at -O2, a known false positive of that release; it is left out there.

option(VELSO_WERROR "Treat compiler warnings as errors" OFF)

set(VELSO_WARNING_FLAGS -Wall -Wextra -Wpedantic -Wshadow -Wno-missing-field-initializers
  $<$<AND:$<CXX_COMPILER_ID:GNU>,$<VERSION_LESS:$<CXX_COMPILER_VERSION>,13>>:-Wno-restrict>)

# The folder whose targets form the shared data layer with core and format: its symbols
# stay visible, since the host and the plug-in share it.
set(VELSO_SHARED_LAYER_DIR ${CMAKE_SOURCE_DIR}/src/platform/db)

# velso_targets_below(dir out): every build-system target defined in dir and its subfolders.
function(velso_targets_below dir out)
  get_property(found DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    velso_targets_below(${sub} below)
    list(APPEND found ${below})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

function(velso_apply_build_rules)
  velso_targets_below(${CMAKE_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|OBJECT_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY)$")
      continue()
    endif()
    target_compile_options(${target} PRIVATE ${VELSO_WARNING_FLAGS} $<$<BOOL:${VELSO_WERROR}>:-Werror>)
    get_target_property(dir ${target} SOURCE_DIR)
    cmake_path(IS_PREFIX VELSO_SHARED_LAYER_DIR "${dir}" NORMALIZE in_shared_layer)
    if(type STREQUAL "SHARED_LIBRARY" OR in_shared_layer)
      continue()
    endif()
    set_target_properties(${target} PROPERTIES C_VISIBILITY_PRESET hidden CXX_VISIBILITY_PRESET hidden
                          VISIBILITY_INLINES_HIDDEN ON)
  endforeach()
endfunction()
