# Keys and unit ids of the advertisement and attribution SDKs: build settings that never enter
# the repository. They come from the untracked build-settings.local at the top of the tree
# (KEY=value lines) or the environment (PLIVANE_<KEY>), and default to empty (the stand-ins
# accept empty ones).
set(PLIVANE_SDK_KEYS MEDIATION_SDK_KEY REWARDED_AD_UNIT INTERSTITIAL_AD_UNIT BANNER_AD_UNIT MREC_AD_UNIT
    NETWORK_INTER_UNIT NETWORK_BANNER_UNIT NETWORK_COLLAPSIBLE_UNIT NETWORK_REWARDED_INTER_UNIT
    NETWORK_HIGH_UNIT NETWORK_MEDIUM_UNIT NETWORK_APP_OPEN_UNIT ATTRIBUTION_DEV_KEY ATTRIBUTION_APP_ID)
set(_plv_sdk_file "${CMAKE_SOURCE_DIR}/build-settings.local")
set(_plv_sdk_lines "")
if(EXISTS "${_plv_sdk_file}")
  file(STRINGS "${_plv_sdk_file}" _plv_sdk_lines)
endif()
set(_plv_sdk_header "// Generated from build-settings.local or the environment; never commit a filled copy.\n#pragma once\n")
foreach(_key ${PLIVANE_SDK_KEYS})
  set(_value "")
  foreach(_line ${_plv_sdk_lines})
    if(_line MATCHES "^${_key}=(.*)$")
      set(_value "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  if(DEFINED ENV{PLIVANE_${_key}})
    set(_value "$ENV{PLIVANE_${_key}}")
  endif()
  string(REGEX REPLACE "[\"\\\\]" "" _value "${_value}")
  string(APPEND _plv_sdk_header "#define PLV_${_key} \"${_value}\"\n")
endforeach()
file(CONFIGURE OUTPUT "${CMAKE_BINARY_DIR}/generated/services/sdk_keys.h" CONTENT "${_plv_sdk_header}")
