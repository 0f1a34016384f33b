# Helpers shared by every CMakeLists.txt of the project.

include(GoogleTest OPTIONAL)

# velmora_qt_target(<target>): runs moc, uic and rcc for a target that uses Qt. Only such targets
# get them, so the plain C++ libraries build without Qt's code generators.
function(velmora_qt_target target)
    set_target_properties(${target} PROPERTIES AUTOMOC ON AUTOUIC ON AUTORCC ON)
endfunction()

# velmora_add_test(<name> [QTEST] [QT] [TZDB] SOURCES <files...> LIBRARIES <libraries...>)
#   Builds one test program and registers it with CTest.
#   QTEST: a Qt Test program, registered as one test that runs headless.
#   otherwise: a GoogleTest program whose cases are registered one by one; QT marks one that uses
#   Qt and also runs headless.
#   TZDB: the program reads the system time-zone database; its tests get the CTest label "tzdb",
#   which scripts/test runs a second time against another tzdata release.
function(velmora_add_test name)
    cmake_parse_arguments(PARSE_ARGV 1 ARG "QTEST;QT;TZDB" "" "SOURCES;LIBRARIES")
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} velmora_warnings)
    set(headless "QT_QPA_PLATFORM=offscreen;QT_FONT_DPI=96")
    set(labels)
    if(ARG_TZDB)
        set(labels LABELS tzdb)
    endif()
    if(ARG_QTEST)
        velmora_qt_target(${name})
        target_link_libraries(${name} PRIVATE Qt6::Test)
        add_test(NAME ${name} COMMAND ${name})
        set_tests_properties(${name} PROPERTIES ENVIRONMENT "${headless}" TIMEOUT 300 ${labels})
    else()
        target_link_libraries(${name} PRIVATE GTest::gtest_main)
        if(ARG_QT)
            velmora_qt_target(${name})
            gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "${headless}" ${labels})
        else()
            if(ARG_TZDB)
                gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${labels})
            else()
                gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
            endif()
        endif()
    endif()
endfunction()
