# Copies the asset tree into the packaged data folder. file(COPY) skips files whose time stamps
# already match, so an unchanged tree costs next to nothing on incremental builds.
if(NOT DEFINED SRC OR NOT DEFINED DST)
    message(FATAL_ERROR "LayOutData.cmake needs -DSRC=... and -DDST=...")
endif()
file(MAKE_DIRECTORY ${DST})
file(GLOB children LIST_DIRECTORIES true ${SRC}/*)
foreach(child IN LISTS children)
    get_filename_component(name ${child} NAME)
    # Authoring notes (*.md) stay in the source tree; the data folder gets what the game reads.
    if(NOT name MATCHES "^\\." AND NOT name MATCHES "\\.md$")
        file(COPY ${child} DESTINATION ${DST} PATTERN "*.md" EXCLUDE)
    endif()
endforeach()
