# The web interface embedded in the program: frontend/ is built with Vite into the build tree,
# each built file is compressed with Brotli and the generated source places the compressed
# bytes in the executable (.incbin) with the table of their request paths.
#
# velocarta_interfaccia(<variable>) sets <variable> to the generated source file. The Vite build
# also writes VELOCARTA_LICENZE_WEB, the packages it bundled with their licence texts, which the
# licence notices take in.
set(VELOCARTA_LICENZE_WEB "${CMAKE_BINARY_DIR}/interfaccia/licenze-web.json")
find_program(VELOCARTA_NPM npm REQUIRED)
find_program(VELOCARTA_BROTLI brotli REQUIRED)

function(velocarta_interfaccia variable)
  set(frontend "${CMAKE_SOURCE_DIR}/frontend")
  set(out "${CMAKE_BINARY_DIR}/interfaccia")
  file(GLOB_RECURSE sorgenti CONFIGURE_DEPENDS "${frontend}/src/*" "${frontend}/costruzione/*")
  list(APPEND sorgenti "${frontend}/index.html" "${frontend}/package.json"
       "${frontend}/package-lock.json" "${frontend}/vite.config.ts" "${frontend}/tsconfig.json"
       "${frontend}/svelte.config.js")
  add_custom_command(
    OUTPUT "${out}/vite.stamp" "${VELOCARTA_LICENZE_WEB}"
    COMMAND "${CMAKE_COMMAND}" -D "FRONTEND=${frontend}" -D "DIST=${out}/dist"
            -D "NPM=${VELOCARTA_NPM}" -D "LICENZE_WEB=${VELOCARTA_LICENZE_WEB}" -P "${CMAKE_SOURCE_DIR}/cmake/costruisci_interfaccia.cmake"
    COMMAND "${CMAKE_COMMAND}" -E touch "${out}/vite.stamp"
    DEPENDS ${sorgenti} "${CMAKE_SOURCE_DIR}/cmake/costruisci_interfaccia.cmake"
    COMMENT "Building the web interface (Vite)"
    VERBATIM)
  add_custom_command(
    OUTPUT "${out}/risorse_web.cpp"
    COMMAND "${CMAKE_COMMAND}" -D "DIST=${out}/dist" -D "COMPRESSI=${out}/compressi"
            -D "BROTLI=${VELOCARTA_BROTLI}" -D "SORGENTE=${out}/risorse_web.cpp"
            -P "${CMAKE_SOURCE_DIR}/cmake/genera_risorse_web.cmake"
    DEPENDS "${out}/vite.stamp" "${CMAKE_SOURCE_DIR}/cmake/genera_risorse_web.cmake"
    COMMENT "Compressing and embedding the web interface"
    VERBATIM)
  set(${variable} "${out}/risorse_web.cpp" PARENT_SCOPE)
endfunction()
