cmake_minimum_required(VERSION 3.25)
# Script mode: builds frontend/ into DIST with Vite. Installs the locked packages first when
# frontend/node_modules is missing or older than the lock file (a clone that has not run
# scripts/setup since the packages changed).
if(NOT EXISTS "${FRONTEND}/node_modules/.package-lock.json"
   OR "${FRONTEND}/package-lock.json" IS_NEWER_THAN "${FRONTEND}/node_modules/.package-lock.json")
  message(STATUS "frontend/node_modules is missing or older than package-lock.json: npm ci")
  execute_process(COMMAND "${NPM}" ci --no-audit --no-fund WORKING_DIRECTORY "${FRONTEND}"
                  RESULT_VARIABLE esito)
  if(NOT esito EQUAL 0)
    message(FATAL_ERROR "npm ci in ${FRONTEND} failed; run scripts/setup")
  endif()
endif()
# The build lists the packages it bundled there, for the licence notices.
set(ENV{VELOCARTA_LICENZE_WEB} "${LICENZE_WEB}")
execute_process(
  COMMAND "${NPM}" run --silent build -- --outDir "${DIST}" --emptyOutDir --logLevel warn
  WORKING_DIRECTORY "${FRONTEND}"
  RESULT_VARIABLE esito)
if(NOT esito EQUAL 0)
  message(FATAL_ERROR "the Vite build of ${FRONTEND} failed")
endif()
