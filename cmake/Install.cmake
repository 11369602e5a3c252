# `cmake --install <build> --prefix <folder>`: Tessel as a desktop program.
#   <prefix>/libexec/tessel/tessel            the program, with its engine folder beside it
#   <prefix>/libexec/tessel/engine/           (found there when the current folder has none; it holds
#                                             the dialogs' module too, loaded when first shown)
#   <prefix>/bin/tessel                       a relative link to the program, for the PATH
#   <prefix>/share/applications/tessel.desktop   "Open With" for the picture types it reads
#   <prefix>/share/icons/hicolor/scalable/apps/tessel.svg
# The installed folders are left read-only to the program: it writes its configuration, log and
# screenshots to the user's XDG folders instead.
include(GNUInstallDirs)

set(TESSEL_INSTALL_DIR "${CMAKE_INSTALL_LIBEXECDIR}/tessel")
install(TARGETS tessel RUNTIME DESTINATION "${TESSEL_INSTALL_DIR}")
# The staged engine folder (fonts included); a configuration left by a run of the build is not
# the user's to ship.
install(DIRECTORY "${ORB_BIN_DIR}/engine/" DESTINATION "${TESSEL_INSTALL_DIR}/engine"
        PATTERN "config.ini" EXCLUDE
        PATTERN "*.so" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
                                   WORLD_EXECUTE)
install(CODE "
    set(bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    file(MAKE_DIRECTORY \"\${bin}\")
    file(RELATIVE_PATH target \"/${CMAKE_INSTALL_BINDIR}\" \"/${TESSEL_INSTALL_DIR}/tessel\")
    file(REMOVE \"\${bin}/tessel\")
    file(CREATE_LINK \"\${target}\" \"\${bin}/tessel\" SYMBOLIC)
    message(STATUS \"Installing: \${bin}/tessel -> \${target}\")
")
install(FILES "${PROJECT_SOURCE_DIR}/desktop/tessel.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${PROJECT_SOURCE_DIR}/desktop/tessel.svg"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps")
