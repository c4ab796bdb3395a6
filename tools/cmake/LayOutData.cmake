# Copies the asset tree into the packaged data folder. file(COPY) skips files whose time stamps
# already match, so an unchanged tree costs next to nothing on incremental builds.
if(NOT DEFINED SRC OR NOT DEFINED DST)
    message(FATAL_ERROR "LayOutData.cmake needs -DSRC=... and -DDST=...")
endif()
file(MAKE_DIRECTORY ${DST})
file(GLOB children LIST_DIRECTORIES true ${SRC}/*)
foreach(child IN LISTS children)
    get_filename_component(name ${child} NAME)
    if(name STREQUAL "CREDITS" OR NOT name MATCHES "^\\.")
        file(COPY ${child} DESTINATION ${DST})
    endif()
endforeach()
