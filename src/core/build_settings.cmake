# Build settings of the application core that must never be in the repository: signing
# passwords, service keys, the application id and the makers' links. They come from the
# untracked file build-settings.local at the top of the tree (KEY=value lines) or from the
# environment (PLIVANE_<KEY>), the environment winning; every one defaults to empty.
set(PLIVANE_SETTING_KEYS KEYALIAS_PASS KEYSTORE_PASS PACKAGE_NAME FANPAGE_LINK LINK_POLICY LINK_TERM
    IRONSOURCE_DEV_KEY ADJUST_APP_TOKEN)
set(_plv_settings_file "${CMAKE_SOURCE_DIR}/build-settings.local")
foreach(_key ${PLIVANE_SETTING_KEYS})
  set(PLV_${_key} "")
endforeach()
if(EXISTS "${_plv_settings_file}")
  file(STRINGS "${_plv_settings_file}" _plv_lines)
  foreach(_line ${_plv_lines})
    if(_line MATCHES "^([A-Z_]+)=(.*)$")
      set(PLV_${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
    endif()
  endforeach()
endif()
foreach(_key ${PLIVANE_SETTING_KEYS})
  if(DEFINED ENV{PLIVANE_${_key}})
    set(PLV_${_key} "$ENV{PLIVANE_${_key}}")
  endif()
  # Quotes and backslashes would break the generated header: drop them.
  string(REGEX REPLACE "[\"\\\\]" "" PLV_${_key} "${PLV_${_key}}")
endforeach()
configure_file("${CMAKE_SOURCE_DIR}/src/core/build_settings.h.in"
               "${CMAKE_BINARY_DIR}/generated/core/build_settings.h" @ONLY)
target_include_directories(game PUBLIC "${CMAKE_BINARY_DIR}/generated")
