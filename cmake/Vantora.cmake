# Helpers that keep each subsystem's build self-contained: a subsystem is a static library made
# of every source file under its folders, linked into the App shared library. A folder that does
# not exist yet simply adds nothing, so subsystems can grow independently.

# vantora_add_subsystem(<name> DIRS <dir>... [FILES <file>...] [EXCLUDE <regex>...]
#                       [DEPS <target>...])
function(vantora_add_subsystem name)
    cmake_parse_arguments(ARG "" "" "DIRS;FILES;EXCLUDE;DEPS" ${ARGN})
    set(sources)
    foreach(dir IN LISTS ARG_DIRS)
        file(GLOB_RECURSE found CONFIGURE_DEPENDS
            "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.h")
        list(APPEND sources ${found})
    endforeach()
    foreach(pattern IN LISTS ARG_EXCLUDE)
        list(FILTER sources EXCLUDE REGEX "${pattern}")
    endforeach()
    foreach(file IN LISTS ARG_FILES)
        list(APPEND sources "${CMAKE_CURRENT_SOURCE_DIR}/${file}")
    endforeach()
    if(NOT sources)
        # An empty interface target keeps the dependency graph valid before the code lands.
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${VANTORA_APP_DIR})
        target_link_libraries(${name} INTERFACE ${ARG_DEPS})
        return()
    endif()
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${VANTORA_APP_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    set_property(GLOBAL APPEND PROPERTY VANTORA_SUBSYSTEMS ${name})
endfunction()

# vantora_add_test(<name> SOURCES <file>... LIBS <target>... [QML])
# Every test runs headless with its own temporary data, cache and config folders.
function(vantora_add_test name)
    cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_LIBS})
    target_include_directories(${name} PRIVATE ${VANTORA_APP_DIR} ${CMAKE_SOURCE_DIR}/tests/support)
    target_compile_definitions(${name} PRIVATE
        VANTORA_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/data"
        VANTORA_BINARY_DIR="${CMAKE_BINARY_DIR}")
    add_test(NAME ${name} COMMAND ${name})
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 120)
    endif()
    # The tests' desktop speaks Chinese (LANGUAGE), the language a first start then shows; the
    # C locale keeps every other locale-dependent format fixed.
    set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT}
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TZ=Asia/Shanghai;LC_ALL=C.UTF-8;LANGUAGE=zh_CN;QT_QUICK_BACKEND=software")
endfunction()

# vantora_add_bench(<name> SOURCES <file>... LIBS <target>...)
function(vantora_add_bench name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE benchmark::benchmark ${ARG_LIBS})
    target_include_directories(${name} PRIVATE ${VANTORA_APP_DIR} ${CMAKE_SOURCE_DIR}/tests/support)
endfunction()
