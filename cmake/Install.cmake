# Installing WordPal the freedesktop way: the program, its picture disk, the
# picture tool as wordpal-pic, a menu entry, icons, AppStream metadata, manual
# pages and the documents. `cmake --install` (and `make install`, `make
# package`) follow these rules.
include(GNUInstallDirs)

set(WORDPAL_APP_ID org.wordpal.WordPal)
set(WORDPAL_RELEASE_DATE 2026-12-17)
set(WORDPAL_RELEASE_DATE_RFC2822 "Thu, 17 Dec 2026 12:00:00 +0000")
set(WORDPAL_MAINTAINER "The WordPal developers <wordpal@example.org>"
    CACHE STRING "Maintainer of the Debian package: Name <address>")
set(WORDPAL_DEBIAN_RELEASE 1)
option(WORDPAL_DEBIAN_CHANGELOG "Install the Debian changelog (for the .deb)" OFF)

set(packaging_dir ${PROJECT_SOURCE_DIR}/packaging)
set(generated_dir ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${generated_dir})

add_subdirectory(${PROJECT_SOURCE_DIR}/tools/icon ${CMAKE_BINARY_DIR}/tools-icon)

# The picture tool under a name of its own: `pic` belongs to another Debian
# package. A target rather than a renamed copy, so that stripping applies.
add_executable(wordpal_pic_installed ${PROJECT_SOURCE_DIR}/tools/pic/main.cpp)
target_link_libraries(wordpal_pic_installed PRIVATE pic_lib)
set_target_properties(wordpal_pic_installed PROPERTIES
  OUTPUT_NAME wordpal-pic RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/installed-tools)

install(TARGETS wordpal wordpal_pic_installed RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# A stripped install (the package's) also drops the compilers' version notes,
# as Debian's own packaging does; plain strip keeps them.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(exe wordpal wordpal-pic)
      execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment --remove-section=.note
                      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/\${exe}\")
    endforeach()
  endif()")

get_property(data_files GLOBAL PROPERTY WORDPAL_DATA_FILES)
install(FILES ${data_files} DESTINATION ${CMAKE_INSTALL_DATADIR}/wordpal/data)
# The voice bank beside the pictures, one file.
get_property(voice_pack GLOBAL PROPERTY WORDPAL_VOICE_PACK)
install(FILES ${voice_pack} DESTINATION ${CMAKE_INSTALL_DATADIR}/wordpal)
# The word packs, for --pack NAME: each folder of data/packs as it is.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/packs/ DESTINATION ${CMAKE_INSTALL_DATADIR}/wordpal/packs
        PATTERN ".*" EXCLUDE)

install(FILES ${packaging_dir}/${WORDPAL_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${packaging_dir}/${WORDPAL_APP_ID}.metainfo.xml.in
               ${generated_dir}/${WORDPAL_APP_ID}.metainfo.xml @ONLY)
install(FILES ${generated_dir}/${WORDPAL_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

foreach(size 16 32 48 64 128 256)
  install(FILES ${WORDPAL_ICON_DIR}/wordpal-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME wordpal.png)
endforeach()

# Manual pages and the Debian changelog, filled in and compressed the way
# Debian ships them (gzip -9n: no name or time stamp inside).
set(compressed_files)
function(wordpal_gzip source output)
  add_custom_command(
    OUTPUT ${output}
    COMMAND gzip -9n -c ${source} > ${output}
    DEPENDS ${source}
    COMMENT "Compressing ${output}")
  set(compressed_files ${compressed_files} ${output} PARENT_SCOPE)
endfunction()

foreach(page wordpal.6 wordpal-pic.1)
  configure_file(${packaging_dir}/${page}.in ${generated_dir}/${page} @ONLY)
  wordpal_gzip(${generated_dir}/${page} ${generated_dir}/${page}.gz)
  string(REGEX MATCH "[0-9]$" section ${page})
  install(FILES ${generated_dir}/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endforeach()

install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/CREDITS.md ${packaging_dir}/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
if(WORDPAL_DEBIAN_CHANGELOG)
  configure_file(${packaging_dir}/changelog.Debian.in ${generated_dir}/changelog.Debian @ONLY)
  wordpal_gzip(${generated_dir}/changelog.Debian ${generated_dir}/changelog.Debian.gz)
  install(FILES ${generated_dir}/changelog.Debian.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()
add_custom_target(wordpal_install_files ALL DEPENDS ${compressed_files})

include(${CMAKE_CURRENT_LIST_DIR}/Package.cmake)
