# CTest's bound of each sandbox program that a loaded machine may hold past the default, in
# seconds, beside what the program took on two cores (taskset -c 0,1) of a machine busy with
# other builds and tests. The bound is some five times that: a test may share its two cores
# with as many programs again when every core is loaded. Every other sandbox program took less
# than two minutes there and keeps the default of ten.
set(ZE_TEST_TIMEOUT_tst_zepilexcrash_sandbox 1200)                 # 202 s
set(ZE_TEST_TIMEOUT_tst_zepilexlegacyrollback_sandbox 2400)         # 134 s, 456 s beside a build and three others, 1113 s at a load of 21
set(ZE_TEST_TIMEOUT_tst_zepilexlegacystore_sandbox 1500)            # 171 s beside ten others at -j 3, 498 s at a load of 20
set(ZE_TEST_TIMEOUT_tst_zepilexfullbackup_sandbox 1500)            # 179 s, 377 s beside seven others; over 900 s at a load of 21
set(ZE_TEST_TIMEOUT_tst_zepilexfullrollback_sandbox 1200)          # 154 s, 631 s at a load of 21
set(ZE_TEST_TIMEOUT_tst_zetask_osbackup_sandbox 1200)              # 172 s, 315 s at a load of 19
set(ZE_TEST_TIMEOUT_tst_zepilexinstall_sandbox 900)                # 152 s
set(ZE_TEST_TIMEOUT_tst_zetask_installpatch_packages_sandbox 900)  # 151 s
set(ZE_TEST_TIMEOUT_tst_zepilexbackupsafety_sandbox 1200)          # 200 s beside a build
set(ZE_TEST_TIMEOUT_tst_zepilexpackages_sandbox 1200)              # 207 s with the flows' pauses left in
set(ZE_TEST_TIMEOUT_tst_zepilexrollbackending_sandbox 1200)        # 472 s beside three others at a load of 24
set(ZE_TEST_TIMEOUT_tst_zepilexinstances_sandbox 1200)             # 233 s at a load of 23, 424 s beside two others
set(ZE_TEST_TIMEOUT_tst_zepilexpaircut_sandbox 1200)             # 212 s
set(ZE_TEST_TIMEOUT_tst_zepilexrollback_sandbox 1500)             # 510 s on two cores beside a build at a load of 30
set(ZE_TEST_TIMEOUT_tst_zetask_installpatch_rollback_sandbox 1500) # 584 s on two cores beside a build at a load of 30
set(ZE_TEST_TIMEOUT_tst_zepilexinterrupted_sandbox 1200)            # 279 s beside seven others, 499 s at a load of 21
set(ZE_TEST_TIMEOUT_tst_installerrun_sandbox 1200)                  # 317 s beside seven others, 387 s at a load of 21
# Not a sandbox program, but one that installs packages with dpkg for minutes beside the rest.
set(ZE_TEST_TIMEOUT_tst_deb822installer 1200)                      # 321 s beside other tests at a load of 18
# Not a sandbox program either: it installs every generated set twice, each time in a throwaway
# root of its own, as many at once as there are cores.
set(ZE_TEST_TIMEOUT_tst_zepilexmatchesapt 4800)                # 357 s, 1139 s at a load of 21, 2258 s beside 40 busy loops on 8 cores
