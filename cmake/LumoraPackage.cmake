# The Debian package (cpack -G DEB in the build folder): the three programs,
# their desktop entries, icon and AppStream metainfo, and the demo catalogue
# as an example program folder under /usr/share/lumora/demo, with the
# language file in its languages/ folder. orderdesk writes into its program
# folder (the information pages, updates), so the example is copied to a
# writable place and started with --app-dir. Library dependencies come from
# dpkg-shlibdeps; the TIFF reader is a plugin no library links, so it is
# named here.
include(GNUInstallDirs)

install(FILES ${PROJECT_SOURCE_DIR}/data/metainfo/hu.lumora.orderdesk.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
if(TARGET lumora_demo)
  install(DIRECTORY ${CMAKE_BINARY_DIR}/demo/ DESTINATION ${CMAKE_INSTALL_DATADIR}/lumora/demo)
endif()
install(FILES ${PROJECT_SOURCE_DIR}/data/languages/hungarian.lang
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lumora/demo/languages)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lumora)
set(CPACK_PACKAGE_VENDOR "Lumora")
set(CPACK_PACKAGE_CONTACT "Lumora <support@lumora.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "photo lab ordering client, disc writer and lab tool")
set(CPACK_PACKAGE_DESCRIPTION "orderdesk puts together orders of photo prints, posters, photo books and
calendars, prices them from the lab's price list and packages them for upload,
disc or copy. vexoburner writes packaged orders to CD or DVD. lumora-lab reads,
checks and writes every file format of the system.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-image-formats-plugins, qt6-translations-l10n")
include(CPack)
