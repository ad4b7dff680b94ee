# What a vendor changes to ship the launcher as their product: the shipped file name, the icon and
# the version information. Every launcher target goes through lx_brand_launcher, so all of them
# carry the same values.

set(LX_LAUNCHER_NAME "lxlauncher" CACHE STRING
    "Shipped file name of the launcher, without .exe (other launchers add their suffix to it)")
set(LX_ICON_FILE "" CACHE FILEPATH "Icon file to embed (empty: the lxlauncher icon)")
set(LX_FILE_DESCRIPTION "Java application launcher" CACHE STRING "Version information: FileDescription")
set(LX_PRODUCT_NAME "lxlauncher" CACHE STRING "Version information: ProductName")
set(LX_COMPANY_NAME "The lxlauncher developers" CACHE STRING "Version information: CompanyName")
set(LX_LEGAL_COPYRIGHT "Copyright © 2026 The lxlauncher developers" CACHE STRING
    "Version information: LegalCopyright")
set(LX_FILE_VERSION "1.0.0.0" CACHE STRING "Version information: FileVersion (up to four numbers, then any text)")
set(LX_PRODUCT_VERSION "" CACHE STRING "Version information: ProductVersion (empty: the file version)")

# "2.1.7 beta" -> "2,1,7,0": the leading dotted numbers, each 0..65535, padded to four.
function(lx_version_numbers text out)
    if(NOT text MATCHES "^([0-9]+)(\\.[0-9]+)?(\\.[0-9]+)?(\\.[0-9]+)?")
        message(FATAL_ERROR "Version \"${text}\" does not start with a number")
    endif()
    string(REPLACE "." ";" numbers "${CMAKE_MATCH_0}")
    list(LENGTH numbers count)
    while(count LESS 4)
        list(APPEND numbers 0)
        math(EXPR count "${count} + 1")
    endwhile()
    foreach(number IN LISTS numbers)
        if(number GREATER 65535)
            message(FATAL_ERROR "Version \"${text}\": ${number} is larger than 65535")
        endif()
    endforeach()
    string(REPLACE ";" "," numbers "${numbers}")
    set(${out} "${numbers}" PARENT_SCOPE)
endfunction()

# Text as the inside of a resource-script string.
function(lx_rc_string text out)
    string(REPLACE "\\" "\\\\" text "${text}")
    string(REPLACE "\"" "\"\"" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

# lx_brand_launcher(<target> [NAME n] [ICON file] [FILE_DESCRIPTION s] [PRODUCT_NAME s] [COMPANY_NAME s]
#                   [LEGAL_COPYRIGHT s] [FILE_VERSION v] [PRODUCT_VERSION v])
# Sets the target's output name and adds its icon and version resource. What is not given comes from
# the LX_ options above; NAME defaults to the target name with its leading "lxlauncher" replaced by
# LX_LAUNCHER_NAME (lxlauncher64 -> <name>64).
function(lx_brand_launcher target)
    set(fields NAME ICON FILE_DESCRIPTION PRODUCT_NAME COMPANY_NAME LEGAL_COPYRIGHT FILE_VERSION PRODUCT_VERSION)
    cmake_parse_arguments(ARG "" "${fields}" "" ${ARGN})
    string(REGEX REPLACE "^lxlauncher" "${LX_LAUNCHER_NAME}" default_NAME "${target}")
    set(default_ICON "${LX_ICON_FILE}")
    # A file named on the command line must be there; one the build makes appears later.
    set(icon_from_option FALSE)
    if(NOT DEFINED ARG_ICON AND NOT LX_ICON_FILE STREQUAL "")
        set(icon_from_option TRUE)
    endif()
    foreach(field IN LISTS fields)
        if(NOT DEFINED default_${field})
            set(default_${field} "${LX_${field}}")
        endif()
        if(NOT DEFINED ARG_${field})
            set(ARG_${field} "${default_${field}}")
        endif()
    endforeach()
    if(ARG_PRODUCT_VERSION STREQUAL "")
        set(ARG_PRODUCT_VERSION "${ARG_FILE_VERSION}")
    endif()
    if(ARG_ICON STREQUAL "")
        set(ARG_ICON "${LX_DEFAULT_ICON}")
    endif()
    get_filename_component(ARG_ICON "${ARG_ICON}" ABSOLUTE BASE_DIR "${PROJECT_SOURCE_DIR}")
    if(icon_from_option AND NOT EXISTS "${ARG_ICON}")
        message(FATAL_ERROR "LX_ICON_FILE: \"${ARG_ICON}\" does not exist")
    endif()

    lx_version_numbers("${ARG_FILE_VERSION}" LX_RC_FILE_VERSION_NUMBERS)
    lx_version_numbers("${ARG_PRODUCT_VERSION}" LX_RC_PRODUCT_VERSION_NUMBERS)
    foreach(field IN LISTS fields)
        lx_rc_string("${ARG_${field}}" LX_RC_${field})
    endforeach()

    set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}_branding.rc)
    configure_file(${PROJECT_SOURCE_DIR}/src/resources/branding.rc.in ${script} @ONLY)
    set_source_files_properties(${script} PROPERTIES OBJECT_DEPENDS "${ARG_ICON}")
    target_sources(${target} PRIVATE ${script})
    set_target_properties(${target} PROPERTIES OUTPUT_NAME "${ARG_NAME}")

    # What went in, for the tests that read it back.
    set_property(GLOBAL APPEND PROPERTY LX_BRANDED_LAUNCHERS ${target})
    foreach(field IN LISTS fields)
        set_property(TARGET ${target} PROPERTY LX_BRAND_${field} "${ARG_${field}}")
    endforeach()
    set_property(TARGET ${target} PROPERTY LX_BRAND_FILE_VERSION_NUMBERS "${LX_RC_FILE_VERSION_NUMBERS}")
    set_property(TARGET ${target} PROPERTY LX_BRAND_PRODUCT_VERSION_NUMBERS "${LX_RC_PRODUCT_VERSION_NUMBERS}")
endfunction()
