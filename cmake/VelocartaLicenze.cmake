# The licence notices of the program: scripts/genera-licenze writes them at build time from the
# Debian copyright files of the libraries the program links, the texts of the pinned binaries
# and of the programs it runs, the packages and fonts the web interface's build bundled (with
# the licence texts those packages ship), and the attributions of the public data it carries.
set(VELOCARTA_LICENZE_FILE "${CMAKE_BINARY_DIR}/generated/licenze.txt")
find_package(Python3 REQUIRED COMPONENTS Interpreter)

# Appends to the global property VELOCARTA_FILE_COLLEGATI the library files that `item` brings
# into a link, following every target's link interface once.
function(_velocarta_file_collegati item)
  if(item MATCHES "^\\$<LINK_ONLY:(.+)>$")
    set(item "${CMAKE_MATCH_1}")
  endif()
  if(item MATCHES "^\\$<" OR item MATCHES "^-")  # other expressions, linker flags
    return()
  endif()
  if(NOT TARGET "${item}")
    if(IS_ABSOLUTE "${item}" AND EXISTS "${item}")
      set_property(GLOBAL APPEND PROPERTY VELOCARTA_FILE_COLLEGATI "${item}")
    endif()
    return()  # plain names (m, dl) are parts of the C library
  endif()
  get_target_property(alias "${item}" ALIASED_TARGET)
  if(alias)
    set(item "${alias}")
  endif()
  get_property(visti GLOBAL PROPERTY VELOCARTA_TARGET_VISTI)
  if("${item}" IN_LIST visti)
    return()
  endif()
  set_property(GLOBAL APPEND PROPERTY VELOCARTA_TARGET_VISTI "${item}")

  get_target_property(tipo "${item}" TYPE)
  get_target_property(importato "${item}" IMPORTED)
  set(collegati "")
  if(importato)
    if(NOT tipo STREQUAL "INTERFACE_LIBRARY")
      get_target_property(configurazioni "${item}" IMPORTED_CONFIGURATIONS)
      set(proprieta IMPORTED_LOCATION)
      if(configurazioni)
        foreach(configurazione IN LISTS configurazioni)
          list(APPEND proprieta "IMPORTED_LOCATION_${configurazione}")
        endforeach()
      endif()
      foreach(nome IN LISTS proprieta)
        get_target_property(posizione "${item}" ${nome})
        if(posizione)
          set_property(GLOBAL APPEND PROPERTY VELOCARTA_FILE_COLLEGATI "${posizione}")
        endif()
      endforeach()
    endif()
  elseif(NOT tipo STREQUAL "INTERFACE_LIBRARY")
    get_target_property(propri "${item}" LINK_LIBRARIES)
    if(propri)
      list(APPEND collegati ${propri})
    endif()
  endif()
  get_target_property(interfaccia "${item}" INTERFACE_LINK_LIBRARIES)
  if(interfaccia)
    list(APPEND collegati ${interfaccia})
  endif()
  foreach(collegato IN LISTS collegati)
    _velocarta_file_collegati("${collegato}")
  endforeach()
endfunction()

# Adds the rule that writes VELOCARTA_LICENZE_FILE for what `programma` links.
function(velocarta_licenze programma)
  _velocarta_file_collegati("${programma}")
  get_property(file_collegati GLOBAL PROPERTY VELOCARTA_FILE_COLLEGATI)
  list(REMOVE_DUPLICATES file_collegati)
  list(SORT file_collegati)
  set(top "${CMAKE_SOURCE_DIR}")
  file(GLOB testi CONFIGURE_DEPENDS "${top}/licenze/*.txt")
  add_custom_command(
    OUTPUT "${VELOCARTA_LICENZE_FILE}"
    COMMAND "${Python3_EXECUTABLE}" "${top}/scripts/genera-licenze"
            --uscita "${VELOCARTA_LICENZE_FILE}"
            --testi "${top}/licenze"
            --compilatore "${CMAKE_CXX_COMPILER}"
            --pdfium "${VELOCARTA_PDFIUM_BUILD}"
            --web "${VELOCARTA_LICENZE_WEB}"
            --intestazioni "${nlohmann_json_CONFIG}"
            --librerie ${file_collegati}
    DEPENDS "${top}/scripts/genera-licenze" "${VELOCARTA_LICENZE_WEB}" ${testi} ${file_collegati}
    COMMENT "Generating the licence notices"
    VERBATIM)
  add_custom_target(velocarta_licenze_testo DEPENDS "${VELOCARTA_LICENZE_FILE}")
  add_dependencies(velocarta_lib velocarta_licenze_testo)
endfunction()
