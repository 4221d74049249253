# Installs the desktop component into STAGE and checks that every file is where the desktop
# looks for it: the launcher, the metainfo file, the scalable icon and each PNG size.
file(REMOVE_RECURSE "${STAGE}")
execute_process(
    COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --component desktop --prefix "${STAGE}"
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

set(expected
    "${DATADIR}/applications/${APP_ID}.desktop"
    "${DATADIR}/metainfo/${APP_ID}.metainfo.xml"
    "${DATADIR}/icons/hicolor/scalable/apps/${APP_ID}.svg")
foreach(size IN LISTS ICON_SIZES)
    list(APPEND expected "${DATADIR}/icons/hicolor/${size}x${size}/apps/${APP_ID}.png")
endforeach()

foreach(path IN LISTS expected)
    if(NOT EXISTS "${STAGE}/${path}")
        message(FATAL_ERROR "not installed: ${path}")
    endif()
endforeach()

# Each PNG carries the size its folder names (width and height in the IHDR chunk).
foreach(size IN LISTS ICON_SIZES)
    file(READ "${STAGE}/${DATADIR}/icons/hicolor/${size}x${size}/apps/${APP_ID}.png" header
         LIMIT 24 HEX)
    string(SUBSTRING "${header}" 32 8 width_hex)
    string(SUBSTRING "${header}" 40 8 height_hex)
    math(EXPR width "0x${width_hex}")
    math(EXPR height "0x${height_hex}")
    if(NOT width EQUAL size OR NOT height EQUAL size)
        message(FATAL_ERROR "${size}x${size} icon is ${width}x${height}")
    endif()
endforeach()

# The launcher names the icon and the program that are installed.
file(READ "${STAGE}/${DATADIR}/applications/${APP_ID}.desktop" entry)
if(NOT entry MATCHES "\nIcon=${APP_ID}\n" OR NOT entry MATCHES "\nExec=tonvale\n")
    message(FATAL_ERROR "the launcher does not name icon ${APP_ID} and program tonvale")
endif()
