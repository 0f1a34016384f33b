# Fails when lupdate would change a catalogue (translations/*.ts): a text the user sees was added,
# changed or removed in the sources, and `cmake --build <build> --target update_translations` has
# not been run since. lupdate runs here on copies, with the project the build gives it.
# Arguments: -DLUPDATE_PROJECT=<the build's .lupdate/velmora_app_project.cmake>
#            -DPROJECT_GENERATOR=<Qt's GenerateLUpdateProject.cmake> -DLUPDATE=<lupdate> -DWORK=<folder>
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND "${CMAKE_COMMAND}" "-DIN_FILE=${LUPDATE_PROJECT}" "-DOUT_FILE=${WORK}/project.json"
                        -P "${PROJECT_GENERATOR}" RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "the lupdate project could not be made from ${LUPDATE_PROJECT}")
endif()
file(READ "${WORK}/project.json" project)
string(JSON count LENGTH "${project}" translations)
math(EXPR last "${count} - 1")
set(catalogues)
foreach(i RANGE ${last})
    string(JSON catalogue GET "${project}" translations ${i})
    get_filename_component(name "${catalogue}" NAME)
    configure_file("${catalogue}" "${WORK}/${name}" COPYONLY)
    string(JSON project SET "${project}" translations ${i} "\"${WORK}/${name}\"")
    list(APPEND catalogues "${catalogue}")
endforeach()
file(WRITE "${WORK}/project.json" "${project}")
execute_process(COMMAND "${LUPDATE}" -project "${WORK}/project.json" -no-obsolete -locations none -silent
                RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "lupdate failed")
endif()
foreach(catalogue ${catalogues})
    get_filename_component(name "${catalogue}" NAME)
    file(READ "${catalogue}" kept)
    file(READ "${WORK}/${name}" updated)
    if(NOT kept STREQUAL updated)
        message(FATAL_ERROR "${catalogue} is not up to date with the sources: run "
                            "`cmake --build <build> --target update_translations` and translate its new entries")
    endif()
endforeach()
message(STATUS "the catalogues are up to date with the sources: ${catalogues}")
