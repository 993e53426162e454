# CTest's bound of each sandbox program, in seconds (see CMakeLists.txt).
set(ZE_TEST_TIMEOUT_tst_zepilexcrash_sandbox 1800)
