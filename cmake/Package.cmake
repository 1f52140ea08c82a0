# The Debian package, built by CPack from the install rules (`make package`).
# Build it from a tree configured with CMAKE_INSTALL_PREFIX=/usr, Debian's
# hardening flags and WORDPAL_DEBIAN_CHANGELOG=ON, as the Makefile does.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME wordpal)
set(CPACK_PACKAGE_VENDOR "The WordPal developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${WORDPAL_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "picture vocabulary game for young readers")
set(CPACK_PACKAGE_DESCRIPTION
  "WordPal teaches young readers fifty English nouns with animated four-colour\n"
  "pictures, sentences and questions. A child picks one of four activities with\n"
  "the Space bar and Enter: pictures and their words, a picture with four words\n"
  "to choose from, a word with four pictures, and a sentence with a question.\n"
  "A right answer brings the picture to life with a little tune.\n"
  "\n"
  "WordPal looks and sounds like a 320x200 four-colour PC program with\n"
  "PC-speaker tunes, and needs nothing but the keyboard. A scripted headless\n"
  "mode and the wordpal-pic tool, for redrawing the pictures, come with it.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${WORDPAL_DEBIAN_RELEASE})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${WORDPAL_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Dependencies from the libraries the binaries link (dpkg-shlibdeps).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

include(CPack)
