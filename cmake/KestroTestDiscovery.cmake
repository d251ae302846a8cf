# Runs inside ctest, when it reads a test folder's tests: lists the tests of
# the folder's executable and adds them, one ctest test per test suite
# ("Suite.*", one process for all its cases) or, for a folder whose cases
# are long waits that run well side by side, one per case ("Suite.Case").
# The list is kept beside the executable and made again when it changes.
#
# Set by the caller (the folder's file of ctest includes, KESTRO_TEST_CALLER):
# KESTRO_TEST_EXE, KESTRO_TEST_LIST (the file of kept tests),
# KESTRO_TEST_MODE (suite or case), KESTRO_TEST_DIR (working folder),
# KESTRO_TEST_LAUNCHER (a command the executable runs under, or empty) and
# KESTRO_TEST_PROPERTIES (the arguments of set_tests_properties after
# PROPERTIES), KESTRO_TEST_LANES (how many of the folder's tests may run at
# a time; empty: any number), KESTRO_TEST_APART (suites whose tests never
# run beside each other) and KESTRO_TEST_FOLDER (names the locks of both).

if(NOT EXISTS "${KESTRO_TEST_EXE}")
    get_filename_component(_name "${KESTRO_TEST_EXE}" NAME)
    add_test("${_name}_NOT_BUILT" "${_name}_NOT_BUILT")
    return()
endif()

if(NOT EXISTS "${KESTRO_TEST_LIST}" OR
   NOT "${KESTRO_TEST_LIST}" IS_NEWER_THAN "${KESTRO_TEST_EXE}" OR
   NOT "${KESTRO_TEST_LIST}" IS_NEWER_THAN "${CMAKE_CURRENT_LIST_FILE}" OR
   NOT "${KESTRO_TEST_LIST}" IS_NEWER_THAN "${KESTRO_TEST_CALLER}")
    # Listing starts no toolkit and needs no display; leak checks of the
    # sanitizer build have nothing to say about it. The environment is
    # ctest's own, so it gets its value back.
    set(_had_asan_options FALSE)
    if(DEFINED ENV{ASAN_OPTIONS})
        set(_had_asan_options TRUE)
        set(_asan_options "$ENV{ASAN_OPTIONS}")
    endif()
    set(ENV{ASAN_OPTIONS} "detect_leaks=0")
    execute_process(
        COMMAND "${KESTRO_TEST_EXE}" --gtest_list_tests
        WORKING_DIRECTORY "${KESTRO_TEST_DIR}"
        OUTPUT_VARIABLE _output
        ERROR_VARIABLE _errors
        RESULT_VARIABLE _result
        TIMEOUT 60)
    if(_had_asan_options)
        set(ENV{ASAN_OPTIONS} "${_asan_options}")
    else()
        unset(ENV{ASAN_OPTIONS})
    endif()
    if(NOT _result EQUAL 0)
        # A test that fails with the listing's own output, so that the
        # other folders' tests still run.
        get_filename_component(_name "${KESTRO_TEST_EXE}" NAME)
        message(WARNING "${_name} --gtest_list_tests failed (${_result}): ${_errors}")
        add_test("${_name}_LISTING_FAILED" "${KESTRO_TEST_EXE}" --gtest_list_tests)
        return()
    endif()

    # The tests take turns in the lanes, one after the other in each: a
    # lane is a lock that every test of it holds while it runs. The tests
    # of an APART suite, one chain whatever the lanes, start first, so
    # that the other lanes run the rest beside them.
    set(_count 0)
    macro(_kestro_lane_locks test suite)
        if(KESTRO_TEST_LANES)
            math(EXPR _lane "${_count} % ${KESTRO_TEST_LANES}")
            set(_locks "${KESTRO_TEST_FOLDER}.lane${_lane}")
            set(_first "")
            list(FIND KESTRO_TEST_APART "${suite}" _apart)
            if(_apart GREATER -1)
                string(APPEND _locks ";${KESTRO_TEST_FOLDER}.${suite}")
                set(_first " COST 2000")
            endif()
            string(APPEND _script "set_tests_properties([==[${test}]==] PROPERTIES RESOURCE_LOCK \"${_locks}\"${_first})\n")
            math(EXPR _count "${_count} + 1")
        endif()
    endmacro()

    set(_command "[==[${KESTRO_TEST_EXE}]==]")
    if(KESTRO_TEST_LAUNCHER)
        set(_command "[==[${KESTRO_TEST_LAUNCHER}]==] ${_command}")
    endif()
    set(_script "")
    set(_suite "")
    string(REPLACE ";" "\\;" _output "${_output}")
    string(REPLACE "\n" ";" _lines "${_output}")
    foreach(_line IN LISTS _lines)
        # "Suite." or "  Case", each perhaps followed by "  # TypeParam = ..."
        string(REGEX REPLACE " +#.*" "" _line "${_line}")
        if(_line MATCHES "^([^ ]+)\\.$")
            set(_suite "${CMAKE_MATCH_1}")
            if(KESTRO_TEST_MODE STREQUAL "suite" AND NOT _suite MATCHES "^(.*/)?DISABLED_")
                set(_test "${_suite}.*")
                string(APPEND _script "add_test([==[${_test}]==] ${_command} [==[--gtest_filter=${_test}]==])\n")
                string(APPEND _script "set_tests_properties([==[${_test}]==] PROPERTIES ${KESTRO_TEST_PROPERTIES})\n")
                _kestro_lane_locks("${_test}" "${_suite}")
            endif()
        elseif(_line MATCHES "^  ([^ ]+)$" AND KESTRO_TEST_MODE STREQUAL "case")
            set(_test "${_suite}.${CMAKE_MATCH_1}")
            string(APPEND _script "add_test([==[${_test}]==] ${_command} [==[--gtest_filter=${_test}]==])\n")
            string(APPEND _script "set_tests_properties([==[${_test}]==] PROPERTIES ${KESTRO_TEST_PROPERTIES})\n")
            _kestro_lane_locks("${_test}" "${_suite}")
            if(_test MATCHES "(^|[./])DISABLED_")
                string(APPEND _script "set_tests_properties([==[${_test}]==] PROPERTIES DISABLED TRUE)\n")
            endif()
        endif()
    endforeach()
    file(WRITE "${KESTRO_TEST_LIST}" "${_script}")
endif()

include("${KESTRO_TEST_LIST}")
