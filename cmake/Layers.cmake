# One static library a layer, from cmake/layers.txt: library v<layer> builds the .cpp files of
# the layer's folders (a folder's main.cpp is a program's, not the layer's) and links the
# layers the line names. Its include path is one folder of the build tree, layers/<layer>,
# that holds a link to each folder the layer may see (its own and those of every layer below
# it along the links) under the folder's path from the top of the repository, so that an
# include names its folder ("core/ImageRecord.h", "kit/interface/View.h") and a folder the
# layer may not see is not there. The repository's top folder is on no include path.
#
# A program line makes the executable from its main source, with the include path of the
# layers it links. After this, VORDANE_LAYERS lists the layers lowest first, and for each layer
# L, VORDANE_LAYER_<L>_FOLDERS its folders and VORDANE_LAYER_<L>_SEES every folder it may see.

set(VORDANE_LAYER_TABLE ${CMAKE_SOURCE_DIR}/cmake/layers.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${VORDANE_LAYER_TABLE})
set(VORDANE_LAYER_TREES ${CMAKE_BINARY_DIR}/layers)
# Made afresh at every configure, so that a folder no longer seen is gone. The removal does not
# follow the links into the sources.
file(REMOVE_RECURSE ${VORDANE_LAYER_TREES})

# Links `folders` into `tree`. A folder without subfolders is linked whole, so a header added
# to it is seen at once; a folder with subfolders (kit/display) is made in the tree with a link
# to each of its files, so that its subfolders are seen only by the layers they belong to.
function(vordane_include_tree tree folders)
    list(SORT folders)
    foreach(folder ${folders})
        set(source ${CMAKE_SOURCE_DIR}/${folder})
        file(GLOB entries LIST_DIRECTORIES true ${source}/*)
        set(subfolders "")
        foreach(entry ${entries})
            if(IS_DIRECTORY ${entry})
                list(APPEND subfolders ${entry})
            endif()
        endforeach()
        get_filename_component(parent ${tree}/${folder} DIRECTORY)
        file(MAKE_DIRECTORY ${parent})
        if(subfolders)
            file(MAKE_DIRECTORY ${tree}/${folder})
            file(GLOB files CONFIGURE_DEPENDS LIST_DIRECTORIES false ${source}/*.h)
            foreach(file ${files})
                get_filename_component(name ${file} NAME)
                file(CREATE_LINK ${file} ${tree}/${folder}/${name} SYMBOLIC)
            endforeach()
        else()
            file(CREATE_LINK ${source} ${tree}/${folder} SYMBOLIC)
        endif()
    endforeach()
endfunction()

set(VORDANE_LAYERS "")
file(STRINGS ${VORDANE_LAYER_TABLE} layer_lines)
foreach(line ${layer_lines})
    string(STRIP "${line}" line)
    if(line STREQUAL "" OR line MATCHES "^#")
        continue()
    endif()
    if(NOT line MATCHES "^([a-z_]+)[ \t]+([^ \t].*)->(.*)$")
        message(FATAL_ERROR "cmake/layers.txt: cannot read the line '${line}'")
    endif()
    set(layer ${CMAKE_MATCH_1})
    separate_arguments(folders UNIX_COMMAND "${CMAKE_MATCH_2}")
    separate_arguments(links UNIX_COMMAND "${CMAKE_MATCH_3}")
    foreach(link ${links})
        if(NOT link IN_LIST VORDANE_LAYERS)
            message(FATAL_ERROR "cmake/layers.txt: ${layer} links ${link}, which is not above it")
        endif()
    endforeach()

    if(layer STREQUAL "program")
        list(POP_FRONT folders program main)
        add_executable(${program} ${main})
        foreach(link ${links})
            target_link_libraries(${program} PRIVATE v${link})
        endforeach()
        continue()
    endif()

    set(sees ${folders})
    foreach(link ${links})
        list(APPEND sees ${VORDANE_LAYER_${link}_SEES})
    endforeach()
    list(REMOVE_DUPLICATES sees)
    list(APPEND VORDANE_LAYERS ${layer})
    set(VORDANE_LAYER_${layer}_FOLDERS ${folders})
    set(VORDANE_LAYER_${layer}_SEES ${sees})

    set(sources "")
    foreach(folder ${folders})
        file(GLOB folder_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
        list(FILTER folder_sources EXCLUDE REGEX ".*/main\\.cpp$")
        list(APPEND sources ${folder_sources})
    endforeach()
    vordane_include_tree(${VORDANE_LAYER_TREES}/${layer} "${sees}")
    add_library(v${layer} STATIC ${sources})
    target_include_directories(v${layer} PUBLIC ${VORDANE_LAYER_TREES}/${layer})
    foreach(link ${links})
        target_link_libraries(v${layer} PUBLIC v${link})
    endforeach()
endforeach()
